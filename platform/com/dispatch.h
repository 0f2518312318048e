#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace tarvex::com {

class ITypeInfo;

using DISPID = std::int32_t;
using LCID = std::uint32_t;

inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;
inline constexpr DISPID DISPID_NEWENUM = -4;
// Stock properties and methods of controls.
inline constexpr DISPID DISPID_BACKCOLOR = -501;
inline constexpr DISPID DISPID_BORDERSTYLE = -504;
inline constexpr DISPID DISPID_FONT = -512;
inline constexpr DISPID DISPID_FORECOLOR = -513;
inline constexpr DISPID DISPID_ENABLED = -514;
inline constexpr DISPID DISPID_HWND = -515;
inline constexpr DISPID DISPID_APPEARANCE = -520;
inline constexpr DISPID DISPID_MOUSEPOINTER = -521;
inline constexpr DISPID DISPID_MOUSEICON = -522;
inline constexpr DISPID DISPID_REFRESH = -550;
inline constexpr DISPID DISPID_ABOUTBOX = -552;
// Ambient properties of a container.
inline constexpr DISPID DISPID_AMBIENT_BACKCOLOR = -701;
inline constexpr DISPID DISPID_AMBIENT_FONT = -703;
inline constexpr DISPID DISPID_AMBIENT_FORECOLOR = -704;
inline constexpr DISPID DISPID_AMBIENT_USERMODE = -709;
inline constexpr DISPID DISPID_AMBIENT_UIDEAD = -710;

// Invoke flags.
inline constexpr std::uint16_t DISPATCH_METHOD = 0x1;
inline constexpr std::uint16_t DISPATCH_PROPERTYGET = 0x2;
inline constexpr std::uint16_t DISPATCH_PROPERTYPUT = 0x4;
inline constexpr std::uint16_t DISPATCH_PROPERTYPUTREF = 0x8;

// Arguments of Invoke: rgvarg holds them in reverse order (the last argument
// first); the first cNamedArgs of them are named by rgdispidNamedArgs.
struct DISPPARAMS {
  VARIANT* rgvarg = nullptr;
  DISPID* rgdispidNamedArgs = nullptr;
  std::uint32_t cArgs = 0;
  std::uint32_t cNamedArgs = 0;
};

// What a member that failed tells the caller (Invoke answers DISP_E_EXCEPTION).
// The strings belong to the receiver, who frees them (ClearExcepInfo).
struct EXCEPINFO {
  std::uint16_t wCode = 0;
  BSTR bstrSource = nullptr;
  BSTR bstrDescription = nullptr;
  BSTR bstrHelpFile = nullptr;
  std::uint32_t dwHelpContext = 0;
  SCODE scode = S_OK;
};
void ClearExcepInfo(EXCEPINFO* info);

class IDispatch : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("00020400-0000-0000-C000-000000000046");
  virtual HRESULT GetTypeInfoCount(std::uint32_t* count) = 0;
  virtual HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(const IID& iid, const OLECHAR* const* names, std::uint32_t count, LCID lcid,
                                DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID id, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO* exception, std::uint32_t* argumentError) = 0;

 protected:
  ~IDispatch() = default;
};

// Late-bound calls as a host makes them. A failure that the object described
// with error information comes back with `exception` filled when one is given.
HRESULT GetDispId(IDispatch* object, std::u16string_view name, DISPID* id);
HRESULT DispatchGet(IDispatch* object, DISPID id, VARIANT* result, EXCEPINFO* exception = nullptr);
// A put passes the value as the one argument named DISPID_PROPERTYPUT.
HRESULT DispatchPut(IDispatch* object, DISPID id, const VARIANT& value, EXCEPINFO* exception = nullptr);
HRESULT DispatchPutRef(IDispatch* object, DISPID id, IUnknown* value, EXCEPINFO* exception = nullptr);
// `arguments` in parameter order.
HRESULT DispatchCall(IDispatch* object, DISPID id, std::span<const VARIANT> arguments,
                     VARIANT* result = nullptr, EXCEPINFO* exception = nullptr);
inline HRESULT DispatchCall(IDispatch* object, DISPID id, std::span<const Variant> arguments,
                            VARIANT* result = nullptr, EXCEPINFO* exception = nullptr) {
  static_assert(sizeof(Variant) == sizeof(VARIANT));
  return DispatchCall(
      object, id, std::span<const VARIANT>(static_cast<const VARIANT*>(arguments.data()), arguments.size()),
      result, exception);
}

}  // namespace tarvex::com
