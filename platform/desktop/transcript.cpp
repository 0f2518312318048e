/*
 * Keeps records in order and writes each as one TAB-separated line: the kind unescaped, then every
 * field escaped.
 */
#include "platform/desktop/transcript.h"

namespace tarvex::desktop {

std::string EscapeField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      // Any other byte, other control characters included, is copied unchanged.
      default:
        out += c;
    }
  }
  return out;
}

std::string FormatRecord(const TranscriptRecord& record) {
  // The kind is not escaped, so a TAB or line break in it would split the line.
  std::string line = record.kind;
  for (const std::string& field : record.fields) {
    // Kind "box" with fields "a<TAB>b" and "" gives "box", TAB, "a\tb", TAB: an empty field still
    // adds its TAB.
    line += '\t';
    line += EscapeField(field);
  }
  return line;
}

void Transcript::Add(std::string kind, std::vector<std::string> fields) {
  records_.push_back({std::move(kind), std::move(fields)});
}

std::vector<std::string> Transcript::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(records_.size());
  for (const TranscriptRecord& record : records_) lines.push_back(FormatRecord(record));
  return lines;
}

std::string Transcript::Text() const {
  std::string text;
  for (const TranscriptRecord& record : records_) {
    text += FormatRecord(record);
    // LF follows every record, the last too; no records give "".
    text += '\n';
  }
  return text;
}

}  // namespace tarvex::desktop
