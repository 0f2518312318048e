/*
 * Checks Variant conversions against a table of expected results, then reading by-reference
 * values, in-place change, refusal of unknown types, and converting objects through their default
 * Value property. Show renders any result as a type tag plus its value text, so results of
 * different types compare as plain strings. Each table row gives a source value, a target type,
 * the expected HRESULT, and the Show text expected when that HRESULT succeeds.
 */
#include "platform/com/variant.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/com/type_info.h"

namespace tarvex::com {
namespace {

// The text of a value (for comparing results of any type).
std::string Show(const VARIANT& v) {
  // Any type without a case falls to "vt" plus its number, so an unexpected result type still
  // reads clearly in a failure message. VT_ERROR prints no code.
  switch (v.vt) {
    case VT_EMPTY:
      return "Empty";
    case VT_NULL:
      return "Null";
    case VT_I2:
      return "I2:" + std::to_string(v.iVal);
    case VT_I4:
      return "I4:" + std::to_string(v.lVal);
    case VT_UI4:
      return "UI4:" + std::to_string(v.ulVal);
    case VT_R4:
      return "R4:" + std::to_string(v.fltVal);
    case VT_R8:
      return "R8:" + std::to_string(v.dblVal);
    case VT_CY:
      return "CY:" + std::to_string(v.cyVal.int64);
    case VT_DATE:
      return "DATE:" + std::to_string(v.date);
    case VT_BSTR:
      return "BSTR:" + BstrToUtf8(v.bstrVal);
    case VT_BOOL:
      // A true boolean is stored as -1, so true shows as "BOOL:-1".
      return "BOOL:" + std::to_string(v.boolVal);
    case VT_ERROR:
      return "ERROR";
    default:
      return "vt " + std::to_string(v.vt);
  }
}

struct Case {
  Variant from;
  VARTYPE to;
  HRESULT hr;
  std::string expected;  // Show() of the result when hr is S_OK
};

TEST(VariantTest, ChangeTypeTable) {
  // Worked rules in the table: rounding is half to even, so 2.5→2, 3.5→4 and -2.5→-2. 32767.5
  // rounds to 32768, which overflows I2. Currency holds the value × 10000: Currency(25000) is 2.5
  // (→2), Currency(-12345) is -1.2345, and 12.34567 becomes 123457. Dates show only the date for a
  // whole day (2.0), only the time for a fraction (0.25), and both for 45292.5.
  const Case cases[] = {
      // numbers between themselves; integers round half to even
      {Variant(2.5), VT_I2, S_OK, "I2:2"},
      {Variant(3.5), VT_I2, S_OK, "I2:4"},
      {Variant(-2.5), VT_I4, S_OK, "I4:-2"},
      {Variant(32767.4), VT_I2, S_OK, "I2:32767"},
      {Variant(32767.5), VT_I2, DISP_E_OVERFLOW, ""},
      {Variant(std::int32_t{-32769}), VT_I2, DISP_E_OVERFLOW, ""},
      {Variant(999999999999999.0), VT_I4, DISP_E_OVERFLOW, ""},
      {Variant(std::int16_t{-5}), VT_R8, S_OK, "R8:-5.000000"},
      {Variant(1e39), VT_R4, DISP_E_OVERFLOW, ""},
      {Variant(std::int32_t{-1}), VT_UI4, DISP_E_OVERFLOW, ""},
      {Variant::Currency(25000), VT_I2, S_OK, "I2:2"},
      {Variant::Currency(35000), VT_I2, S_OK, "I2:4"},
      {Variant::Currency(-12345), VT_R8, S_OK, "R8:-1.234500"},
      {Variant(12.34567), VT_CY, S_OK, "CY:123457"},
      {Variant(std::int32_t{9}), VT_CY, S_OK, "CY:90000"},
      {Variant(1e16), VT_CY, DISP_E_OVERFLOW, ""},
      // booleans
      {Variant(true), VT_I2, S_OK, "I2:-1"},
      {Variant(0.0), VT_BOOL, S_OK, "BOOL:0"},
      {Variant(std::int32_t{7}), VT_BOOL, S_OK, "BOOL:-1"},
      {Variant(u" true "), VT_BOOL, S_OK, "BOOL:-1"},
      {Variant(u"FALSE"), VT_BOOL, S_OK, "BOOL:0"},
      {Variant(u"2"), VT_BOOL, S_OK, "BOOL:-1"},
      {Variant(u"yes"), VT_BOOL, DISP_E_TYPEMISMATCH, ""},
      // texts to numbers
      {Variant(u" 12.5 "), VT_R8, S_OK, "R8:12.500000"},
      {Variant(u"-1.5E+3"), VT_R8, S_OK, "R8:-1500.000000"},
      {Variant(u"+.5"), VT_R8, S_OK, "R8:0.500000"},
      {Variant(u"12abc"), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {Variant(u""), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {Variant(u"."), VT_R8, DISP_E_TYPEMISMATCH, ""},
      {Variant(u"1e999"), VT_R8, DISP_E_OVERFLOW, ""},
      {Variant(u"70000"), VT_I2, DISP_E_OVERFLOW, ""},
      {Variant(u"1.5"), VT_CY, S_OK, "CY:15000"},
      // numbers to texts
      {Variant(999999999999999.0), VT_BSTR, S_OK, "BSTR:999999999999999"},
      {Variant(0.1 + 0.2), VT_BSTR, S_OK, "BSTR:0.3"},
      {Variant(-0.0), VT_BSTR, S_OK, "BSTR:0"},
      {Variant(1e20), VT_BSTR, S_OK, "BSTR:1E+20"},
      {Variant(1.5f), VT_BSTR, S_OK, "BSTR:1.5"},
      {Variant(std::int16_t{-42}), VT_BSTR, S_OK, "BSTR:-42"},
      {Variant::Currency(-12500), VT_BSTR, S_OK, "BSTR:-1.25"},
      {Variant::Currency(30000), VT_BSTR, S_OK, "BSTR:3"},
      {Variant(false), VT_BSTR, S_OK, "BSTR:False"},
      // dates
      {Variant::Date(45292.5), VT_BSTR, S_OK, "BSTR:2024/01/01 12:00:00"},
      {Variant::Date(2.0), VT_BSTR, S_OK, "BSTR:1900/01/01"},
      {Variant::Date(0.25), VT_BSTR, S_OK, "BSTR:6:00:00"},
      {Variant(u"2024/01/01 12:00"), VT_DATE, S_OK, "DATE:45292.500000"},
      {Variant(u"2024-02-30"), VT_DATE, DISP_E_TYPEMISMATCH, ""},
      {Variant(u"6:00:00"), VT_DATE, S_OK, "DATE:0.250000"},
      {Variant(std::int32_t{3000000}), VT_DATE, DISP_E_OVERFLOW, ""},
      // Empty, Null and error codes
      {Variant(), VT_I4, S_OK, "I4:0"},
      {Variant(), VT_BSTR, S_OK, "BSTR:"},
      {Variant(std::int32_t{5}), VT_EMPTY, S_OK, "Empty"},
      {Variant::Null(), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {Variant::Null(), VT_BSTR, DISP_E_TYPEMISMATCH, ""},
      {Variant::Null(), VT_NULL, S_OK, "Null"},
      {Variant(std::int32_t{0}), VT_NULL, DISP_E_TYPEMISMATCH, ""},
      {Variant::Missing(), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {Variant(std::int32_t{1}), VT_ERROR, DISP_E_TYPEMISMATCH, ""},
  };
  for (const Case& c : cases) {
    // The destination starts as text, so a failed conversion can be checked to leave it unchanged;
    // the second expectation compares against that text.
    Variant out = Variant(u"untouched");
    HRESULT hr = c.from.ChangeType(c.to, &out);
    EXPECT_EQ(hr, c.hr) << Show(c.from) << " -> " << c.to;
    EXPECT_EQ(Show(out), Succeeded(hr) ? c.expected : "BSTR:untouched") << Show(c.from) << " -> " << c.to;
  }
}

TEST(VariantTest, ByReferenceValuesAreReadThrough) {
  std::int16_t number = 12;
  // The Variant holds only the address of number, and ChangeType reads the current value through
  // it.
  Variant byRef = Variant::ByRef(VT_I2, &number);
  Variant text;
  ASSERT_EQ(byRef.ChangeType(VT_BSTR, &text), S_OK);
  EXPECT_EQ(Show(text), "BSTR:12");

  Variant inner(u"3.25");
  // A VT_VARIANT reference points at another Variant, whose text is what gets converted.
  Variant byRefVariant = Variant::ByRef(VT_VARIANT, &inner);
  Variant real;
  ASSERT_EQ(byRefVariant.ChangeType(VT_R8, &real), S_OK);
  EXPECT_EQ(real.dblVal, 3.25);

  // A copy of a by-reference value shares the target; CopyInd takes the value.
  Variant copy = byRef;
  *copy.piVal = 40;
  EXPECT_EQ(number, 40);
  Variant plain;
  // VariantCopyInd copies the value behind the reference. Plain gets its own BSTR, a separate
  // allocation from inner's, as the next check shows.
  ASSERT_EQ(VariantCopyInd(&plain, &byRefVariant), S_OK);
  EXPECT_EQ(Show(plain), "BSTR:3.25");
  EXPECT_NE(plain.bstrVal, inner.bstrVal);
}

TEST(VariantTest, InPlaceChangeAndBadTypes) {
  Variant v(u"17");
  // "17" becomes I2 17. Asking for a BYREF target or an unknown type (99) then fails with
  // DISP_E_BADVARTYPE, and v keeps 17.
  ASSERT_EQ(v.ChangeTypeInPlace(VT_I2), S_OK);
  EXPECT_EQ(Show(v), "I2:17");
  EXPECT_EQ(v.ChangeTypeInPlace(VT_I2 | VT_BYREF), DISP_E_BADVARTYPE);
  EXPECT_EQ(v.ChangeTypeInPlace(99), DISP_E_BADVARTYPE);
  EXPECT_EQ(Show(v), "I2:17");
  // A raw VARIANT given an unknown vt: VariantClear reports DISP_E_BADVARTYPE for it.
  VARIANT odd;
  VariantInit(&odd);
  odd.vt = 77;
  EXPECT_EQ(VariantClear(&odd), DISP_E_BADVARTYPE);
}

// An object whose Value (DISPID 0) is a number.
class Valued final : public DispatchImpl<IDispatch> {
 public:
  // The type info declares one property-get at DISPID_VALUE returning VT_R8. CallMember ignores
  // which member was asked for and its arguments, and always answers 2.75.
  Valued()
      : DispatchImpl(CreateTypeInfo({u"Valued",
                                     GUID{},
                                     TKIND_DISPATCH,
                                     0,
                                     0,
                                     0,
                                     {},
                                     {{DISPID_VALUE, u"Value", INVOKE_PROPERTYGET, {}, VT_R8}}})) {}
  HRESULT CallMember(const FuncDesc&, std::span<VARIANT>, VARIANT* result) override {
    result->vt = VT_R8;
    result->dblVal = 2.75;
    return S_OK;
  }
};

TEST(VariantTest, ObjectsConvertThroughTheirValue) {
  ComPtr<IDispatch> object = Adopt<IDispatch>(new Valued);
  Variant holder(object.Get());
  Variant text;
  // Converting an object to text goes through its Value, so 2.75 becomes "2.75".
  // VARIANT_NOVALUEPROP forbids that path, giving a type mismatch.
  ASSERT_EQ(holder.ChangeType(VT_BSTR, &text), S_OK);
  EXPECT_EQ(Show(text), "BSTR:2.75");
  EXPECT_EQ(holder.ChangeType(VT_BSTR, &text, VARIANT_NOVALUEPROP), DISP_E_TYPEMISMATCH);
  Variant unknown;
  // Conversion to VT_UNKNOWN must give the object's IUnknown identity, the same pointer that
  // QueryInterface returns. Converting back to VT_DISPATCH must give the original IDispatch
  // pointer, while an integer has no interface to give.
  ASSERT_EQ(holder.ChangeType(VT_UNKNOWN, &unknown), S_OK);
  ComPtr<IUnknown> identity;
  object->QueryInterface(IUnknown::kIid, identity.PutVoid());
  EXPECT_EQ(unknown.punkVal, identity.Get());
  Variant back;
  ASSERT_EQ(unknown.ChangeType(VT_DISPATCH, &back), S_OK);
  EXPECT_EQ(back.pdispVal, object.Get());
  EXPECT_EQ(Variant(std::int32_t{1}).ChangeType(VT_DISPATCH, &back), DISP_E_TYPEMISMATCH);
}

}  // namespace
}  // namespace tarvex::com
