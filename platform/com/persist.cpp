/*
 * Writes and reads a class identifier as 16 bytes, and frames an object's own stream data with its
 * class. That framing lets OleLoadFromStream recreate the object from the stream alone.
 */
#include "platform/com/persist.h"

#include "platform/com/class_factory.h"

namespace tarvex::com {

HRESULT WriteClassStm(IStream* stream, const CLSID& clsid) {
  std::uint8_t bytes[16];
  GuidToBytes(clsid, bytes);
  return WriteAll(stream, bytes, sizeof bytes);
}

HRESULT ReadClassStm(IStream* stream, CLSID* clsid) {
  if (!clsid) return E_POINTER;
  std::uint8_t bytes[16];
  HRESULT hr = ReadExact(stream, bytes, sizeof bytes);
  if (Failed(hr)) return hr;
  *clsid = GuidFromBytes(bytes);
  return S_OK;
}

HRESULT OleSaveToStream(IPersistStream* object, IStream* stream) {
  if (!stream) return E_INVALIDARG;
  // When the object is null, only CLSID_NULL is written, and OleLoadFromStream answers that with
  // REGDB_E_CLASSNOTREG.
  if (!object) return WriteClassStm(stream, CLSID_NULL);
  CLSID clsid;
  HRESULT hr = object->GetClassID(&clsid);
  if (Failed(hr)) return hr;
  hr = WriteClassStm(stream, clsid);
  if (Failed(hr)) return hr;
  // The object's data follows the class identifier directly, and its dirty state is cleared.
  return object->Save(stream, true);
}

HRESULT OleLoadFromStream(IStream* stream, const IID& iid, void** object) {
  if (!ClearOut(object) || !stream) return E_INVALIDARG;
  CLSID clsid;
  HRESULT hr = ReadClassStm(stream, &clsid);
  if (Failed(hr)) return hr;
  if (clsid == CLSID_NULL) return REGDB_E_CLASSNOTREG;
  ComPtr<IPersistStream> persist;
  // The object is created through IPersistStream and only asked for `iid` after a successful Load.
  // If creation, Load or that query fails, nothing reaches the caller, and the ComPtr releases
  // what was made.
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IPersistStream::kIid, persist.PutVoid());
  if (Failed(hr)) return hr;
  hr = persist->Load(stream);
  if (Failed(hr)) return hr;
  return persist->QueryInterface(iid, object);
}

}  // namespace tarvex::com
