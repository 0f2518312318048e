#include "forms/import/import_reading.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/foreign_text.h"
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

// Splits the file's bytes: separators, quotes and line ends are bytes below 0x40, which
// no character of code page 932 or UTF-8 holds past its first byte, so each field's
// bytes are cut out first and decoded on their own.
class Splitter {
 public:
  Splitter(std::string_view text, char separator, bool utf8) : text_(text), separator_(separator), utf8_(utf8) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  bool AtLineEnd() const { return IsLineEnd(text_[pos_]); }
  void SkipEmptyLine() { SkipLineEnd(text_, pos_); }

  // Reads the line at the current position, and the lines its quoted fields take, and
  // hands its fields on.
  bool Line(const ImportRow& row) {
    count_ = 0;
    blank_ = true;
    bool unquotedRest = false;
    for (;;) {
      std::optional<std::string_view> quoted;
      if (!unquotedRest && !AtEnd() && text_[pos_] == kQuote) {
        quoted = Quoted();
        unquotedRest = !quoted;
      }
      Keep(quoted ? *quoted : Unquoted(), quoted.has_value());
      if (!AtEnd() && text_[pos_] == separator_) {
        ++pos_;
        continue;
      }
      if (!AtEnd()) SkipLineEnd(text_, pos_);
      break;
    }
    views_.assign(fields_.begin(), fields_.begin() + static_cast<std::ptrdiff_t>(count_));
    return row(views_, blank_);
  }

 private:
  // The inside of the quoted field at the position, which moves past its closing quote;
  // nothing (and the position stays) when no closing quote comes in time. The inside is
  // the file's bytes themselves unless it held "" or a line break.
  std::optional<std::string_view> Quoted() {
    inside_.clear();
    bool rewritten = false;
    std::size_t copied = pos_ + 1;  // the bytes from here on are not in inside_ yet
    int linesAfter = 0;
    for (std::size_t i = pos_ + 1; i < text_.size();) {
      const char c = text_[i];
      if (c == kQuote) {
        if (i + 1 < text_.size() && text_[i + 1] == kQuote) {
          inside_.append(text_.substr(copied, i + 1 - copied));
          i += 2;
          copied = i;
          rewritten = true;
          continue;
        }
        if (i + 1 == text_.size() || text_[i + 1] == separator_ || IsLineEnd(text_[i + 1])) {
          const std::string_view rest = text_.substr(copied, i - copied);
          pos_ = i + 1;
          if (!rewritten) return rest;
          inside_.append(rest);
          return inside_;
        }
        ++i;
      } else if (IsLineEnd(c)) {
        if (++linesAfter > kQuotedLinesAfter) return std::nullopt;
        inside_.append(text_.substr(copied, i - copied));
        inside_ += ' ';
        SkipLineEnd(text_, i);
        copied = i;
        rewritten = true;
      } else {
        ++i;
      }
    }
    return std::nullopt;
  }

  // The bytes up to the next separator or line end.
  std::string_view Unquoted() {
    const std::size_t start = pos_;
    while (!AtEnd() && text_[pos_] != separator_ && !AtLineEnd()) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  void Keep(std::string_view bytes, bool quoted) {
    if (count_ >= static_cast<std::size_t>(kFieldColumns)) return;
    if (count_ == fields_.size()) fields_.emplace_back();
    std::string& field = fields_[count_++];
    field.clear();
    text::AppendForeignText(bytes, utf8_, field);
    text::NullTrimInPlace(field);
    if (!field.empty()) blank_ = false;
    if (!quoted) {
      if (!field.empty() && field.front() == kQuote) field.erase(0, 1);
      if (!field.empty() && field.back() == kQuote) field.pop_back();
    }
    if (const std::size_t comma = field.find(','); comma != std::string::npos) field[comma] = ' ';
  }

  std::string_view text_;
  char separator_;
  bool utf8_;
  std::size_t pos_ = 0;
  // The fields of the line being read; their strings are kept from line to line.
  std::vector<std::string> fields_;
  std::size_t count_ = 0;
  bool blank_ = true;
  std::vector<std::string_view> views_;
  std::string inside_;
};

}  // namespace

bool ReadImportRows(std::string_view bytes, Separation separation, const ImportRow& row) {
  const text::ForeignText foreign = text::JudgeForeignText(bytes);
  std::string_view text = foreign.body;
  if (!text.empty() && text.back() == kCtrlZ) text.remove_suffix(1);
  char separator = ',';
  if (separation == Separation::Automatic) {
    const std::size_t firstEnd = text.find_first_of("\r\n");
    if (text.substr(0, firstEnd).find('\t') != std::string_view::npos) separator = '\t';
  }

  Splitter splitter(text, separator, foreign.utf8);
  while (!splitter.AtEnd()) {
    if (splitter.AtLineEnd()) {
      if (!row({}, true)) return false;
      if (separation == Separation::Comma) break;
      splitter.SkipEmptyLine();
      continue;
    }
    if (!splitter.Line(row)) return false;
  }
  return true;
}

}  // namespace tarvex::import
