#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvex::com {

// A class, interface or library identifier. Its stream form is 16 bytes:
// Data1, Data2 and Data3 little-endian, then the 8 bytes of Data4 as they are.
struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};

  friend constexpr bool operator==(const GUID&, const GUID&) = default;
  friend constexpr auto operator<=>(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;

inline constexpr GUID GUID_NULL{};
inline constexpr IID IID_NULL{};
inline constexpr CLSID CLSID_NULL{};

namespace detail {
consteval std::uint32_t HexValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
  throw "not a hexadecimal digit";
}
consteval std::uint32_t HexField(const char* text, int first, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value * 16 + HexValue(text[first + i]);
  return value;
}
}  // namespace detail

// A GUID written as "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (no braces), at compile time.
consteval GUID MakeGuid(const char (&text)[37]) {
  if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') throw "bad GUID layout";
  GUID guid;
  guid.Data1 = detail::HexField(text, 0, 8);
  guid.Data2 = static_cast<std::uint16_t>(detail::HexField(text, 9, 4));
  guid.Data3 = static_cast<std::uint16_t>(detail::HexField(text, 14, 4));
  guid.Data4[0] = static_cast<std::uint8_t>(detail::HexField(text, 19, 2));
  guid.Data4[1] = static_cast<std::uint8_t>(detail::HexField(text, 21, 2));
  for (int i = 0; i < 6; ++i)
    guid.Data4[2 + i] = static_cast<std::uint8_t>(detail::HexField(text, 24 + 2 * i, 2));
  return guid;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case, the form the registry uses.
std::string GuidToString(const GUID& guid);
// Reads the braced form (any case); nullopt for anything else.
std::optional<GUID> GuidFromString(std::string_view text);

// The 16-byte stream form.
void GuidToBytes(const GUID& guid, std::uint8_t out[16]);
GUID GuidFromBytes(const std::uint8_t in[16]);

}  // namespace tarvex::com
