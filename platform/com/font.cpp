/*
 * Implements a standard font object whose description lives in one FontDesc. That description is
 * read and written through the IFont accessors, through late-bound calls routed by CallMember, and
 * through a binary stream form. Each setter validates its value, then Change stores it, marks the
 * object dirty and notifies IPropertyNotifySink connections with the property's DISPID; an
 * unchanged value causes neither. The type information is built once and shared by every instance.
 * The free functions create fonts from a description, checking the same ranges as the setters, and
 * read any IFont back into a FontDesc.
 */
#include "platform/com/font.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/com/connection_point.h"
#include "platform/com/persist.h"
#include "platform/com/type_info.h"

namespace tarvex::com {

namespace {

// Upper bound for Size in currency units, 2000 times kCurrencyScale; sizes must also be above
// zero.
constexpr std::int64_t kMaxSize = 2000 * kCurrencyScale;
constexpr std::uint16_t kStreamVersion = 1;
constexpr std::uint8_t kItalic = 0x1, kUnderline = 0x2, kStrikethrough = 0x4;

bool ValidName(std::u16string_view name) {
  // A name must be non-empty, no longer than kMaxFontNameLength and free of embedded NULs.
  return !name.empty() && name.size() <= kMaxFontNameLength && name.find(u'\0') == std::u16string_view::npos;
}

ComPtr<ITypeInfo> FontType() {
  // Built on the first call and kept for the process, so every StdFont shares it.
  static const ComPtr<ITypeInfo> type = [] {
    TypeDesc desc{u"Font", IFontDisp::kIid, TKIND_DISPATCH};
    // Each property gets two entries under one DISPID: a get returning vt and a put taking one
    // argument of type vt.
    auto property = [&](DISPID id, std::u16string name, VARTYPE vt) {
      desc.functions.push_back({id, name, INVOKE_PROPERTYGET, {}, vt});
      desc.functions.push_back({id, name, INVOKE_PROPERTYPUT, {{u"value", vt}}});
    };
    property(DISPID_FONT_NAME, u"Name", VT_BSTR);
    property(DISPID_FONT_SIZE, u"Size", VT_CY);
    property(DISPID_FONT_BOLD, u"Bold", VT_BOOL);
    property(DISPID_FONT_ITALIC, u"Italic", VT_BOOL);
    property(DISPID_FONT_UNDER, u"Underline", VT_BOOL);
    property(DISPID_FONT_STRIKE, u"Strikethrough", VT_BOOL);
    property(DISPID_FONT_WEIGHT, u"Weight", VT_I2);
    property(DISPID_FONT_CHARSET, u"Charset", VT_I2);
    return CreateTypeInfo(std::move(desc));
  }();
  return type;
}

class StdFont final : public DispatchImpl<IFontDisp, IFont, IPersistStream, IConnectionPointContainer> {
 public:
  explicit StdFont(const FontDesc& desc = {}) : DispatchImpl(FontType()), desc_(desc) {}
  ~StdFont() override { notify_.UnadviseAll(); }

