#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/hresult.h"
#include "platform/text/utf8.h"

// BSTR: UTF-16 text with its byte length in the 4 bytes in front of the first
// character and a 2-byte terminator after the last. A null BSTR is the empty text.
namespace tarvex::com {

using OLECHAR = char16_t;
using BSTR = OLECHAR*;

BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length);  // null text: `length` zero characters
BSTR SysAllocStringByteLen(const char* bytes, std::uint32_t byteLength);
void SysFreeString(BSTR text);
std::uint32_t SysStringLen(BSTR text);      // characters
std::uint32_t SysStringByteLen(BSTR text);  // bytes, terminator not counted

// Conversions for the text crossing to and from UTF-8 (our own strings) and code
// page 932 (the "ANSI" text of the engine and the clipboard). A lone surrogate
// reads as U+FFFD.
using text::Utf16ToUtf8;
using text::Utf8ToUtf16;
BSTR BstrFromUtf8(std::string_view utf8);
std::string BstrToUtf8(BSTR text);
BSTR BstrFromAnsi(std::string_view cp932);
// The look-alikes take their code page 932 twins (U+2212 as "－"); a character that code
// page 932 still cannot hold becomes "?", and `lossless`, when given, says so.
std::string BstrToAnsi(BSTR text, bool* lossless = nullptr);
inline std::u16string_view BstrView(BSTR text) {
  return {text ? text : u"", SysStringLen(text)};
}

// An owned BSTR.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::u16string_view text) : text_(SysAllocStringLen(text.data(), Length(text.size()))) {}
  explicit Bstr(const char16_t* text) : text_(SysAllocString(text)) {}
  static Bstr FromUtf8(std::string_view utf8) { return Attach(BstrFromUtf8(utf8)); }
  static Bstr FromAnsi(std::string_view cp932) { return Attach(BstrFromAnsi(cp932)); }
  static Bstr Attach(BSTR text) {
    Bstr out;
    out.text_ = text;
    return out;
  }
  Bstr(const Bstr& other) : text_(other.Copy()) {}
  Bstr(Bstr&& other) noexcept : text_(other.Detach()) {}
  Bstr& operator=(Bstr other) noexcept {
    std::swap(text_, other.text_);
    return *this;
  }
  ~Bstr() { SysFreeString(text_); }

  BSTR Get() const { return text_; }
  BSTR* Put() {
    Reset();
    return &text_;
  }
  BSTR Detach() {
    BSTR text = text_;
    text_ = nullptr;
    return text;
  }
  BSTR Copy() const { return text_ ? SysAllocStringLen(text_, SysStringLen(text_)) : nullptr; }
  void Reset() {
    SysFreeString(text_);
    text_ = nullptr;
  }
  std::uint32_t Length() const { return SysStringLen(text_); }
  std::u16string_view View() const { return BstrView(text_); }
  std::string Utf8() const { return BstrToUtf8(text_); }
  friend bool operator==(const Bstr& a, const Bstr& b) { return a.View() == b.View(); }

 private:
  static std::uint32_t Length(std::size_t size) { return static_cast<std::uint32_t>(size); }
  BSTR text_ = nullptr;
};

}  // namespace tarvex::com
