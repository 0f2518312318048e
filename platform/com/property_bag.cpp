/*
 * Keeps a property bag as a vector of named VARIANTs, searched in order by name with ASCII case
 * ignored, and turns it to and from a binary stream form. Write is the only way entries are added.
 * Load decodes each entry and passes it through Write, so a loaded bag follows the same name rules
 * and merges repeated names. The stream form is a 32-bit entry count, then for each entry a 16-bit
 * name length in UTF-16 units, the name's bytes, the VARTYPE, and a payload whose shape depends on
 * that type.
 */
#include "platform/com/property_bag.h"

#include <cstring>

namespace tarvex::com {

namespace {

// Only A to Z are folded, so "Caption" matches "CAPTION" but non-ASCII letters must match exactly;
// names of different lengths never match.
bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

// Returns `hr` unchanged so callers can return through it; the record handed to the log carries
// `hr` as its scode.
HRESULT LogError(IErrorLog* log, const OLECHAR* name, HRESULT hr) {
  if (log) {
    EXCEPINFO info;
    info.scode = hr;
    log->AddError(name, &info);
  }
  return hr;
}

// Limits checked by both Save and Load: a name's length in UTF-16 units, and a text's byte count
// (16 MiB).
constexpr std::uint32_t kMaxNameLength = 255;
constexpr std::uint32_t kMaxTextBytes = 16u << 20;

template <class T>
HRESULT Put(IStream* stream, T value) {
  std::uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));  // little-endian machines only, as everywhere here
  return WriteAll(stream, bytes, sizeof(T));
}

template <class T>
HRESULT Get(IStream* stream, T* value) {
  return ReadExact(stream, value, sizeof(T));
}

// Bytes left from the current position.
std::uint64_t Remaining(IStream* stream) {
  std::uint64_t position = 0;
  StatStg stat;
  // A failed Seek or Stat counts as nothing left, so Load then refuses any text that is not empty.
  if (Failed(stream->Seek(0, STREAM_SEEK_CUR, &position)) || Failed(stream->Stat(&stat))) return 0;
  return stat.size > position ? stat.size - position : 0;
}

// Payload bytes of the fixed-size types, which Save and Load copy raw from the start of the
// VARIANT's value. A 0 marks a type that neither accepts: Save gives DISP_E_BADVARTYPE and Load
// gives E_FAIL.
std::uint32_t DataSize(VARTYPE type) {
  switch (type) {
    case VT_I2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_ERROR:
    case VT_R4:
      return 4;
    case VT_R8:
    case VT_CY:
    case VT_DATE:
      return 8;
    default:
      return 0;
  }
}

}  // namespace

PropertyBag::Entry* PropertyBag::FindEntry(std::u16string_view name) {
  for (Entry& entry : entries_) {
    if (SameName(entry.name, name)) return &entry;
  }
  return nullptr;
}

const PropertyBag::Entry* PropertyBag::FindEntry(std::u16string_view name) const {
  // Shares the lookup with the non-const overload, which changes nothing.
  return const_cast<PropertyBag*>(this)->FindEntry(name);
}

HRESULT PropertyBag::Read(const OLECHAR* name, VARIANT* value, IErrorLog* log) {
  if (!name || !value) return E_POINTER;
  const Entry* entry = FindEntry(name);
  if (!entry) return LogError(log, name, E_INVALIDARG);
  // The caller's vt on entry is the type asked for. VT_EMPTY gives the stored value as it is; any
  // other type asks for a conversion, so a stored VT_I4 5 read with VT_BSTR yields the text "5".
  // VariantInit then resets the caller's value before it receives the result.
  VARTYPE wanted = value->vt;
  VariantInit(value);
  HRESULT hr = wanted == VT_EMPTY ? VariantCopy(value, &entry->value)
                                  : VariantChangeType(value, &entry->value, 0, wanted);
  return Failed(hr) ? LogError(log, name, hr) : S_OK;
}

HRESULT PropertyBag::Write(const OLECHAR* name, VARIANT* value) {
  if (!name || !value) return E_POINTER;
  if (!*name) return E_INVALIDARG;
  Variant copy;
  // VariantCopyInd copies through a VT_BYREF, so the bag keeps its own value rather than a
  // reference into the caller's.
  HRESULT hr = VariantCopyInd(&copy, value);
  if (Failed(hr)) return hr;
  // An existing name keeps its position and its first spelling; only the value is replaced.
  if (Entry* entry = FindEntry(name)) {
    entry->value = std::move(copy);
  } else {
    entries_.push_back({name, std::move(copy)});
  }
  return S_OK;
}

std::vector<std::u16string> PropertyBag::Names() const {
  std::vector<std::u16string> names;
  for (const Entry& entry : entries_) names.push_back(entry.name);
  return names;
}

const VARIANT* PropertyBag::Find(std::u16string_view name) const {
  const Entry* entry = FindEntry(name);
  return entry ? &entry->value : nullptr;
}