  // IFont
  HRESULT get_Name(BSTR* name) override {
    if (!name) return E_POINTER;
    *name = SysAllocStringLen(desc_.name.data(), static_cast<std::uint32_t>(desc_.name.size()));
    return *name ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT put_Name(BSTR name) override {
    if (!ValidName(BstrView(name))) return CTL_E_INVALIDPROPERTYVALUE;
    return Change(&FontDesc::name, std::u16string(BstrView(name)), DISPID_FONT_NAME);
  }
  HRESULT get_Size(CY* size) override { return Give(size, desc_.size); }
  HRESULT put_Size(CY size) override {
    if (size.int64 <= 0 || size.int64 > kMaxSize) return CTL_E_INVALIDPROPERTYVALUE;
    return Change(&FontDesc::size, size, DISPID_FONT_SIZE);
  }
  // Bold is derived from the weight: 600 and above reads as bold, so a weight of 550 reads false
  // and 700 reads true.
  HRESULT get_Bold(bool* bold) override { return Give(bold, desc_.weight >= 600); }
  HRESULT put_Bold(bool bold) override {
    // Writing Bold replaces the weight with FW_BOLD or FW_NORMAL and notifies under the Bold
    // DISPID, not the Weight one.
    return Change(&FontDesc::weight, bold ? FW_BOLD : FW_NORMAL, DISPID_FONT_BOLD);
  }
  HRESULT get_Italic(bool* italic) override { return Give(italic, desc_.italic); }
  HRESULT put_Italic(bool italic) override { return Change(&FontDesc::italic, italic, DISPID_FONT_ITALIC); }
  HRESULT get_Underline(bool* underline) override { return Give(underline, desc_.underline); }
  HRESULT put_Underline(bool underline) override {
    return Change(&FontDesc::underline, underline, DISPID_FONT_UNDER);
  }
  HRESULT get_Strikethrough(bool* strikethrough) override { return Give(strikethrough, desc_.strikethrough); }
  HRESULT put_Strikethrough(bool strikethrough) override {
    return Change(&FontDesc::strikethrough, strikethrough, DISPID_FONT_STRIKE);
  }
  HRESULT get_Weight(std::int16_t* weight) override { return Give(weight, desc_.weight); }
  HRESULT put_Weight(std::int16_t weight) override {
    if (weight < 0 || weight > 1000) return CTL_E_INVALIDPROPERTYVALUE;
    return Change(&FontDesc::weight, weight, DISPID_FONT_WEIGHT);
  }
  HRESULT get_Charset(std::int16_t* charset) override { return Give(charset, desc_.charset); }
  HRESULT put_Charset(std::int16_t charset) override {
    if (charset < 0 || charset > 255) return CTL_E_INVALIDPROPERTYVALUE;
    return Change(&FontDesc::charset, charset, DISPID_FONT_CHARSET);
  }
  HRESULT get_hFont(HFONT* font) override {
    if (!font) return E_POINTER;
    // A handle is a pointer to a cached copy of the description. A new copy is added only when the
    // description has changed since the last handle, and earlier copies stay in place, so handles
    // already handed out stay valid while the font lives.
    if (handles_.empty() || !(*handles_.back() == desc_))
      handles_.push_back(std::make_unique<FontDesc>(desc_));
    *font = handles_.back().get();
    return S_OK;
  }
  HRESULT Clone(IFont** copy) override {
    if (!ClearOut(copy)) return E_POINTER;
    *copy = new StdFont(desc_);
    return S_OK;
  }
  HRESULT IsEqual(IFont* other) override {
    if (!other) return E_POINTER;
    // Compares through the other font's getters, so any IFont can match, not only a StdFont.
    return DescribeFont(other) == desc_ ? S_OK : S_FALSE;
  }

  // IPersistStream
  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_StdFont;
    return S_OK;
  }
  HRESULT IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, bool clearDirty) override;
  HRESULT GetSizeMax(std::uint64_t* size) override {
    if (!size) return E_POINTER;
    *size = 16 + 2 * desc_.name.size();
    return S_OK;
  }

  // IConnectionPointContainer
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override {
    return EnumPoints(points_, points);
  }
  HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override {
    return FindPoint(points_, iid, point);
  }

  // IFontDisp
  HRESULT CallMember(const FuncDesc& member, std::span<VARIANT> args, VARIANT* result) override;

 protected:
  void* QueryOther(const IID& iid) override {
    // IPersist is answered through the IPersistStream base; every other interface goes to
    // DispatchImpl.
    if (iid == IPersist::kIid) return static_cast<IPersist*>(static_cast<IPersistStream*>(this));
    return DispatchImpl::QueryOther(iid);
  }

 private:
  template <class T>
  HRESULT Change(T FontDesc::*field, const T& value, DISPID id) {
    // Equal values return early, leaving dirty_ and the sinks untouched.
    if (desc_.*field == value) return S_OK;
    desc_.*field = value;
    dirty_ = true;
    NotifyChanged(notify_, id);
    return S_OK;
  }

