/*
 * Converts text fields of N bytes to and from code page 932 through the text helpers, and puts
 * them into RecordFile records; explicitly instantiated here for N of 20 and 200.
 */
#include "platform/files/text_record.h"

#include <cerrno>

#include "platform/files/file_error.h"
#include "platform/text/cp932.h"

namespace tarvex::files {

template <std::size_t N>
std::string TextRecord<N>::Encode(std::string_view text, bool* lossless) {
  return text::EncodeField(text, N, lossless);
}

template <std::size_t N>
bool TextRecord<N>::Write(RecordFile& file, std::uint64_t n, std::string_view text, std::string* error) {
  bool lossless = true;
  const std::string bytes = Encode(text, &lossless);
  // Refused before Put, so a lossy encoding never changes the record.
  if (!lossless) return SetError(error, file.Path(), EILSEQ);
  return file.Put(n, bytes, error);
}

template <std::size_t N>
std::string TextRecord<N>::Decode(std::string_view bytes) {
  return text::DecodeField(bytes);
}

template struct TextRecord<20>;
template struct TextRecord<200>;

}  // namespace tarvex::files
