/*
 * Reworks the three address lines of the search dialog in place. Every split first runs the text
 * through SingleByteCut, so anything from the first single-byte character on is dropped. SplitAll
 * chains the prefecture split, the city split and the town clean-up in that order.
 */
#include "forms/postcode/address_tools.h"

#include <algorithm>

#include "platform/text/cp932.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"

namespace tarvex::postcode {

namespace {

bool IsSingleByte(char32_t c) {
  // Counts as single-byte: ASCII below 0x80, the half-width katakana range U+FF61 to U+FF9F, and
  // any character CP932 cannot encode.
  return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) || !text::IsCp932Char(c);
}

// The 0-based character position of a byte offset.
std::size_t CharPosition(std::string_view text, std::size_t byteOffset) {
  return text::CharCount(text.substr(0, byteOffset));
}

}  // namespace

std::string SingleByteCut(std::string_view text) {
  std::size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t c = text::NextChar(text, pos);
    // The first character never cuts, so a text that starts with a digit is kept whole until a
    // later single-byte character.
    if (!first && IsSingleByte(c)) return std::string(text.substr(0, start));
    first = false;
  }
  return std::string(text);
}

std::optional<std::string> WithoutMarker(std::string_view line3, std::string_view marker) {
  const std::string cut = SingleByteCut(text::TrimBlanks(line3));
  // rfind takes the last marker; only the text after it is capped at 100 characters.
  const std::size_t at = cut.rfind(marker);
  if (at == std::string::npos) return std::nullopt;
  return cut.substr(0, at) + text::Mid(std::string_view(cut).substr(at + marker.size()), 0, 100);
}

void RemoveAza(AddressLines& lines) {
  if (auto town = WithoutMarker(lines.line3, "字")) lines.line3 = *town;
}

void RemoveOaza(AddressLines& lines) {
  if (auto town = WithoutMarker(lines.line3, "大字")) lines.line3 = *town;
}

void CleanTown(AddressLines& lines) {
  // 大字 must go before 字: removing 字 first would leave a stray 大 in front of the town.
  RemoveOaza(lines);
  RemoveAza(lines);
}

void SplitPrefecture(AddressLines& lines) {
  const std::string all = SingleByteCut(text::TrimBlanks(lines.line1) + text::TrimBlanks(lines.line2) +
                                        text::TrimBlanks(lines.line3));
  lines.line3.clear();
  if (std::size_t at = all.find("県"); at != std::string::npos) {
    const std::size_t end = at + std::string_view("県").size();
    lines.line1 = all.substr(0, end);
    lines.line2 = all.substr(end);
    return;
  }
  for (std::string_view name : {"東京都", "大阪府", "京都府", "北海道"}) {
    if (std::size_t at = all.find(name); at != std::string::npos) {
      lines.line1 = std::string(name);
      lines.line2 = all.substr(at + name.size());
      return;
    }
  }
  lines.line1.clear();
  lines.line2 = all;
}

void SplitCity(AddressLines& lines) {
  const std::string city = text::TrimLeftBlanks(lines.line2);
  const std::string cut = SingleByteCut(text::TrimRightBlanks(city));
  std::size_t first = std::string::npos;
  for (std::string_view marker : {"区", "市", "町", "村"}) {
    if (std::size_t at = cut.find(marker); at != std::string::npos) first = std::min(first, at);
  }
  if (first == std::string::npos) return;
  const std::size_t p = CharPosition(cut, first) + 1;  // 1-based
  if (p < 2) return;
  std::string rest = text::Mid(city, p, 100);
  if (!text::NullTrimmed(rest).empty()) lines.line3 = rest;
  lines.line2 = text::Left(city, p);
}

void SplitAll(AddressLines& lines) {
  SplitPrefecture(lines);
  SplitCity(lines);
  CleanTown(lines);
}

void MoveLastOfLine1(AddressLines& lines) {
  const std::size_t length = text::CharCount(lines.line1);
  if (length <= 3) return;
  lines.line2 = text::Right(lines.line1, 1) + lines.line2;
  lines.line1 = text::Left(lines.line1, length - 1);
}

void MoveLastOfLine2(AddressLines& lines) {
  const std::size_t length = text::CharCount(lines.line2);
  if (length <= 2) return;
  lines.line3 = text::Right(lines.line2, 1) + lines.line3;
  lines.line2 = text::Left(lines.line2, length - 1);
}

void DropLastOfLine3(AddressLines& lines) {
  const std::size_t length = text::CharCount(lines.line3);
  if (length <= 2) return;
  lines.line3 = text::Left(lines.line3, length - 1);
}

std::string PostcodeDisplay(std::string_view code) {
  std::string padded(code);
  // A code longer than seven characters is not padded, and only four characters are kept after the
  // dash: 1000001 gives 100-0001.
  for (std::size_t length = text::CharCount(padded); length < 7; ++length) padded += ' ';
  return text::Left(padded, 3) + "-" + text::Mid(padded, 3, 4);
}

}  // namespace tarvex::postcode
