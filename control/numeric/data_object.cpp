/*
 * Implements the DataObject that host code sees during OLE drags, serving both the late-bound
 * IVBDataObject members and the IDataObject calls OLE makes. CallMember routes dispatch calls by
 * member id to the typed methods. On the source side (targetSide_ false), SetData puts format
 * entries at the front of entries_. IDataObject::GetData serves those entries and asks the owner
 * to fire OLESetData for an entry declared without data; formats with no entry go to the wrapped
 * object. On the target side the wrapped drop data is read through GetData and GetFormat, while
 * Clear and SetData raise kInvalidObjectUse.
 */
#include "control/numeric/data_object.h"

#include <algorithm>

#include "platform/com/bstr.h"
#include "platform/com/safe_array.h"

namespace tarvex::tovel {

using namespace com;

namespace {

// Attaches a fixed message as error information for IVBDataObject to each of the four known
// DataObject codes and passes it to RaiseError; any other code is returned unchanged without error
// information.
HRESULT Raise(HRESULT hr) {
  const char16_t* text = nullptr;
  switch (hr) {
    case kInvalidObjectUse:
      text = u"ｵﾌﾞｼﾞｪｸﾄの使用が不正です。";
      break;
    case kFormatMismatch:
      text = u"指定した書式がﾃﾞｰﾀ形式に合いません。";
      break;
    case kArgumentRequired:
      text = u"最低でも 1 つの引数が必要です。";
      break;
    case kSetDataFormat:
      text =
          u"ﾊﾞｲﾄ配列形式のﾃﾞｰﾀ要求とは異なるOLEﾄﾞﾗｯｸﾞｱﾝﾄﾞﾄﾞﾛｯﾌﾟの形式をSetDataで使用しました。"
          u"GetDataはSetDataで設定されたよりも大きい値を戻す可能性があります。 \n";
      break;
    default:
      return hr;
  }
  return RaiseError(hr, IVBDataObject::kIid, u"DataObject", text);
}

// A by-value copy of an argument; a missing one (VT_ERROR) is absent.
bool Given(const VARIANT& argument, Variant* out) {
  // VariantCopyInd follows a by-reference argument, so the copy holds the referenced value; a
  // failed copy counts as absent, the same as an omitted argument.
  if (Failed(VariantCopyInd(out, &argument))) return false;
  return out->Type() != VT_ERROR;
}

}  // namespace

// Built once, on the first call, through a function-local static whose initialisation C++ runs
// only once; every caller gets the same ITypeInfo.
ComPtr<ITypeInfo> DataObjectTypeInfo() {
  static const ComPtr<ITypeInfo> type = [] {
    TypeDesc d;
    d.name = u"IVBDataObject";
    d.guid = IVBDataObject::kIid;
    d.kind = TKIND_DISPATCH;
    d.flags = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION;
    d.majorVersion = 7;
    auto add = [&](std::u16string name, DISPID id, INVOKEKIND kind, std::vector<ParamDesc> params,
                   VARTYPE result) {
      FuncDesc f;
      f.id = id;
      f.name = std::move(name);
      f.kind = kind;
      f.params = std::move(params);
      f.result = result;
      d.functions.push_back(std::move(f));
    };
    // Both SetData parameters are optional, so a late-bound caller may leave out either; Given
    // treats a VT_ERROR argument as absent.
    const std::uint16_t optional = PARAMFLAG_FIN | PARAMFLAG_FOPT;
    add(u"Clear", kDispDataClear, INVOKE_FUNC, {}, VT_EMPTY);
    // CallMember reads the Format argument of GetData and GetFormat as iVal.
    add(u"GetData", kDispDataGetData, INVOKE_FUNC, {{u"Format", VT_I2}}, VT_VARIANT);
    add(u"GetFormat", kDispDataGetFormat, INVOKE_FUNC, {{u"Format", VT_I2}}, VT_BOOL);
    add(u"SetData", kDispDataSetData, INVOKE_FUNC,
        {{u"Value", VT_VARIANT, optional}, {u"Format", VT_VARIANT, optional}}, VT_EMPTY);
    add(u"Files", kDispDataFiles, INVOKE_PROPERTYGET, {}, VT_DISPATCH);
    return CreateTypeInfo(std::move(d));
  }();
  return type;
}

TovelDataObject::TovelDataObject(IDataObject* wrapped, bool targetSide, DataObjectOwner* owner,
                                 IUnknown* ownerObject)
    : DispatchImpl(DataObjectTypeInfo()),
      wrapped_(wrapped),
      targetSide_(targetSide),
      owner_(owner),
      ownerObject_(ownerObject) {}

// Points an existing object at new data without touching entries_; Drop uses it to aim the object
// made in DragEnter at the dropped data.
void TovelDataObject::Wrap(IDataObject* wrapped, bool targetSide) {
  wrapped_ = wrapped;
  targetSide_ = targetSide;
}

std::vector<CLIPFORMAT> TovelDataObject::Formats() const {
  std::vector<CLIPFORMAT> out;
  for (const FormatEntry& e : entries_) out.push_back(e.format);
  return out;
}

// Searches from the newest entry, so the first match is the latest SetData for that format. A
// CF_DIB request also matches an entry declared as CF_BITMAP: with entries {CF_TEXT, CF_BITMAP}, a
// CF_DIB request returns the CF_BITMAP entry.
TovelDataObject::FormatEntry* TovelDataObject::Find(CLIPFORMAT format) {
  for (FormatEntry& e : entries_) {
    if (e.format == format || (e.format == CF_BITMAP && format == CF_DIB)) return &e;
  }
  return nullptr;
}

// ---- IVBDataObject ------------------------------------------------------------------------------

HRESULT TovelDataObject::Clear() {
  // Only a source-side object can be cleared. Clearing also drops the wrapped data, so IsEmpty
  // becomes true and OLEDrag skips the drag unless a handler sets data again.
  if (targetSide_) return Raise(kInvalidObjectUse);
  entries_.clear();
  wrapped_ = nullptr;
  return S_OK;
}

HRESULT TovelDataObject::GetData(std::int16_t format, VARIANT* data) {
  // Only a drop-side object can be read; a source-side object raises kInvalidObjectUse even when
  // it has entries.
  if (!targetSide_) return Raise(kInvalidObjectUse);
  if (!wrapped_) return Raise(kFormatMismatch);
  if (!data) return E_POINTER;
  // The Format number is used directly as the clipboard format, so 1 requests CF_TEXT.
  const FORMATETC request = FormatEtcFor(static_cast<CLIPFORMAT>(format));
  STGMEDIUM medium;
  const HRESULT hr = wrapped_->GetData(&request, &medium);
  if (Failed(hr)) return hr;
  // Only a global-memory medium is converted; for any other medium, data is left as it was and
  // S_OK is still returned.
  HGLOBAL block = medium.tymed == TYMED_HGLOBAL ? medium.hGlobal : nullptr;
  if (GlobalLock(block)) {
    Variant value;
    // Text becomes a BSTR converted from ANSI. Every other format comes back as a byte array
    // covering the whole block as GlobalSize reports it.
    if (format == CF_TEXT) {
      value = Variant::Attach([&] {
        VARIANT v;
        v.vt = VT_BSTR;
        v.bstrVal = BstrFromAnsi(TextFromGlobal(block));
        return v;
      }());
    } else {
      const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block));
      VARIANT v;
      v.vt = VT_ARRAY | VT_UI1;
      v.parray = SafeArrayFromBytes(std::span<const std::uint8_t>(bytes, GlobalSize(block)));
      // If the array cannot be made, the result is an empty variant rather than an array variant
      // holding null.
      if (!v.parray) v.vt = VT_EMPTY;
      value = Variant::Attach(v);
    }
    GlobalUnlock(block);
    // The caller's previous value is freed before the new one is moved in.
    VariantClear(data);
    *data = value.Detach();
  }
  // The medium is released on both paths, including a medium that was not global memory.
  ReleaseStgMedium(&medium);
  return S_OK;
}

