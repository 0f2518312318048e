/*
 * Manages the lifetime and conversion of VARIANT values. VariantClear frees what a value owns, and
 * VariantCopy and VariantCopyInd copy values, either keeping a reference as a reference or
 * following it first. VariantChangeType first reads through one level of reference with
 * Dereference. If the type already matches it deep-copies the value; otherwise it hands the plain
 * value to Convert. Convert routes objects through QueryInterface or their DISPID_VALUE property,
 * formats or parses text, and otherwise reads a Number and narrows it with range checks. Each
 * result is built in a temporary, and the destination is cleared and overwritten only after
 * success, so a failure leaves the destination as it was.
 */
#include "platform/com/variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "platform/com/dispatch.h"
#include "platform/com/safe_array.h"

namespace tarvex::com {

// The union is cleared through its 64-bit member so that no stale bits from an earlier value
// survive.
void VariantInit(VARIANT* value) {
  value->vt = VT_EMPTY;
  value->wReserved1 = value->wReserved2 = value->wReserved3 = 0;
  value->llVal = 0;
}

namespace {

// A type is accepted when it is one of the listed base types, alone or with VT_BYREF, or
// VT_ARRAY|VT_UI1 in plain form, or VARIANT only by reference. For example, VT_I4|VT_BYREF passes,
// while VT_ARRAY|VT_I4 and VT_ARRAY|VT_UI1|VT_BYREF fall to the default case and fail.
bool IsKnownType(VARTYPE type) {
  if (type == (VT_ARRAY | VT_UI1)) return true;
  switch (type & VT_TYPEMASK) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_UI4:
      return (type & ~(VT_TYPEMASK | VT_BYREF)) == 0;
    case VT_VARIANT:
      return type == (VT_VARIANT | VT_BYREF);
    default:
      return false;
  }
}

}  // namespace

// Only owned plain values are freed. A by-reference vt matches none of the branches, so the
// storage it points to is left alone. An unknown type returns DISP_E_BADVARTYPE before anything is
// touched.
HRESULT VariantClear(VARIANT* value) {
  if (!value) return E_INVALIDARG;
  if (!IsKnownType(value->vt)) return DISP_E_BADVARTYPE;
  if (value->vt == VT_BSTR) {
    SysFreeString(value->bstrVal);
  } else if (value->vt == VT_UNKNOWN || value->vt == VT_DISPATCH) {
    IUnknown* object = value->vt == VT_UNKNOWN ? value->punkVal : value->pdispVal;
    if (object) object->Release();
  } else if (value->vt == (VT_ARRAY | VT_UI1)) {
    SafeArrayDestroy(value->parray);
  }
  VariantInit(value);
  return S_OK;
}

namespace {

// Copies a plain (not by-reference) value into an empty VARIANT.
HRESULT CopyPlain(VARIANT* destination, const VARIANT& source) {
  // The copy starts as a bitwise copy so scalar fields come across, and only owned resources are
  // then duplicated. Objects share the same pointer with one more reference, and a null BSTR,
  // object or array stays null. On failure *destination is not written.
  VARIANT copy = source;
  if (source.vt == VT_BSTR && source.bstrVal) {
    copy.bstrVal = SysAllocStringLen(source.bstrVal, SysStringLen(source.bstrVal));
    if (!copy.bstrVal) return E_OUTOFMEMORY;
  } else if (source.vt == VT_UNKNOWN && source.punkVal) {
    source.punkVal->AddRef();
  } else if (source.vt == VT_DISPATCH && source.pdispVal) {
    source.pdispVal->AddRef();
  } else if (source.vt == (VT_ARRAY | VT_UI1) && source.parray) {
    copy.parray = SafeArrayCopy(source.parray);
    if (!copy.parray) return E_OUTOFMEMORY;
  }
  *destination = copy;
  return S_OK;
}

// The plain value a by-reference VARIANT points to (no ownership taken).
HRESULT Dereference(const VARIANT& source, VARIANT* plain) {
  // No ownership is taken: a BSTR or object read here is shared with the source, so callers pass
  // the result through CopyPlain before keeping it. Only one level is followed, and a VARIANT
  // reference that points at another by-reference VARIANT returns DISP_E_BADVARTYPE.
  VariantInit(plain);
  if (!(source.vt & VT_BYREF)) {
    *plain = source;
    return S_OK;
  }
  if (!source.byref) return E_INVALIDARG;
  VARTYPE type = source.vt & VT_TYPEMASK;
  if (type == VT_VARIANT) {
    if (source.pvarVal->vt & VT_BYREF) return DISP_E_BADVARTYPE;
    *plain = *source.pvarVal;
    return S_OK;
  }
  plain->vt = type;
  switch (type) {
    case VT_I2:
      plain->iVal = *source.piVal;
      break;
    case VT_I4:
      plain->lVal = *source.plVal;
      break;
    case VT_UI4:
      plain->ulVal = *source.pulVal;
      break;
    case VT_R4:
      plain->fltVal = *source.pfltVal;
      break;
    case VT_R8:
      plain->dblVal = *source.pdblVal;
      break;
    case VT_CY:
      plain->cyVal = *source.pcyVal;
      break;
    case VT_DATE:
      plain->date = *source.pdate;
      break;
    case VT_BSTR:
      plain->bstrVal = *source.pbstrVal;
      break;
    case VT_BOOL:
      plain->boolVal = *source.pboolVal;
      break;
    case VT_ERROR:
      plain->scode = *source.pscode;
      break;
    case VT_UNKNOWN:
      plain->punkVal = *source.ppunkVal;
      break;
    case VT_DISPATCH:
      plain->pdispVal = *source.ppdispVal;
      break;
    default:
      return DISP_E_BADVARTYPE;
  }
  return S_OK;
}

}  // namespace

