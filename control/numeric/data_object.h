#pragma once

#include <cstdint>
#include <vector>

#include "control/numeric/tovel.h"
#include "platform/com/data_object.h"
#include "platform/com/error_info.h"
#include "platform/com/type_info.h"

// The `DataObject` a drag carries towards the host: `IVBDataObject` (late bound through its
// type information), IDataObject and ISupportErrorInfo. A drag source's DataObject holds the
// formats the host declares with SetData in front of the box's own data; a drop target's
// wraps what the drag brought and is read with GetData.
namespace tarvex::tovel {

inline constexpr com::CLSID CLSID_DataObject = com::MakeGuid("3D7A5E14-6C2B-4E8F-A1D4-8B0C5F2E9A01");
inline constexpr com::IID IID_IVBDataObjectFiles = com::MakeGuid("3D7A5E16-6C2B-4E8F-A1D4-8B0C5F2E9A01");

enum DataObjectDispId : DISPID {
  kDispDataClear = 1,
  kDispDataGetData = 2,
  kDispDataGetFormat = 3,
  kDispDataSetData = 4,
  kDispDataFiles = 5,
};

// The errors the DataObject raises (with their texts as error information).
inline constexpr HRESULT kInvalidObjectUse = com::CtlError(425);
inline constexpr HRESULT kFilesNotAvailable = com::CtlError(393);
inline constexpr HRESULT kFormatMismatch = com::CtlError(461);
inline constexpr HRESULT kArgumentRequired = com::CtlError(673);
inline constexpr HRESULT kSetDataFormat = com::CtlError(675);

class IVBDataObject : public com::IDispatch {
 public:
  static constexpr com::IID kIid = com::MakeGuid("3D7A5E15-6C2B-4E8F-A1D4-8B0C5F2E9A01");
  virtual HRESULT Clear() = 0;
  virtual HRESULT GetData(std::int16_t format, VARIANT* data) = 0;
  virtual HRESULT GetFormat(std::int16_t format, VARIANT_BOOL* present) = 0;
  virtual HRESULT SetData(const VARIANT& value, const VARIANT& format) = 0;
  virtual HRESULT get_Files(com::IDispatch** files) = 0;

 protected:
  ~IVBDataObject() = default;
};

// The box a DataObject belongs to: it raises OLESetData when a format declared without data
// is asked for.
class DataObjectOwner {
 public:
  virtual void FireSetData(IVBDataObject* data, std::int16_t* format) = 0;

 protected:
  ~DataObjectOwner() = default;
};

com::ComPtr<com::ITypeInfo> DataObjectTypeInfo();

class TovelDataObject final
    : public com::DispatchImpl<IVBDataObject, com::IDataObject, com::ISupportErrorInfo> {
 public:
  // `owner` is kept alive through `ownerObject` while this object lives.
  TovelDataObject(com::IDataObject* wrapped, bool targetSide, DataObjectOwner* owner,
                  com::IUnknown* ownerObject);

  // IVBDataObject
  HRESULT Clear() override;
  HRESULT GetData(std::int16_t format, VARIANT* data) override;
  HRESULT GetFormat(std::int16_t format, VARIANT_BOOL* present) override;
  HRESULT SetData(const VARIANT& value, const VARIANT& format) override;
  HRESULT get_Files(com::IDispatch** files) override;
  HRESULT CallMember(const com::FuncDesc& member, std::span<VARIANT> arguments, VARIANT* result) override;

  // IDataObject
  HRESULT GetData(const com::FORMATETC* format, com::STGMEDIUM* medium) override;
  HRESULT GetDataHere(const com::FORMATETC*, com::STGMEDIUM*) override { return com::E_NOTIMPL; }
  HRESULT QueryGetData(const com::FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(const com::FORMATETC*, com::FORMATETC*) override { return com::E_NOTIMPL; }
  HRESULT SetData(const com::FORMATETC* format, com::STGMEDIUM* medium, bool release) override;
  HRESULT EnumFormatEtc(std::uint32_t direction, com::IEnumFORMATETC** formats) override;
  HRESULT DAdvise(const com::FORMATETC* format, std::uint32_t advf, com::IAdviseSink* sink,
                  std::uint32_t* connection) override;
  HRESULT DUnadvise(std::uint32_t connection) override;
  HRESULT EnumDAdvise(com::IEnumSTATDATA** connections) override;

  // ISupportErrorInfo
  HRESULT InterfaceSupportsErrorInfo(const com::IID& iid) override;

  // Neither data of its own nor anything wrapped (a handler cleared it and set nothing).
  bool IsEmpty() const { return !wrapped_ && entries_.empty(); }
  // Wraps other data (a drop target's object taking the data of the drop).
  void Wrap(com::IDataObject* wrapped, bool targetSide);
  // The declared formats, newest first (for tests and the desktop's drag).
  std::vector<com::CLIPFORMAT> Formats() const;

 private:
  struct FormatEntry {
    com::CLIPFORMAT format = 0;
    com::Variant data;  // VT_EMPTY: declared, not yet given
  };
  FormatEntry* Find(com::CLIPFORMAT format);

  std::vector<FormatEntry> entries_;  // newest first
  com::ComPtr<com::IDataObject> wrapped_;
  bool targetSide_ = false;
  DataObjectOwner* owner_ = nullptr;
  com::ComPtr<com::IUnknown> ownerObject_;
  com::DataAdvise advise_;
};

}  // namespace tarvex::tovel
