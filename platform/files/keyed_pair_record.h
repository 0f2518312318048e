#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/record_file.h"

namespace tarvex::files {

// A record of three code page 932 text fields: Key (10 bytes), Text1 and Text2
// (200 bytes each), 410 bytes on disk. A field that was set is written
// left-aligned and blank-padded; a field never set stays zero bytes. Read back,
// each field is cleaned as NullTrim cleans it.
struct KeyedPairRecord {
  static constexpr std::size_t kKeyLength = 10;
  static constexpr std::size_t kTextLength = 200;
  static constexpr std::size_t kLength = kKeyLength + 2 * kTextLength;

  std::optional<std::string> key;
  std::optional<std::string> text1;
  std::optional<std::string> text2;

  // `lossless`, when given, tells whether every character written was held.
  std::string Encode(bool* lossless = nullptr) const;
  // Every field comes back set (an all-zero field as the empty text).
  static KeyedPairRecord Decode(std::string_view bytes);

  static KeyedPairRecord Read(const RecordFile& file, std::uint64_t n) { return Decode(file.Get(n)); }
  // A record holding a character code page 932 cannot hold is not put (EILSEQ).
  bool Write(RecordFile& file, std::uint64_t n, std::string* error = nullptr) const;
};

}  // namespace tarvex::files
