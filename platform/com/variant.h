#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

namespace tarvex::com {

class IDispatch;
struct SAFEARRAY;  // platform/com/safe_array.h

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using DATE = double;  // days since 1899-12-30; the fraction is the time of day
using SCODE = HRESULT;

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;
constexpr VARIANT_BOOL ToVariantBool(bool value) {
  return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// Currency: a 64-bit integer in ten-thousandths.
struct CY {
  std::int64_t int64;
  friend constexpr bool operator==(const CY&, const CY&) = default;
};
inline constexpr std::int64_t kCurrencyScale = 10000;

// The types a VARIANT holds here (numbers as COM gives them).
inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_NULL = 1;
inline constexpr VARTYPE VT_I2 = 2;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R4 = 4;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_CY = 6;
inline constexpr VARTYPE VT_DATE = 7;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_DISPATCH = 9;
inline constexpr VARTYPE VT_ERROR = 10;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_VARIANT = 12;  // only with VT_BYREF, or as a parameter type meaning "any"
inline constexpr VARTYPE VT_UNKNOWN = 13;
inline constexpr VARTYPE VT_UI1 = 17;  // only as VT_ARRAY | VT_UI1, an array of bytes
inline constexpr VARTYPE VT_UI4 = 19;
inline constexpr VARTYPE VT_ARRAY = 0x2000;
inline constexpr VARTYPE VT_BYREF = 0x4000;
inline constexpr VARTYPE VT_TYPEMASK = 0x0FFF;

// VariantChangeType flags.
inline constexpr std::uint16_t VARIANT_NOVALUEPROP = 0x01;  // an object is not replaced by its Value

struct VARIANT {
  VARTYPE vt = VT_EMPTY;
  std::uint16_t wReserved1 = 0;
  std::uint16_t wReserved2 = 0;
  std::uint16_t wReserved3 = 0;
  union {
    std::int16_t iVal;
    std::int32_t lVal;
    std::uint32_t ulVal;
    float fltVal;
    double dblVal;
    CY cyVal;
    DATE date;
    BSTR bstrVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    std::int16_t* piVal;
    std::int32_t* plVal;
    std::uint32_t* pulVal;
    float* pfltVal;
    double* pdblVal;
    CY* pcyVal;
    DATE* pdate;
    BSTR* pbstrVal;
    VARIANT_BOOL* pboolVal;
    SCODE* pscode;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    VARIANT* pvarVal;
    SAFEARRAY* parray;
    void* byref;
    std::int64_t llVal = 0;
  };
};

void VariantInit(VARIANT* value);
// Releases what the value owns (string, object) and leaves it VT_EMPTY.
// A by-reference value owns nothing. Unknown types: DISP_E_BADVARTYPE.
HRESULT VariantClear(VARIANT* value);
// Deep copy (new string, AddRef on objects); by-reference values copy the pointer.
HRESULT VariantCopy(VARIANT* destination, const VARIANT* source);
// As VariantCopy, but a by-reference value becomes the value it points to.
HRESULT VariantCopyInd(VARIANT* destination, const VARIANT* source);
// Converts `source` (by-reference forms are read through) to `type` into
// `destination`, which may be `source`. On failure the destination is untouched.
// Integers round half to even; out of range is DISP_E_OVERFLOW; a text that is
// no number, Null to anything but Null, and an error code to anything but an
// error code are DISP_E_TYPEMISMATCH. An object converts to a plain type
// through its Value (DISPID 0) unless VARIANT_NOVALUEPROP is given. Booleans
// become the texts "True" and "False"; numbers are written with up to 15
// (single: 7) significant digits and "." as decimal point; dates as
// "yyyy/mm/dd h:mm:ss" (the date part alone at midnight, the time alone on day 0).
HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, std::uint16_t flags, VARTYPE type);

// An owned VARIANT.
class Variant : public VARIANT {
 public:
  Variant() = default;
  Variant(std::int16_t value) { Set(VT_I2).iVal = value; }
  Variant(std::int32_t value) { Set(VT_I4).lVal = value; }
  Variant(float value) { Set(VT_R4).fltVal = value; }
  Variant(double value) { Set(VT_R8).dblVal = value; }
  Variant(bool value) { Set(VT_BOOL).boolVal = ToVariantBool(value); }
  Variant(std::u16string_view text) { Set(VT_BSTR).bstrVal = SysAllocStringLen(text.data(), Size(text)); }
  Variant(const char16_t* text) : Variant(text ? std::u16string_view(text) : std::u16string_view()) {}
  // Narrow text would otherwise become a boolean: use Variant::Utf8.
  Variant(const char* text) = delete;
  Variant(IDispatch* object);
  Variant(IUnknown* object);
  Variant(const VARIANT& other) { VariantCopy(this, &other); }
  Variant(const Variant& other) : Variant(static_cast<const VARIANT&>(other)) {}
  Variant(Variant&& other) noexcept : VARIANT(other) { other.vt = VT_EMPTY; }
  Variant& operator=(const Variant& other) {
    if (this != &other) VariantCopy(this, &other);
    return *this;
  }
  Variant& operator=(Variant&& other) noexcept {
    if (this != &other) {
      VariantClear(this);
      static_cast<VARIANT&>(*this) = other;
      other.vt = VT_EMPTY;
    }
    return *this;
  }
  ~Variant() { VariantClear(this); }

