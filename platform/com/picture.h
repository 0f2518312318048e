#pragma once

#include <cstdint>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/stream.h"

// The stock picture object: IPicture and IPictureDisp over the bytes of an
// image file (an icon or a bitmap as stored on disk), with its size in
// HIMETRIC, a save to a stream (SaveAsFile: the image file itself) and a stream
// form of its own (IPersistStream, docs/com.md).
namespace tarvex::com {

inline constexpr CLSID CLSID_StdPicture = MakeGuid("0BE35204-8F91-11CE-9DE3-00AA004BB851");

inline constexpr std::int16_t PICTYPE_UNINITIALIZED = -1;
inline constexpr std::int16_t PICTYPE_NONE = 0;
inline constexpr std::int16_t PICTYPE_BITMAP = 1;
inline constexpr std::int16_t PICTYPE_METAFILE = 2;
inline constexpr std::int16_t PICTYPE_ICON = 3;
inline constexpr std::int16_t PICTYPE_ENHMETAFILE = 4;

inline constexpr DISPID DISPID_PICT_HANDLE = 0;
inline constexpr DISPID DISPID_PICT_TYPE = 3;
inline constexpr DISPID DISPID_PICT_WIDTH = 4;
inline constexpr DISPID DISPID_PICT_HEIGHT = 5;

inline constexpr std::uint32_t PICTURE_SCALABLE = 0x1;
inline constexpr std::uint32_t PICTURE_TRANSPARENT = 0x2;

struct PictDesc {
  std::int16_t type = PICTYPE_NONE;
  std::int32_t width = 0;          // HIMETRIC
  std::int32_t height = 0;         // HIMETRIC
  std::vector<std::uint8_t> data;  // the image file

  friend bool operator==(const PictDesc&, const PictDesc&) = default;
};
inline constexpr std::uint32_t kMaxPictureBytes = 64u << 20;

// What get_Handle gives the drawing side: the picture's description. It stays
// valid as long as the picture object lives.
using PictureHandle = const PictDesc*;

class IPicture : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("7BF80980-BF32-101A-8BBB-00AA00300CAB");
  virtual HRESULT get_Handle(PictureHandle* handle) = 0;  // null for PICTYPE_NONE
  virtual HRESULT get_Type(std::int16_t* type) = 0;
  virtual HRESULT get_Width(std::int32_t* width) = 0;
  virtual HRESULT get_Height(std::int32_t* height) = 0;
  virtual HRESULT get_Attributes(std::uint32_t* attributes) = 0;
  // Writes the image file; *size gets its byte count. A picture of no type writes nothing.
  virtual HRESULT SaveAsFile(IStream* stream, bool saveMemoryCopy, std::int32_t* size) = 0;
  virtual HRESULT PictureChanged() = 0;

 protected:
  ~IPicture() = default;
};

// Dispatch members: Type (3), Width (4), Height (5), all read-only.
class IPictureDisp : public IDispatch {
 public:
  static constexpr IID kIid = MakeGuid("7BF80981-BF32-101A-8BBB-00AA00300CAB");

 protected:
  ~IPictureDisp() = default;
};

HRESULT OleCreatePictureIndirect(const PictDesc& desc, const IID& iid, void** object);
// Reads an image file of `size` bytes (0: to the end of the stream): a Windows
// bitmap ("BM") or an icon; its size comes from its header at 96 dots per inch.
// Anything else is CTL_E_INVALIDPICTURE.
HRESULT OleLoadPicture(IStream* stream, std::int32_t size, const IID& iid, void** object);
ComPtr<IPicture> CreatePicture(const PictDesc& desc);
PictDesc DescribePicture(IPicture* picture);

// Pixels at 96 dots per inch to HIMETRIC (hundredths of a millimetre), rounded.
constexpr std::int32_t PixelsToHimetric(std::int32_t pixels, std::int32_t dpi = 96) {
  return (pixels * 2540 + dpi / 2) / dpi;
}

}  // namespace tarvex::com
