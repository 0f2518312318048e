/*
 * Encodes the three fields of a KeyedPairRecord into 410 fixed-width bytes and back, handing each
 * field to the code page 932 text helpers. Write refuses a record whose text the encoding could
 * not hold.
 */
#include "platform/files/keyed_pair_record.h"

#include <cerrno>

#include "platform/files/file_error.h"
#include "platform/text/cp932.h"
#include "platform/text/trim.h"

namespace tarvex::files {

namespace {

void AppendField(std::string& out, const std::optional<std::string>& field, std::size_t width, bool& held) {
  bool fieldHeld = true;
  // An unset field is written as `width` zero bytes, not passed to EncodeField, which keeps it
  // apart from a set field.
  out += field ? text::EncodeField(*field, width, &fieldHeld) : std::string(width, '\0');
  held = held && fieldHeld;
}

std::string ReadField(std::string_view bytes, std::size_t offset, std::size_t width) {
  std::string text = text::DecodeField(bytes.substr(offset, width));
  return text::NullTrim(text);
}

}  // namespace

std::string KeyedPairRecord::Encode(bool* lossless) const {
  std::string out;
  out.reserve(kLength);
  bool held = true;
  AppendField(out, key, kKeyLength, held);
  AppendField(out, text1, kTextLength, held);
  AppendField(out, text2, kTextLength, held);
  if (lossless != nullptr) *lossless = held;
  return out;
}

bool KeyedPairRecord::Write(RecordFile& file, std::uint64_t n, std::string* error) const {
  bool lossless = true;
  const std::string bytes = Encode(&lossless);
  if (!lossless) return SetError(error, file.Path(), EILSEQ);
  return file.Put(n, bytes, error);
}

KeyedPairRecord KeyedPairRecord::Decode(std::string_view bytes) {
  // Shorter input is padded with zero bytes and longer input cut to 410, so every field read stays
  // inside the buffer; a short record's missing fields decode from zeros.
  std::string padded(bytes.substr(0, kLength));
  padded.resize(kLength, '\0');
  return {ReadField(padded, 0, kKeyLength), ReadField(padded, kKeyLength, kTextLength),
          ReadField(padded, kKeyLength + kTextLength, kTextLength)};
}

}  // namespace tarvex::files
