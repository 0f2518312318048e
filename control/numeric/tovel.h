/*
 * Declares the public identity and Automation contract of the number box: its class, library and
 * event GUIDs, its ProgIDs and registry strings, the control error HRESULTs, the DISPIDs of its
 * custom properties and events, and the ITovel dual interface. Early-bound clients call ITovel by
 * vtable slot, so the order of its virtual members is part of the binary contract. Late-bound
 * callers and event sinks go by the DISPIDs. The type-information functions supply what IDispatch
 * and class-info queries hand out.
 */
#pragma once

#include <cstdint>

#include "control/engine/sub_objects.h"
#include "platform/com/dispatch.h"
#include "platform/com/font.h"
#include "platform/com/picture.h"
#include "platform/com/type_info.h"
#include "platform/com/variant.h"

// The number box `kzTovel` (library libqelt60.so): its identifiers, its dual interface
// `ITovel` with every member in slot order, and the DISPIDs of its events `ITovelEvents`.
namespace tarvex::tovel {

using com::BSTR;
using com::DISPID;
using com::HRESULT;
using com::VARIANT;
using com::VARIANT_BOOL;
using OLE_COLOR = std::uint32_t;

// These GUIDs share every group but the first; changing any one of them breaks clients bound to
// it.
inline constexpr com::CLSID CLSID_kzTovel = com::MakeGuid("3D7A5E10-6C2B-4E8F-A1D4-8B0C5F2E9A01");
inline constexpr com::GUID LIBID_kzTovel7 = com::MakeGuid("3D7A5E11-6C2B-4E8F-A1D4-8B0C5F2E9A01");
inline constexpr com::IID DIID_ITovelEvents = com::MakeGuid("3D7A5E12-6C2B-4E8F-A1D4-8B0C5F2E9A01");
// Versioned ProgID; the version-independent one below is the name that resolves to the current
// version under the usual COM registry convention.
inline constexpr char kProgId[] = "Kelm.Tovel7.7";
inline constexpr char kVersionIndependentProgId[] = "Kelm.Tovel7";
inline constexpr char kDescription[] = "Tovelan Control 7.0";
inline constexpr char kLibraryName[] = "libqelt60.so";

// The Automation control errors the properties raise.
inline constexpr HRESULT kInvalidPropertyValue = static_cast<HRESULT>(0x800A017C);  // 380
// put_Version returns this for every write.
inline constexpr HRESULT kSetNotSupported = static_cast<HRESULT>(0x800A017F);       // 383
// RunTimeOnly returns this in design mode, for properties that exist only at run time.
inline constexpr HRESULT kGetNotSupported = static_cast<HRESULT>(0x800A018A);       // 394

// DISPIDs of the properties that have no stock DISPID.
enum TovelDispId : DISPID {
  // DISPID 0 is the standard value DISPID, so Value is the default member: a late-bound read or
  // write of the control itself reaches Value.
  kDispValue = 0,
  kDispAlignHorizontal = 1,
  kDispAlignVertical = 2,
  // The gaps in the numbering are ids this interface does not use. Renumbering any entry breaks
  // late-bound callers and the type information built on these ids.
  kDispEditMode = 4,
  kDispEditModeStatus = 5,
  kDispErrorBeep = 6,
  kDispMarginBottom = 8,
  kDispMarginLeft = 9,
  kDispMarginRight = 10,
  kDispMarginTop = 11,
  kDispMoveOnLRKey = 12,
  kDispOLEDragMode = 13,
  kDispOLEDropMode = 14,
  kDispReadOnly = 15,
  kDispShowContextMenu = 16,
  kDispVersion = 18,
  kDispClearAction = 52,
  kDispCurrentPosition = 53,
  kDispDecimal = 54,
  kDispDecimalPlaces = 55,
  kDispDecimalPoint = 56,
  kDispHighlightText = 57,
  kDispInteger = 58,
  kDispIntegerPlaces = 59,
  kDispMaxValue = 60,
  kDispMinusSign = 61,
  kDispMinValue = 62,
  kDispNegativeColor = 63,
  kDispSelLength = 64,
  kDispSelStart = 65,
  kDispSelText = 66,
  kDispText = 67,
  kDispValueIsNull = 69,
  kDispDataBind = 70,
  kDispClearControl = 71,
  // The sub-object properties sit at 1000 and above. TovelControl also uses these ids as its sink
  // keys and passes them to ChangeStep.
  kDispCaption = 1000,
  kDispSpin = 1001,
  kDispKey = 1003,
  kDispOLEDrag = 1556,
};

// DISPIDs of `ITovelEvents`, in the interface's order.
enum TovelEventId : DISPID {
  // Listed in the order of the interface, not by number. These are the values TovelControl passes
  // to Fire.
  kEventChange = 1,
  kEventDBError = 5,
  kEventEditModeChange = 4,
  kEventInvalidInput = 6,
  kEventInvalidRange = 7,
  // The negative ids are the standard stock event DISPIDs, so containers route them to their usual
  // key, mouse and click handlers.
  kEventKeyDown = -602,
  kEventKeyPress = -603,
  kEventKeyUp = -604,
  kEventMouseDown = -605,
  kEventMouseUp = -607,
  kEventMouseMove = -606,
  kEventClick = -600,
  kEventDblClick = -601,
  // The OLE drag events take 1550–1555, next to the OLEDrag method's 1556.
  kEventOLECompleteDrag = 1553,
  kEventOLEDragDrop = 1555,
  kEventOLEDragOver = 1554,
  kEventOLEGiveFeedback = 1551,
  kEventOLESetData = 1552,
  kEventOLEStartDrag = 1550,
  kEventMouseEnter = 51,
  kEventMouseExit = 52,
  kEventSpinUp = 53,
  kEventSpinDown = 54,
  kEventKeyExit = 55,
};

// The dual interface, members in slot order after IDispatch's seven.
class ITovel : public com::IDispatch {
 public:
  // The interface id QueryInterface answers to; it also tags the error info that TovelControl
  // raises.
  static constexpr com::IID kIid = com::MakeGuid("3D7A5E13-6C2B-4E8F-A1D4-8B0C5F2E9A01");
  // This is the first slot after IDispatch. Properties appear as get_ and put_ pairs, with putref_
  // for object-valued ones. Read-only ones, such as EditModeStatus, hGW and Decimal, have only a
  // get_.
  virtual HRESULT get_AlignHorizontal(std::int32_t* value) = 0;
  virtual HRESULT put_AlignHorizontal(std::int32_t value) = 0;
  virtual HRESULT get_AlignVertical(std::int32_t* value) = 0;
  virtual HRESULT put_AlignVertical(std::int32_t value) = 0;
  virtual HRESULT get_BackColor(OLE_COLOR* value) = 0;
  virtual HRESULT put_BackColor(OLE_COLOR value) = 0;
  virtual HRESULT get_EditMode(std::int32_t* value) = 0;
  virtual HRESULT put_EditMode(std::int32_t value) = 0;
  virtual HRESULT get_EditModeStatus(std::int32_t* value) = 0;
  virtual HRESULT get_Enabled(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Enabled(VARIANT_BOOL value) = 0;
  virtual HRESULT get_ErrorBeep(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_ErrorBeep(VARIANT_BOOL value) = 0;
  virtual HRESULT get_ForeColor(OLE_COLOR* value) = 0;
  virtual HRESULT put_ForeColor(OLE_COLOR value) = 0;
  virtual HRESULT get_hWnd(std::int32_t* value) = 0;
  virtual HRESULT get_MarginBottom(std::int16_t* value) = 0;
  virtual HRESULT put_MarginBottom(std::int16_t value) = 0;
  virtual HRESULT get_MarginLeft(std::int16_t* value) = 0;
  virtual HRESULT put_MarginLeft(std::int16_t value) = 0;
  virtual HRESULT get_MarginRight(std::int16_t* value) = 0;
  virtual HRESULT put_MarginRight(std::int16_t value) = 0;
  virtual HRESULT get_MarginTop(std::int16_t* value) = 0;
  virtual HRESULT put_MarginTop(std::int16_t value) = 0;
  // MouseIcon has both put_ and putref_. TovelControl's put_ stores a stream copy of the picture,
  // and its putref_ stores the picture it is given.
  virtual HRESULT get_MouseIcon(com::IPictureDisp** value) = 0;
  virtual HRESULT put_MouseIcon(com::IPictureDisp* value) = 0;
  virtual HRESULT putref_MouseIcon(com::IPictureDisp* value) = 0;
  virtual HRESULT get_MousePointer(std::int32_t* value) = 0;
  virtual HRESULT put_MousePointer(std::int32_t value) = 0;
  virtual HRESULT get_MoveOnLRKey(std::int32_t* value) = 0;
  virtual HRESULT put_MoveOnLRKey(std::int32_t value) = 0;
  virtual HRESULT get_OLEDragMode(std::int32_t* value) = 0;
  virtual HRESULT put_OLEDragMode(std::int32_t value) = 0;
  virtual HRESULT get_OLEDropMode(std::int32_t* value) = 0;
  virtual HRESULT put_OLEDropMode(std::int32_t value) = 0;
  virtual HRESULT get_ReadOnly(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_ReadOnly(VARIANT_BOOL value) = 0;
  virtual HRESULT get_ShowContextMenu(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_ShowContextMenu(VARIANT_BOOL value) = 0;
  virtual HRESULT get_Version(BSTR* value) = 0;
  virtual HRESULT put_Version(BSTR value) = 0;
  virtual HRESULT get_Appearance(std::int32_t* value) = 0;
  virtual HRESULT put_Appearance(std::int32_t value) = 0;
  virtual HRESULT get_BorderStyle(std::int32_t* value) = 0;
  virtual HRESULT put_BorderStyle(std::int32_t value) = 0;
  // Caption, Key and Spin have a getter and a putref_ but no put_.
  virtual HRESULT get_Caption(engine::ICaptionDisp** value) = 0;
  virtual HRESULT putref_Caption(engine::ICaptionDisp* value) = 0;
  virtual HRESULT get_ClearAction(std::int32_t* value) = 0;
  virtual HRESULT put_ClearAction(std::int32_t value) = 0;
  virtual HRESULT get_CurrentPosition(std::int32_t* value) = 0;
  virtual HRESULT get_DecimalPlaces(std::int16_t* value) = 0;
  virtual HRESULT put_DecimalPlaces(std::int16_t value) = 0;
  virtual HRESULT get_Decimal(double* value) = 0;
  virtual HRESULT get_DecimalPoint(BSTR* value) = 0;
  virtual HRESULT put_DecimalPoint(BSTR value) = 0;
  virtual HRESULT get_Font(com::IFontDisp** value) = 0;
  virtual HRESULT putref_Font(com::IFontDisp* value) = 0;
  virtual HRESULT get_HighlightText(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_HighlightText(VARIANT_BOOL value) = 0;
  virtual HRESULT get_IntegerPlaces(std::int16_t* value) = 0;
  virtual HRESULT put_IntegerPlaces(std::int16_t value) = 0;
  virtual HRESULT get_Integer(double* value) = 0;
  virtual HRESULT get_Key(engine::IKey** value) = 0;
  virtual HRESULT putref_Key(engine::IKey* value) = 0;
  // The limits and Value are VARIANTs, so they can carry Null as well as numbers.
  virtual HRESULT get_MaxValue(VARIANT* value) = 0;
  virtual HRESULT put_MaxValue(VARIANT value) = 0;
  virtual HRESULT get_MinusSign(std::int32_t* value) = 0;
  virtual HRESULT put_MinusSign(std::int32_t value) = 0;
  virtual HRESULT get_MinValue(VARIANT* value) = 0;
  virtual HRESULT put_MinValue(VARIANT value) = 0;
  virtual HRESULT get_NegativeColor(OLE_COLOR* value) = 0;
  virtual HRESULT put_NegativeColor(OLE_COLOR value) = 0;
  virtual HRESULT get_SelLength(std::int32_t* value) = 0;
  virtual HRESULT put_SelLength(std::int32_t value) = 0;
  virtual HRESULT get_SelStart(std::int32_t* value) = 0;
  virtual HRESULT put_SelStart(std::int32_t value) = 0;
  virtual HRESULT get_SelText(BSTR* value) = 0;
  virtual HRESULT put_SelText(BSTR value) = 0;
  virtual HRESULT get_Spin(engine::ISpin** value) = 0;
  virtual HRESULT putref_Spin(engine::ISpin* value) = 0;
  virtual HRESULT get_Text(BSTR* value) = 0;
  virtual HRESULT put_Text(BSTR value) = 0;
  virtual HRESULT get_Value(VARIANT* value) = 0;
  virtual HRESULT put_Value(VARIANT value) = 0;
  virtual HRESULT get_ValueIsNull(VARIANT_BOOL* value) = 0;
  virtual HRESULT get_DataBind(VARIANT* value) = 0;
  virtual HRESULT put_DataBind(VARIANT value) = 0;
  // The methods come after all the properties; their order is part of the vtable too.
  virtual HRESULT AboutBox() = 0;
  virtual HRESULT Refresh() = 0;
  virtual HRESULT OLEDrag() = 0;
  virtual HRESULT ClearControl() = 0;

 protected:
  // The destructor is protected and non-virtual, so the object cannot be deleted through this
  // interface; its lifetime goes only through Release.
  ~ITovel() = default;
};

// Type information of the library: `ITovel`, `ITovelEvents` and the coclass `kzTovel`.
com::ComPtr<com::ITypeInfo> TovelTypeInfo();
com::ComPtr<com::ITypeInfo> TovelEventsTypeInfo();
com::ComPtr<com::ITypeInfo> TovelClassInfo();

}  // namespace tarvex::tovel
