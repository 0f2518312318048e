#pragma once

#include <cstdint>

#include "platform/com/dispatch.h"
#include "platform/com/storage.h"
#include "platform/com/stream.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

// The persistence interfaces, and an object's stream form with its class.
namespace tarvex::com {

class IPersist : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("0000010C-0000-0000-C000-000000000046");
  virtual HRESULT GetClassID(CLSID* clsid) = 0;

 protected:
  ~IPersist() = default;
};

class IPersistStream : public IPersist {
 public:
  static constexpr IID kIid = MakeGuid("00000109-0000-0000-C000-000000000046");
  virtual HRESULT IsDirty() = 0;  // S_OK dirty, S_FALSE clean
  virtual HRESULT Load(IStream* stream) = 0;
  virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;
  virtual HRESULT GetSizeMax(std::uint64_t* size) = 0;

 protected:
  ~IPersistStream() = default;
};

class IPersistStreamInit : public IPersist {
 public:
  static constexpr IID kIid = MakeGuid("7FD52380-4E07-101B-AE2D-08002B2EC713");
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(IStream* stream) = 0;
  virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;
  virtual HRESULT GetSizeMax(std::uint64_t* size) = 0;
  virtual HRESULT InitNew() = 0;

 protected:
  ~IPersistStreamInit() = default;
};

class IPersistStorage : public IPersist {
 public:
  static constexpr IID kIid = MakeGuid("0000010A-0000-0000-C000-000000000046");
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT InitNew(IStorage* storage) = 0;
  virtual HRESULT Load(IStorage* storage) = 0;
  virtual HRESULT Save(IStorage* storage, bool sameAsLoad) = 0;
  virtual HRESULT SaveCompleted(IStorage* storage) = 0;
  virtual HRESULT HandsOffStorage() = 0;

 protected:
  ~IPersistStorage() = default;
};

// Where a property bag reports the items it could not give.
class IErrorLog : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("3127CA40-446E-11CE-8135-00AA004BB851");
  virtual HRESULT AddError(const OLECHAR* propertyName, EXCEPINFO* error) = 0;

 protected:
  ~IErrorLog() = default;
};

class IPropertyBag : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("55272A00-42CB-11CE-8135-00AA004BB851");
  // `value->vt` on entry is the type wanted (VT_EMPTY: as stored); the bag converts.
  virtual HRESULT Read(const OLECHAR* name, VARIANT* value, IErrorLog* log) = 0;
  virtual HRESULT Write(const OLECHAR* name, VARIANT* value) = 0;

 protected:
  ~IPropertyBag() = default;
};

class IPersistPropertyBag : public IPersist {
 public:
  static constexpr IID kIid = MakeGuid("37D84F60-42CB-11CE-8135-00AA004BB851");
  virtual HRESULT InitNew() = 0;
  virtual HRESULT Load(IPropertyBag* bag, IErrorLog* log) = 0;
  virtual HRESULT Save(IPropertyBag* bag, bool clearDirty, bool saveAllProperties) = 0;

 protected:
  ~IPersistPropertyBag() = default;
};

// The class identifier in its 16-byte stream form.
HRESULT WriteClassStm(IStream* stream, const CLSID& clsid);
HRESULT ReadClassStm(IStream* stream, CLSID* clsid);

// An object in a stream: its class identifier, then its own IPersistStream data.
// A null object is written as CLSID_NULL alone.
HRESULT OleSaveToStream(IPersistStream* object, IStream* stream);
// Reads the class identifier, creates the object (CoCreateInstance), loads its
// data and asks it for `iid`. CLSID_NULL or a class that is not registered:
// REGDB_E_CLASSNOTREG with nothing created (the object's data stays unread).
HRESULT OleLoadFromStream(IStream* stream, const IID& iid, void** object);

}  // namespace tarvex::com
