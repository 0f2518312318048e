/*
 * Describes the Caption, Spin and Key sub-object properties as constant tables and drives
 * everything else from them. InitialValues builds one default Variant per row, Normalise converts
 * an incoming VARIANT to the row's type, CheckValue applies the row's range or format, and
 * WriteForm and ReadForm stream the values in table order. A values vector pairs with its table by
 * position, not by DISPID, so it only means something against the same span it was built or loaded
 * from. ReadForm passes each loaded value back through CheckValue and hands the values over only
 * after every row succeeds.
 */
#include "control/engine/sub_object_forms.h"

#include <array>
#include <string>

#include "control/engine/key_list.h"
#include "platform/com/font.h"
#include "platform/com/persist.h"
#include "platform/com/type_info.h"

namespace tarvex::engine {

using namespace com;

namespace {

// Both function flags combined, given to four Key rows through the funcFlags field; rows that
// leave it out keep the default zero.
constexpr std::uint16_t kHidden = FUNCFLAG_FRESTRICTED | FUNCFLAG_FHIDDEN;

// Row order is the stream order and the order of InitialValues, so inserting or reordering rows
// changes the stream layout and makes older forms fail the count or per-value checks. Each row is
// id, name, VARIANT type, kind, low, high, initial; Text uses high 255 as its length limit, and
// Font relies on the zero defaults.
constexpr std::array<PropertySpec, 11> kCaption{{
    {1, u"AlignHorizontal", VT_I2, ValueKind::kNumber, 0, 3, 0},
    {2, u"AlignVertical", VT_I2, ValueKind::kNumber, 0, 2, 2},
    {3, u"BackColor", VT_I4, ValueKind::kColour, 0, 0, static_cast<std::int32_t>(0x8000000F)},
    {4, u"Font", VT_DISPATCH, ValueKind::kFont},
    {5, u"Font3D", VT_I2, ValueKind::kNumber, 0, 4, 0},
    {6, u"ForeColor", VT_I4, ValueKind::kColour, 0, 0, static_cast<std::int32_t>(0x80000012)},
    {7, u"Position", VT_I2, ValueKind::kNumber, 0, 3, 0},
    {8, u"Size", VT_I2, ValueKind::kNumber, 0, 32767, 60},
    {9, u"Spacing", VT_I2, ValueKind::kNumber, 0, 32767, 2},
    {0, u"Text", VT_BSTR, ValueKind::kText, 0, 255, 0},
    {11, u"WordWrap", VT_BOOL, ValueKind::kBoolean, 0, 0, 0},
}};

// The first field of each row must match the header's DISPID_SPIN_* constants, for example Visible
// is 0 in both. Enabled starts at -1, which InitialValues turns into true because only zero counts
// as false.
constexpr std::array<PropertySpec, 7> kSpin{{
    {1, u"Delay", VT_I4, ValueKind::kNumber, 0, 32767, 100},
    {2, u"Enabled", VT_BOOL, ValueKind::kBoolean, 0, 0, -1},
    {3, u"Increment", VT_I2, ValueKind::kNumber, 0, 32767, 1},
    {4, u"Position", VT_I2, ValueKind::kNumber, 0, 1, 0},
    {0, u"Visible", VT_I2, ValueKind::kNumber, 0, 2, 0},
    {6, u"Wrap", VT_BOOL, ValueKind::kBoolean, 0, 0, 0},
    {7, u"SpinKeys", VT_BOOL, ValueKind::kBoolean, 0, 0, 0},
}};

// Every Key row is a text of at most 255 units that must also parse as a key list; all start empty
// because InitialValues ignores the initial field for VT_BSTR.
constexpr std::array<PropertySpec, 8> kKey{{
    {0, u"Clear", VT_BSTR, ValueKind::kKeyList, 0, 255, 0},
    {2, u"NextCtrl", VT_BSTR, ValueKind::kKeyList, 0, 255, 0},
    {3, u"PrevCtrl", VT_BSTR, ValueKind::kKeyList, 0, 255, 0},
    {4, u"NextField", VT_BSTR, ValueKind::kKeyList, 0, 255, 0, kHidden},
    {5, u"PrevField", VT_BSTR, ValueKind::kKeyList, 0, 255, 0, kHidden},
    {6, u"Now", VT_BSTR, ValueKind::kKeyList, 0, 255, 0, kHidden},
    {7, u"ThreeZero", VT_BSTR, ValueKind::kKeyList, 0, 255, 0},
    {8, u"DropDown", VT_BSTR, ValueKind::kKeyList, 0, 255, 0, kHidden},
}};

// Writes the raw bytes of `value`, sizeof(T) of them, so the exact type passed decides whether
// WriteForm emits a 2-byte or a 4-byte field.
template <class T>
HRESULT Write(IStream* stream, T value) {
  return WriteAll(stream, &value, sizeof value);
}

// Reads exactly sizeof(T) bytes into *value through ReadExact and passes its result back
// unchanged.
template <class T>
HRESULT Read(IStream* stream, T* value) {
  return ReadExact(stream, value, sizeof *value);
}

// A non-BSTR VARIANT and a null BSTR both give an empty string, so WriteForm writes a zero length
// for them. The length comes from SysStringLen, so embedded null characters are kept.
std::u16string TextOf(const VARIANT& value) {
  return value.vt == VT_BSTR && value.bstrVal ? std::u16string(value.bstrVal, SysStringLen(value.bstrVal))
                                              : std::u16string();
}

// Anything but a non-null dispatch is stored as the null class identifier, which ReadFont turns
// back into no font. A font object without IPersistStream fails the whole write with E_FAIL.
HRESULT WriteFont(IStream* stream, const VARIANT& value) {
  if (value.vt != VT_DISPATCH || !value.pdispVal) return WriteClassStm(stream, CLSID_NULL);
  ComPtr<IPersistStream> persist;
  if (Failed(value.pdispVal->QueryInterface(IPersistStream::kIid, persist.PutVoid()))) return E_FAIL;
  return OleSaveToStream(persist.Get(), stream);
}

// The class identifier is read first: null gives a VT_DISPATCH variant with no object, the stock
// font class is recreated from the bytes that follow, and any other class refuses the form.
HRESULT ReadFont(IStream* stream, Variant* out) {
  CLSID clsid;
  if (HRESULT hr = ReadClassStm(stream, &clsid); Failed(hr)) return hr;
  if (clsid == CLSID_NULL) {
    Variant none;
    none.vt = VT_DISPATCH;
    none.pdispVal = nullptr;
    *out = std::move(none);
    return S_OK;
  }
  if (clsid != CLSID_StdFont) return E_FAIL;
  ComPtr<IPersistStream> persist;
  // A font built from an empty description serves as the object that Load then fills from the
  // stream.
  if (HRESULT hr = OleCreateFontIndirect(FontDesc{}, IPersistStream::kIid, persist.PutVoid()); Failed(hr)) {
    return hr;
  }
  if (HRESULT hr = persist->Load(stream); Failed(hr)) return hr;
  ComPtr<IFontDisp> font;
  if (HRESULT hr = persist->QueryInterface(IFontDisp::kIid, font.PutVoid()); Failed(hr)) return hr;
  *out = Variant(static_cast<IDispatch*>(font.Get()));
  return S_OK;
}

}  // namespace

std::span<const PropertySpec> CaptionProperties() {
  return kCaption;
}
std::span<const PropertySpec> SpinProperties() {
  return kSpin;
}
std::span<const PropertySpec> KeyProperties() {
  return kKey;
}

// Builds one Variant per row in table order: VT_I2 narrows initial to 16 bits, VT_I4 takes it as
// is, VT_BOOL is true for any non-zero initial, text always starts empty, and any other type (the
// font row) starts as a dispatch with no object.
std::vector<Variant> InitialValues(std::span<const PropertySpec> properties) {
  std::vector<Variant> values;
  for (const PropertySpec& property : properties) {
    Variant v;
    switch (property.type) {
      case VT_I2:
        v = Variant(static_cast<std::int16_t>(property.initial));
        break;
      case VT_I4:
        v = Variant(property.initial);
        break;
      case VT_BOOL:
        v = Variant(property.initial != 0);
        break;
      case VT_BSTR:
        v = Variant(u"");
        break;
      default:
        v.vt = VT_DISPATCH;
        v.pdispVal = nullptr;
        break;
    }
    values.push_back(std::move(v));
  }
  return values;
}

// The VARIANT type must already equal the row's type, so callers run Normalise first; the kind
// then picks the test. Booleans and fonts pass any value of the right type.
HRESULT CheckValue(const PropertySpec& property, const VARIANT& value, std::size_t mostKeys) {
  if (value.vt != property.type) return CTL_E_INVALIDPROPERTYVALUE;
  bool ok = true;
  switch (property.kind) {
    case ValueKind::kNumber: {
      // VT_I2 rows read the 16-bit member and the others the 32-bit one; for example, Caption Size
      // accepts 0..32767 and refuses -1.
      const std::int32_t n = property.type == VT_I2 ? value.iVal : value.lVal;
      ok = n >= property.low && n <= property.high;
      break;
    }
    case ValueKind::kColour: {
      const auto c = static_cast<std::uint32_t>(value.lVal);
      // With the high bit set only the low 31 bits are checked against 24, so 0x80000018 passes
      // and 0x80000019 fails; without it the value must fit in 24 bits, so 0x01000000 fails.
      ok = (c & 0x80000000u) != 0 ? (c & 0x7FFFFFFFu) <= 24 : c <= 0xFFFFFFu;
      break;
    }
    case ValueKind::kBoolean:
    case ValueKind::kFont:
      break;
    case ValueKind::kText:
      // Counts UTF-16 code units against high, so a character outside the basic plane uses two of
      // the 255.
      ok = TextOf(value).size() <= static_cast<std::size_t>(property.high);
      break;
    case ValueKind::kKeyList: {
      const std::u16string text = TextOf(value);
      // Both the length limit and the parse must pass; ParseKeyList gets mostKeys as its limit,
      // and ReadForm leaves that at the default.
      ok = text.size() <= static_cast<std::size_t>(property.high) && ParseKeyList(text, mostKeys).has_value();
      break;
    }
  }
  return ok ? S_OK : CTL_E_INVALIDPROPERTYVALUE;
}

// A font accepts a dispatch or unknown pointer that answers IFontDisp, or VT_EMPTY or VT_NULL for
// no font; a null pointer of either type also means no font. Every other kind goes through
// VariantChangeType to the row's type.
HRESULT Normalise(const PropertySpec& property, const VARIANT& given, Variant* out) {
  if (property.kind == ValueKind::kFont) {
    Variant v;
    v.vt = VT_DISPATCH;
    v.pdispVal = nullptr;
    if (given.vt == VT_DISPATCH || given.vt == VT_UNKNOWN) {
      IUnknown* object = given.vt == VT_DISPATCH ? given.pdispVal : given.punkVal;
      // QueryInterface stores the IFontDisp pointer straight into v, so v holds that reference
      // when the call succeeds.
      if (object && Failed(object->QueryInterface(IFontDisp::kIid, reinterpret_cast<void**>(&v.pdispVal)))) {
        return CTL_E_INVALIDPROPERTYVALUE;
      }
    } else if (given.vt != VT_EMPTY && given.vt != VT_NULL) {
      return CTL_E_INVALIDPROPERTYVALUE;
    }
    *out = std::move(v);
    return S_OK;
  }
  Variant converted;
  if (Failed(VariantChangeType(&converted, &given, 0, property.type))) return CTL_E_INVALIDPROPERTYVALUE;
  // A converted boolean is rewritten through ToVariantBool, so any non-zero result is stored in
  // the single true form.
  if (property.type == VT_BOOL) converted.boolVal = ToVariantBool(converted.boolVal != 0);
  *out = std::move(converted);
  return S_OK;
}

// Writes the header and then each value by its row's type, stopping at the first failure and
// returning it; bytes written before that stay in the stream. Members are read by row type without
// checking vt, so values should come from InitialValues or Normalise.
HRESULT WriteForm(IStream* stream, std::span<const PropertySpec> properties, std::span<const Variant> values) {
  if (!stream) return E_POINTER;
  if (values.size() != properties.size()) return E_INVALIDARG;
  HRESULT hr = Write(stream, kFormVersion);
  if (Succeeded(hr)) hr = Write(stream, static_cast<std::uint16_t>(properties.size()));
  for (std::size_t i = 0; Succeeded(hr) && i < properties.size(); ++i) {
    const VARIANT& v = values[i];
    switch (properties[i].type) {
      case VT_I2:
        hr = Write(stream, v.iVal);
        break;
      case VT_BOOL:
        hr = Write(stream, v.boolVal);
        break;
      case VT_I4:
        hr = Write(stream, v.lVal);
        break;
      case VT_BSTR: {
        const std::u16string text = TextOf(v);
        // The length is in bytes, two per UTF-16 unit, so a 3-unit text writes 6 and then 6 bytes;
        // an empty text writes only the zero length.
        hr = Write(stream, static_cast<std::uint32_t>(text.size() * 2));
        if (Succeeded(hr) && !text.empty()) {
          hr = WriteAll(stream, text.data(), static_cast<std::uint32_t>(text.size() * 2));
        }
        break;
      }
      default:
        hr = WriteFont(stream, v);
        break;
    }
  }
  return hr;
}

// Loads into a local vector and assigns *values only at the end, so every failure path leaves the
// caller's vector as it was.
HRESULT ReadForm(IStream* stream, std::span<const PropertySpec> properties, std::vector<Variant>* values) {
  if (!stream || !values) return E_POINTER;
  std::uint16_t version = 0;
  std::uint16_t count = 0;
  if (HRESULT hr = Read(stream, &version); Failed(hr)) return hr;
  if (HRESULT hr = Read(stream, &count); Failed(hr)) return hr;
  // The stored count must equal the table's row count, so a form written for another class, or
  // before the table changed size, is refused.
  if (version != kFormVersion || count != properties.size()) return E_FAIL;
  std::vector<Variant> loaded;
  for (const PropertySpec& property : properties) {
    Variant v;
    HRESULT hr = S_OK;
    switch (property.type) {
      case VT_I2: {
        std::int16_t n = 0;
        hr = Read(stream, &n);
        v = Variant(n);
        break;
      }
      case VT_BOOL: {
        std::int16_t b = 0;
        // Booleans take 16 bits in the stream, and any non-zero value becomes true.
        hr = Read(stream, &b);
        v = Variant(b != 0);
        break;
      }
      case VT_I4: {
        std::int32_t n = 0;
        hr = Read(stream, &n);
        v = Variant(n);
        break;
      }
      case VT_BSTR: {
        std::uint32_t bytes = 0;
        hr = Read(stream, &bytes);
        if (Failed(hr)) break;
        // The byte count is checked before anything is allocated: an odd count, or more than twice
        // high, fails; for a 255-unit row anything above 510 bytes is refused.
        if (bytes % 2 != 0 || bytes > static_cast<std::uint32_t>(property.high) * 2) return E_FAIL;
        std::u16string text(bytes / 2, u'\0');
        if (bytes > 0) hr = ReadExact(stream, text.data(), bytes);
        v = Variant(std::u16string_view(text));
        break;
      }
      default:
        hr = ReadFont(stream, &v);
        break;
    }
    if (Failed(hr)) return hr;
    // CheckValue runs with its default key limit, so a key list is judged here against 64 keys,
    // whatever limit the object was given.
    if (CheckValue(property, v) != S_OK) return E_FAIL;
    loaded.push_back(std::move(v));
  }
  *values = std::move(loaded);
  return S_OK;
}

}  // namespace tarvex::engine
