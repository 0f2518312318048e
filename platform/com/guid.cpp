/*
 * Converts a GUID between its fields, the braced upper-case text form and the 16-byte stream form.
 * Text parsing checks the overall length, braces and dash positions first, so the hex reader never
 * indexes past the end of the text. The byte conversions mirror each other, and each integer field
 * is laid out low byte first.
 */
#include "platform/com/guid.h"

#include <cstdio>

namespace tarvex::com {

std::string GuidToString(const GUID& guid) {
  char text[40];
  // The braced form is 38 characters, so the 40-byte buffer holds it with its terminator.
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1,
                guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return text;
}

namespace {

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Digits are read in text order, most significant first: "00AA" gives 0xAA. The caller keeps first
// + count within the text.
bool ReadHex(std::string_view text, std::size_t first, std::size_t count, std::uint32_t* value) {
  *value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    int digit = Hex(text[first + i]);
    if (digit < 0) return false;
    *value = *value * 16 + static_cast<std::uint32_t>(digit);
  }
  return true;
}

}  // namespace

std::optional<GUID> GuidFromString(std::string_view text) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
  // After the braces are stripped, the offsets match the unbraced layout that MakeGuid reads.
  text = text.substr(1, 36);
  if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return std::nullopt;
  GUID guid;
  std::uint32_t value = 0;
  if (!ReadHex(text, 0, 8, &guid.Data1)) return std::nullopt;
  if (!ReadHex(text, 9, 4, &value)) return std::nullopt;
  guid.Data2 = static_cast<std::uint16_t>(value);
  if (!ReadHex(text, 14, 4, &value)) return std::nullopt;
  guid.Data3 = static_cast<std::uint16_t>(value);
  // The first two Data4 bytes sit before the fourth dash, at 19 and 21, and the other six come
  // after it, from 24 to 34.
  const std::size_t starts[8] = {19, 21, 24, 26, 28, 30, 32, 34};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text, starts[i], 2, &value)) return std::nullopt;
    guid.Data4[i] = static_cast<std::uint8_t>(value);
  }
  return guid;
}

void GuidToBytes(const GUID& guid, std::uint8_t out[16]) {
  // Data1 0x12345678 is written as 78 56 34 12.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(guid.Data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) out[4 + i] = static_cast<std::uint8_t>(guid.Data2 >> (8 * i));
  for (int i = 0; i < 2; ++i) out[6 + i] = static_cast<std::uint8_t>(guid.Data3 >> (8 * i));
  for (int i = 0; i < 8; ++i) out[8 + i] = guid.Data4[i];
}

GUID GuidFromBytes(const std::uint8_t in[16]) {
  GUID guid;
  for (int i = 0; i < 4; ++i) guid.Data1 |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  guid.Data2 = static_cast<std::uint16_t>(in[4] | (in[5] << 8));
  guid.Data3 = static_cast<std::uint16_t>(in[6] | (in[7] << 8));
  for (int i = 0; i < 8; ++i) guid.Data4[i] = in[8 + i];
  return guid;
}

}  // namespace tarvex::com
