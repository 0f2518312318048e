/*
 * Implements the stock picture object. It holds one PictDesc (type, width, height and the image
 * file bytes) and exposes it through IPicture, a three-property dispatch interface and
 * IPersistStream. Pictures are made from a checked description, from a bitmap or icon file whose
 * header is recognised in a stream, or empty by the class object, to be filled later by Load. Load
 * is the only method that replaces the description after construction. The object's own stream
 * form is a 16-byte header followed by the file bytes.
 */
#include "platform/com/picture.h"

#include <algorithm>
#include <cstring>

#include "platform/com/persist.h"
#include "platform/com/type_info.h"

namespace tarvex::com {

namespace {

constexpr std::uint16_t kStreamVersion = 1;

bool ValidDesc(const PictDesc& desc) {
  // An empty picture (PICTYPE_NONE) must carry no bytes and a zero size. Any other type in range
  // may have any non-negative size.
  if (desc.type < PICTYPE_NONE || desc.type > PICTYPE_ENHMETAFILE) return false;
  if (desc.width < 0 || desc.height < 0 || desc.data.size() > kMaxPictureBytes) return false;
  return desc.type != PICTYPE_NONE || (desc.data.empty() && desc.width == 0 && desc.height == 0);
}

ComPtr<ITypeInfo> PictureType() {
  // The type description is built once, on the first call, and every picture then shares it.
  static const ComPtr<ITypeInfo> type = [] {
    TypeDesc desc{u"Picture", IPictureDisp::kIid, TKIND_DISPATCH};
    desc.functions.push_back({DISPID_PICT_TYPE, u"Type", INVOKE_PROPERTYGET, {}, VT_I2});
    desc.functions.push_back({DISPID_PICT_WIDTH, u"Width", INVOKE_PROPERTYGET, {}, VT_I4});
    desc.functions.push_back({DISPID_PICT_HEIGHT, u"Height", INVOKE_PROPERTYGET, {}, VT_I4});
    return CreateTypeInfo(std::move(desc));
  }();
  return type;
}

// Little-endian. The top byte is shifted as unsigned so that it never shifts into the sign of an
// int: 01 00 00 80 gives 0x80000001.
std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
         (static_cast<std::uint32_t>(p[3]) << 24);
}

void Write32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

class StdPicture final : public DispatchImpl<IPictureDisp, IPicture, IPersistStream> {
 public:
  explicit StdPicture(PictDesc desc = {}) : DispatchImpl(PictureType()), desc_(std::move(desc)) {}

  HRESULT get_Handle(PictureHandle* handle) override {
    if (!handle) return E_POINTER;
    *handle = desc_.type == PICTYPE_NONE ? nullptr : &desc_;
    return S_OK;
  }
  HRESULT get_Type(std::int16_t* type) override { return Give(type, desc_.type); }
  HRESULT get_Width(std::int32_t* width) override { return Give(width, desc_.width); }
  HRESULT get_Height(std::int32_t* height) override { return Give(height, desc_.height); }
  // Icons are transparent, metafiles of either kind are scalable, and bitmaps report 0.
  HRESULT get_Attributes(std::uint32_t* attributes) override {
    std::uint32_t value = 0;
    if (desc_.type == PICTYPE_ICON) value = PICTURE_TRANSPARENT;
    if (desc_.type == PICTYPE_METAFILE || desc_.type == PICTYPE_ENHMETAFILE) value = PICTURE_SCALABLE;
    return Give(attributes, value);
  }
  // Only the raw image file is written, without the 16-byte header. For bitmaps and icons, these
  // are bytes that OleLoadPicture can read back.
  HRESULT SaveAsFile(IStream* stream, bool, std::int32_t* size) override {
    if (!stream) return E_POINTER;
    HRESULT hr = WriteAll(stream, desc_.data.data(), static_cast<std::uint32_t>(desc_.data.size()));
    if (size) *size = Succeeded(hr) ? static_cast<std::int32_t>(desc_.data.size()) : 0;
    return hr;
  }
  HRESULT PictureChanged() override { return S_OK; }

