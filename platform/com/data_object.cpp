/*
 * Backs global memory handles with heap blocks, and builds on them storage media, format and
 * advise enumerators, an advise holder and a one-format data object. A handle owns its bytes until
 * GlobalFree, usually reached through ReleaseStgMedium when the medium has no release object.
 * Texts move as a block of bytes plus a zero: GlobalFromText and GiveText make one, TextFromGlobal
 * and GetDataText read one back within the block's size. DataAdvise makes its holder on first use
 * and forwards to it.
 */
#include "platform/com/data_object.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace tarvex::com {

// The object behind an HGLOBAL: size is the size asked for, while bytes holds at least one byte.
struct GlobalBlock {
  std::unique_ptr<std::uint8_t[]> bytes;  // never null, also for a block of size 0
  std::size_t size = 0;
};

namespace {

// 256 << 20 is 268435456 bytes, the 256 MiB ceiling of GlobalAlloc.
constexpr std::size_t kGlobalLimit = std::size_t{256} << 20;

}  // namespace

std::uint32_t MediumForFormat(CLIPFORMAT format) {
  switch (format) {
    case CF_BITMAP:
    case CF_DIB:
      return TYMED_GDI;
    case CF_METAFILEPICT:
      return TYMED_MFPICT;
    case CF_ENHMETAFILE:
      return TYMED_ENHMF;
    // Every other format, CF_TEXT and CF_PALETTE among them, travels in global memory.
    default:
      return TYMED_HGLOBAL;
  }
}

FORMATETC FormatEtcFor(CLIPFORMAT format) {
  FORMATETC f;
  f.cfFormat = format;
  f.tymed = MediumForFormat(format);
  return f;
}

HGLOBAL GlobalAlloc(std::size_t size) {
  if (size > kGlobalLimit) return nullptr;
  auto* block = new (std::nothrow) GlobalBlock;
  if (!block) return nullptr;
  // A zero size still allocates one byte so that GlobalLock never answers null for a live block;
  // the trailing () zero-fills the bytes.
  block->bytes.reset(new (std::nothrow) std::uint8_t[size == 0 ? 1 : size]());
  if (!block->bytes) {
    delete block;
    return nullptr;
  }
  block->size = size;
  return block;
}

void* GlobalLock(HGLOBAL block) {
  if (!block) return nullptr;
  return block->bytes.get();
}

// No lock count is kept; unlocking only reports whether the handle is non-null.
bool GlobalUnlock(HGLOBAL block) {
  return block != nullptr;
}

std::size_t GlobalSize(HGLOBAL block) {
  return block ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  delete block;
  return nullptr;
}

HGLOBAL GlobalFromText(std::string_view ansi) {
  // The block is zeroed, so the extra byte is already the terminator; "abc" gives a 4-byte block
  // a, b, c, 0.
  HGLOBAL block = GlobalAlloc(ansi.size() + 1);
  if (block && !ansi.empty()) std::memcpy(GlobalLock(block), ansi.data(), ansi.size());
  return block;
}

std::string TextFromGlobal(HGLOBAL block) {
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  if (!bytes) return {};
  const std::size_t size = GlobalSize(block);
  // A block without a zero yields all its bytes; one holding a, b, 0, c yields "ab".
  const auto* end = std::find(bytes, bytes + size, '\0');
  std::string text(bytes, end);
  GlobalUnlock(block);
  return text;
}

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  // With a release object only that object is released and the handle is left to it; without one
  // only an HGLOBAL is freed, and any other medium is just emptied.
  if (medium->pUnkForRelease) {
    medium->pUnkForRelease->Release();
  } else if (medium->tymed == TYMED_HGLOBAL) {
    GlobalFree(medium->hGlobal);
  }
  medium->tymed = TYMED_NULL;
  medium->handle = nullptr;
  medium->pUnkForRelease = nullptr;
}

// ---- enumerators ------------------------------------------------------------------------------

