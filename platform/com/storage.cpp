/*
 * Keeps a storage wholly in memory as a map from case-folded names to elements, each either a
 * shared byte vector (a stream) or a nested storage. Opening a stream builds a MemoryStream on the
 * element's vector, so every stream opened on one element sees the same bytes. A stream opened
 * without write access is wrapped in a view that passes reads and seeks through and refuses writes
 * and resizing.
 */
#include "platform/com/storage.h"

#include <map>
#include <memory>
#include <string>

namespace tarvex::com {

namespace {

// Lowers only ASCII A to Z, so "Contents" and "CONTENTS" fold to one key; other characters must
// match exactly.
std::u16string Folded(std::u16string_view name) {
  std::u16string key(name);
  for (char16_t& c : key) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return key;
}

bool ValidName(const OLECHAR* name) {
  if (!name || !*name) return false;
  std::u16string_view text(name);
  if (text.size() > 31) return false;
  return text.find_first_of(u"/\\:!") == std::u16string_view::npos;
}

// A read-only view on a memory stream's bytes.
class ReadOnlyStream final : public Implements<IStream> {
 public:
  explicit ReadOnlyStream(ComPtr<IStream> inner) : inner_(std::move(inner)) {}
  HRESULT Read(void* buffer, std::uint32_t size, std::uint32_t* read) override {
    return inner_->Read(buffer, size, read);
  }
  HRESULT Write(const void*, std::uint32_t, std::uint32_t* written) override {
    if (written) *written = 0;
    return STG_E_ACCESSDENIED;
  }
  HRESULT Seek(std::int64_t move, std::uint32_t origin, std::uint64_t* position) override {
    return inner_->Seek(move, origin, position);
  }
  HRESULT SetSize(std::uint64_t) override { return STG_E_ACCESSDENIED; }
  HRESULT CopyTo(IStream* target, std::uint64_t size, std::uint64_t* read, std::uint64_t* written) override {
    return inner_->CopyTo(target, size, read, written);
  }
  HRESULT Commit(std::uint32_t) override { return S_OK; }
  HRESULT Stat(StatStg* stat) override { return inner_->Stat(stat); }
  // Clones the inner stream and wraps the clone again, so the copy is read-only as well.
  HRESULT Clone(IStream** copy) override {
    if (!ClearOut(copy)) return STG_E_INVALIDPOINTER;
    ComPtr<IStream> inner;
    HRESULT hr = inner_->Clone(inner.Put());
    if (Failed(hr)) return hr;
    *copy = new ReadOnlyStream(inner);
    return S_OK;
  }

 private:
  ComPtr<IStream> inner_;
};

class MemoryStorage final : public Implements<IStorage> {
 public:
  HRESULT CreateStream(const OLECHAR* name, std::uint32_t mode, IStream** stream) override {
    if (!ClearOut(stream)) return STG_E_INVALIDPOINTER;
    Element* element = nullptr;
    HRESULT hr = NewElement(name, mode, &element);
    if (Failed(hr)) return hr;
    // A fresh vector is made here, so streams still open on an element this call replaced keep the
    // old bytes and no longer see this element.
    element->bytes = std::make_shared<std::vector<std::uint8_t>>();
    return Open(*element, mode, stream);
  }

  HRESULT OpenStream(const OLECHAR* name, std::uint32_t mode, IStream** stream) override {
    if (!ClearOut(stream)) return STG_E_INVALIDPOINTER;
    if (!ValidName(name)) return STG_E_INVALIDNAME;
    auto found = elements_.find(Folded(name));
    if (found == elements_.end() || !found->second.bytes) return STG_E_FILENOTFOUND;
    return Open(found->second, mode, stream);
  }

  HRESULT CreateStorage(const OLECHAR* name, std::uint32_t mode, IStorage** storage) override {
    if (!ClearOut(storage)) return STG_E_INVALIDPOINTER;
    Element* element = nullptr;
    HRESULT hr = NewElement(name, mode, &element);
    if (Failed(hr)) return hr;
    element->storage = CreateMemoryStorage();
    return element->storage.CopyTo(storage);
  }

  HRESULT OpenStorage(const OLECHAR* name, std::uint32_t, IStorage** storage) override {
    if (!ClearOut(storage)) return STG_E_INVALIDPOINTER;
    if (!ValidName(name)) return STG_E_INVALIDNAME;
    auto found = elements_.find(Folded(name));
    if (found == elements_.end() || !found->second.storage) return STG_E_FILENOTFOUND;
    return found->second.storage.CopyTo(storage);
  }

  HRESULT DestroyElement(const OLECHAR* name) override {
    if (!ValidName(name)) return STG_E_INVALIDNAME;
    // Streams already open on an erased stream keep its bytes alive through their shared pointer.
    return elements_.erase(Folded(name)) ? S_OK : STG_E_FILENOTFOUND;
  }

  HRESULT Elements(std::vector<StatStg>* elements) override {
    if (!elements) return STG_E_INVALIDPOINTER;
    elements->clear();
    // Elements come out in folded-name order but keep the name as first given; an element without
    // bytes is reported as a storage with size 0.
    for (const auto& [key, element] : elements_) {
      if (element.bytes) {
        elements->push_back({element.name, STGTY_STREAM, element.bytes->size()});
      } else {
        elements->push_back({element.name, STGTY_STORAGE, 0});
      }
    }
    return S_OK;
  }

  HRESULT SetClass(const CLSID& clsid) override {
    clsid_ = clsid;
    return S_OK;
  }
  HRESULT GetClass(CLSID* clsid) override {
    if (!clsid) return STG_E_INVALIDPOINTER;
    *clsid = clsid_;
    return S_OK;
  }
  HRESULT Commit(std::uint32_t) override { return S_OK; }

 private:
  struct Element {
    std::u16string name;
    std::shared_ptr<std::vector<std::uint8_t>> bytes;  // a stream
    ComPtr<IStorage> storage;                          // or a storage
  };

  // A new, empty element (replacing an existing one only with STGM_CREATE).
  HRESULT NewElement(const OLECHAR* name, std::uint32_t mode, Element** element) {
    if (!ValidName(name)) return STG_E_INVALIDNAME;
    std::u16string key = Folded(name);
    auto found = elements_.find(key);
    if (found != elements_.end()) {
      // Without STGM_CREATE an existing element of either kind blocks the new one. With it the old
      // element is dropped whatever its kind, so a stream can replace a storage.
      if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
      elements_.erase(found);
    }
    *element = &elements_[key];
    (*element)->name = name;
    return S_OK;
  }

  static HRESULT Open(const Element& element, std::uint32_t mode, IStream** stream) {
    ComPtr<IStream> inner = Adopt<IStream>(new MemoryStream(element.bytes));
    // STGM_READ is zero, so any mode without a write bit gets the read-only wrapper.
    if (mode & (STGM_WRITE | STGM_READWRITE)) return inner.CopyTo(stream);
    *stream = new ReadOnlyStream(inner);
    return S_OK;
  }

  std::map<std::u16string, Element> elements_;
  CLSID clsid_;
};

}  // namespace

ComPtr<IStorage> CreateMemoryStorage() {
  return Adopt<IStorage>(new MemoryStorage);
}

}  // namespace tarvex::com
