/*
 * Allocates BSTR blocks with malloc as a 4-byte byte count, the characters and a 2-byte zero
 * terminator, and hands out a pointer just past the count. SysFreeString and the length functions
 * step back over the count to reach the block. Text conversions all pass through UTF-8: ANSI text
 * is decoded from code page 932, and the way back maps the look-alikes before encoding.
 */
#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/text/cp932.h"
#include "platform/text/lookalikes.h"
#include "platform/text/utf8.h"

namespace tarvex::com {

namespace {

// Layout of one block: 4-byte byte count, the characters, 2-byte terminator.
constexpr std::size_t kPrefix = sizeof(std::uint32_t);

BSTR AllocateBytes(const void* bytes, std::uint32_t byteLength) {
  // Byte lengths within 16 of the 32-bit maximum are refused with null.
  if (byteLength > std::numeric_limits<std::uint32_t>::max() - 16) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(kPrefix + byteLength + 2));
  if (!block) return nullptr;
  std::memcpy(block, &byteLength, kPrefix);
  // Without source bytes the block holds `byteLength` zero bytes.
  if (bytes) {
    std::memcpy(block + kPrefix, bytes, byteLength);
  } else {
    std::memset(block + kPrefix, 0, byteLength);
  }
  // The two terminator bytes follow the last byte directly, even when the byte length is odd.
  block[kPrefix + byteLength] = 0;
  block[kPrefix + byteLength + 1] = 0;
  return reinterpret_cast<BSTR>(block + kPrefix);
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  // The length is counted up to the first zero character.
  std::size_t length = std::char_traits<char16_t>::length(text);
  return SysAllocStringLen(text, static_cast<std::uint32_t>(length));
}

BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length) {
  // The character count is limited so that doubling it to bytes cannot wrap the 32-bit value.
  if (length > std::numeric_limits<std::uint32_t>::max() / 2 - 16) return nullptr;
  return AllocateBytes(text, length * 2);
}

BSTR SysAllocStringByteLen(const char* bytes, std::uint32_t byteLength) {
  return AllocateBytes(bytes, byteLength);
}

void SysFreeString(BSTR text) {
  if (text) std::free(reinterpret_cast<unsigned char*>(text) - kPrefix);
}

std::uint32_t SysStringByteLen(BSTR text) {
  if (!text) return 0;
  std::uint32_t byteLength;
  // The count is copied out byte by byte, so the prefix's alignment does not matter.
  std::memcpy(&byteLength, reinterpret_cast<unsigned char*>(text) - kPrefix, kPrefix);
  return byteLength;
}

std::uint32_t SysStringLen(BSTR text) {
  // An odd byte length rounds down: 5 bytes read as 2 characters.
  return SysStringByteLen(text) / 2;
}

BSTR BstrFromUtf8(std::string_view utf8) {
  std::u16string wide = Utf8ToUtf16(utf8);
  return SysAllocStringLen(wide.data(), static_cast<std::uint32_t>(wide.size()));
}

std::string BstrToUtf8(BSTR text) {
  return Utf16ToUtf8(BstrView(text));
}

BSTR BstrFromAnsi(std::string_view cp932) {
  return BstrFromUtf8(text::DecodeCp932(cp932));
}

std::string BstrToAnsi(BSTR text, bool* lossless) {
  return text::EncodeCp932(text::MapLookalikes(BstrToUtf8(text)), lossless);
}

}  // namespace tarvex::com