  static Variant Null() { return Of(VT_NULL); }
  static Variant Utf8(std::string_view text) { return Variant(std::u16string_view(Utf8ToUtf16(text))); }
  static Variant Error(SCODE code) {
    Variant v = Of(VT_ERROR);
    v.scode = code;
    return v;
  }
  // The "argument not given" marker of an optional parameter.
  static Variant Missing() { return Error(DISP_E_PARAMNOTFOUND); }
  static Variant Currency(std::int64_t tenThousandths) {
    Variant v = Of(VT_CY);
    v.cyVal.int64 = tenThousandths;
    return v;
  }
  static Variant Date(DATE days) {
    Variant v = Of(VT_DATE);
    v.date = days;
    return v;
  }
  // A by-reference value pointing at `target` (which must outlive it).
  static Variant ByRef(VARTYPE type, void* target) {
    Variant v = Of(static_cast<VARTYPE>(type | VT_BYREF));
    v.byref = target;
    return v;
  }
  // Takes over a VARIANT the caller owns.
  static Variant Attach(const VARIANT& owned) {
    Variant v;
    static_cast<VARIANT&>(v) = owned;
    return v;
  }

  VARTYPE Type() const { return vt; }
  bool IsEmpty() const { return vt == VT_EMPTY; }
  bool IsNull() const { return vt == VT_NULL; }
  bool IsMissing() const { return vt == VT_ERROR && scode == DISP_E_PARAMNOTFOUND; }
  // Clears and gives the slot, for out parameters.
  VARIANT* Put() {
    VariantClear(this);
    return this;
  }
  VARIANT Detach() {
    VARIANT out = *this;
    vt = VT_EMPTY;
    return out;
  }
  // This value converted (S_OK) into `out`.
  HRESULT ChangeType(VARTYPE type, Variant* out, std::uint16_t flags = 0) const {
    return VariantChangeType(out, this, flags, type);
  }
  HRESULT ChangeTypeInPlace(VARTYPE type, std::uint16_t flags = 0) {
    return VariantChangeType(this, this, flags, type);
  }
  // Shortcuts for a value known to convert; a failed conversion gives the fallback.
  double AsDouble(double fallback = 0) const;
  std::int32_t AsInt(std::int32_t fallback = 0) const;
  std::string AsUtf8(std::string_view fallback = {}) const;

 private:
  static Variant Of(VARTYPE type) {
    Variant v;
    v.vt = type;
    return v;
  }
  VARIANT& Set(VARTYPE type) {
    vt = type;
    return *this;
  }
  static std::uint32_t Size(std::u16string_view text) { return static_cast<std::uint32_t>(text.size()); }
};

}  // namespace tarvex::com
