/*
 * Wraps the IDispatch calls a host makes by DISPID: looking up a name, reading a property, writing
 * one by value or by reference, and calling a method. Each builds a DISPPARAMS on the stack for
 * one Invoke and passes the caller's EXCEPINFO straight through, so failure details come back in
 * it. ClearExcepInfo frees the strings such a failure leaves there.
 */
#include "platform/com/dispatch.h"

#include <string>
#include <vector>

namespace tarvex::com {

void ClearExcepInfo(EXCEPINFO* info) {
  if (!info) return;
  SysFreeString(info->bstrSource);
  SysFreeString(info->bstrDescription);
  SysFreeString(info->bstrHelpFile);
  *info = EXCEPINFO{};
}

HRESULT GetDispId(IDispatch* object, std::u16string_view name, DISPID* id) {
  if (!object || !id) return E_POINTER;
  // Copied into a string because GetIDsOfNames needs a NUL-terminated name, which a string_view
  // does not promise.
  std::u16string text(name);
  const OLECHAR* names[] = {text.c_str()};
  return object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
}

HRESULT DispatchGet(IDispatch* object, DISPID id, VARIANT* result, EXCEPINFO* exception) {
  if (!object || !result) return E_POINTER;
  // The default member initializers give no arguments and no named arguments, which is what a
  // property get takes.
  DISPPARAMS params;
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &params, result, exception,
                        nullptr);
}

namespace {

HRESULT Put(IDispatch* object, DISPID id, std::uint16_t flags, const VARIANT& value, EXCEPINFO* exception) {
  if (!object) return E_POINTER;
  // Copied because DISPPARAMS takes a non-const VARIANT pointer while the value arrives as const.
  VARIANT argument = value;
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&argument, &named, 1, 1};
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, nullptr, exception, nullptr);
}

}  // namespace

HRESULT DispatchPut(IDispatch* object, DISPID id, const VARIANT& value, EXCEPINFO* exception) {
  return Put(object, id, DISPATCH_PROPERTYPUT, value, exception);
}

HRESULT DispatchPutRef(IDispatch* object, DISPID id, IUnknown* value, EXCEPINFO* exception) {
  ComPtr<IDispatch> asDispatch;
  // A failed query leaves asDispatch empty, and the value then goes through as plain IUnknown; a
  // null value goes through the same way.
  if (value) value->QueryInterface(IDispatch::kIid, asDispatch.PutVoid());
  Variant argument = asDispatch ? Variant(asDispatch.Get()) : Variant(value);
  return Put(object, id, DISPATCH_PROPERTYPUTREF, argument, exception);
}

HRESULT DispatchCall(IDispatch* object, DISPID id, std::span<const VARIANT> arguments, VARIANT* result,
                     EXCEPINFO* exception) {
  if (!object) return E_POINTER;
  // Invoke expects the last argument first, so a call f(a, b) passes {b, a}, with no named
  // arguments.
  std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<std::uint32_t>(reversed.size()), 0};
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result, exception,
                        nullptr);
}

}  // namespace tarvex::com
