#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvex::desktop {

// One line of the scripted desktop's transcript: a kind ("box", "input", "note" ...)
// and its fields, written TAB-separated.
struct TranscriptRecord {
  std::string kind;
  std::vector<std::string> fields;
};

// A field as the transcript writes it: backslash, CR, LF and TAB as \\ \r \n \t, so
// that every record stays one line.
std::string EscapeField(std::string_view text);
std::string FormatRecord(const TranscriptRecord& record);

class Transcript {
 public:
  void Add(std::string kind, std::vector<std::string> fields);
  const std::vector<TranscriptRecord>& Records() const { return records_; }
  // The formatted lines, and all of them joined with LF after each.
  std::vector<std::string> Lines() const;
  std::string Text() const;
  void Clear() { records_.clear(); }

 private:
  std::vector<TranscriptRecord> records_;
};

}  // namespace tarvex::desktop
