#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>

#include "platform/com/unknown.h"

// Class objects and object creation. A class is found, in this order, among
// the class objects the program registered itself (CoRegisterClassObject),
// the stock classes of this library (font, picture), and the registry: key
// CLSID\{clsid}\InprocServer32 names a shared library, which is loaded with
// dlopen and asked for the class object through its DllGetClassObject.
namespace tarvex::com {

class IClassFactory : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("00000001-0000-0000-C000-000000000046");
  virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
  virtual HRESULT LockServer(bool lock) = 0;

 protected:
  ~IClassFactory() = default;
};

inline constexpr std::uint32_t CLSCTX_INPROC_SERVER = 0x1;
inline constexpr std::uint32_t CLSCTX_ALL = 0x17;

// The exports of a server library (extern "C", these names).
using DllGetClassObjectFunction = HRESULT (*)(const CLSID& clsid, const IID& iid, void** object);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisterServerFunction = HRESULT (*)();
using DllUnregisterServerFunction = HRESULT (*)();

// A class that is not found: REGDB_E_CLASSNOTREG. A library that does not load:
// CO_E_DLLNOTFOUND; one without DllGetClassObject: CO_E_ERRORINDLL.
HRESULT CoGetClassObject(const CLSID& clsid, std::uint32_t context, const IID& iid, void** object);
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, std::uint32_t context, const IID& iid,
                         void** object);
// The same by name: a ProgID, or a class identifier in braces.
HRESULT CoCreateInstance(std::u16string_view progIdOrClsid, IUnknown* outer, std::uint32_t context,
                         const IID& iid, void** object);

// Registry key <ProgID>\CLSID; an unknown ProgID is CO_E_CLASSSTRING.
HRESULT CLSIDFromProgID(std::u16string_view progId, CLSID* clsid);
// Registry key CLSID\{clsid}\ProgID; REGDB_E_CLASSNOTREG when there is none.
HRESULT ProgIDFromCLSID(const CLSID& clsid, std::u16string* progId);
// "{...}" form; anything else is CO_E_CLASSSTRING.
HRESULT CLSIDFromString(std::u16string_view text, CLSID* clsid);
std::u16string StringFromCLSID(const CLSID& clsid);

// Class objects that the program serves itself, found before the registry.
HRESULT CoRegisterClassObject(const CLSID& clsid, IUnknown* factory, std::uint32_t* cookie);
HRESULT CoRevokeClassObject(std::uint32_t cookie);

// Unloads the loaded server libraries whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

// What regsvr32 did: loads the library and runs its DllRegisterServer or
// DllUnregisterServer (in the current registry).
HRESULT RegisterServer(const std::filesystem::path& library);
HRESULT UnregisterServer(const std::filesystem::path& library);

// For servers: the full path of the shared library (or program) holding `address`.
std::filesystem::path ModulePath(const void* address);

// For servers: the count of live objects and locks that DllCanUnloadNow asks.
class ModuleLock {
 public:
  void Lock() { ++count_; }
  void Unlock() { --count_; }
  long Count() const { return count_; }

 private:
  std::atomic<long> count_{0};
};

// For servers: the class object of T, which is made with `new T()` (no
// aggregation: an outer object is CLASS_E_NOAGGREGATION). LockServer counts
// in `lock`.
template <class T>
class ClassFactory final : public Implements<IClassFactory> {
 public:
  explicit ClassFactory(ModuleLock* lock = nullptr) : lock_(lock) {}
  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override {
    if (!ClearOut(object)) return E_POINTER;
    if (outer) return CLASS_E_NOAGGREGATION;
    T* created = new (std::nothrow) T();
    if (!created) return E_OUTOFMEMORY;
    HRESULT hr = created->QueryInterface(iid, object);
    created->Release();
    return hr;
  }
  HRESULT LockServer(bool lock) override {
    if (lock_) lock ? lock_->Lock() : lock_->Unlock();
    return S_OK;
  }

 private:
  ModuleLock* lock_;
};

}  // namespace tarvex::com
