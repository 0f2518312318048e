/*
 * Tests the dispatch layer with a Gauge object built on DispatchImpl and on the type description
 * made by GaugeType. DispatchImpl resolves names against that description and converts values to
 * the declared types. It then passes the arguments to CallMember in declaration order, so Gauge
 * only switches on member id and kind. GaugeClass puts the interface and an event interface into a
 * coclass, so class-info lookups can find the default source. The tests drive Invoke both directly
 * and through DispatchGet, DispatchPut and DispatchCall.
 */
#include <gtest/gtest.h>

#include "platform/com/error_info.h"
#include "platform/com/type_info.h"

namespace tarvex::com {
namespace {

constexpr DISPID kLimit = 1, kScale = 2, kDouble = 3, kEvents = 4;
constexpr IID kIidGauge = MakeGuid("2B0C8E11-5D6F-4A3B-8C9D-0E1F2A3B4C5D");
constexpr IID kIidGaugeEvents = MakeGuid("2B0C8E12-5D6F-4A3B-8C9D-0E1F2A3B4C5D");

// The names and parameter names declared here are what GetIDsOfNames and GetNames answer with. The
// declared types decide the conversions: Limit is a short, Scale takes a double and an optional
// long, and Double takes a by-reference short.
ComPtr<ITypeInfo> GaugeType() {
  TypeDesc desc{u"IGauge", kIidGauge, TKIND_DISPATCH, TYPEFLAG_FDUAL};
  desc.functions = {
      {DISPID_VALUE, u"Value", INVOKE_PROPERTYGET, {}, VT_VARIANT},
      {DISPID_VALUE, u"Value", INVOKE_PROPERTYPUT, {{u"value", VT_VARIANT}}},
      {kLimit, u"Limit", INVOKE_PROPERTYGET, {}, VT_I2},
      {kLimit, u"Limit", INVOKE_PROPERTYPUT, {{u"value", VT_I2}}},
      {kScale,
       u"Scale",
       INVOKE_FUNC,
       {{u"factor", VT_R8}, {u"offset", VT_I4, PARAMFLAG_FIN | PARAMFLAG_FOPT}},
       VT_R8},
      {kDouble, u"Double", INVOKE_FUNC, {{u"number", VT_I2 | VT_BYREF}}},
  };
  return CreateTypeInfo(std::move(desc));
}

// The event interface is marked both default and source, which is how DefaultSourceOf picks it
// out; it needs no members, since only its GUID is checked.
ComPtr<ITypeInfo> GaugeClass() {
  ComPtr<ITypeInfo> events = CreateTypeInfo({u"IGaugeEvents", kIidGaugeEvents, TKIND_DISPATCH});
  return CreateTypeInfo(
      {u"Gauge",
       MakeGuid("2B0C8E13-5D6F-4A3B-8C9D-0E1F2A3B4C5D"),
       TKIND_COCLASS,
       0,
       1,
       0,
       u"",
       {},
       {{GaugeType(), IMPLTYPEFLAG_FDEFAULT}, {events, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}}});
}

class Gauge final : public DispatchImpl<IDispatch, IProvideClassInfo2> {
 public:
  Gauge() : DispatchImpl(GaugeType()) {}

  // Arguments arrive already converted and ordered by declaration; for a put, args[0] is the new
  // value.
  HRESULT CallMember(const FuncDesc& member, std::span<VARIANT> args, VARIANT* result) override {
    switch (member.id) {
      case DISPID_VALUE:
        if (member.kind == INVOKE_PROPERTYPUT) return VariantCopy(&value_, &args[0]);
        return VariantCopy(result, &value_);
      case kLimit:
        if (member.kind == INVOKE_PROPERTYGET) {
          result->vt = VT_I2;
          result->iVal = limit_;
          return S_OK;
        }
        // A value above 100 is rejected through RaiseError before limit_ is assigned, so the old
        // limit stays.
        if (args[0].iVal > 100) {
          return RaiseError(CTL_E_INVALIDPROPERTYVALUE, kIidGauge, u"Gauge.1", u"ﾌﾟﾛﾊﾟﾃｨの値が不正です。");
        }
        limit_ = args[0].iVal;
        return S_OK;
      case kScale:
        result->vt = VT_R8;
        // The result is factor × limit_ + offset, with offset 0 when it is left out. For example,
        // factor 2, offset 1 and limit 10 give 21.
        result->dblVal = args[0].dblVal * limit_ + (args[1].vt == VT_I4 ? args[1].lVal : 0);
        return S_OK;
      case kDouble:
        *args[0].piVal *= 2;
        return S_OK;
    }
    // Reached for any id the switch does not handle.
    return DISP_E_MEMBERNOTFOUND;
  }

