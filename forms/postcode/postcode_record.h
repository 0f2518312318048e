#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/program/program.h"

namespace tarvex::postcode {

// One record of the postcode dictionary ubin\vkrubin.dic: a seven-digit code (ASCII,
// blank-padded) and the place it serves (prefecture, city and town run together, code
// page 932, blank-padded, cut to fit). tarvex keeps 72 bytes of address (79 in all),
// quilmar 50 (57 in all). The records ascend by the numeric value of the code; records
// that share a code stand next to each other, one per place.
struct PostcodeRecord {
  static constexpr std::size_t kCodeLength = 7;

  std::string code;
  std::string address;

  // Bytes of address that the edition's record holds, and its whole length.
  static std::size_t AddressLength(Edition edition);
  static std::size_t Length(Edition edition) { return kCodeLength + AddressLength(edition); }

  std::string Encode(std::size_t addressLength) const;
  // The code as stored, and the address as stored: NULs read as blanks, trailing blanks kept.
  static PostcodeRecord Decode(std::string_view bytes);
  // The address alone, as Decode reads it.
  static std::string DecodeAddress(std::string_view bytes);
};

// The numeric value of a code text: the number it begins with, blanks ignored, 0 when it
// begins with none ("0600000" is 600000, "060-0000" is 60).
double CodeValue(std::string_view code);

// The dictionary and the folder of the postal files, as the system names them.
std::string UbinFolder();  // the program folder & "\ubin\"
std::filesystem::path DictionaryPath();

}  // namespace tarvex::postcode
