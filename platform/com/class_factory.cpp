/*
 * Turns a class id into its class object by searching three places in turn: factories registered
 * in this process, the stock classes, and then the library named under the class's InprocServer32
 * registry key, loaded with dlopen and asked through its DllGetClassObject export. The registered
 * factories and loaded libraries share one table set under a single mutex. A library is loaded
 * once per path and stays loaded until CoFreeUnusedLibraries finds its DllCanUnloadNow returning
 * S_OK. CoCreateInstance gets the IClassFactory this way and then asks it for the instance.
 */
#include "platform/com/class_factory.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/registry.h"

namespace tarvex::com {

// The stock classes (font.cpp, picture.cpp).
HRESULT GetStockClassObject(const CLSID& clsid, const IID& iid, void** object);

namespace {

// The cookie handed back at registration is the only key CoRevokeClassObject accepts.
struct RegisteredClass {
  std::uint32_t cookie;
  CLSID clsid;
  ComPtr<IUnknown> factory;
};

struct LoadedLibrary {
  void* handle = nullptr;
};

// One set of tables for the process, guarded by `mutex`; cookies start at 1.
struct ClassTables {
  std::mutex mutex;
  std::vector<RegisteredClass> registered;
  std::uint32_t nextCookie = 1;
  std::map<std::string, LoadedLibrary> libraries;
};

ClassTables& Tables() {
  // Built on first use.
  static ClassTables tables;
  return tables;
}

// Loads (once) the library at `path`; null with `hr` set when it does not load.
void* LoadLibrary(const std::string& path, HRESULT* hr) {
  ClassTables& tables = Tables();
  std::lock_guard lock(tables.mutex);
  // Keyed by the exact path text, so each path is loaded at most once.
  auto found = tables.libraries.find(path);
  if (found != tables.libraries.end()) return found->second.handle;
  // RTLD_NOW resolves every symbol at load, so a library with an unresolved symbol fails here as
  // CO_E_DLLNOTFOUND; RTLD_LOCAL keeps its symbols out of later lookups.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    *hr = CO_E_DLLNOTFOUND;
    return nullptr;
  }
  tables.libraries[path].handle = handle;
  return handle;
}

template <class Function>
Function Export(void* library, const char* name) {
  // Null when the library has no such export.
  return reinterpret_cast<Function>(dlsym(library, name));
}

}  // namespace

HRESULT CoGetClassObject(const CLSID& clsid, std::uint32_t context, const IID& iid, void** object) {
  if (!ClearOut(object)) return E_POINTER;
  // Only in-process servers are served; any other context finds no class.
  if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  {
    ClassTables& tables = Tables();
    std::unique_lock lock(tables.mutex);
    for (const RegisteredClass& entry : tables.registered) {
      // The first registration of a class id wins when it was registered twice.
      if (entry.clsid == clsid) {
        ComPtr<IUnknown> factory = entry.factory;
        // The local reference keeps the factory alive after the unlock, and QueryInterface then
        // runs without the lock, so the factory may call back into these functions.
        lock.unlock();
        return factory->QueryInterface(iid, object);
      }
    }
  }
  HRESULT hr = GetStockClassObject(clsid, iid, object);
  // Any answer from the stock classes other than CLASS_E_CLASSNOTAVAILABLE, success or failure,
  // ends the search.
  if (hr != CLASS_E_CLASSNOTAVAILABLE) return hr;
  if (clsid == CLSID_NULL) return REGDB_E_CLASSNOTREG;

  std::optional<std::string> path = Registry().GetValue("CLSID\\" + GuidToString(clsid) + "\\InprocServer32");
  // An empty path counts as not registered.
  if (!path || path->empty()) return REGDB_E_CLASSNOTREG;
  hr = S_OK;
  void* library = LoadLibrary(*path, &hr);
  if (!library) return hr;
  auto getClassObject = Export<DllGetClassObjectFunction>(library, "DllGetClassObject");
  // The library stays loaded even when it has no DllGetClassObject.
  if (!getClassObject) return CO_E_ERRORINDLL;
  return getClassObject(clsid, iid, object);
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, std::uint32_t context, const IID& iid,
                         void** object) {
  if (!ClearOut(object)) return E_POINTER;
  ComPtr<IClassFactory> factory;
  // The context passes through, so without CLSCTX_INPROC_SERVER this fails with
  // REGDB_E_CLASSNOTREG.
  HRESULT hr = CoGetClassObject(clsid, context, IClassFactory::kIid, factory.PutVoid());
  if (Failed(hr)) return hr;
  return factory->CreateInstance(outer, iid, object);
}