  HRESULT GetClassID(CLSID* clsid) override { return Give(clsid, CLSID_StdPicture); }
  // The description only changes by Load, so there is never unsaved state.
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, bool clearDirty) override;
  HRESULT GetSizeMax(std::uint64_t* size) override {
    // For example, a 1000-byte image gives 1016.
    return Give(size, std::uint64_t{16} + desc_.data.size());
  }

  HRESULT CallMember(const FuncDesc& member, std::span<VARIANT>, VARIANT* result) override {
    switch (member.id) {
      case DISPID_PICT_TYPE:
        // The variant's type is set before the getter writes into the union member of that type.
        result->vt = VT_I2;
        return get_Type(&result->iVal);
      case DISPID_PICT_WIDTH:
        result->vt = VT_I4;
        return get_Width(&result->lVal);
      case DISPID_PICT_HEIGHT:
        result->vt = VT_I4;
        return get_Height(&result->lVal);
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

 protected:
  void* QueryOther(const IID& iid) override {
    // IPersist is answered with the IPersistStream base, the one path to it among the bases.
    if (iid == IPersist::kIid) return static_cast<IPersist*>(static_cast<IPersistStream*>(this));
    return DispatchImpl::QueryOther(iid);
  }

 private:
  PictDesc desc_;
};

// Stream form: version (2 bytes, 1), type (2), width (4), height (4), byte
// count of the image file (4), then the image file. Everything little-endian.
HRESULT StdPicture::Save(IStream* stream, bool) {
  if (!stream) return E_POINTER;
  std::uint8_t head[16];
  head[0] = kStreamVersion & 0xFF;
  head[1] = kStreamVersion >> 8;
  head[2] = static_cast<std::uint8_t>(desc_.type & 0xFF);
  // The type goes through uint16 first, so a negative type keeps its two bytes without sign
  // extension.
  head[3] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(desc_.type) >> 8);
  Write32(head + 4, static_cast<std::uint32_t>(desc_.width));
  Write32(head + 8, static_cast<std::uint32_t>(desc_.height));
  Write32(head + 12, static_cast<std::uint32_t>(desc_.data.size()));
  HRESULT hr = WriteAll(stream, head, sizeof head);
  if (Failed(hr)) return hr;
  return WriteAll(stream, desc_.data.data(), static_cast<std::uint32_t>(desc_.data.size()));
}

HRESULT StdPicture::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  std::uint8_t head[16];
  HRESULT hr = ReadExact(stream, head, sizeof head);
  if (Failed(hr)) return hr;
  // A wrong version fails with the header already consumed from the stream.
  if ((head[0] | (head[1] << 8)) != kStreamVersion) return E_FAIL;
  PictDesc loaded;
  loaded.type = static_cast<std::int16_t>(head[2] | (head[3] << 8));
  loaded.width = static_cast<std::int32_t>(Read32(head + 4));
  loaded.height = static_cast<std::int32_t>(Read32(head + 8));
  std::uint32_t count = Read32(head + 12);
  // A count above the limit is refused before any image byte is read.
  if (count > kMaxPictureBytes) return E_FAIL;
  // Read in pieces so that a false count cannot make a large allocation.
  while (loaded.data.size() < count) {
    std::uint8_t chunk[65536];
    auto piece = static_cast<std::uint32_t>(std::min<std::size_t>(sizeof chunk, count - loaded.data.size()));
    hr = ReadExact(stream, chunk, piece);
    if (Failed(hr)) return hr;
    loaded.data.insert(loaded.data.end(), chunk, chunk + piece);
  }
  // Fields are checked only after all bytes arrive. On any failure, desc_ keeps its previous
  // value.
  if (!ValidDesc(loaded)) return E_FAIL;
  desc_ = std::move(loaded);
  return S_OK;
}

