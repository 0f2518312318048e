#pragma once

#include <cstdint>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/stream.h"
#include "platform/com/unknown.h"

// Structured storage: named streams and sub-storages in one storage.
namespace tarvex::com {

class IStorage : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("0000000B-0000-0000-C000-000000000046");
  // An existing element: STG_E_FILEALREADYEXISTS, unless STGM_CREATE (a stream is then emptied).
  virtual HRESULT CreateStream(const OLECHAR* name, std::uint32_t mode, IStream** stream) = 0;
  // A missing element: STG_E_FILENOTFOUND.
  virtual HRESULT OpenStream(const OLECHAR* name, std::uint32_t mode, IStream** stream) = 0;
  virtual HRESULT CreateStorage(const OLECHAR* name, std::uint32_t mode, IStorage** storage) = 0;
  virtual HRESULT OpenStorage(const OLECHAR* name, std::uint32_t mode, IStorage** storage) = 0;
  virtual HRESULT DestroyElement(const OLECHAR* name) = 0;
  virtual HRESULT Elements(std::vector<StatStg>* elements) = 0;
  virtual HRESULT SetClass(const CLSID& clsid) = 0;
  virtual HRESULT GetClass(CLSID* clsid) = 0;
  virtual HRESULT Commit(std::uint32_t flags) = 0;

 protected:
  ~IStorage() = default;
};

// A storage in memory. Element names are at most 31 characters, without
// "/", "\", ":" or "!" (STG_E_INVALIDNAME), and match without regard to ASCII
// case. Streams opened twice share their bytes; a read-only stream (STGM_READ)
// refuses writes.
ComPtr<IStorage> CreateMemoryStorage();

}  // namespace tarvex::com
