#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Little-endian numbers inside the bytes of a workbook file: the caller has made sure they
// lie whole inside `s`.
namespace tarvex::workbook {

inline std::uint16_t U16(std::string_view s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

inline std::uint32_t U32(std::string_view s, std::size_t at) {
  return static_cast<std::uint32_t>(U16(s, at)) | static_cast<std::uint32_t>(U16(s, at + 2)) << 16;
}

}  // namespace tarvex::workbook