// Type and size of an image file from its header.
bool Recognise(const std::vector<std::uint8_t>& data, PictDesc* desc) {
  // A bitmap file starts with "BM", and its info header holds the width at offset 18 and the
  // height at 22, so at least 26 bytes are needed.
  if (data.size() >= 26 && data[0] == 'B' && data[1] == 'M') {
    auto width = static_cast<std::int32_t>(Read32(&data[18]));
    auto height = static_cast<std::int32_t>(Read32(&data[22]));
    // A negative height marks a top-down bitmap. INT32_MIN has no positive counterpart, so it
    // stays negative and is refused below.
    if (height < 0 && height != INT32_MIN) height = -height;
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
    *desc = {PICTYPE_BITMAP, PixelsToHimetric(width), PixelsToHimetric(height), data};
    return true;
  }
  // An icon file starts with reserved 0, type 1 and a nonzero image count. 22 bytes cover that
  // 6-byte header and one 16-byte directory entry.
  if (data.size() >= 22 && data[0] == 0 && data[1] == 0 && data[2] == 1 && data[3] == 0 &&
      (data[4] | data[5]) != 0) {
    // A size byte of 0 in the directory entry stands for 256 pixels.
    int width = data[6] ? data[6] : 256;
    int height = data[7] ? data[7] : 256;
    *desc = {PICTYPE_ICON, PixelsToHimetric(width), PixelsToHimetric(height), data};
    return true;
  }
  return false;
}

}  // namespace

HRESULT OleCreatePictureIndirect(const PictDesc& desc, const IID& iid, void** object) {
  if (!ClearOut(object)) return E_POINTER;
  if (!ValidDesc(desc)) return E_INVALIDARG;
  ComPtr<StdPicture> picture = MakeObject<StdPicture>(desc);
  return picture->QueryInterface(iid, object);
}

HRESULT OleLoadPicture(IStream* stream, std::int32_t size, const IID& iid, void** object) {
  if (!ClearOut(object) || !stream) return E_POINTER;
  // A size of 0 means that the length is not known.
  if (size < 0 || static_cast<std::uint32_t>(size) > kMaxPictureBytes) return E_INVALIDARG;
  std::vector<std::uint8_t> data;
  std::uint8_t chunk[65536];
  // With size 0, reading goes on until a short read. For example, a 70000-byte stream gives 65536
  // bytes, then 4464, then stops. With a given size, at most that many bytes are read, and a short
  // read ends early.
  while (size == 0 || data.size() < static_cast<std::size_t>(size)) {
    std::size_t want = size == 0 ? sizeof chunk : std::min<std::size_t>(sizeof chunk, size - data.size());
    std::uint32_t got = 0;
    HRESULT hr = stream->Read(chunk, static_cast<std::uint32_t>(want), &got);
    if (Failed(hr)) return hr;
    data.insert(data.end(), chunk, chunk + got);
    // Checking after each piece keeps an unbounded stream from growing data by more than one chunk
    // past the limit.
    if (data.size() > kMaxPictureBytes) return CTL_E_INVALIDPICTURE;
    if (got < want) break;
  }
  PictDesc desc;
  if (!Recognise(data, &desc)) return CTL_E_INVALIDPICTURE;
  return OleCreatePictureIndirect(desc, iid, object);
}

ComPtr<IPicture> CreatePicture(const PictDesc& desc) {
  ComPtr<IPicture> picture;
  // On failure the returned pointer stays null.
  OleCreatePictureIndirect(desc, IPicture::kIid, picture.PutVoid());
  return picture;
}

PictDesc DescribePicture(IPicture* picture) {
  PictureHandle handle = nullptr;
  // A null picture, a failing call or an empty picture all give the default description.
  if (!picture || Failed(picture->get_Handle(&handle)) || !handle) return {};
  return *handle;
}

// The class object of CLSID_StdPicture creates empty pictures (to be loaded).
HRESULT CreateStdPicture(IUnknown* outer, const IID& iid, void** object) {
  if (!ClearOut(object)) return E_POINTER;
  // Pictures cannot be aggregated, so any outer object is refused.
  if (outer) return CLASS_E_NOAGGREGATION;
  return OleCreatePictureIndirect(PictDesc{}, iid, object);
}

}  // namespace tarvex::com
