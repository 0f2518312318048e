#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"

// Type information, enough for late binding: the members of an interface or
// dispinterface with their DISPIDs, kinds, parameter types and names, and the
// interfaces of a coclass with their default and source flags.
namespace tarvex::com {

enum TYPEKIND : std::int32_t {
  TKIND_ENUM = 0,
  TKIND_RECORD = 1,
  TKIND_MODULE = 2,
  TKIND_INTERFACE = 3,
  TKIND_DISPATCH = 4,
  TKIND_COCLASS = 5,
};

enum INVOKEKIND : std::int32_t {
  INVOKE_FUNC = 1,
  INVOKE_PROPERTYGET = 2,
  INVOKE_PROPERTYPUT = 4,
  INVOKE_PROPERTYPUTREF = 8,
};

// Type flags.
inline constexpr std::uint16_t TYPEFLAG_FCANCREATE = 0x2;
inline constexpr std::uint16_t TYPEFLAG_FHIDDEN = 0x10;
inline constexpr std::uint16_t TYPEFLAG_FCONTROL = 0x20;
inline constexpr std::uint16_t TYPEFLAG_FDUAL = 0x40;
inline constexpr std::uint16_t TYPEFLAG_FNONEXTENSIBLE = 0x80;
inline constexpr std::uint16_t TYPEFLAG_FOLEAUTOMATION = 0x100;
// Function flags.
inline constexpr std::uint16_t FUNCFLAG_FRESTRICTED = 0x1;
inline constexpr std::uint16_t FUNCFLAG_FSOURCE = 0x2;
inline constexpr std::uint16_t FUNCFLAG_FBINDABLE = 0x4;
inline constexpr std::uint16_t FUNCFLAG_FREQUESTEDIT = 0x8;
inline constexpr std::uint16_t FUNCFLAG_FHIDDEN = 0x40;
inline constexpr std::uint16_t FUNCFLAG_FDEFAULTBIND = 0x20;
// Parameter flags.
inline constexpr std::uint16_t PARAMFLAG_FIN = 0x1;
inline constexpr std::uint16_t PARAMFLAG_FOUT = 0x2;
inline constexpr std::uint16_t PARAMFLAG_FOPT = 0x10;
// Implemented-interface flags of a coclass.
inline constexpr std::int32_t IMPLTYPEFLAG_FDEFAULT = 0x1;
inline constexpr std::int32_t IMPLTYPEFLAG_FSOURCE = 0x2;

using MEMBERID = DISPID;
inline constexpr MEMBERID MEMBERID_NIL = -1;

struct ParamDesc {
  std::u16string name;
  VARTYPE type = VT_VARIANT;  // VT_VARIANT: any value, passed as given; VT_BYREF|t: passed by reference
  std::uint16_t flags = PARAMFLAG_FIN;
};

// One accessor or method. A property with get and put is two entries with one id.
struct FuncDesc {
  MEMBERID id = 0;
  std::u16string name;
  INVOKEKIND kind = INVOKE_FUNC;
  std::vector<ParamDesc> params;  // for a put: the value is the last
  VARTYPE result = VT_EMPTY;      // VT_EMPTY: the member gives no value
  std::uint16_t flags = 0;
  std::u16string helpString;
  std::uint32_t helpContext = 0;
};

class ITypeInfo;

struct ImplTypeDesc {
  ComPtr<ITypeInfo> type;
  std::int32_t flags = 0;
};

struct TypeAttr {
  GUID guid;
  LCID lcid = 0;
  TYPEKIND kind = TKIND_DISPATCH;
  std::uint16_t flags = 0;
  std::uint16_t functionCount = 0;
  std::uint16_t implTypeCount = 0;
  std::uint16_t majorVersion = 0;
  std::uint16_t minorVersion = 0;
};

// Our form of ITypeInfo (the members that late binding and class info use).
class ITypeInfo : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("00020401-0000-0000-C000-000000000046");
  virtual HRESULT GetTypeAttr(TypeAttr* attr) = 0;
  // The function at `index` (0-based, in declaration order); valid while the type info lives.
  virtual HRESULT GetFuncDesc(std::uint32_t index, const FuncDesc** desc) = 0;
  // names[0] is a member name, the rest its parameter names; ids receives the
  // member's DISPID and the parameters' positions. Unknown names: DISP_E_UNKNOWNNAME
  // with MEMBERID_NIL in their slots. Names match without regard to ASCII case.
  virtual HRESULT GetIDsOfNames(const OLECHAR* const* names, std::uint32_t count, MEMBERID* ids) = 0;
  // The member's name followed by its parameter names.
  virtual HRESULT GetNames(MEMBERID id, BSTR* names, std::uint32_t maxNames, std::uint32_t* count) = 0;
  // For MEMBERID_NIL the type itself.
  virtual HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* helpString, std::uint32_t* helpContext,
                                   BSTR* helpFile) = 0;
  // A coclass's interfaces.
  virtual HRESULT GetImplType(std::uint32_t index, ITypeInfo** type, std::int32_t* implTypeFlags) = 0;

 protected:
  ~ITypeInfo() = default;
};

