#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/unknown.h"

// Data transfer: clipboard formats, global memory blocks, storage media, IDataObject with its
// format enumerator and the advise holder. Texts in CF_TEXT are code page 932 with a
// terminating zero.
namespace tarvex::com {

using CLIPFORMAT = std::uint16_t;
inline constexpr CLIPFORMAT CF_TEXT = 1;
inline constexpr CLIPFORMAT CF_BITMAP = 2;
inline constexpr CLIPFORMAT CF_METAFILEPICT = 3;
inline constexpr CLIPFORMAT CF_DIB = 8;
inline constexpr CLIPFORMAT CF_PALETTE = 9;
inline constexpr CLIPFORMAT CF_ENHMETAFILE = 14;

inline constexpr std::uint32_t TYMED_NULL = 0;
inline constexpr std::uint32_t TYMED_HGLOBAL = 1;
inline constexpr std::uint32_t TYMED_FILE = 2;
inline constexpr std::uint32_t TYMED_ISTREAM = 4;
inline constexpr std::uint32_t TYMED_ISTORAGE = 8;
inline constexpr std::uint32_t TYMED_GDI = 16;
inline constexpr std::uint32_t TYMED_MFPICT = 32;
inline constexpr std::uint32_t TYMED_ENHMF = 64;

inline constexpr std::uint32_t DVASPECT_CONTENT = 1;
inline constexpr std::uint32_t DATADIR_GET = 1;
inline constexpr std::uint32_t DATADIR_SET = 2;

// A target device is never used here; the pointer is always null.
struct DVTARGETDEVICE;

struct FORMATETC {
  CLIPFORMAT cfFormat = 0;
  DVTARGETDEVICE* ptd = nullptr;
  std::uint32_t dwAspect = DVASPECT_CONTENT;
  std::int32_t lindex = -1;
  std::uint32_t tymed = TYMED_HGLOBAL;
};

// The medium a format travels in for this system: TYMED_GDI for bitmaps, TYMED_MFPICT and
// TYMED_ENHMF for the metafiles, global memory for everything else.
std::uint32_t MediumForFormat(CLIPFORMAT format);
// FORMATETC of `format` with content aspect, index -1 and its medium.
FORMATETC FormatEtcFor(CLIPFORMAT format);

// Global memory: a fixed block of bytes behind a handle.
struct GlobalBlock;
using HGLOBAL = GlobalBlock*;
// A zeroed block; null when `size` is above the limit (256 MiB) or memory is short.
HGLOBAL GlobalAlloc(std::size_t size);
// The block's bytes (null for a null handle); unlocking does nothing.
void* GlobalLock(HGLOBAL block);
bool GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
// Frees the block; null on success, as the platform answers.
HGLOBAL GlobalFree(HGLOBAL block);

// A block holding `ansi` and its terminating zero, sized to the text.
HGLOBAL GlobalFromText(std::string_view ansi);
// The text of a block read within its size: up to the first zero byte or the block's end.
std::string TextFromGlobal(HGLOBAL block);

struct STGMEDIUM {
  std::uint32_t tymed = TYMED_NULL;
  union {
    HGLOBAL hGlobal;
    void* handle = nullptr;
  };
  IUnknown* pUnkForRelease = nullptr;
};
// Frees what the medium holds (or releases its release object) and empties it.
void ReleaseStgMedium(STGMEDIUM* medium);

class IEnumFORMATETC : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("00000103-0000-0000-C000-000000000046");
  virtual HRESULT Next(std::uint32_t count, FORMATETC* items, std::uint32_t* fetched) = 0;
  virtual HRESULT Skip(std::uint32_t count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFORMATETC** copy) = 0;

 protected:
  ~IEnumFORMATETC() = default;
};
// An enumerator over a copy of `formats`.
HRESULT CreateFormatEnumerator(std::span<const FORMATETC> formats, IEnumFORMATETC** enumerator);
// Every FORMATETC an enumerator gives.
std::vector<FORMATETC> ListFormats(IEnumFORMATETC* enumerator);

