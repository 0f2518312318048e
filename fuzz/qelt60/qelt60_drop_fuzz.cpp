// Dropped data is outside input: whatever bytes a source puts in its global block, the text read
// from it stays within the block and ends at its first zero, and the host's DataObject hands
// them over as text or as bytes without reading past the block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "control/numeric/data_object.h"
#include "platform/com/bstr.h"
#include "platform/com/safe_array.h"

using namespace tarvex;
using namespace tarvex::com;

namespace {

class RawData final : public Implements<IDataObject> {
 public:
  RawData(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  HRESULT GetData(const FORMATETC*, STGMEDIUM* medium) override {
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = GlobalAlloc(size_);
    if (size_ > 0) std::memcpy(GlobalLock(medium->hGlobal), data_, size_);
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT GetDataHere(const FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(const FORMATETC*) override { return S_OK; }
  HRESULT GetCanonicalFormatEtc(const FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(const FORMATETC*, STGMEDIUM*, bool) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(std::uint32_t, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT DAdvise(const FORMATETC*, std::uint32_t, IAdviseSink*, std::uint32_t*) override {
    return E_NOTIMPL;
  }
  HRESULT DUnadvise(std::uint32_t) override { return E_NOTIMPL; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto raw = MakeObject<RawData>(data, size);
  std::string text;
  if (GetDataText(raw.Get(), &text) != S_OK) std::abort();
  if (text.size() > size || text.find('\0') != std::string::npos) std::abort();
  if (std::memcmp(text.data(), data, text.size()) != 0) std::abort();

  auto host = MakeObject<tovel::TovelDataObject>(raw.Get(), true, nullptr, nullptr);
  Variant asText;
  if (host->GetData(CF_TEXT, &asText) != S_OK || asText.Type() != VT_BSTR) std::abort();
  Variant asBytes;
  if (host->GetData(CF_DIB, &asBytes) != S_OK) std::abort();
  if (VariantBytes(asBytes).size() != size) std::abort();
  return 0;
}