struct TypeDesc {
  std::u16string name;
  GUID guid;
  TYPEKIND kind = TKIND_DISPATCH;
  std::uint16_t flags = 0;
  std::uint16_t majorVersion = 0;
  std::uint16_t minorVersion = 0;
  std::u16string helpString;
  std::vector<FuncDesc> functions;
  std::vector<ImplTypeDesc> implTypes;
};

ComPtr<ITypeInfo> CreateTypeInfo(TypeDesc desc);

// The first function with this id whose kind is in `kinds` (a mask of INVOKEKIND).
const FuncDesc* FindFunction(ITypeInfo* type, MEMBERID id, std::int32_t kinds);

// Late binding over type information. CallMember receives the member and its
// arguments in parameter order: by-value parameters converted to their declared
// type, VT_VARIANT parameters as given (read through by-reference), by-reference
// parameters as the caller's by-reference VARIANT, and an optional parameter
// that was not given as Variant::Missing(). A put's value comes last.
class IMemberCall {
 public:
  virtual HRESULT CallMember(const FuncDesc& member, std::span<VARIANT> arguments, VARIANT* result) = 0;

 protected:
  ~IMemberCall() = default;
};

// IDispatch::Invoke done over a type: the member is looked up by id and flags
// (a get may also be asked as a method, as hosts do), named arguments are
// matched to parameter positions, a put must name its value DISPID_PROPERTYPUT
// (DISP_E_PARAMNOTFOUND otherwise), arguments are converted (the first that
// cannot be is reported in *argumentError with DISP_E_TYPEMISMATCH or
// DISP_E_OVERFLOW). A failing member with `exception` given fills it from the
// thread's error information (or from the code alone) and answers DISP_E_EXCEPTION.
HRESULT InvokeByTypeInfo(ITypeInfo* type, IMemberCall& call, DISPID id, std::uint16_t flags,
                         DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                         std::uint32_t* argumentError);

// GetTypeInfoCount, GetTypeInfo and GetIDsOfNames of an object described by `type`.
HRESULT TypeInfoCount(std::uint32_t* count);
HRESULT TypeInfoAt(ITypeInfo* type, std::uint32_t index, ITypeInfo** out);
HRESULT IDsOfNames(ITypeInfo* type, const IID& iid, const OLECHAR* const* names, std::uint32_t count,
                   DISPID* ids);

// IDispatch implemented over a type: derive from DispatchImpl<Interfaces...>
// (the first interface derives from IDispatch), give the type to the constructor
// and implement CallMember.
template <class... Interfaces>
class DispatchImpl : public Implements<Interfaces...>, public IMemberCall {
 public:
  explicit DispatchImpl(ComPtr<ITypeInfo> type) : type_(std::move(type)) {}

  HRESULT GetTypeInfoCount(std::uint32_t* count) override { return TypeInfoCount(count); }
  HRESULT GetTypeInfo(std::uint32_t index, LCID, ITypeInfo** info) override {
    return TypeInfoAt(type_.Get(), index, info);
  }
  HRESULT GetIDsOfNames(const IID& iid, const OLECHAR* const* names, std::uint32_t count, LCID,
                        DISPID* ids) override {
    return IDsOfNames(type_.Get(), iid, names, count, ids);
  }
  HRESULT Invoke(DISPID id, const IID& iid, LCID, std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, std::uint32_t* argumentError) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return InvokeByTypeInfo(type_.Get(), *this, id, flags, params, result, exception, argumentError);
  }
  ITypeInfo* Type() const { return type_.Get(); }

 protected:
  void* QueryOther(const IID& iid) override {
    if (iid == IDispatch::kIid) return static_cast<IDispatch*>(static_cast<FirstOf<Interfaces...>*>(this));
    return nullptr;
  }

 private:
  ComPtr<ITypeInfo> type_;
};

// Class information of an object: its coclass.
class IProvideClassInfo : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("B196B283-BAB4-101A-B69C-00AA00341D07");
  virtual HRESULT GetClassInfo(ITypeInfo** info) = 0;

 protected:
  ~IProvideClassInfo() = default;
};

inline constexpr std::uint32_t GUIDKIND_DEFAULT_SOURCE_DISP_IID = 1;

class IProvideClassInfo2 : public IProvideClassInfo {
 public:
  static constexpr IID kIid = MakeGuid("A6BC3AC0-DBAA-11CE-9DE3-00AA004BB851");
  virtual HRESULT GetGUID(std::uint32_t kind, GUID* guid) = 0;

 protected:
  ~IProvideClassInfo2() = default;
};

// The default source interface of a coclass (GetGUID with GUIDKIND_DEFAULT_SOURCE_DISP_IID).
HRESULT DefaultSourceOf(ITypeInfo* coclass, ITypeInfo** source);

}  // namespace tarvex::com