// A by-reference source is copied as the same reference, while a plain source is deep-copied. The
// copy is made before the destination is cleared, so a failed copy leaves the destination intact.
// The same-pointer check stops the source from being cleared before it is read. If clearing the
// destination fails, the new copy is released again.
HRESULT VariantCopy(VARIANT* destination, const VARIANT* source) {
  if (!destination || !source) return E_INVALIDARG;
  if (destination == source) return S_OK;
  if (!IsKnownType(source->vt)) return DISP_E_BADVARTYPE;
  VARIANT copy;
  HRESULT hr = (source->vt & VT_BYREF) ? (copy = *source, S_OK) : CopyPlain(&copy, *source);
  if (Failed(hr)) return hr;
  hr = VariantClear(destination);
  if (Failed(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *destination = copy;
  return S_OK;
}

// The result owns its own copy of the value the reference points to. For example, VT_BSTR|VT_BYREF
// gives a plain VT_BSTR holding a fresh string.
HRESULT VariantCopyInd(VARIANT* destination, const VARIANT* source) {
  if (!destination || !source) return E_INVALIDARG;
  if (!IsKnownType(source->vt)) return DISP_E_BADVARTYPE;
  VARIANT plain;
  HRESULT hr = Dereference(*source, &plain);
  if (Failed(hr)) return hr;
  VARIANT copy;
  hr = CopyPlain(&copy, plain);
  if (Failed(hr)) return hr;
  VariantClear(destination);
  *destination = copy;
  return S_OK;
}

namespace {

// A number read from a value: exact integers stay integers, currency stays scaled.
struct Number {
  enum Kind { kInteger, kReal, kCurrency } kind = kInteger;
  // For example, a currency of 1.25 is held as integer 12500.
  std::int64_t integer = 0;  // kInteger: the value; kCurrency: ten-thousandths
  double real = 0;

  // Currency is divided back to units, so 12345 ten-thousandths gives 1.2345.
  double AsReal() const {
    switch (kind) {
      case kInteger:
        return static_cast<double>(integer);
      case kCurrency:
        return static_cast<double>(integer) / kCurrencyScale;
      case kReal:
        break;
    }
    return real;
  }
};

// Only spaces and tabs count as blanks.
std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  return text;
}

// Only A–Z is folded, on both sides, so any other character must match exactly.
bool EqualsIgnoringCase(std::u16string_view text, std::string_view ascii) {
  if (text.size() != ascii.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    char a = ascii[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (c != static_cast<char16_t>(a)) return false;
  }
  return true;
}

// "[+|-]digits[.digits][E[+|-]digits]", blanks around allowed.
std::optional<double> ParseReal(std::u16string_view text) {
  text = Trimmed(text);
  std::string ascii;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    if (text[i] == u'-') ascii.push_back('-');
    ++i;
  }
  int digits = 0;
  auto take_digits = [&] {
    int count = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
      ascii.push_back(static_cast<char>(text[i++]));
      ++count;
    }
    return count;
  };
  digits += take_digits();
  if (i < text.size() && text[i] == u'.') {
    ascii.push_back('.');
    ++i;
    digits += take_digits();
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
    ascii.push_back('e');
    ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
      ascii.push_back(static_cast<char>(text[i++]));
    if (take_digits() == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  if (error == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
  if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
  return value;
}

constexpr double kMinDate = -657434.0;  // 0100-01-01
constexpr double kMaxDate = 2958465.0;  // 9999-12-31

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// This is the inverse of DaysFromCivil. ParseDate uses the round trip to reject dates such as
// 2/30, which DaysFromCivil would roll into March.
void CivilFromDays(std::int64_t z, std::int64_t* year, unsigned* month, unsigned* day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *day = doy - (153 * mp + 2) / 5 + 1;
  *month = mp < 10 ? mp + 3 : mp - 9;
  *year = static_cast<std::int64_t>(yoe) + era * 400 + (*month <= 2);
}

// Serial 0 is 1899-12-30, so for example 1970-01-01 is serial 25569.
const std::int64_t kDateEpoch = DaysFromCivil(1899, 12, 30);

// "yyyy/m/d" or "yyyy-m-d", then optionally " h:mm[:ss]"; or the time alone.
std::optional<double> ParseDate(std::u16string_view text) {
  text = Trimmed(text);
  std::size_t i = 0;
  auto number = [&](int maxDigits, int* out) {
    int count = 0;
    *out = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && count < maxDigits) {
      *out = *out * 10 + (text[i++] - u'0');
      ++count;
    }
    return count > 0;
  };
  double days = 0;
  int first = 0;
  if (!number(4, &first)) return std::nullopt;
  bool hasDate = i < text.size() && (text[i] == u'/' || text[i] == u'-');
  int hour = 0, minute = 0, second = 0;
  if (hasDate) {
    char16_t separator = text[i++];
    int month = 0, day = 0;
    if (!number(2, &month) || i >= text.size() || text[i++] != separator || !number(2, &day))
      return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    std::int64_t serial = DaysFromCivil(first, static_cast<unsigned>(month), static_cast<unsigned>(day));
    std::int64_t year;
    unsigned m, d;
    CivilFromDays(serial, &year, &m, &d);
    if (static_cast<int>(m) != month || static_cast<int>(d) != day) return std::nullopt;
    days = static_cast<double>(serial - kDateEpoch);
    if (i == text.size()) return days;
    if (text[i++] != u' ') return std::nullopt;
    while (i < text.size() && text[i] == u' ') ++i;
    if (!number(2, &hour)) return std::nullopt;
  } else {
    hour = first;
  }
  if (i >= text.size() || text[i++] != u':' || !number(2, &minute)) return std::nullopt;
  if (i < text.size() && text[i] == u':') {
    ++i;
    if (!number(2, &second)) return std::nullopt;
  }
  if (i != text.size() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  double time = (hour * 3600 + minute * 60 + second) / 86400.0;
  return days < 0 ? days - time : days + time;
}

std::u16string Ascii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

// Floats are formatted with 7 significant digits and doubles with 15, and %G switches to exponent
// form for large or small magnitudes. Zero is handled apart so -0 prints as "0".
std::u16string FormatReal(double value, int digits) {
  if (value == 0) return u"0";
  char text[40];
  std::snprintf(text, sizeof text, "%.*G", digits, value);
  return Ascii(text);
}

// The magnitude is taken as unsigned, so the most negative value does not overflow. The fraction
// is padded to four digits and then loses trailing zeros: 12500 gives "1" and "2500", which
// becomes "1.25".
std::u16string FormatCurrency(std::int64_t tenThousandths) {
  bool negative = tenThousandths < 0;
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(tenThousandths) : static_cast<std::uint64_t>(tenThousandths);
  std::string text = std::to_string(magnitude / kCurrencyScale);
  std::uint64_t fraction = magnitude % kCurrencyScale;
  if (fraction) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(fraction));
    std::string part = digits;
    while (part.back() == '0') part.pop_back();
    text += "." + part;
  }
  return Ascii(negative ? "-" + text : text);
}

// The fraction is rounded to whole seconds, and a round-up to 86400 carries into the next day away
// from zero. The date is omitted for a time on day 0, and the time is omitted at midnight. For
// example, 1.5 gives "1899/12/31 12:00:00", 0.25 gives "6:00:00", and -1.25 gives "1899/12/29
// 6:00:00".
std::u16string FormatDate(double value) {
  double whole = std::trunc(value);
  auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(value - whole) * 86400.0));
  auto days = static_cast<std::int64_t>(whole);
  if (seconds >= 86400) {
    seconds -= 86400;
    days += value < 0 ? -1 : 1;
  }
  char text[48] = "";
  if (days != 0 || seconds == 0) {
    std::int64_t year;
    unsigned month, day;
    CivilFromDays(days + kDateEpoch, &year, &month, &day);
    std::snprintf(text, sizeof text, "%04lld/%02u/%02u", static_cast<long long>(year), month, day);
  }
  if (seconds != 0 || days == 0) {
    char time[24];
    std::snprintf(time, sizeof time, "%s%d:%02d:%02d", days != 0 ? " " : "", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    std::string joined = std::string(text) + time;
    return Ascii(joined);
  }
  return Ascii(text);
}

// Round half to even of ten-thousandths to whole units.
std::int64_t RoundCurrency(std::int64_t value) {
  std::int64_t quotient = value / kCurrencyScale;
  std::int64_t remainder = value % kCurrencyScale;
  std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
  if (twice > kCurrencyScale || (twice == kCurrencyScale && quotient % 2 != 0))
    quotient += value < 0 ? -1 : 1;
  return quotient;
}

// Integer cases set only the integer field and leave kind at its default, so callers pass a
// freshly built Number. True reads as -1. Strings are read only as numbers, so "True" or a date
// text returns DISP_E_TYPEMISMATCH here.
HRESULT ReadNumber(const VARIANT& value, Number* number) {
  switch (value.vt) {
    case VT_EMPTY:
      *number = {};
      return S_OK;
    case VT_I2:
      number->integer = value.iVal;
      return S_OK;
    case VT_I4:
      number->integer = value.lVal;
      return S_OK;
    case VT_UI4:
      number->integer = value.ulVal;
      return S_OK;
    case VT_BOOL:
      number->integer = value.boolVal ? -1 : 0;
      return S_OK;
    case VT_R4:
      *number = {Number::kReal, 0, value.fltVal};
      return S_OK;
    case VT_R8:
      *number = {Number::kReal, 0, value.dblVal};
      return S_OK;
    case VT_DATE:
      *number = {Number::kReal, 0, value.date};
      return S_OK;
    case VT_CY:
      *number = {Number::kCurrency, value.cyVal.int64, 0};
      return S_OK;
    case VT_BSTR: {
      std::optional<double> real = ParseReal(BstrView(value.bstrVal));
      if (!real) return DISP_E_TYPEMISMATCH;
      if (std::isinf(*real)) return DISP_E_OVERFLOW;
      *number = {Number::kReal, 0, *real};
      return S_OK;
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

HRESULT ToInteger(const Number& number, std::int64_t low, std::int64_t high, std::int64_t* out) {
  std::int64_t value = 0;
  switch (number.kind) {
    case Number::kInteger:
      value = number.integer;
      break;
    case Number::kCurrency:
      value = RoundCurrency(number.integer);
      break;
    case Number::kReal: {
      double rounded = std::nearbyint(number.real);  // the default rounding is half to even
      if (!(rounded >= static_cast<double>(low) && rounded <= static_cast<double>(high)))
        return DISP_E_OVERFLOW;
      value = static_cast<std::int64_t>(rounded);
      break;
    }
  }
  if (value < low || value > high) return DISP_E_OVERFLOW;
  *out = value;
  return S_OK;
}

// The integer limit is the largest whole number that still fits in int64 once scaled. For reals
// the negated comparison also rejects NaN. For example, 1.23456 scales to 12345.6 and rounds to
// 12346.
HRESULT ToCurrency(const Number& number, std::int64_t* out) {
  constexpr double kLimit = 922337203685477.5807;
  switch (number.kind) {
    case Number::kCurrency:
      *out = number.integer;
      return S_OK;
    case Number::kInteger:
      if (number.integer > 922337203685477 || number.integer < -922337203685477) return DISP_E_OVERFLOW;
      *out = number.integer * kCurrencyScale;
      return S_OK;
    case Number::kReal:
      if (!(std::fabs(number.real) < kLimit)) return DISP_E_OVERFLOW;
      *out = static_cast<std::int64_t>(std::nearbyint(number.real * kCurrencyScale));
      return S_OK;
  }
  return DISP_E_OVERFLOW;
}

// Converts a plain value whose type differs from `type` into `out` (empty on entry).
HRESULT Convert(const VARIANT& value, std::uint16_t flags, VARTYPE type, VARIANT* out) {
  if (type == VT_EMPTY) return S_OK;
  // An object bound for a non-object type is replaced by its DISPID_VALUE property, unless
  // VARIANT_NOVALUEPROP is given. An object-typed property value returns DISP_E_TYPEMISMATCH, so
  // the lookup never repeats.
  if (value.vt == VT_DISPATCH && type != VT_UNKNOWN) {
    if (type == VT_DISPATCH) return DISP_E_TYPEMISMATCH;
    if ((flags & VARIANT_NOVALUEPROP) || !value.pdispVal) return DISP_E_TYPEMISMATCH;
    Variant inner;
    HRESULT hr = DispatchGet(value.pdispVal, DISPID_VALUE, &inner);
    if (Failed(hr)) return hr;
    if (inner.vt == VT_DISPATCH || inner.vt == VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
    return VariantChangeType(out, &inner, flags, type);
  }
  if (type == VT_UNKNOWN || type == VT_DISPATCH) {
    if (value.vt != VT_UNKNOWN && value.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
    IUnknown* object = value.vt == VT_UNKNOWN ? value.punkVal : value.pdispVal;
    // A null object converts to a null of the target type without calling QueryInterface.
    // Otherwise the reference that QueryInterface adds is owned by *out.
    if (!object) {
      out->vt = type;
      out->punkVal = nullptr;
      return S_OK;
    }
    void* converted = nullptr;
    HRESULT hr = object->QueryInterface(type == VT_UNKNOWN ? IUnknown::kIid : IDispatch::kIid, &converted);
    if (Failed(hr)) return hr;
    out->vt = type;
    out->byref = converted;
    return S_OK;
  }
  // VT_NULL and VT_ERROR have no conversion in either direction, and VT_UNKNOWN converts only to
  // the object types above.
  if (value.vt == VT_NULL || type == VT_NULL || value.vt == VT_ERROR || type == VT_ERROR ||
      value.vt == VT_UNKNOWN) {
    return DISP_E_TYPEMISMATCH;
  }

  if (type == VT_BSTR) {
    std::u16string text;
    switch (value.vt) {
      case VT_EMPTY:
        break;
      case VT_I2:
        text = Ascii(std::to_string(value.iVal));
        break;
      case VT_I4:
        text = Ascii(std::to_string(value.lVal));
        break;
      case VT_UI4:
        text = Ascii(std::to_string(value.ulVal));
        break;
      case VT_R4:
        text = FormatReal(value.fltVal, 7);
        break;
      case VT_R8:
        text = FormatReal(value.dblVal, 15);
        break;
      case VT_CY:
        text = FormatCurrency(value.cyVal.int64);
        break;
      case VT_DATE:
        text = FormatDate(value.date);
        break;
      case VT_BOOL:
        text = value.boolVal ? u"True" : u"False";
        break;
      default:
        return DISP_E_TYPEMISMATCH;
    }
    out->bstrVal = SysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()));
    if (!out->bstrVal) return E_OUTOFMEMORY;
    out->vt = VT_BSTR;
    return S_OK;
  }

  // Only "true" and "false" are accepted here, ignoring ASCII case and surrounding blanks.
  if (type == VT_BOOL && value.vt == VT_BSTR) {
    std::u16string_view text = Trimmed(BstrView(value.bstrVal));
    if (EqualsIgnoringCase(text, "true") || EqualsIgnoringCase(text, "false")) {
      out->vt = VT_BOOL;
      out->boolVal = ToVariantBool(EqualsIgnoringCase(text, "true"));
      return S_OK;
    }
  }
  if (type == VT_DATE && value.vt == VT_BSTR) {
    if (std::optional<double> date = ParseDate(BstrView(value.bstrVal))) {
      // A four-digit year keeps a parsed date below kMaxDate+1, so in practice the check limits it
      // to the years 100 to 9999.
      if (*date < kMinDate || *date > kMaxDate + 1) return DISP_E_OVERFLOW;
      out->vt = VT_DATE;
      out->date = *date;
      return S_OK;
    }
  }

  // Integer fields are written even when hr reports failure, so on failure *out is reset before
  // returning.
  Number number;
  HRESULT hr = ReadNumber(value, &number);
  if (Failed(hr)) return hr;
  std::int64_t integer = 0;
  switch (type) {
    case VT_I2:
      hr = ToInteger(number, std::numeric_limits<std::int16_t>::min(),
                     std::numeric_limits<std::int16_t>::max(), &integer);
      out->iVal = static_cast<std::int16_t>(integer);
      break;
    case VT_I4:
      hr = ToInteger(number, std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int32_t>::max(), &integer);
      out->lVal = static_cast<std::int32_t>(integer);
      break;
    case VT_UI4:
      hr = ToInteger(number, 0, std::numeric_limits<std::uint32_t>::max(), &integer);
      out->ulVal = static_cast<std::uint32_t>(integer);
      break;
    case VT_R4: {
      double real = number.AsReal();
      // NaN is rejected, and an infinity exceeds the float maximum and is rejected too.
      if (std::isnan(real) || std::fabs(real) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
      out->fltVal = static_cast<float>(real);
      break;
    }
    case VT_R8:
      out->dblVal = number.AsReal();
      break;
    case VT_DATE: {
      double real = number.AsReal();
      if (!(real >= kMinDate && real < kMaxDate + 1)) return DISP_E_OVERFLOW;
      out->date = real;
      break;
    }
    case VT_CY:
      hr = ToCurrency(number, &out->cyVal.int64);
      break;
    case VT_BOOL:
      // Any nonzero value is true, and currency is compared in its raw scaled form.
      out->boolVal = ToVariantBool(number.kind == Number::kReal ? number.real != 0 : number.integer != 0);
      break;
    default:
      return DISP_E_BADVARTYPE;
  }
  if (Failed(hr)) {
    VariantInit(out);
    return hr;
  }
  out->vt = type;
  return S_OK;
}

}  // namespace

// The target must be a known plain type. Because the result is built separately, destination may
// be source: a BSTR changed to VT_I4 is parsed first and freed only afterwards by VariantClear.
HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, std::uint16_t flags, VARTYPE type) {
  if (!destination || !source) return E_INVALIDARG;
  if (!IsKnownType(source->vt) || !IsKnownType(type) || (type & VT_BYREF)) return DISP_E_BADVARTYPE;
  VARIANT plain;
  HRESULT hr = Dereference(*source, &plain);
  if (Failed(hr)) return hr;
  VARIANT result;
  VariantInit(&result);
  if (plain.vt == type) {
    hr = CopyPlain(&result, plain);
  } else {
    hr = Convert(plain, flags, type, &result);
  }
  if (Failed(hr)) return hr;
  VariantClear(destination);
  *destination = result;
  return S_OK;
}

// The Variant takes its own reference, so the caller keeps its own.
Variant::Variant(IDispatch* object) {
  vt = VT_DISPATCH;
  pdispVal = object;
  if (object) object->AddRef();
}

Variant::Variant(IUnknown* object) {
  vt = VT_UNKNOWN;
  punkVal = object;
  if (object) object->AddRef();
}

// Any failure to convert gives the fallback. For example, "12.5" gives 12.5, and "abc" gives the
// fallback.
double Variant::AsDouble(double fallback) const {
  Variant out;
  return Succeeded(ChangeType(VT_R8, &out)) ? out.dblVal : fallback;
}

// Reals round half to even, so 2.5 gives 2. A value outside the 32-bit range gives the fallback.
std::int32_t Variant::AsInt(std::int32_t fallback) const {
  Variant out;
  return Succeeded(ChangeType(VT_I4, &out)) ? out.lVal : fallback;
}

// Text is produced by the VT_BSTR formatting in Convert, so for example true gives "True".
std::string Variant::AsUtf8(std::string_view fallback) const {
  Variant out;
  return Succeeded(ChangeType(VT_BSTR, &out)) ? BstrToUtf8(out.bstrVal) : std::string(fallback);
}

}  // namespace tarvex::com
