/*
 * Builds the in-process server library that the server tests load: one dispatch class whose Count
 * property and Add method keep a running 32-bit total, plus the exported entry points for class
 * objects, unload queries and registration. moduleLock is the shared state: each Counter holds it
 * while alive, the class factory is given it, and DllCanUnloadNow answers S_OK only when its count
 * is zero.
 */
#include "tests/platform/com/test_server.h"

#include <string>

#include "platform/com/class_factory.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "platform/com/registry_script.h"
#include "platform/com/type_info.h"

namespace tarvex::com::testing {
namespace {

ModuleLock moduleLock;

// Built once on first use and shared by every Counter; Count has get and put forms under one
// DISPID, and Add takes and returns VT_I4.
ComPtr<ITypeInfo> CounterType() {
  static const ComPtr<ITypeInfo> type = [] {
    TypeDesc desc{u"ICounter", MakeGuid("6E0B6F52-2C7A-4D1E-9A53-7C1F0B2D8E41"), TKIND_DISPATCH};
    desc.functions.push_back({DISPID_COUNT, u"Count", INVOKE_PROPERTYGET, {}, VT_I4});
    desc.functions.push_back({DISPID_COUNT, u"Count", INVOKE_PROPERTYPUT, {{u"value", VT_I4}}});
    desc.functions.push_back({DISPID_ADD, u"Add", INVOKE_FUNC, {{u"amount", VT_I4}}, VT_I4});
    return CreateTypeInfo(std::move(desc));
  }();
  return type;
}

class Counter final : public DispatchImpl<IDispatch> {
 public:
  Counter() : DispatchImpl(CounterType()) { moduleLock.Lock(); }
  ~Counter() override { moduleLock.Unlock(); }

  HRESULT CallMember(const FuncDesc& member, std::span<VARIANT> args, VARIANT* result) override {
    if (member.id == DISPID_COUNT && member.kind == INVOKE_PROPERTYPUT) {
      // Reads lVal directly, so it depends on the argument already being VT_I4, as the type info
      // declares. A negative count is refused through RaiseError, which supplies the description
      // the host reads back.
      if (args[0].lVal < 0) {
        return RaiseError(CTL_E_INVALIDPROPERTYVALUE, IDispatch::kIid, kTestCounterProgId, u"negative count");
      }
      count_ = args[0].lVal;
      return S_OK;
    }
    // Add updates the total and then, like the Count get, falls through to return the current
    // total.
    if (member.id == DISPID_ADD) count_ += args[0].lVal;
    result->vt = VT_I4;
    result->lVal = count_;
    return S_OK;
  }

 private:
  std::int32_t count_ = 0;
};

}  // namespace
}  // namespace tarvex::com::testing

using namespace tarvex::com;
using namespace tarvex::com::testing;

extern "C" HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object) {
  // The out pointer is cleared first so it is null on every failure; any class other than
  // CLSID_TestCounter is refused.
  if (!ClearOut(object)) return E_POINTER;
  if (clsid != CLSID_TestCounter) return CLASS_E_CLASSNOTAVAILABLE;
  return MakeObject<ClassFactory<Counter>>(&moduleLock)->QueryInterface(iid, object);
}

extern "C" HRESULT DllCanUnloadNow() {
  return moduleLock.Count() == 0 ? S_OK : S_FALSE;
}

namespace {

RegistryScript Script() {
  const std::string classKey = "CLSID\\" + GuidToString(CLSID_TestCounter);
  RegistryScript script;
  // ForceRemoveKey marks keys that unregistration deletes together with their contents, so the
  // ProgID and class keys disappear while the CLSID parent stays.
  script.ForceRemoveKey(KeyName(kTestCounterProgId), "Test counter")
      .Key(KeyName(kTestCounterProgId) + "\\CLSID", GuidToString(CLSID_TestCounter))
      .ForceRemoveKey(KeyName(kTestCounterIndependentProgId), "Test counter")
      .Key(KeyName(kTestCounterIndependentProgId) + "\\CLSID", GuidToString(CLSID_TestCounter))
      .Key(KeyName(kTestCounterIndependentProgId) + "\\CurVer", KeyName(kTestCounterProgId))
      .ForceRemoveKey(classKey, "Test counter")
      .Key(classKey + "\\ProgID", KeyName(kTestCounterProgId))
      .Key(classKey + "\\InprocServer32", "%MODULE%")
      .Value(classKey + "\\InprocServer32", "ThreadingModel", "Apartment");
  return script;
}

}  // namespace

extern "C" HRESULT DllRegisterServer() {
  // The address of one of its own functions locates the loaded library file, and that path
  // replaces %MODULE% in the script.
  const std::string module = ModulePath(reinterpret_cast<const void*>(&DllRegisterServer)).string();
  return Script().RegisterInRegistry(module);
}

extern "C" HRESULT DllUnregisterServer() {
  return Script().UnregisterFromRegistry();
}