// Stops at the first match; Write keeps names unique, so there is at most one.
bool PropertyBag::Remove(std::u16string_view name) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (SameName(it->name, name)) {
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

HRESULT PropertyBag::Save(IStream* stream) const {
  if (!stream) return E_POINTER;
  // The count goes first. Each loop pass checks the previous write's result, so the last entry's
  // result is what is returned after the loop.
  HRESULT hr = Put(stream, static_cast<std::uint32_t>(entries_.size()));
  for (const Entry& entry : entries_) {
    if (Failed(hr)) return hr;
    // A name over 255 units stops the save, with the earlier entries already in the stream.
    if (entry.name.size() > kMaxNameLength) return E_INVALIDARG;
    hr = Put(stream, static_cast<std::uint16_t>(entry.name.size()));
    if (Succeeded(hr)) {
      hr = WriteAll(stream, entry.name.data(), static_cast<std::uint32_t>(entry.name.size() * 2));
    }
    if (Succeeded(hr)) hr = Put(stream, entry.value.vt);
    if (Failed(hr)) return hr;
    const VARIANT& value = entry.value;
    switch (value.vt) {
      case VT_EMPTY:
      case VT_NULL:
        break;
      case VT_BSTR: {
        std::uint32_t bytes = SysStringByteLen(value.bstrVal);
        if (bytes > kMaxTextBytes) return E_INVALIDARG;
        hr = Put(stream, bytes);
        if (Succeeded(hr) && bytes) hr = WriteAll(stream, value.bstrVal, bytes);
        break;
      }
      // A null object is saved with a null IPersistStream, and Load reads a CLSID_NULL back as a
      // null object. A non-null object without IPersistStream fails the save.
      case VT_UNKNOWN:
      case VT_DISPATCH: {
        ComPtr<IPersistStream> persist;
        if (value.punkVal) {
          hr = value.punkVal->QueryInterface(IPersistStream::kIid, persist.PutVoid());
          if (Failed(hr)) return hr;
        }
        hr = OleSaveToStream(persist.Get(), stream);
        break;
      }
      default:
        if (!DataSize(value.vt)) return DISP_E_BADVARTYPE;
        // Copies the first DataSize bytes of the value union: 2 for VT_BOOL, 8 for VT_DATE.
        hr = WriteAll(stream, &value.llVal, DataSize(value.vt));
    }
  }
  return hr;
}

HRESULT PropertyBag::Load(IStream* stream, ComPtr<PropertyBag>* bag) {
  if (!stream || !bag) return E_POINTER;
  *bag = nullptr;
  auto loaded = MakeObject<PropertyBag>();
  std::uint32_t count = 0;
  HRESULT hr = Get(stream, &count);
  if (Failed(hr)) return hr;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint16_t length = 0;
    if (Failed(hr = Get(stream, &length))) return hr;
    // Zero-length names are refused because Write would reject them.
    if (length == 0 || length > kMaxNameLength) return E_FAIL;
    std::u16string name(length, u'\0');
    if (Failed(hr = ReadExact(stream, name.data(), length * 2u))) return hr;
    // An embedded zero is refused because Write takes the name as a terminated string and would
    // cut it there.
    if (name.find(u'\0') != std::u16string::npos) return E_FAIL;
    VARTYPE type = 0;
    if (Failed(hr = Get(stream, &type))) return hr;
    Variant value;
    switch (type) {
      case VT_EMPTY:
      case VT_NULL:
        value.vt = type;
        break;
      case VT_BSTR: {
        std::uint32_t bytes = 0;
        if (Failed(hr = Get(stream, &bytes))) return hr;
        // Checked before allocating. An odd count cannot be UTF-16, and a count above what the
        // stream still holds would allocate for data that is not there.
        if (bytes % 2 != 0 || bytes > kMaxTextBytes || bytes > Remaining(stream)) return E_FAIL;
        BSTR text = SysAllocStringByteLen(nullptr, bytes);
        if (!text) return E_OUTOFMEMORY;
        value.vt = VT_BSTR;
        value.bstrVal = text;
        if (Failed(hr = ReadExact(stream, text, bytes))) return hr;
        break;
      }
      case VT_UNKNOWN:
      case VT_DISPATCH: {
        // The position before the class identifier is kept so that, for a real object, the stream
        // is rewound and OleLoadFromStream reads the identifier itself.
        std::uint64_t start = 0;
        stream->Seek(0, STREAM_SEEK_CUR, &start);
        CLSID clsid;
        if (Failed(hr = ReadClassStm(stream, &clsid))) return hr;
        value.vt = type;
        value.punkVal = nullptr;
        // CLSID_NULL is the null object that Save writes, and no creation is tried for it.
        if (clsid == CLSID_NULL) break;
        stream->Seek(static_cast<std::int64_t>(start), STREAM_SEEK_SET, nullptr);
        hr = OleLoadFromStream(stream, type == VT_UNKNOWN ? IUnknown::kIid : IDispatch::kIid,
                               reinterpret_cast<void**>(&value.punkVal));
        if (Failed(hr)) return hr;
        break;
      }
      default: {
        std::uint32_t size = DataSize(type);
        if (!size) return E_FAIL;
        if (Failed(hr = ReadExact(stream, &value.llVal, size))) return hr;
        value.vt = type;
      }
    }
    // Going through Write copies the value. For a name repeated in the stream, the later value
    // replaces the earlier one.
    if (Failed(hr = loaded->Write(name.c_str(), &value))) return hr;
  }
  *bag = std::move(loaded);
  return S_OK;
}

}  // namespace tarvex::com
