#include "forms/postcode/national_file.h"

#include <algorithm>

#include "platform/text/cp932.h"
#include "platform/text/utf8.h"

namespace tarvex::postcode {

namespace {

bool IsContinuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The text without its last `count` characters; empty when it has no more than that.
std::string_view DropLast(std::string_view text, std::size_t count) {
  std::size_t end = text.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (end == 0) return {};
    --end;
    while (end > 0 && IsContinuation(text[end])) --end;
  }
  return text.substr(0, end);
}

// At most `limit` characters of the text.
std::string_view Cap(std::string_view text, std::size_t limit) {
  if (limit == std::string_view::npos || text.size() <= limit) return text;
  std::size_t pos = 0;
  for (std::size_t chars = 0; chars < limit && pos < text.size(); ++chars) {
    ++pos;
    while (pos < text.size() && IsContinuation(text[pos])) ++pos;
  }
  return text.substr(0, pos);
}

// The text without its first and last characters (it has at least two).
std::string_view Inner(std::string_view text) {
  std::size_t start = 1;
  while (start < text.size() && IsContinuation(text[start])) ++start;
  return DropLast(text.substr(start), 1);
}

}  // namespace

bool ShorterThan(std::string_view text, std::size_t characters) {
  if (text.size() < characters) return true;
  if (text.size() >= 4 * characters) return false;  // a character takes at most four bytes
  return text::CharCount(text) < characters;
}

void NationalFields::Split(std::string_view line, std::size_t limit) {
  if (ShorterThan(line, 3)) return;
  std::string_view work = DropLast(line, 3);
  for (std::string& slot : slots_) {
    const std::size_t comma = work.find(',');
    // The same comma would be found again for every later field: they all keep their values.
    if (comma == std::string_view::npos || ShorterThan(work.substr(0, comma), 2)) return;
    const std::string_view field = work.substr(0, comma);
    slot.assign(field.find('"') != std::string_view::npos ? Inner(field) : field);
    work = Cap(work.substr(comma + 1), limit);
  }
}

void ForEachDecodedLine(std::string_view cp932, const std::function<void(std::string_view)>& line) {
  // CR and LF are never part of a double-byte character, so the lines of the decoded text
  // are the decoded lines.
  const std::string decoded = text::DecodeCp932(cp932);
  const std::string_view bytes = decoded;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    line(bytes.substr(start, end - start));
    if (end == bytes.size()) break;
    start = end + 1;
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
}

}  // namespace tarvex::postcode
