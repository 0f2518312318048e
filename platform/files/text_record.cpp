#include "platform/files/text_record.h"

#include "platform/text/cp932.h"

namespace tarvex::files {

template <std::size_t N>
std::string TextRecord<N>::Encode(std::string_view text) {
  return text::EncodeField(text, N);
}

template <std::size_t N>
std::string TextRecord<N>::Decode(std::string_view bytes) {
  return text::DecodeField(bytes);
}

template struct TextRecord<20>;
template struct TextRecord<200>;

}  // namespace tarvex::files