  FontDesc desc_;
  bool dirty_ = false;
  // unique_ptr keeps each cached description at a fixed address while the vector grows.
  std::vector<std::unique_ptr<FontDesc>> handles_;
  ConnectionPoint notify_{this, IPropertyNotifySink::kIid};
  // The single connection point that FindConnectionPoint and EnumConnectionPoints search.
  ConnectionPoint* points_[1] = {&notify_};
};

HRESULT StdFont::CallMember(const FuncDesc& member, std::span<VARIANT> args, VARIANT* result) {
  const bool get = member.kind == INVOKE_PROPERTYGET;
  // For a put the new value is the first argument; a get reads none.
  const VARIANT* value = get ? nullptr : &args[0];
  auto giveBool = [&](bool b) {
    result->vt = VT_BOOL;
    result->boolVal = ToVariantBool(b);
    return S_OK;
  };
  switch (member.id) {
    case DISPID_FONT_NAME:
      // Each value is read from the VARIANT member matching the type the type information
      // declares; no conversion happens here.
      if (!get) return put_Name(value->bstrVal);
      result->vt = VT_BSTR;
      return get_Name(&result->bstrVal);
    case DISPID_FONT_SIZE:
      if (!get) return put_Size(value->cyVal);
      result->vt = VT_CY;
      return get_Size(&result->cyVal);
    case DISPID_FONT_BOLD:
      // Booleans go out as VARIANT_BOOL through ToVariantBool, and any non-zero boolVal counts as
      // true on the way in.
      return get ? giveBool(desc_.weight >= 600) : put_Bold(value->boolVal != 0);
    case DISPID_FONT_ITALIC:
      return get ? giveBool(desc_.italic) : put_Italic(value->boolVal != 0);
    case DISPID_FONT_UNDER:
      return get ? giveBool(desc_.underline) : put_Underline(value->boolVal != 0);
    case DISPID_FONT_STRIKE:
      return get ? giveBool(desc_.strikethrough) : put_Strikethrough(value->boolVal != 0);
    case DISPID_FONT_WEIGHT:
      if (!get) return put_Weight(value->iVal);
      result->vt = VT_I2;
      return get_Weight(&result->iVal);
    case DISPID_FONT_CHARSET:
      if (!get) return put_Charset(value->iVal);
      result->vt = VT_I2;
      return get_Charset(&result->iVal);
    // An id outside this table gives DISP_E_MEMBERNOTFOUND.
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

// Stream form: version (2 bytes, 1), charset (2), weight (2), flags (1: italic 1,
// underline 2, strikethrough 4), name length in UTF-16 units (1), size as
// currency (8), then the name in UTF-16LE. Everything little-endian.
HRESULT StdFont::Save(IStream* stream, bool clearDirty) {
  if (!stream) return E_POINTER;
  // Fixed header laid out as described above; the name follows it.
  std::uint8_t head[16];
  auto put16 = [&](int at, std::uint16_t v) {
    head[at] = v & 0xFF, head[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  put16(0, kStreamVersion);
  put16(2, static_cast<std::uint16_t>(desc_.charset));
  put16(4, static_cast<std::uint16_t>(desc_.weight));
  head[6] = static_cast<std::uint8_t>((desc_.italic ? kItalic : 0) | (desc_.underline ? kUnderline : 0) |
                                      (desc_.strikethrough ? kStrikethrough : 0));
  // The length fits in one byte; Load rejects zero and anything above kMaxFontNameLength.
  head[7] = static_cast<std::uint8_t>(desc_.name.size());
  for (int i = 0; i < 8; ++i)
    head[8 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(desc_.size.int64) >> (8 * i));
  std::vector<std::uint8_t> bytes(head, head + sizeof head);
  for (char16_t c : desc_.name) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  HRESULT hr = WriteAll(stream, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  // Dirty is cleared only when the write succeeded and the caller asked for it.
  if (Succeeded(hr) && clearDirty) dirty_ = false;
  return hr;
}

HRESULT StdFont::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  std::uint8_t head[16];
  HRESULT hr = ReadExact(stream, head, sizeof head);
  if (Failed(hr)) return hr;
  auto get16 = [&](int at) { return static_cast<std::uint16_t>(head[at] | (head[at + 1] << 8)); };
  FontDesc loaded;
  loaded.charset = static_cast<std::int16_t>(get16(2));
  loaded.weight = static_cast<std::int16_t>(get16(4));
  std::uint8_t flags = head[6];
  std::uint8_t length = head[7];
  std::uint64_t size = 0;
  for (int i = 0; i < 8; ++i) size |= static_cast<std::uint64_t>(head[8 + i]) << (8 * i);
  loaded.size.int64 = static_cast<std::int64_t>(size);
  // Every header field is checked against the setters' ranges before anything changes, and flag
  // bits beyond the three known ones are rejected.
  if (get16(0) != kStreamVersion || loaded.charset < 0 || loaded.charset > 255 || loaded.weight < 0 ||
      loaded.weight > 1000 || (flags & ~(kItalic | kUnderline | kStrikethrough)) || length == 0 ||
      length > kMaxFontNameLength || loaded.size.int64 <= 0 || loaded.size.int64 > kMaxSize) {
    return E_FAIL;
  }
  loaded.italic = flags & kItalic;
  loaded.underline = flags & kUnderline;
  loaded.strikethrough = flags & kStrikethrough;
  // Sized for the largest length the check above allows.
  std::uint8_t name[2 * kMaxFontNameLength];
  hr = ReadExact(stream, name, 2u * length);
  if (Failed(hr)) return hr;
  loaded.name.clear();
  for (int i = 0; i < length; ++i)
    loaded.name.push_back(static_cast<char16_t>(name[2 * i] | (name[2 * i + 1] << 8)));
  // Checked again for embedded NULs, which the length test cannot catch.
  if (!ValidName(loaded.name)) return E_FAIL;
  // Only a fully valid stream replaces the description; this clears dirty and sends no change
  // notifications.
  desc_ = std::move(loaded);
  dirty_ = false;
  return S_OK;
}

}  // namespace

HRESULT OleCreateFontIndirect(const FontDesc& desc, const IID& iid, void** object) {
  if (!ClearOut(object)) return E_POINTER;
  // Same ranges as put_Name, put_Size, put_Weight and put_Charset, but reported as E_INVALIDARG.
  if (!ValidName(desc.name) || desc.size.int64 <= 0 || desc.size.int64 > kMaxSize || desc.weight < 0 ||
      desc.weight > 1000 || desc.charset < 0 || desc.charset > 255) {
    return E_INVALIDARG;
  }
  ComPtr<StdFont> font = MakeObject<StdFont>(desc);
  // The requested interface decides what the caller receives; an unsupported one fails here even
  // after validation passed.
  return font->QueryInterface(iid, object);
}

ComPtr<IFont> CreateFont(const FontDesc& desc) {
  ComPtr<IFont> font;
  // The result code is dropped, so the caller has to check the returned pointer.
  OleCreateFontIndirect(desc, IFont::kIid, font.PutVoid());
  return font;
}

FontDesc DescribeFont(IFont* font) {
  FontDesc desc;
  // A null font yields the default description.
  if (!font) return desc;
  Bstr name;
  // Getter failures are ignored, and those fields keep their FontDesc defaults.
  font->get_Name(name.Put());
  desc.name = std::u16string(name.View());
  font->get_Size(&desc.size);
  font->get_Weight(&desc.weight);
  font->get_Charset(&desc.charset);
  font->get_Italic(&desc.italic);
  font->get_Underline(&desc.underline);
  font->get_Strikethrough(&desc.strikethrough);
  return desc;
}

// The class object of CLSID_StdFont creates fonts with the default description.
HRESULT CreateStdFont(IUnknown* outer, const IID& iid, void** object) {
  if (!ClearOut(object)) return E_POINTER;
  // Aggregation is refused before any object is made.
  if (outer) return CLASS_E_NOAGGREGATION;
  return OleCreateFontIndirect(FontDesc{}, iid, object);
}

}  // namespace tarvex::com
