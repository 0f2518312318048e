#pragma once

#include <cstdint>
#include <string>

#include "platform/com/dispatch.h"
#include "platform/com/variant.h"

// The stock font object: IFont and IFontDisp, with a clone, change notification
// (an IPropertyNotifySink connection point, OnChanged with the DISPID below for
// every property that really changes) and a stream form of its own (IPersistStream,
// docs/com.md).
namespace tarvex::com {

inline constexpr CLSID CLSID_StdFont = MakeGuid("0BE35203-8F91-11CE-9DE3-00AA004BB851");

inline constexpr DISPID DISPID_FONT_NAME = 0;
inline constexpr DISPID DISPID_FONT_SIZE = 2;
inline constexpr DISPID DISPID_FONT_BOLD = 3;
inline constexpr DISPID DISPID_FONT_ITALIC = 4;
inline constexpr DISPID DISPID_FONT_UNDER = 5;
inline constexpr DISPID DISPID_FONT_STRIKE = 6;
inline constexpr DISPID DISPID_FONT_WEIGHT = 7;
inline constexpr DISPID DISPID_FONT_CHARSET = 8;

inline constexpr std::int16_t FW_NORMAL = 400;
inline constexpr std::int16_t FW_BOLD = 700;
inline constexpr std::int16_t SHIFTJIS_CHARSET = 128;

// A font description. Size is in points, as currency (ten-thousandths).
// A font is bold when its weight is 600 or more.
struct FontDesc {
  std::u16string name = u"ＭＳ Ｐゴシック";
  CY size{90000};
  std::int16_t weight = FW_NORMAL;
  std::int16_t charset = SHIFTJIS_CHARSET;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;

  friend bool operator==(const FontDesc&, const FontDesc&) = default;
};
inline constexpr std::size_t kMaxFontNameLength = 63;

// What get_hFont gives the drawing side: the font's description as it was
// then. It stays valid as long as the font object lives.
using HFONT = const FontDesc*;

class IFont : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("BEF6E002-A874-101A-8BBA-00AA00300CAB");
  // Puts of values out of range (an empty or too long name, a size of 0 or
  // above 2000 points, a weight above 1000, a charset above 255) answer
  // CTL_E_INVALIDPROPERTYVALUE and change nothing.
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Size(CY* size) = 0;
  virtual HRESULT put_Size(CY size) = 0;
  virtual HRESULT get_Bold(bool* bold) = 0;
  virtual HRESULT put_Bold(bool bold) = 0;  // weight 700 or 400
  virtual HRESULT get_Italic(bool* italic) = 0;
  virtual HRESULT put_Italic(bool italic) = 0;
  virtual HRESULT get_Underline(bool* underline) = 0;
  virtual HRESULT put_Underline(bool underline) = 0;
  virtual HRESULT get_Strikethrough(bool* strikethrough) = 0;
  virtual HRESULT put_Strikethrough(bool strikethrough) = 0;
  virtual HRESULT get_Weight(std::int16_t* weight) = 0;
  virtual HRESULT put_Weight(std::int16_t weight) = 0;
  virtual HRESULT get_Charset(std::int16_t* charset) = 0;
  virtual HRESULT put_Charset(std::int16_t charset) = 0;
  virtual HRESULT get_hFont(HFONT* font) = 0;
  // A new font object with the same description and no connections.
  virtual HRESULT Clone(IFont** copy) = 0;
  // S_OK when `other` describes the same font, else S_FALSE.
  virtual HRESULT IsEqual(IFont* other) = 0;

 protected:
  ~IFont() = default;
};

class IFontDisp : public IDispatch {
 public:
  static constexpr IID kIid = MakeGuid("BEF6E003-A874-101A-8BBA-00AA00300CAB");

 protected:
  ~IFontDisp() = default;
};

// A new font object asked for `iid` (IFont, IFontDisp, IDispatch, IPersistStream,
// IConnectionPointContainer ...).
HRESULT OleCreateFontIndirect(const FontDesc& desc, const IID& iid, void** object);
ComPtr<IFont> CreateFont(const FontDesc& desc = {});
// The description of a font object (through IFont).
FontDesc DescribeFont(IFont* font);

}  // namespace tarvex::com