class IDataObject;

class IAdviseSink : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("0000010F-0000-0000-C000-000000000046");
  virtual void OnDataChange(const FORMATETC* format, STGMEDIUM* medium) = 0;

 protected:
  ~IAdviseSink() = default;
};

inline constexpr std::uint32_t ADVF_NODATA = 1;

struct STATDATA {
  FORMATETC formatetc;
  std::uint32_t advf = 0;
  IAdviseSink* pAdvSink = nullptr;  // a reference for the receiver
  std::uint32_t dwConnection = 0;
};

class IEnumSTATDATA : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("00000105-0000-0000-C000-000000000046");
  virtual HRESULT Next(std::uint32_t count, STATDATA* items, std::uint32_t* fetched) = 0;
  virtual HRESULT Skip(std::uint32_t count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumSTATDATA** copy) = 0;

 protected:
  ~IEnumSTATDATA() = default;
};

// Keeps the advise connections of a data object.
class IDataAdviseHolder : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("00000110-0000-0000-C000-000000000046");
  virtual HRESULT Advise(IDataObject* data, const FORMATETC* format, std::uint32_t advf, IAdviseSink* sink,
                         std::uint32_t* connection) = 0;
  virtual HRESULT Unadvise(std::uint32_t connection) = 0;
  virtual HRESULT EnumAdvise(IEnumSTATDATA** connections) = 0;
  virtual HRESULT SendOnDataChange(IDataObject* data, std::uint32_t reserved, std::uint32_t advf) = 0;

 protected:
  ~IDataAdviseHolder() = default;
};
HRESULT CreateDataAdviseHolder(IDataAdviseHolder** holder);

class IDataObject : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("0000010E-0000-0000-C000-000000000046");
  virtual HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT GetDataHere(const FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT QueryGetData(const FORMATETC* format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(const FORMATETC* format, FORMATETC* canonical) = 0;
  virtual HRESULT SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) = 0;
  virtual HRESULT EnumFormatEtc(std::uint32_t direction, IEnumFORMATETC** formats) = 0;
  virtual HRESULT DAdvise(const FORMATETC* format, std::uint32_t advf, IAdviseSink* sink,
                          std::uint32_t* connection) = 0;
  virtual HRESULT DUnadvise(std::uint32_t connection) = 0;
  virtual HRESULT EnumDAdvise(IEnumSTATDATA** connections) = 0;

 protected:
  ~IDataObject() = default;
};

// Hands `ansi` and its terminator in a new global block (TYMED_HGLOBAL, no release object);
// STG_E_MEDIUMFULL when it cannot be allocated.
HRESULT GiveText(std::string_view ansi, STGMEDIUM* medium);

// The advise side of a data object; the holder is made at the first Advise.
class DataAdvise {
 public:
  HRESULT Advise(IDataObject* data, const FORMATETC* format, std::uint32_t advf, IAdviseSink* sink,
                 std::uint32_t* connection);
  HRESULT Unadvise(std::uint32_t connection);  // OLE_E_NOCONNECTION before any Advise
  HRESULT Enum(IEnumSTATDATA** connections);   // E_FAIL before any Advise

 private:
  ComPtr<IDataAdviseHolder> holder_;
};

// QueryGetData over an object's own formats: S_OK when one has the same format, aspect and
// index and shares a medium bit with the request, else S_FALSE.
HRESULT QueryAmong(std::span<const FORMATETC> formats, const FORMATETC* request);

// The text of a data object's CF_TEXT in global memory (read within the block's size);
// the GetData result when there is none.
HRESULT GetDataText(IDataObject* data, std::string* ansi);

// A data object holding one text as CF_TEXT in global memory (what another program's drag
// or the desktop hands in).
ComPtr<IDataObject> CreateTextDataObject(std::string ansi);
// A data object whose one format gives a block of exactly these bytes (nothing added: a text
// without its terminator is what a careless source hands in).
ComPtr<IDataObject> CreateBlockDataObject(CLIPFORMAT format, std::string bytes);

}  // namespace tarvex::com
