#include "forms/import/import_reading.h"

#include <cstddef>
#include <optional>

#include "platform/text/trim.h"

namespace tarvex::import {

namespace {

constexpr char kQuote = '"';
constexpr char kCtrlZ = '\x1A';
// How many lines after its own a quoted field may reach into.
constexpr int kQuotedLinesAfter = 31;

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// Moves `pos` past the line end there (CR LF counts once).
void SkipLineEnd(std::string_view text, std::size_t& pos) {
  if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
  ++pos;
}

class Splitter {
 public:
  Splitter(std::string_view text, char separator) : text_(text), separator_(separator) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  bool AtLineEnd() const { return IsLineEnd(text_[pos_]); }
  void SkipEmptyLine() { SkipLineEnd(text_, pos_); }

  // Reads the line at the current position, and the lines its quoted fields take.
  ReadRow Line() {
    ReadRow row;
    bool unquotedRest = false;
    for (;;) {
      std::string field;
      bool quoted = false;
      if (!unquotedRest && !AtEnd() && text_[pos_] == kQuote) {
        if (std::optional<std::string> inside = Quoted()) {
          field = std::move(*inside);
          quoted = true;
        } else {
          unquotedRest = true;
        }
      }
      if (!quoted) field = Unquoted();
      Keep(row, std::move(field), quoted);
      if (!AtEnd() && text_[pos_] == separator_) {
        ++pos_;
        continue;
      }
      if (!AtEnd()) SkipLineEnd(text_, pos_);
      return row;
    }
  }

 private:
  // The quoted field at the position, which moves past its closing quote; nothing
  // (and the position stays) when no closing quote comes in time.
  std::optional<std::string> Quoted() {
    std::string inside;
    int linesAfter = 0;
    for (std::size_t i = pos_ + 1; i < text_.size();) {
      const char c = text_[i];
      if (c == kQuote) {
        if (i + 1 < text_.size() && text_[i + 1] == kQuote) {
          inside += kQuote;
          i += 2;
          continue;
        }
        if (i + 1 == text_.size() || text_[i + 1] == separator_ || IsLineEnd(text_[i + 1])) {
          pos_ = i + 1;
          return inside;
        }
        inside += c;
        ++i;
      } else if (IsLineEnd(c)) {
        if (++linesAfter > kQuotedLinesAfter) return std::nullopt;
        SkipLineEnd(text_, i);
        inside += ' ';
      } else {
        inside += c;
        ++i;
      }
    }
    return std::nullopt;
  }

  // The text up to the next separator or line end.
  std::string Unquoted() {
    const std::size_t start = pos_;
    while (!AtEnd() && text_[pos_] != separator_ && !AtLineEnd()) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  void Keep(ReadRow& row, std::string field, bool quoted) {
    if (row.fields.size() >= static_cast<std::size_t>(kFieldColumns)) return;
    field = text::NullTrim(field);
    if (!field.empty()) row.blank = false;
    if (!quoted) {
      if (!field.empty() && field.front() == kQuote) field.erase(0, 1);
      if (!field.empty() && field.back() == kQuote) field.pop_back();
    }
    if (const std::size_t comma = field.find(','); comma != std::string::npos) field[comma] = ' ';
    row.fields.push_back(std::move(field));
  }

  std::string_view text_;
  char separator_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<ReadRow> ReadImportText(std::string_view text, Separation separation) {
  if (!text.empty() && text.back() == kCtrlZ) text.remove_suffix(1);
  char separator = ',';
  if (separation == Separation::Automatic) {
    const std::size_t firstEnd = text.find_first_of("\r\n");
    if (text.substr(0, firstEnd).find('\t') != std::string_view::npos) separator = '\t';
  }

  std::vector<ReadRow> rows;
  Splitter splitter(text, separator);
  while (!splitter.AtEnd()) {
    if (splitter.AtLineEnd()) {
      rows.emplace_back();
      if (separation == Separation::Comma) break;
      splitter.SkipEmptyLine();
      continue;
    }
    rows.push_back(splitter.Line());
  }
  return rows;
}

}  // namespace tarvex::import