namespace {

template <class Interface, class Item>
class ListEnumerator final : public Implements<Interface> {
 public:
  explicit ListEnumerator(std::vector<Item> items, std::size_t position = 0)
      : items_(std::move(items)), position_(position) {}
  // Next(0) with a null array answers S_OK, and a missing `fetched` for several items is
  // E_INVALIDARG rather than E_POINTER.
  HRESULT Next(std::uint32_t count, Item* out, std::uint32_t* fetched) override {
    if (!out && count > 0) return E_POINTER;
    if (count > 1 && !fetched) return E_INVALIDARG;
    std::uint32_t given = 0;
    while (given < count && position_ < items_.size()) {
      out[given] = items_[position_++];
      AddRefItem(out[given]);
      ++given;
    }
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(std::uint32_t count) override {
    const std::size_t left = items_.size() - position_;
    position_ += std::min<std::size_t>(count, left);
    // Skipping past the end still moves to the end and answers S_FALSE.
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    position_ = 0;
    return S_OK;
  }
  HRESULT Clone(Interface** copy) override {
    if (!ClearOut(copy)) return E_POINTER;
    *copy = new (std::nothrow) ListEnumerator(items_, position_);
    return *copy ? S_OK : E_OUTOFMEMORY;
  }

 private:
  // FORMATETC items carry no reference; a STATDATA's sink gets one for the receiver, while the
  // list itself holds none.
  static void AddRefItem(FORMATETC&) {}
  static void AddRefItem(STATDATA& item) {
    if (item.pAdvSink) item.pAdvSink->AddRef();
  }

  std::vector<Item> items_;
  std::size_t position_;
};

using FormatEnumerator = ListEnumerator<IEnumFORMATETC, FORMATETC>;
using StatEnumerator = ListEnumerator<IEnumSTATDATA, STATDATA>;

class AdviseHolder final : public Implements<IDataAdviseHolder> {
 public:
  ~AdviseHolder() override {
    for (STATDATA& c : connections_) c.pAdvSink->Release();
  }
  HRESULT Advise(IDataObject* data, const FORMATETC* format, std::uint32_t advf, IAdviseSink* sink,
                 std::uint32_t* connection) override {
    if (!format || !sink || !connection) return E_INVALIDARG;
    STATDATA c;
    c.formatetc = *format;
    c.advf = advf;
    c.pAdvSink = sink;
    // Connection numbers start at 1 and are never reused after Unadvise.
    c.dwConnection = ++lastConnection_;
    sink->AddRef();
    connections_.push_back(c);
    *connection = c.dwConnection;
    if ((advf & 2) != 0 && data) SendOne(data, c);  // ADVF_PRIMEFIRST
    return S_OK;
  }
  HRESULT Unadvise(std::uint32_t connection) override {
    auto it = std::find_if(connections_.begin(), connections_.end(),
                           [&](const STATDATA& c) { return c.dwConnection == connection; });
    if (it == connections_.end()) return OLE_E_NOCONNECTION;
    it->pAdvSink->Release();
    connections_.erase(it);
    return S_OK;
  }
  HRESULT EnumAdvise(IEnumSTATDATA** out) override {
    if (!ClearOut(out)) return E_POINTER;
    *out = new (std::nothrow) StatEnumerator(connections_);
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT SendOnDataChange(IDataObject* data, std::uint32_t, std::uint32_t) override {
    // The loop runs over a snapshot, so a sink may unadvise from its OnDataChange; the reserved
    // and advf arguments are ignored.
    const std::vector<STATDATA> now = connections_;
    for (const STATDATA& c : now) SendOne(data, c);
    return S_OK;
  }

 private:
  static void SendOne(IDataObject* data, const STATDATA& c) {
    STGMEDIUM medium;
    // With ADVF_NODATA, no data object, or a failing GetData, the sink is still told of the
    // change, with a medium that starts empty (TYMED_NULL) and is not released here.
    if ((c.advf & ADVF_NODATA) == 0 && data && Succeeded(data->GetData(&c.formatetc, &medium))) {
      c.pAdvSink->OnDataChange(&c.formatetc, &medium);
      ReleaseStgMedium(&medium);
    } else {
      c.pAdvSink->OnDataChange(&c.formatetc, &medium);
    }
  }

  std::vector<STATDATA> connections_;
  std::uint32_t lastConnection_ = 0;
};

}  // namespace

HRESULT CreateFormatEnumerator(std::span<const FORMATETC> formats, IEnumFORMATETC** enumerator) {
  if (!ClearOut(enumerator)) return E_POINTER;
  *enumerator = new (std::nothrow) FormatEnumerator(std::vector<FORMATETC>(formats.begin(), formats.end()));
  return *enumerator ? S_OK : E_OUTOFMEMORY;
}

std::vector<FORMATETC> ListFormats(IEnumFORMATETC* enumerator) {
  std::vector<FORMATETC> out;
  if (!enumerator) return out;
  FORMATETC f;
  // Fetches one at a time and stops at the first answer other than a full S_OK.
  std::uint32_t fetched = 0;
  while (enumerator->Next(1, &f, &fetched) == S_OK && fetched == 1) out.push_back(f);
  return out;
}

HRESULT CreateDataAdviseHolder(IDataAdviseHolder** holder) {
  if (!ClearOut(holder)) return E_POINTER;
  *holder = new (std::nothrow) AdviseHolder;
  return *holder ? S_OK : E_OUTOFMEMORY;
}

HRESULT QueryAmong(std::span<const FORMATETC> formats, const FORMATETC* request) {
  if (!request) return E_POINTER;
  for (const FORMATETC& f : formats) {
    // tymed is compared as bits: a request for TYMED_HGLOBAL | TYMED_ISTREAM (5) matches a format
    // offering TYMED_HGLOBAL (1).
    if (f.cfFormat == request->cfFormat && f.dwAspect == request->dwAspect && f.lindex == request->lindex &&
        (f.tymed & request->tymed) != 0) {
      return S_OK;
    }
  }
  return S_FALSE;
}

HRESULT GiveText(std::string_view ansi, STGMEDIUM* medium) {
  if (!medium) return E_POINTER;
  // The block belongs to the receiver, who frees it through ReleaseStgMedium since there is no
  // release object.
  HGLOBAL block = GlobalFromText(ansi);
  if (!block) return STG_E_MEDIUMFULL;
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = block;
  medium->pUnkForRelease = nullptr;
  return S_OK;
}

HRESULT DataAdvise::Advise(IDataObject* data, const FORMATETC* format, std::uint32_t advf, IAdviseSink* sink,
                           std::uint32_t* connection) {
  if (!holder_) {
    // A failed creation leaves holder_ empty, so the next Advise tries again.
    if (HRESULT hr = CreateDataAdviseHolder(holder_.Put()); Failed(hr)) return hr;
  }
  return holder_->Advise(data, format, advf, sink, connection);
}

HRESULT DataAdvise::Unadvise(std::uint32_t connection) {
  return holder_ ? holder_->Unadvise(connection) : OLE_E_NOCONNECTION;
}

HRESULT DataAdvise::Enum(IEnumSTATDATA** connections) {
  // The out pointer is cleared before the E_FAIL answer too.
  if (!ClearOut(connections)) return E_POINTER;
  return holder_ ? holder_->EnumAdvise(connections) : E_FAIL;
}

HRESULT GetDataText(IDataObject* data, std::string* ansi) {
  if (!data || !ansi) return E_POINTER;
  const FORMATETC text = FormatEtcFor(CF_TEXT);
  STGMEDIUM medium;
  HRESULT hr = data->GetData(&text, &medium);
  if (Failed(hr)) return hr;
  // Another medium is released and refused, as only global memory is read as text.
  if (medium.tymed != TYMED_HGLOBAL) {
    ReleaseStgMedium(&medium);
    return DV_E_TYMED;
  }
  *ansi = TextFromGlobal(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return S_OK;
}

namespace {

class BlockDataObject final : public Implements<IDataObject> {
 public:
  BlockDataObject(CLIPFORMAT format, std::string bytes)
      : format_(FormatEtcFor(format)), bytes_(std::move(bytes)) {
    // The object serves only global memory, so the medium FormatEtcFor picks (TYMED_GDI for
    // CF_BITMAP, say) is replaced, keeping QueryGetData and EnumFormatEtc in line with GetData.
    format_.tymed = TYMED_HGLOBAL;
  }
  HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_POINTER;
    // GetData matches only format and medium bit; QueryGetData also compares aspect and index.
    if (format->cfFormat != format_.cfFormat) return DV_E_FORMATETC;
    if ((format->tymed & TYMED_HGLOBAL) == 0) return DV_E_TYMED;
    // Each call hands out a fresh copy that the caller frees; empty bytes give a block of size 0.
    HGLOBAL block = GlobalAlloc(bytes_.size());
    if (!block) return STG_E_MEDIUMFULL;
    if (!bytes_.empty()) std::memcpy(GlobalLock(block), bytes_.data(), bytes_.size());
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT GetDataHere(const FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(const FORMATETC* format) override {
    return QueryAmong(std::span<const FORMATETC>(&format_, 1), format);
  }
  HRESULT GetCanonicalFormatEtc(const FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(const FORMATETC*, STGMEDIUM*, bool) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(std::uint32_t direction, IEnumFORMATETC** formats) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    return CreateFormatEnumerator(std::span<const FORMATETC>(&format_, 1), formats);
  }
  HRESULT DAdvise(const FORMATETC*, std::uint32_t, IAdviseSink*, std::uint32_t*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT DUnadvise(std::uint32_t) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  FORMATETC format_;
  std::string bytes_;
};

}  // namespace

ComPtr<IDataObject> CreateTextDataObject(std::string ansi) {
  // The terminator is added here, so "ab" is served as a 3-byte block.
  ansi.push_back('\0');
  return MakeObject<BlockDataObject>(CF_TEXT, std::move(ansi));
}

ComPtr<IDataObject> CreateBlockDataObject(CLIPFORMAT format, std::string bytes) {
  // No terminator is added; GetDataText on such an object still stops at the block's end.
  return MakeObject<BlockDataObject>(format, std::move(bytes));
}

}  // namespace tarvex::com
