// The exports of libkzbase7.so: its initialisation (window class and class objects), and the
// server entry points through which the COM stand-in finds Caption, Spin and Key.
#include <array>
#include <mutex>

#include "control/engine/engine_messages.h"
#include "control/engine/engine_window.h"
#include "control/engine/property_object.h"
#include "control/engine/sub_objects.h"
#include "platform/com/registry.h"
#include "platform/com/registry_script.h"

namespace tarvex::engine {

com::HRESULT GetEngineClassObject(const com::CLSID& clsid, const com::IID& iid, void** object);

namespace {

using namespace com;

struct ServedClass {
  CLSID clsid;
  const char* description;
};
// Order matters, because gCookies[i] holds the registration cookie of kClasses[i].
constexpr std::array<ServedClass, 3> kClasses{{
    {CLSID_Caption, "Tovelan Caption 7.0"},
    {CLSID_Spin, "Tovelan Spin 7.0"},
    {CLSID_Key, "Tovelan Key 7.0"},
}};

std::mutex gInitMutex;
// Counts nested KzEngineInitialize calls. Only the first call registers, and only the shutdown
// that matches it revokes, both under gInitMutex.
int gInitCount = 0;
std::array<std::uint32_t, 3> gCookies{};

// For each served class, builds a key CLSID\{guid} that is forcibly replaced and named by the
// description. It has an InprocServer32 subkey holding the %MODULE% placeholder and Apartment
// threading.
RegistryScript Script() {
  RegistryScript script;
  for (const ServedClass& served : kClasses) {
    const std::string key = "CLSID\\" + GuidToString(served.clsid);
    script.ForceRemoveKey(key, served.description)
        .Key(key + "\\InprocServer32", "%MODULE%")
        .Value(key + "\\InprocServer32", "ThreadingModel", "Apartment");
  }
  return script;
}

}  // namespace
}  // namespace tarvex::engine

using namespace tarvex;
using namespace tarvex::engine;

extern "C" int KzEngineInitialize() {
  std::lock_guard lock(gInitMutex);
  if (gInitCount > 0) {
    ++gInitCount;
    return 0;
  }
  // Returns 1 when the window class cannot be registered and 2 when a class object cannot be made
  // or registered. In both cases everything already registered is undone and gInitCount stays 0,
  // so a later call starts over.
  if (!RegisterEngineClass()) return 1;
  for (std::size_t i = 0; i < kClasses.size(); ++i) {
    com::ComPtr<com::IUnknown> factory;
    if (com::Failed(GetEngineClassObject(kClasses[i].clsid, com::IUnknown::kIid, factory.PutVoid())) ||
        com::Failed(com::CoRegisterClassObject(kClasses[i].clsid, factory.Get(), &gCookies[i]))) {
      for (std::size_t j = 0; j < i; ++j) com::CoRevokeClassObject(gCookies[j]);
      UnregisterEngineClass();
      return 2;
    }
  }
  gInitCount = 1;
  return 0;
}

extern "C" void KzEngineShutdown() {
  std::lock_guard lock(gInitMutex);
  // A shutdown at a count of zero does nothing. Otherwise only the call that brings the count to
  // zero tears down.
  if (gInitCount == 0 || --gInitCount > 0) return;
  for (std::uint32_t cookie : gCookies) com::CoRevokeClassObject(cookie);
  UnregisterEngineClass();
}

extern "C" com::HRESULT DllGetClassObject(const com::CLSID& clsid, const com::IID& iid, void** object) {
  return GetEngineClassObject(clsid, iid, object);
}

extern "C" com::HRESULT DllCanUnloadNow() {
  // The library reports it can unload only while the engine lock count is zero.
  return EngineLock().Count() == 0 ? com::S_OK : com::S_FALSE;
}

extern "C" com::HRESULT DllRegisterServer() {
  // The path of the library that contains this function is handed to the registration script.
  const std::string module = com::ModulePath(reinterpret_cast<const void*>(&DllRegisterServer)).string();
  return Script().RegisterInRegistry(module);
}

extern "C" com::HRESULT DllUnregisterServer() {
  return Script().UnregisterFromRegistry();
}
