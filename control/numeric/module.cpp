// The exports of libqelt60.so: class object, unload test, registration, and the engine library
// that the module loads when it is loaded itself.
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include "control/engine/engine_messages.h"
#include "control/numeric/property_pages.h"
#include "control/numeric/tovel_control.h"
#include "platform/com/class_factory.h"
#include "platform/com/registry.h"
#include "platform/com/registry_script.h"
#include "platform/desktop/desktop.h"

namespace tarvex::tovel {
namespace {

using namespace com;

// gEngine, gInitialize and gShutdown are filled by Attach. gAttached becomes true only after Ready
// has initialized the engine and registered the window class, and Detach clears it so that the
// teardown runs once.
void* gEngine = nullptr;
engine::InitializeFunction gInitialize = nullptr;
engine::ShutdownFunction gShutdown = nullptr;
bool gAttached = false;

class TovelFactory final : public Implements<IClassFactory> {
 public:
  // The out pointer is cleared before anything else, and an outer object is refused, so these
  // objects cannot be aggregated.
  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override {
    if (!ClearOut(object)) return E_POINTER;
    if (outer) return CLASS_E_NOAGGREGATION;
    return CreateTovelControl(iid, object);
  }
  HRESULT LockServer(bool lock) override {
    // The lock goes to the same counter that DllCanUnloadNow reads, so a locked server reports
    // that it cannot be unloaded.
    lock ? TovelModuleLock().Lock() : TovelModuleLock().Unlock();
    return S_OK;
  }
};

// The factory keeps the page CLSID it was made for, so this one class serves every property page.
class PageFactory final : public Implements<IClassFactory> {
 public:
  explicit PageFactory(const CLSID& clsid) : clsid_(clsid) {}
  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override {
    if (!ClearOut(object)) return E_POINTER;
    if (outer) return CLASS_E_NOAGGREGATION;
    return CreatePropertyPage(clsid_, iid, object);
  }
  HRESULT LockServer(bool lock) override {
    lock ? TovelModuleLock().Lock() : TovelModuleLock().Unlock();
    return S_OK;
  }