HRESULT CoCreateInstance(std::u16string_view progIdOrClsid, IUnknown* outer, std::uint32_t context,
                         const IID& iid, void** object) {
  if (!ClearOut(object)) return E_POINTER;
  CLSID clsid;
  // A leading "{" marks a class id in string form; anything else is taken as a ProgID.
  HRESULT hr = progIdOrClsid.starts_with(u"{") ? CLSIDFromString(progIdOrClsid, &clsid)
                                               : CLSIDFromProgID(progIdOrClsid, &clsid);
  if (Failed(hr)) return hr;
  return CoCreateInstance(clsid, outer, context, iid, object);
}

HRESULT CLSIDFromProgID(std::u16string_view progId, CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = CLSID_NULL;
  if (progId.empty()) return CO_E_CLASSSTRING;
  std::optional<std::string> text = Registry().GetValue(Utf16ToUtf8(progId) + "\\CLSID");
  if (!text) return CO_E_CLASSSTRING;
  std::optional<GUID> guid = GuidFromString(*text);
  if (!guid) return CO_E_CLASSSTRING;
  *clsid = *guid;
  return S_OK;
}

HRESULT ProgIDFromCLSID(const CLSID& clsid, std::u16string* progId) {
  if (!progId) return E_POINTER;
  progId->clear();
  std::optional<std::string> text = Registry().GetValue("CLSID\\" + GuidToString(clsid) + "\\ProgID");
  if (!text) return REGDB_E_CLASSNOTREG;
  *progId = Utf8ToUtf16(*text);
  return S_OK;
}

HRESULT CLSIDFromString(std::u16string_view text, CLSID* clsid) {
  if (!clsid) return E_POINTER;
  std::optional<GUID> guid = GuidFromString(Utf16ToUtf8(text));
  *clsid = guid.value_or(CLSID_NULL);
  return guid ? S_OK : CO_E_CLASSSTRING;
}

std::u16string StringFromCLSID(const CLSID& clsid) {
  return Utf8ToUtf16(GuidToString(clsid));
}

HRESULT CoRegisterClassObject(const CLSID& clsid, IUnknown* factory, std::uint32_t* cookie) {
  if (!factory || !cookie) return E_INVALIDARG;
  ClassTables& tables = Tables();
  std::lock_guard lock(tables.mutex);
  *cookie = tables.nextCookie++;
  tables.registered.push_back({*cookie, clsid, ComPtr<IUnknown>(factory)});
  return S_OK;
}

HRESULT CoRevokeClassObject(std::uint32_t cookie) {
  // Declared before the lock guard, so it is destroyed after the guard unlocks; the factory's last
  // release then runs without the lock.
  ComPtr<IUnknown> factory;  // released outside the lock
  ClassTables& tables = Tables();
  std::lock_guard lock(tables.mutex);
  for (auto it = tables.registered.begin(); it != tables.registered.end(); ++it) {
    if (it->cookie == cookie) {
      factory = std::move(it->factory);
      tables.registered.erase(it);
      // The function returns right after the erase, so the iterator is never used again.
      return S_OK;
    }
  }
  return E_INVALIDARG;
}

void CoFreeUnusedLibraries() {
  ClassTables& tables = Tables();
  std::lock_guard lock(tables.mutex);
  for (auto it = tables.libraries.begin(); it != tables.libraries.end();) {
    // A library without DllCanUnloadNow is never unloaded.
    auto canUnload = Export<DllCanUnloadNowFunction>(it->second.handle, "DllCanUnloadNow");
    if (canUnload && canUnload() == S_OK) {
      dlclose(it->second.handle);
      it = tables.libraries.erase(it);
    } else {
      ++it;
    }
  }
}

namespace {

HRESULT RunServerExport(const std::filesystem::path& library, const char* name) {
  HRESULT hr = S_OK;
  // A relative path is resolved against the current directory, so it shares its table entry with
  // the same library reached by its absolute path; the library stays loaded afterwards.
  void* handle = LoadLibrary(std::filesystem::absolute(library).string(), &hr);
  if (!handle) return hr;
  // Both exports are called through the DllRegisterServerFunction type.
  auto function = Export<DllRegisterServerFunction>(handle, name);
  if (!function) return CO_E_ERRORINDLL;
  return function();
}

}  // namespace

HRESULT RegisterServer(const std::filesystem::path& library) {
  return RunServerExport(library, "DllRegisterServer");
}

HRESULT UnregisterServer(const std::filesystem::path& library) {
  return RunServerExport(library, "DllUnregisterServer");
}

std::filesystem::path ModulePath(const void* address) {
  Dl_info info;
  // An address outside every loaded module, or one with no file name, gives an empty path.
  if (!dladdr(address, &info) || !info.dli_fname) return {};
  std::error_code code;
  std::filesystem::path path = std::filesystem::canonical(info.dli_fname, code);
  // When the path cannot be made canonical, the name as dladdr reported it is returned.
  return code ? std::filesystem::path(info.dli_fname) : path;
}

}  // namespace tarvex::com