  HRESULT GetClassInfo(ITypeInfo** info) override { return GaugeClass().CopyTo(info); }
  HRESULT GetGUID(std::uint32_t kind, GUID* guid) override {
    // Only the default source dispatch IID kind is answered; any other kind, or a null output,
    // gives E_INVALIDARG.
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID || !guid) return E_INVALIDARG;
    *guid = kIidGaugeEvents;
    return S_OK;
  }

 protected:
  void* QueryOther(const IID& iid) override {
    // A query for the base class-info interface also yields this object.
    if (iid == IProvideClassInfo::kIid) return static_cast<IProvideClassInfo*>(this);
    return DispatchImpl::QueryOther(iid);
  }

 private:
  Variant value_;
  // Starts at 10, which the Scale results and the refused-put test rely on.
  std::int16_t limit_ = 10;
};

class DispatchTest : public ::testing::Test {
 protected:
  ComPtr<IDispatch> gauge_ = Adopt<IDispatch>(new Gauge);
};

TEST_F(DispatchTest, NamesResolveWithoutRegardToCase) {
  DISPID id = 0;
  EXPECT_EQ(GetDispId(gauge_.Get(), u"limit", &id), S_OK);
  EXPECT_EQ(id, kLimit);
  const OLECHAR* names[] = {u"SCALE", u"Offset", u"nothing"};
  DISPID ids[3];
  // One unknown name fails the whole call, but the known names still get ids: Offset is parameter
  // 1 of Scale, and the unknown name gets MEMBERID_NIL.
  EXPECT_EQ(gauge_->GetIDsOfNames(IID_NULL, names, 3, LOCALE_USER_DEFAULT, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], kScale);
  EXPECT_EQ(ids[1], 1);
  EXPECT_EQ(ids[2], MEMBERID_NIL);
  EXPECT_EQ(GetDispId(gauge_.Get(), u"Missing", &id), DISP_E_UNKNOWNNAME);
  // A non-null IID is refused, even when it is the interface's own IID.
  EXPECT_EQ(gauge_->GetIDsOfNames(kIidGauge, names, 1, 0, ids), DISP_E_UNKNOWNINTERFACE);
}

TEST_F(DispatchTest, GetAndPutWithTheNamedArgumentConvert) {
  // The put's value is converted to the declared type (text to short).
  ASSERT_EQ(DispatchPut(gauge_.Get(), kLimit, Variant(u"42")), S_OK);
  Variant limit;
  ASSERT_EQ(DispatchGet(gauge_.Get(), kLimit, &limit), S_OK);
  EXPECT_EQ(limit.vt, VT_I2);
  EXPECT_EQ(limit.iVal, 42);
  // Hosts read a property with METHOD|PROPERTYGET.
  Variant again;
  DISPPARAMS none;
  // With both METHOD and PROPERTYGET set and no arguments, the call is served as a get.
  ASSERT_EQ(gauge_->Invoke(kLimit, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, &again,
                           nullptr, nullptr),
            S_OK);
  EXPECT_EQ(again.iVal, 42);
  // A VARIANT property keeps the value as given, by-reference values read through.
  double real = 12.5;
  // The property keeps the double that the reference pointed to at the put, so the later change to
  // real does not show.
  ASSERT_EQ(DispatchPut(gauge_.Get(), DISPID_VALUE, Variant::ByRef(VT_R8, &real)), S_OK);
  real = 0;
  Variant value;
  ASSERT_EQ(DispatchGet(gauge_.Get(), DISPID_VALUE, &value), S_OK);
  EXPECT_EQ(value.vt, VT_R8);
  EXPECT_EQ(value.dblVal, 12.5);
}

TEST_F(DispatchTest, PutArgumentsThatAreRefused) {
  std::uint32_t argError = 99;
  // Without DISPID_PROPERTYPUT naming it, the value is not a put's value.
  Variant value(std::int32_t{5});
  // The fields are the arguments, the named ids, the argument count and the named count: one
  // argument and no names.
  DISPPARAMS unnamed{&value, nullptr, 1, 0};
  EXPECT_EQ(gauge_->Invoke(kLimit, IID_NULL, 0, DISPATCH_PROPERTYPUT, &unnamed, nullptr, nullptr, &argError),
            DISP_E_PARAMNOTFOUND);
  // Conversions that fail name the argument.
  Variant big(std::int32_t{70000});
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS overflow{&big, &named, 1, 1};
  // 70000 does not fit a short; argError gives index 0, the argument that failed.
  EXPECT_EQ(gauge_->Invoke(kLimit, IID_NULL, 0, DISPATCH_PROPERTYPUT, &overflow, nullptr, nullptr, &argError),
            DISP_E_OVERFLOW);
  EXPECT_EQ(argError, 0u);
  // Text that is not a number cannot become a short.
  EXPECT_EQ(DispatchPut(gauge_.Get(), kLimit, Variant(u"many")), DISP_E_TYPEMISMATCH);
  // No put for a method, no member 77.
  EXPECT_EQ(DispatchPut(gauge_.Get(), kScale, Variant(1.0)), DISP_E_MEMBERNOTFOUND);
  Variant result;
  EXPECT_EQ(DispatchGet(gauge_.Get(), 77, &result), DISP_E_MEMBERNOTFOUND);
  Variant limit;
  DispatchGet(gauge_.Get(), kLimit, &limit);
  // The limit is still 10, because none of the refused puts reached CallMember.
  EXPECT_EQ(limit.iVal, 10);
}

TEST_F(DispatchTest, FailedPutCarriesItsErrorInformation) {
  EXCEPINFO exception;
  // When an EXCEPINFO is supplied, the member's error comes back as DISP_E_EXCEPTION and its
  // details are placed in the structure.
  EXPECT_EQ(DispatchPut(gauge_.Get(), kLimit, Variant(std::int32_t{101}), &exception), DISP_E_EXCEPTION);
  EXPECT_EQ(exception.scode, CTL_E_INVALIDPROPERTYVALUE);
  EXPECT_EQ(CtlErrorNumber(exception.scode), 380);
  EXPECT_EQ(BstrToUtf8(exception.bstrSource), "Gauge.1");
  EXPECT_EQ(BstrToUtf8(exception.bstrDescription), "ﾌﾟﾛﾊﾟﾃｨの値が不正です。");
  // Frees the strings that the call placed in the structure.
  ClearExcepInfo(&exception);

  // Without an EXCEPINFO the code comes back and the error information waits for the caller.
  EXPECT_EQ(DispatchPut(gauge_.Get(), kLimit, Variant(std::int32_t{200})), CTL_E_INVALIDPROPERTYVALUE);
  ComPtr<IErrorInfo> info;
  ASSERT_EQ(GetErrorInfo(0, info.Put()), S_OK);
  GUID guid;
  info->GetGUID(&guid);
  EXPECT_EQ(guid, kIidGauge);
  Bstr description;
  info->GetDescription(description.Put());
  EXPECT_EQ(description.Utf8(), "ﾌﾟﾛﾊﾟﾃｨの値が不正です。");
  // The error information can be taken once: a second GetErrorInfo answers S_FALSE and leaves info
  // empty.
  EXPECT_EQ(GetErrorInfo(0, info.Put()), S_FALSE);  // taken
  EXPECT_FALSE(info);
}

TEST_F(DispatchTest, MethodsWithPositionalNamedOptionalAndByReferenceArguments) {
  Variant result;
  const Variant twoAndOne[] = {Variant(u"2"), Variant(std::int16_t{1})};
  // "2" converts to factor 2.0 and the short 1 to the long offset, giving 2 × 10 + 1 = 21.
  ASSERT_EQ(DispatchCall(gauge_.Get(), kScale, twoAndOne, &result), S_OK);
  EXPECT_EQ(result.dblVal, 21.0);
  const Variant justHalf[] = {Variant(0.5)};
  // 0.5 × 10 + 0 = 5.
  ASSERT_EQ(DispatchCall(gauge_.Get(), kScale, justHalf, &result), S_OK);  // offset left out
  EXPECT_EQ(result.dblVal, 5.0);

  // Named arguments in any order: offset (position 1) first, then factor (0).
  Variant args[] = {Variant(std::int32_t{3}), Variant(4.0)};
  DISPID names[] = {1, 0};
  DISPPARAMS named{args, names, 2, 2};
  // The names bind values to parameters whatever their order: factor 4 and offset 3, so 4 × 10 + 3
  // = 43.
  ASSERT_EQ(gauge_->Invoke(kScale, IID_NULL, 0, DISPATCH_METHOD, &named, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.dblVal, 43.0);

  // The factor is required, so a call with no arguments fails; three arguments exceed the two
  // parameters.
  EXPECT_EQ(DispatchCall(gauge_.Get(), kScale, std::span<const Variant>(), &result), DISP_E_PARAMNOTOPTIONAL);
  const Variant tooMany[] = {Variant(1.0), Variant(std::int32_t{1}), Variant(std::int32_t{1})};
  EXPECT_EQ(DispatchCall(gauge_.Get(), kScale, tooMany, &result), DISP_E_BADPARAMCOUNT);

  // A by-reference parameter writes back into the caller's value.
  std::int16_t number = 21;
  const Variant byRef[] = {Variant::ByRef(VT_I2, &number)};
  // 21 is doubled through the pointer, leaving 42 in the caller's variable.
  ASSERT_EQ(DispatchCall(gauge_.Get(), kDouble, byRef), S_OK);
  EXPECT_EQ(number, 42);
  Variant holder(std::int16_t{5});
  const Variant throughVariant[] = {Variant::ByRef(VT_VARIANT, &holder)};
  // A by-reference VARIANT holding a short also satisfies the by-reference short parameter, and
  // the doubling lands in holder.
  ASSERT_EQ(DispatchCall(gauge_.Get(), kDouble, throughVariant), S_OK);
  EXPECT_EQ(holder.iVal, 10);
  const Variant byValue[] = {Variant(std::int16_t{5})};
  // A short passed by value cannot bind to a by-reference parameter.
  EXPECT_EQ(DispatchCall(gauge_.Get(), kDouble, byValue), DISP_E_TYPEMISMATCH);
}

TEST_F(DispatchTest, ClassInfoNamesTheDefaultSource) {
  ComPtr<IProvideClassInfo2> classInfo = gauge_.As<IProvideClassInfo2>();
  ASSERT_TRUE(classInfo);
  ComPtr<ITypeInfo> coclass;
  ASSERT_EQ(classInfo->GetClassInfo(coclass.Put()), S_OK);
  TypeAttr attr;
  coclass->GetTypeAttr(&attr);
  EXPECT_EQ(attr.kind, TKIND_COCLASS);
  EXPECT_EQ(attr.implTypeCount, 2);
  ComPtr<ITypeInfo> source;
  ASSERT_EQ(DefaultSourceOf(coclass.Get(), source.Put()), S_OK);
  source->GetTypeAttr(&attr);
  EXPECT_EQ(attr.guid, kIidGaugeEvents);
  GUID guid;
  ASSERT_EQ(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &guid), S_OK);
  EXPECT_EQ(guid, kIidGaugeEvents);

  ComPtr<ITypeInfo> type;
  ASSERT_EQ(gauge_->GetTypeInfo(0, 0, type.Put()), S_OK);
  BSTR names[3] = {};
  std::uint32_t count = 0;
  // GetNames gives the member's name first and then its parameter names, three in all.
  ASSERT_EQ(type->GetNames(kScale, names, 3, &count), S_OK);
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(BstrToUtf8(names[0]) + "," + BstrToUtf8(names[1]) + "," + BstrToUtf8(names[2]),
            "Scale,factor,offset");
  for (BSTR name : names) SysFreeString(name);
  // Only type info index 0 exists.
  EXPECT_EQ(gauge_->GetTypeInfo(1, 0, type.Put()), DISP_E_BADINDEX);
  (void)kEvents;
}

}  // namespace
}  // namespace tarvex::com