HRESULT TovelDataObject::GetFormat(std::int16_t format, VARIANT_BOOL* present) {
  if (!present) return E_POINTER;
  *present = VARIANT_FALSE;
  // CF_BITMAP and CF_PALETTE always report absent, and so does an object with nothing wrapped.
  // Entries made with SetData are never consulted here, only the wrapped object.
  if (format == CF_BITMAP || format == CF_PALETTE || !wrapped_) return S_OK;
  const FORMATETC request = FormatEtcFor(static_cast<CLIPFORMAT>(format));
  *present = wrapped_->QueryGetData(&request) == S_OK ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// Accepts three shapes of call. Format alone declares that format with no data, to be filled later
// through OLESetData. Format with a value is accepted only for CF_TEXT with a value convertible to
// a string. A value alone is stored as CF_TEXT after conversion to a BSTR. So SetData(, 2)
// declares format 2, and SetData("12", 2) raises kSetDataFormat.
HRESULT TovelDataObject::SetData(const VARIANT& value, const VARIANT& format) {
  if (targetSide_) return Raise(kInvalidObjectUse);
  Variant givenValue;
  Variant givenFormat;
  const bool hasValue = Given(value, &givenValue);
  const bool hasFormat = Given(format, &givenFormat);
  FormatEntry entry;
  if (hasFormat) {
    Variant asShort;
    // The Format may be any variant convertible to a 16-bit integer; a failed conversion returns
    // the conversion's own error, not a DataObject error.
    if (HRESULT hr = givenFormat.ChangeType(VT_I2, &asShort); Failed(hr)) return hr;
    entry.format = static_cast<CLIPFORMAT>(asShort.iVal);
    if (hasValue) {
      Variant asText;
      // The text conversion is only a check: the value is stored as given and is converted when
      // OLE asks for it.
      if (asShort.iVal != CF_TEXT || Failed(givenValue.ChangeType(VT_BSTR, &asText))) {
        return Raise(kSetDataFormat);
      }
      entry.data = std::move(givenValue);
    }
  } else if (hasValue) {
    entry.format = CF_TEXT;
    if (givenValue.Type() != VT_BSTR && Failed(givenValue.ChangeTypeInPlace(VT_BSTR))) {
      return Raise(kFormatMismatch);
    }
    entry.data = std::move(givenValue);
  } else {
    return Raise(kArgumentRequired);
  }
  // Inserting at the front makes a repeated format shadow older entries in Find and be listed
  // first by EnumFormatEtc; older duplicates stay in the list.
  entries_.insert(entries_.begin(), std::move(entry));
  return S_OK;
}

HRESULT TovelDataObject::get_Files(IDispatch** files) {
  if (files) *files = nullptr;
  // Files is never available; the out pointer is nulled first when one is given.
  return kFilesNotAvailable;
}

// Routes a late-bound call by member id. GetData's variant is moved into result only on success,
// and GetFormat's flag becomes a VT_BOOL.
HRESULT TovelDataObject::CallMember(const FuncDesc& member, std::span<VARIANT> arguments, VARIANT* result) {
  switch (member.id) {
    case kDispDataClear:
      return Clear();
    case kDispDataGetData: {
      Variant data;
      const HRESULT hr = GetData(arguments[0].iVal, &data);
      if (Succeeded(hr) && result) *result = data.Detach();
      return hr;
    }
    case kDispDataGetFormat: {
      VARIANT_BOOL present = VARIANT_FALSE;
      const HRESULT hr = GetFormat(arguments[0].iVal, &present);
      if (Succeeded(hr) && result) {
        result->vt = VT_BOOL;
        result->boolVal = present;
      }
      return hr;
    }
    case kDispDataSetData:
      return SetData(arguments[0], arguments[1]);
    case kDispDataFiles:
      // Files is called with no out pointer, so only its error comes back and result is left
      // untouched.
      return get_Files(nullptr);
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

// ---- IDataObject ------------------------------------------------------------------------------

HRESULT TovelDataObject::GetData(const FORMATETC* format, STGMEDIUM* medium) {
  // A format with no entry goes to the wrapped object, or fails with DV_E_FORMATETC when nothing
  // is wrapped.
  if (!format || !medium) return E_POINTER;
  FormatEntry* entry = Find(format->cfFormat);
  if (!entry) return wrapped_ ? wrapped_->GetData(format, medium) : DV_E_FORMATETC;
  if (entry->data.IsEmpty()) {
    // The host gives the data now; the handler may also change or remove the entry.
    std::int16_t asked = static_cast<std::int16_t>(format->cfFormat);
    // Holds a reference so the event handler cannot destroy this object while it runs.
    ComPtr<IVBDataObject> self(this);
    if (owner_) owner_->FireSetData(this, &asked);
    // Looked up again because the handler may call Clear or SetData, which change entries_ and can
    // leave the old pointer dangling.
    entry = Find(format->cfFormat);
    if (!entry) return E_FAIL;
    // A CF_TEXT entry that the handler left empty is still served, as empty text.
    if (entry->data.IsEmpty() && entry->format != CF_TEXT) return E_FAIL;
  }
  // Only text entries can be delivered; a declared non-text format ends in E_FAIL even after the
  // handler has given data.
  if (entry->format != CF_TEXT) return E_FAIL;
  if ((format->tymed & TYMED_HGLOBAL) == 0) return DV_E_TYMED;
  std::string ansi;
  if (!entry->data.IsEmpty()) {
    // The conversion happens in place, so the stored value stays a BSTR for later requests.
    if (HRESULT hr = entry->data.ChangeTypeInPlace(VT_BSTR); Failed(hr)) return hr;
    ansi = BstrToAnsi(entry->data.bstrVal);
  }
  return GiveText(ansi, medium);
}

HRESULT TovelDataObject::QueryGetData(const FORMATETC* format) {
  if (!format) return E_POINTER;
  ComPtr<IEnumFORMATETC> formats;
  // Checks the request against whatever EnumFormatEtc lists: the entries if there are any,
  // otherwise the wrapped object's formats. A failure to enumerate reports S_FALSE.
  if (Failed(EnumFormatEtc(DATADIR_GET, formats.Put()))) return S_FALSE;
  const std::vector<FORMATETC> list = ListFormats(formats.Get());
  return QueryAmong(list, format);
}

HRESULT TovelDataObject::SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) {
  // Setting data through IDataObject bypasses the entries and goes straight to the wrapped object.
  if (!wrapped_) return E_NOTIMPL;
  return wrapped_->SetData(format, medium, release);
}

HRESULT TovelDataObject::EnumFormatEtc(std::uint32_t direction, IEnumFORMATETC** formats) {
  if (!ClearOut(formats)) return E_POINTER;
  // Entries, when present, hide the wrapped object's formats completely, and the direction is
  // ignored for them.
  if (entries_.empty()) return wrapped_ ? wrapped_->EnumFormatEtc(direction, formats) : E_NOTIMPL;
  std::vector<FORMATETC> list;
  for (const FormatEntry& e : entries_) list.push_back(FormatEtcFor(e.format));
  return CreateFormatEnumerator(list, formats);
}

HRESULT TovelDataObject::DAdvise(const FORMATETC* format, std::uint32_t advf, IAdviseSink* sink,
                                 std::uint32_t* connection) {
  return advise_.Advise(this, format, advf, sink, connection);
}

HRESULT TovelDataObject::DUnadvise(std::uint32_t connection) {
  return advise_.Unadvise(connection);
}

HRESULT TovelDataObject::EnumDAdvise(IEnumSTATDATA** connections) {
  return advise_.Enum(connections);
}

HRESULT TovelDataObject::InterfaceSupportsErrorInfo(const IID& iid) {
  // Error information is claimed only for IVBDataObject, the interface Raise reports against.
  return iid == IVBDataObject::kIid ? S_OK : S_FALSE;
}

}  // namespace tarvex::tovel
