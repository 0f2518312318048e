/*
 * Decides whether imported bytes are UTF-8 or code page 932, and turns them into UTF-8 that code
 * page 932 can hold. JudgeForeignText makes that choice once for the whole file. AppendForeignText
 * then decodes each piece by that choice, and DecodeForeignText chains the two for a file read in
 * one go.
 */
#include "platform/text/foreign_text.h"

#include <cstddef>

#include "platform/text/cp932.h"
#include "platform/text/lookalikes.h"

namespace tarvex::text {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The number of continuation bytes after a lead byte and the least code point that
// needs that many; 0 continuation bytes with a non-ASCII byte means malformed.
int Continuations(unsigned char lead, char32_t& least) {
  // 0xC0 and 0xC1 only start overlong two-byte forms and 0xF5 up only start code points past
  // U+10FFFF, so these give 0, as does a continuation byte standing where a lead should be.
  if (lead >= 0xC2 && lead <= 0xDF) return least = 0x80, 1;
  if (lead >= 0xE0 && lead <= 0xEF) return least = 0x800, 2;
  if (lead >= 0xF0 && lead <= 0xF4) return least = 0x10000, 3;
  return 0;
}

bool HasHighByte(std::string_view bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  for (std::size_t i = 0; i < size;) {
    const unsigned char lead = in[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    char32_t least = 0;
    const int more = Continuations(lead, least);
    // The last continuation byte must lie before the end: a three-byte lead at 0 in a 2-byte text
    // gives 0 + 2 >= 2, so the text is refused.
    if (more == 0 || i + static_cast<std::size_t>(more) >= size) return false;
    // 0x3F >> more keeps only the lead's payload bits: 0x1F for a two-byte lead, 0x0F for three,
    // 0x07 for four.
    char32_t c = lead & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
      const unsigned char next = in[i + static_cast<std::size_t>(k)];
      if ((next & 0xC0) != 0x80) return false;
      c = c << 6 | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

ForeignText JudgeForeignText(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) return {bytes.substr(kByteOrderMark.size()), true};
  // Text with no high byte is judged not UTF-8, which changes nothing, as AppendForeignText copies
  // it unchanged either way.
  return {bytes, HasHighByte(bytes) && IsValidUtf8(bytes)};
}

void AppendForeignText(std::string_view piece, bool utf8, std::string& out) {
  // ASCII reads the same in both encodings and holds nothing to map.
  if (!HasHighByte(piece)) {
    out += piece;
    return;
  }
  if (utf8) {
    out += ReplaceUnencodable(MapLookalikes(piece));
    return;
  }
  AppendDecodedCp932(piece, "?", out);
}

std::string DecodeForeignText(std::string_view bytes) {
  const ForeignText foreign = JudgeForeignText(bytes);
  std::string text;
  AppendForeignText(foreign.body, foreign.utf8, text);
  return text;
}

}  // namespace tarvex::text
