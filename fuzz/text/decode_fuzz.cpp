// Arbitrary bytes through the code page 932 decoder, the field decoder and back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text/cp932.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsValidUtf8(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t start = pos;
    if (tarvex::text::NextChar(utf8, pos) == U'\uFFFD' && utf8.substr(start, pos - start) != "\uFFFD") {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvex::text;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::string text = DecodeCp932(bytes);
  Check(IsValidUtf8(text));
  Check(CharCount(text) <= bytes.size());
  const std::string field = DecodeField(bytes);
  Check(IsValidUtf8(field));
  Check(field.size() <= text.size());

  // Several pairs decode to one character, so the bytes need not come back, but
  // the text must.
  bool lossless = false;
  const std::string encoded = EncodeCp932(text, &lossless);
  Check(lossless == (text.find("\uFFFD") == std::string::npos));
  Check(encoded.size() == Cp932Length(text));
  if (lossless) Check(DecodeCp932(encoded) == text);
  Check(DecodeCp932(EncodeCp932(ReplaceUnencodable(text))) == ReplaceUnencodable(text));

  for (std::size_t width : {std::size_t{0}, std::size_t{1}, size / 2, size}) {
    const std::string cut = EncodeField(text, width);
    Check(cut.size() == width);
    Check(DecodeField(cut).find("\uFFFD") == std::string::npos);
  }

  // The width conversions keep text valid and Widen's output encodable.
  Check(IsValidUtf8(Narrow(text)));
  const std::string wide = Widen(ReplaceUnencodable(Narrow(text)));
  Check(CanEncodeCp932(wide));

  // The same bytes read as UTF-8.
  const std::string utf8 = ToUtf8(ToUtf32(bytes));
  Check(IsValidUtf8(utf8));
  Check(CharCount(bytes) == CharCount(utf8));
  return 0;
}
