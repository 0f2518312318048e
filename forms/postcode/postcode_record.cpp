/*
 * Packs and unpacks the fixed-length records of the postcode dictionary and names where it lives.
 * Encode pads the code to seven bytes and the address to the edition's length. Decode reads both
 * back, with NULs turned to blanks.
 */
#include "forms/postcode/postcode_record.h"

#include <algorithm>

#include "platform/files/paths.h"
#include "platform/text/cp932.h"
#include "platform/text/text_value.h"

namespace tarvex::postcode {

std::size_t PostcodeRecord::AddressLength(Edition edition) {
  // Quilmar keeps 50 bytes of address and every other edition 72, so a whole record is 57 or 79
  // bytes.
  return edition == Edition::Quilmar ? 50 : 72;
}

std::string PostcodeRecord::Encode(std::size_t addressLength) const {
  return text::EncodeField(code, kCodeLength) + text::EncodeField(address, addressLength);
}

PostcodeRecord PostcodeRecord::Decode(std::string_view bytes) {
  PostcodeRecord record;
  // The min keeps substr within the bytes, so bytes shorter than seven give a shorter code.
  std::string_view codeBytes = bytes.substr(0, std::min(bytes.size(), kCodeLength));
  record.code = text::DecodeField(codeBytes);
  std::replace(record.code.begin(), record.code.end(), '\0', ' ');
  record.address = DecodeAddress(bytes);
  return record;
}

std::string PostcodeRecord::DecodeAddress(std::string_view bytes) {
  // The address starts after the code; bytes no longer than a code leave an empty field to decode.
  std::string address = text::DecodeField(bytes.substr(std::min(bytes.size(), kCodeLength)));
  std::replace(address.begin(), address.end(), '\0', ' ');
  return address;
}

double CodeValue(std::string_view code) {
  return text::TextValue(code);
}

std::string UbinFolder() {
  return files::ProgramFolder() + "\\ubin\\";
}

std::filesystem::path DictionaryPath() {
  return files::ResolvePath(UbinFolder() + "vkrubin.dic");
}

}  // namespace tarvex::postcode
