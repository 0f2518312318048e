#include "platform/files/keyed_pair_record.h"

#include "platform/text/cp932.h"
#include "platform/text/trim.h"

namespace tarvex::files {

namespace {

void AppendField(std::string& out, const std::optional<std::string>& field, std::size_t width) {
  out += field ? text::EncodeField(*field, width) : std::string(width, '\0');
}

std::string ReadField(std::string_view bytes, std::size_t offset, std::size_t width) {
  std::string text = text::DecodeField(bytes.substr(offset, width));
  return text::NullTrim(text);
}

}  // namespace

std::string KeyedPairRecord::Encode() const {
  std::string out;
  out.reserve(kLength);
  AppendField(out, key, kKeyLength);
  AppendField(out, text1, kTextLength);
  AppendField(out, text2, kTextLength);
  return out;
}

KeyedPairRecord KeyedPairRecord::Decode(std::string_view bytes) {
  std::string padded(bytes.substr(0, kLength));
  padded.resize(kLength, '\0');
  return {ReadField(padded, 0, kKeyLength), ReadField(padded, kKeyLength, kTextLength),
          ReadField(padded, kKeyLength + kTextLength, kTextLength)};
}

}  // namespace tarvex::files