 private:
  CLSID clsid_;
};

std::string ModuleFile() {
  // The address of a function inside this library is used to locate the library's own file.
  return ModulePath(reinterpret_cast<const void*>(&ModuleFile)).string();
}

RegistryScript Script() {
  const std::string clsid = GuidToString(CLSID_kzTovel);
  const std::string key = "CLSID\\" + clsid;
  const std::string categories = key + "\\Implemented Categories";
  RegistryScript script;
  // Both ProgIDs point at the CLSID, and CurVer ties the version-independent ProgID to kProgId.
  // The CLSID key in turn names both ProgIDs, and the in-process server is marked with the
  // Apartment threading model.
  script.ForceRemoveKey(kProgId, kDescription)
      .Key(std::string(kProgId) + "\\CLSID", clsid)
      .ForceRemoveKey(kVersionIndependentProgId, kDescription)
      .Key(std::string(kVersionIndependentProgId) + "\\CLSID", clsid)
      .Key(std::string(kVersionIndependentProgId) + "\\CurVer", kProgId)
      .ForceRemoveKey(key, kDescription)
      .ForceRemoveKey(key + "\\ProgID", kProgId)
      .ForceRemoveKey(key + "\\VersionIndependentProgID", kVersionIndependentProgId)
      .ForceRemoveKey(key + "\\InprocServer32", "%MODULE%")
      .Value(key + "\\InprocServer32", "ThreadingModel", "Apartment")
      .ForceRemoveKey(key + "\\ToolboxBitmap32", "%MODULE%, 1")
      .Key(key + "\\MiscStatus", "0")
      .Key(key + "\\MiscStatus\\1", "131473")
      .Key(key + "\\TypeLib", GuidToString(LIBID_kzTovel7))
      .Key(key + "\\Version", "7.0")
      .Key(categories);
  for (const char* category :
       {"{0DE86A52-2BAA-11CF-A229-00AA003D7352}", "{0DE86A53-2BAA-11CF-A229-00AA003D7352}",
        "{0DE86A57-2BAA-11CF-A229-00AA003D7352}", "{40FC6ED4-2438-11CF-A3DB-080036F12502}",
        "{40FC6ED5-2438-11CF-A3DB-080036F12502}", "{7DD95801-9882-11CF-9FA9-00AA006C42C4}",
        "{7DD95802-9882-11CF-9FA9-00AA006C42C4}"}) {
    script.ForceRemoveKey(categories + "\\" + category);
  }
  script.Key(key + "\\DataFormats\\GetSet\\0", "1,1,1,3")
      .Key(key + "\\verb\\0", "ﾌﾟﾛﾊﾟﾃｨ(&R), 0, 2")
      .ForceRemoveKey(key + "\\Control")
      .ForceRemoveKey(key + "\\Programmable");
  // The property pages.
  for (auto [page, name] : {std::pair{CLSID_GeneralPage, kGeneralPageName},
                            {CLSID_AppearancePage, kAppearancePageName},
                            {CLSID_ValuePage, kValuePageName},
                            {CLSID_ButtonPage, kButtonPageName}}) {
    // Each page gets its own CLSID key, served in-process by this same module with the Apartment
    // threading model.
    const std::string pageKey = "CLSID\\" + GuidToString(page);
    script.ForceRemoveKey(pageKey, name)
        .Key(pageKey + "\\InprocServer32", "%MODULE%")
        .Value(pageKey + "\\InprocServer32", "ThreadingModel", "Apartment");
  }
  return script;
}

void Detach() {
  // The guard makes a second call do nothing. The window class is unregistered before the engine
  // shuts down and is closed.
  if (!gAttached) return;
  gAttached = false;
  UnregisterControlWindowClass();
  if (gShutdown) gShutdown();
  if (gEngine) dlclose(gEngine);
  gEngine = nullptr;
}

// Loads the engine from this library's folder, else by its bare name. Without it the module
// refuses to serve anything.
__attribute__((constructor)) void Attach() {
  const std::string folder = std::filesystem::path(ModuleFile()).parent_path().string();
  // The copy in this library's folder is tried first. The second attempt uses the bare name and
  // the loader's normal search. RTLD_NOW resolves every symbol at load time, and RTLD_LOCAL keeps
  // the engine's symbols out of the global namespace.
  gEngine = dlopen((folder + "/" + engine::kEngineLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!gEngine) gEngine = dlopen(engine::kEngineLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!gEngine) {
    const char* error = dlerror();
    // The loader's error text is shown if there is one; otherwise the library name is shown.
    desktop::MsgBox(error ? error : engine::kEngineLibraryName, desktop::Buttons::Ok, "GetLastError", 1,
                    desktop::Icon::Information);
    return;
  }
  gInitialize = reinterpret_cast<engine::InitializeFunction>(dlsym(gEngine, engine::kInitializeExport));
  gShutdown = reinterpret_cast<engine::ShutdownFunction>(dlsym(gEngine, engine::kShutdownExport));
  // Both exports are required. If either is missing, the engine is closed and gEngine stays null,
  // so Ready returns false.
  if (!gInitialize || !gShutdown) {
    dlclose(gEngine);
    gEngine = nullptr;
  }
}

// The engine's classes and the number box's window class are registered at the first call of
// an export, not while the library is being loaded: the loader of the COM stand-in holds its
// class table while a library attaches, and the engine registers class objects in it.
bool Ready() {
  static std::once_flag once;
  // Initialization is tried only once. If it fails, it is not retried, and every later export
  // reports that the engine was not found.
  std::call_once(once, [] {
    if (!gEngine || gInitialize() != 0) return;
    RegisterControlWindowClass();
    gAttached = true;
    // Registered after the window system's own state exists, so that it runs before that goes
    // (at exit) or when this library is unloaded.
    std::atexit(Detach);
  });
  return gAttached;
}

}  // namespace
}  // namespace tarvex::tovel

using namespace tarvex;
using namespace tarvex::tovel;

extern "C" com::HRESULT DllGetClassObject(const com::CLSID& clsid, const com::IID& iid, void** object) {
  if (!com::ClearOut(object)) return com::E_POINTER;
  if (!Ready()) return com::CO_E_DLLNOTFOUND;
  // Property page classes are checked before the control's CLSID, and any other class is refused.
  if (IsPropertyPageClass(clsid)) return com::MakeObject<PageFactory>(clsid)->QueryInterface(iid, object);
  if (clsid != CLSID_kzTovel) return com::CLASS_E_CLASSNOTAVAILABLE;
  auto factory = com::MakeObject<TovelFactory>();
  return factory->QueryInterface(iid, object);
}

extern "C" com::HRESULT DllCanUnloadNow() {
  // Unloading is allowed only while no lock is held on the module.
  return TovelModuleLock().Count() == 0 ? com::S_OK : com::S_FALSE;
}

extern "C" com::HRESULT DllRegisterServer() {
  // Registration needs the engine to be ready, but unregistration below does not, so the module
  // can still be unregistered when the engine cannot be loaded.
  if (!Ready()) return com::CO_E_DLLNOTFOUND;
  const std::string module = ModuleFile();
  return Script().RegisterInRegistry(module);
}

extern "C" com::HRESULT DllUnregisterServer() {
  return Script().UnregisterFromRegistry();
}
