/*
 * Declares the number box COM object and the process-wide pieces around it: its superclassed
 * window class, the module lock and the creation entry point. TovelControl answers every interface
 * listed in its DispatchImpl base through one object. It also acts as owner for sub-objects and
 * data objects, which call back through SubObjectChanged, SubObjectRequestEdit and FireSetData.
 * Its property values live in one Properties instance held by props_. Window messages come back
 * through WindowMessage once the window class has bound a window to the control, with
 * CreatingControl naming the control whose window is being created on the current thread.
 * CreateTovelControl is the class object's path to a new instance.
 */
#pragma once

#include <cstdint>

#include "control/numeric/change_sink.h"
#include "control/numeric/data_object.h"
#include "control/numeric/embedded_editor.h"
#include "control/numeric/ole_control.h"
#include "control/numeric/tovel.h"
#include "platform/com/class_factory.h"
#include "platform/com/connection_point.h"
#include "platform/com/data_object.h"
#include "platform/com/drag_drop.h"
#include "platform/com/error_info.h"
#include "platform/com/persist.h"
#include "platform/com/property_page.h"
#include "platform/com/type_info.h"

// The number box object. Hosts reach it through COM (CoCreateInstance of CLSID_kzTovel);
// this header is for the module and the tests.
namespace tarvex::tovel {

using winmsg::Hwnd;
// Only a reference to this type crosses this header, in LoadFrom and SaveTo, so the forward
// declaration is enough here.
class PropertyExchange;

// The window class of the number box, a superclass of the engine's class. Registered once
// per process while the engine's class exists.
inline constexpr char kControlClassName[] = "TovelEditX";
// Both functions report success as a bool rather than an HRESULT.
bool RegisterControlWindowClass();
bool UnregisterControlWindowClass();

// The version text that `Version` answers.
inline constexpr char16_t kModuleVersion[] = u"7.0.0.11";

// Lock count of the module (every live object and LockServer).
com::ModuleLock& TovelModuleLock();

// The class is final, and every interface in the base list is implemented by this same object, so
// all of them share one reference count and one state. QueryOther is the hook for interface IDs
// beyond that list.
class TovelControl final
    : public com::DispatchImpl<ITovel, control::IOleObject, control::IOleInPlaceObject, control::IOleControl,
                               control::IOleInPlaceActiveObject, control::IViewObject, IEmbeddedEditor,
                               com::IPersistStreamInit, com::IProvideClassInfo2, com::ISupportErrorInfo,
                               com::IPersistPropertyBag, com::IPersistStorage, com::IConnectionPointContainer,
                               control::IObjectSafety, com::IDataObject, com::IDropSource, com::IDropTarget,
                               com::ISpecifyPropertyPages, com::IPerPropertyBrowsing,
                               com::ICategorizeProperties>,
      public SubObjectOwner,
      public DataObjectOwner {
 public:
  TovelControl();
  // The destructor is declared here and defined out of line, so the unique_ptr<Properties> member
  // is destroyed where Properties is a complete type.
  ~TovelControl() override;
  // Creates the sub-objects; a failure means the control cannot be made.
  HRESULT FinalConstruct();

  // ITovel
  HRESULT get_AlignHorizontal(std::int32_t* value) override;
  HRESULT put_AlignHorizontal(std::int32_t value) override;
  HRESULT get_AlignVertical(std::int32_t* value) override;
  HRESULT put_AlignVertical(std::int32_t value) override;
  HRESULT get_BackColor(OLE_COLOR* value) override;
  HRESULT put_BackColor(OLE_COLOR value) override;
  HRESULT get_EditMode(std::int32_t* value) override;
  HRESULT put_EditMode(std::int32_t value) override;
  HRESULT get_EditModeStatus(std::int32_t* value) override;
  HRESULT get_Enabled(VARIANT_BOOL* value) override;
  HRESULT put_Enabled(VARIANT_BOOL value) override;
  HRESULT get_ErrorBeep(VARIANT_BOOL* value) override;
  HRESULT put_ErrorBeep(VARIANT_BOOL value) override;
  HRESULT get_ForeColor(OLE_COLOR* value) override;
  HRESULT put_ForeColor(OLE_COLOR value) override;
  HRESULT get_hWnd(std::int32_t* value) override;
  HRESULT get_MarginBottom(std::int16_t* value) override;
  HRESULT put_MarginBottom(std::int16_t value) override;
  HRESULT get_MarginLeft(std::int16_t* value) override;
  HRESULT put_MarginLeft(std::int16_t value) override;
  HRESULT get_MarginRight(std::int16_t* value) override;
  HRESULT put_MarginRight(std::int16_t value) override;
  HRESULT get_MarginTop(std::int16_t* value) override;
  HRESULT put_MarginTop(std::int16_t value) override;
  HRESULT get_MouseIcon(com::IPictureDisp** value) override;
  HRESULT put_MouseIcon(com::IPictureDisp* value) override;
  // MouseIcon has both a value put and a reference put, matching the "gpr" access the type library
  // gives it. PutPicture takes a copy flag for the difference between the two.
  HRESULT putref_MouseIcon(com::IPictureDisp* value) override;
  HRESULT get_MousePointer(std::int32_t* value) override;
  HRESULT put_MousePointer(std::int32_t value) override;
  HRESULT get_MoveOnLRKey(std::int32_t* value) override;
  HRESULT put_MoveOnLRKey(std::int32_t value) override;
  HRESULT get_OLEDragMode(std::int32_t* value) override;
  HRESULT put_OLEDragMode(std::int32_t value) override;
  HRESULT get_OLEDropMode(std::int32_t* value) override;
  HRESULT put_OLEDropMode(std::int32_t value) override;
  HRESULT get_ReadOnly(VARIANT_BOOL* value) override;
  HRESULT put_ReadOnly(VARIANT_BOOL value) override;
  HRESULT get_ShowContextMenu(VARIANT_BOOL* value) override;
  HRESULT put_ShowContextMenu(VARIANT_BOOL value) override;
  HRESULT get_Version(BSTR* value) override;
  // Version is writable as well as readable in the type library's "gp" entry.
  HRESULT put_Version(BSTR value) override;
  HRESULT get_Appearance(std::int32_t* value) override;
  HRESULT put_Appearance(std::int32_t value) override;
  HRESULT get_BorderStyle(std::int32_t* value) override;
  HRESULT put_BorderStyle(std::int32_t value) override;
  HRESULT get_Caption(engine::ICaptionDisp** value) override;
  // Caption, Font, Key and Spin take only a reference put and no value put, matching their "gr"
  // entries in the type library.
  HRESULT putref_Caption(engine::ICaptionDisp* value) override;
  HRESULT get_ClearAction(std::int32_t* value) override;
  HRESULT put_ClearAction(std::int32_t value) override;
  HRESULT get_CurrentPosition(std::int32_t* value) override;
  HRESULT get_DecimalPlaces(std::int16_t* value) override;
  HRESULT put_DecimalPlaces(std::int16_t value) override;
  HRESULT get_Decimal(double* value) override;
  HRESULT get_DecimalPoint(BSTR* value) override;
  HRESULT put_DecimalPoint(BSTR value) override;
  HRESULT get_Font(com::IFontDisp** value) override;
  HRESULT putref_Font(com::IFontDisp* value) override;
  HRESULT get_HighlightText(VARIANT_BOOL* value) override;
  HRESULT put_HighlightText(VARIANT_BOOL value) override;
  HRESULT get_IntegerPlaces(std::int16_t* value) override;
  HRESULT put_IntegerPlaces(std::int16_t value) override;
  HRESULT get_Integer(double* value) override;
  HRESULT get_Key(engine::IKey** value) override;
  HRESULT putref_Key(engine::IKey* value) override;
  HRESULT get_MaxValue(VARIANT* value) override;
  HRESULT put_MaxValue(VARIANT value) override;
  HRESULT get_MinusSign(std::int32_t* value) override;
  HRESULT put_MinusSign(std::int32_t value) override;
  HRESULT get_MinValue(VARIANT* value) override;
  HRESULT put_MinValue(VARIANT value) override;
  HRESULT get_NegativeColor(OLE_COLOR* value) override;
  HRESULT put_NegativeColor(OLE_COLOR value) override;
  HRESULT get_SelLength(std::int32_t* value) override;
  HRESULT put_SelLength(std::int32_t value) override;
  HRESULT get_SelStart(std::int32_t* value) override;
  HRESULT put_SelStart(std::int32_t value) override;
  HRESULT get_SelText(BSTR* value) override;
  HRESULT put_SelText(BSTR value) override;
  HRESULT get_Spin(engine::ISpin** value) override;
  HRESULT putref_Spin(engine::ISpin* value) override;
  HRESULT get_Text(BSTR* value) override;
  HRESULT put_Text(BSTR value) override;
  HRESULT get_Value(VARIANT* value) override;
  HRESULT put_Value(VARIANT value) override;
  HRESULT get_ValueIsNull(VARIANT_BOOL* value) override;
  // DataBind carries the bindable, request-edit and default-bind flags in the type library, which
  // ties it to SubObjectRequestEdit and the change notifications.
  HRESULT get_DataBind(VARIANT* value) override;
  HRESULT put_DataBind(VARIANT value) override;
  HRESULT AboutBox() override;
  HRESULT Refresh() override;
  HRESULT OLEDrag() override;
  HRESULT ClearControl() override;

  // Late binding.
  HRESULT CallMember(const com::FuncDesc& member, std::span<VARIANT> arguments, VARIANT* result) override;

  // IOleObject
  HRESULT SetClientSite(control::IOleClientSite* site) override;
  HRESULT GetClientSite(control::IOleClientSite** site) override;
  HRESULT Close(std::uint32_t saveOption) override;
  HRESULT DoVerb(std::int32_t verb, const winmsg::Msg* message, control::IOleClientSite* site, Hwnd parent,
                 const winmsg::Rect* position) override;
  HRESULT GetUserClassID(com::CLSID* clsid) override;
  HRESULT GetMiscStatus(std::uint32_t aspect, std::uint32_t* status) override;

  // IOleInPlaceObject
  HRESULT GetWindow(Hwnd* window) override;
  HRESULT InPlaceDeactivate() override;
  HRESULT UIDeactivate() override;
  HRESULT SetObjectRects(const winmsg::Rect* position, const winmsg::Rect* clip) override;

  // IOleControl
  HRESULT GetControlInfo(control::ControlInfo* info) override;
  HRESULT OnMnemonic(const winmsg::Msg* message) override;
  HRESULT OnAmbientPropertyChange(com::DISPID id) override;
  HRESULT FreezeEvents(bool freeze) override;

  // IViewObject
  HRESULT Draw(winmsg::PaintSurface* surface, const winmsg::Rect* bounds) override;

  // IEmbeddedEditor
  HRESULT ExchangeWindows(Hwnd* window) override;
  HRESULT GetTextLength(std::int16_t* length) override;
  HRESULT GetText(BSTR* text) override;
  HRESULT Reserved() override;
  HRESULT SetChangedMark(std::int16_t mark) override;
  HRESULT SetTabToPartner(std::int16_t tab) override;
  HRESULT Select(std::int16_t kind) override;
  HRESULT Show() override;
  HRESULT Hide() override;
  HRESULT Move(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
  HRESULT Command(std::int32_t code) override;
  HRESULT GetChangedMark(std::int16_t* mark) override;
  HRESULT GetValue(VARIANT* value) override;
  HRESULT PutValue(VARIANT value) override;
  HRESULT FormatValue(VARIANT value, BSTR* text) override;

  // IOleInPlaceActiveObject
  HRESULT TranslateAccelerator(winmsg::Msg* message) override;
  // These three notifications from the host are acknowledged with S_OK and otherwise ignored.
  HRESULT OnFrameWindowActivate(bool) override { return com::S_OK; }
  HRESULT OnDocWindowActivate(bool) override { return com::S_OK; }
  HRESULT EnableModeless(bool) override { return com::S_OK; }

  // IPersistStreamInit, IPersistPropertyBag and IPersistStorage (the stream form in "Contents")
  HRESULT GetClassID(com::CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT Load(com::IStream* stream) override;
  HRESULT Save(com::IStream* stream, bool clearDirty) override;
  HRESULT GetSizeMax(std::uint64_t* size) override;
  HRESULT InitNew() override;
  HRESULT Load(com::IPropertyBag* bag, com::IErrorLog* log) override;
  HRESULT Save(com::IPropertyBag* bag, bool clearDirty, bool saveAllProperties) override;
  HRESULT InitNew(com::IStorage* storage) override;
  HRESULT Load(com::IStorage* storage) override;
  HRESULT Save(com::IStorage* storage, bool sameAsLoad) override;
  HRESULT SaveCompleted(com::IStorage* storage) override;
  HRESULT HandsOffStorage() override;

  // IProvideClassInfo2, ISupportErrorInfo
  HRESULT GetClassInfo(com::ITypeInfo** info) override;
  HRESULT GetGUID(std::uint32_t kind, com::GUID* guid) override;
  HRESULT InterfaceSupportsErrorInfo(const com::IID& iid) override;

  // IConnectionPointContainer
  HRESULT EnumConnectionPoints(com::IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(const com::IID& iid, com::IConnectionPoint** point) override;

  // IObjectSafety
  HRESULT GetInterfaceSafetyOptions(const com::IID& iid, std::uint32_t* supported,
                                    std::uint32_t* enabled) override;
  HRESULT SetInterfaceSafetyOptions(const com::IID& iid, std::uint32_t mask, std::uint32_t enabled) override;

  // IDataObject: the selected text as CF_TEXT
  HRESULT GetData(const com::FORMATETC* format, com::STGMEDIUM* medium) override;
  // GetDataHere and GetCanonicalFormatEtc report E_NOTIMPL, so a consumer must use GetData.
  HRESULT GetDataHere(const com::FORMATETC*, com::STGMEDIUM*) override { return com::E_NOTIMPL; }
  HRESULT QueryGetData(const com::FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(const com::FORMATETC*, com::FORMATETC*) override { return com::E_NOTIMPL; }
  // Every SetData call is refused with E_OUTOFMEMORY, whatever format or medium it brings.
  HRESULT SetData(const com::FORMATETC*, com::STGMEDIUM*, bool) override { return com::E_OUTOFMEMORY; }
  HRESULT EnumFormatEtc(std::uint32_t direction, com::IEnumFORMATETC** formats) override;
  HRESULT DAdvise(const com::FORMATETC* format, std::uint32_t advf, com::IAdviseSink* sink,
                  std::uint32_t* connection) override;
  HRESULT DUnadvise(std::uint32_t connection) override;
  HRESULT EnumDAdvise(com::IEnumSTATDATA** connections) override;

  // IDropSource
  HRESULT QueryContinueDrag(bool escapePressed, std::uint32_t keyState) override;
  HRESULT GiveFeedback(std::uint32_t effect) override;

  // IDropTarget
  HRESULT DragEnter(com::IDataObject* data, std::uint32_t keyState, com::POINTL point,
                    std::uint32_t* effect) override;
  HRESULT DragOver(std::uint32_t keyState, com::POINTL point, std::uint32_t* effect) override;
  HRESULT DragLeave() override;
  HRESULT Drop(com::IDataObject* data, std::uint32_t keyState, com::POINTL point,
               std::uint32_t* effect) override;

  // ISpecifyPropertyPages, IPerPropertyBrowsing, ICategorizeProperties
  HRESULT GetPages(com::CAUUID* pages) override;
  HRESULT GetDisplayString(com::DISPID id, BSTR* text) override;
  // No property maps to a page through this call; GetPages lists the pages as a whole.
  HRESULT MapPropertyToPage(com::DISPID, com::CLSID*) override { return com::E_NOTIMPL; }
  HRESULT GetPredefinedStrings(com::DISPID id, com::CALPOLESTR* strings, com::CADWORD* cookies) override;
  HRESULT GetPredefinedValue(com::DISPID id, std::uint32_t cookie, VARIANT* value) override;
  HRESULT MapPropertyToCategory(com::DISPID id, com::PROPCAT* category) override;
  HRESULT GetCategoryName(com::PROPCAT category, com::LCID locale, BSTR* name) override;
  // The property frame with the box's pages (the properties verb).
  HRESULT ShowPropertyPages();

  // DataObjectOwner
  void FireSetData(IVBDataObject* data, std::int16_t* format) override;

  // SubObjectOwner
  void SubObjectChanged(std::int16_t id, com::DISPID dispid) override;
  HRESULT SubObjectRequestEdit(std::int16_t id, com::DISPID dispid) override;

  std::uint32_t Release() override;

  // The number box's window procedure (called by the window class).
  winmsg::LRESULT WindowMessage(const winmsg::WndProc& base, Hwnd hwnd, winmsg::UINT message,
                                winmsg::WPARAM wParam, winmsg::LPARAM lParam);
  // Stores the handle as soon as the window class reports the window. Calls made while the window
  // is still being created can then reach it through window_.
  void WindowCreating(Hwnd hwnd) { window_ = hwnd; }

 protected:
  // The result is untyped so one override can hand back a pointer to any interface it answers. It
  // is protected, so only the class and its bases reach it.
  void* QueryOther(const com::IID& iid) override;

  // Properties is incomplete in this header. props_ owns the single instance, and Field16 and the
  // Put helpers' member-pointer parameters select individual fields inside it.
  struct Properties;

 private:
  struct PersistedForm;
  using Field16 = std::int16_t Properties::*;

  bool HasWindow() const;
  // Sends to the engine window; 0 without one.
  winmsg::LRESULT Send(winmsg::UINT message, winmsg::WPARAM wParam = 0, winmsg::LPARAM lParam = 0);
  // found is optional and defaults to null, so callers that only want the value can omit it.
  com::Variant Ambient(com::DISPID id, bool* found = nullptr);
  bool AmbientUserMode();
  void ChangeStep(com::DISPID id);
  void NotifyProperty(com::DISPID id);
  void ChangeReaction(com::DISPID id);
  void CreationPush();
  void ApplyEditMode();
  void ApplyMousePointer();
  void ApplySpin();
  // Takes the engine's get and set messages along with the field, so one helper serves all four
  // margin properties.
  void PutMargin(std::int16_t Properties::*field, bool low, winmsg::UINT get, winmsg::UINT set,
                 com::DISPID id, std::int16_t value);
  // The value and bounds arrive as 32-bit numbers while the field is 16 bits. A caller passing an
  // int16 setter's value widens it first.
  HRESULT PutGuarded16(Field16 field, std::int32_t value, std::int32_t low, std::int32_t high,
                       winmsg::UINT message, com::DISPID id);
  HRESULT PutPlain16(Field16 field, std::int32_t value, std::int32_t low, std::int32_t high, bool lowBits,
                     winmsg::UINT message, com::DISPID id);
  // The VARIANT_BOOL is stored in a 16-bit Properties field, the same width VARIANT_BOOL has.
  HRESULT PutBool(Field16 field, VARIANT_BOOL value, bool guarded, winmsg::UINT message, com::DISPID id);
  HRESULT PutColor(OLE_COLOR Properties::*field, OLE_COLOR value, winmsg::UINT message, bool inLParam,
                   com::DISPID id);
  // The field is a Variant, as MinValue and MaxValue are declared VT_VARIANT in the type library.
  HRESULT PutEngineFirstLimit(com::Variant Properties::*field, const VARIANT& value, winmsg::UINT set,
                              winmsg::UINT get, com::DISPID id);
  HRESULT PutPicture(com::IPictureDisp* value, bool copy);
  HRESULT PutSubObject(com::IUnknown* value, std::int16_t id);
  HRESULT RunTimeOnly();
  // Returns 16 bits to match the Shift parameter that the key and mouse events declare as VT_I2.
  std::int16_t ShiftState() const;
  void DefaultsStep();
  // Only sets the flag; nothing here notifies the site of the change.
  void SetDirty(bool dirty) { dirty_ = dirty; }
  HRESULT LoadFrom(PropertyExchange& source);
  HRESULT SaveTo(PropertyExchange& target);

  // Events.
  void Fire(com::DISPID id, std::span<const com::VARIANT> arguments = {});
  winmsg::LRESULT KeyMessage(const winmsg::WndProc& base, Hwnd hwnd, winmsg::UINT message,
                             winmsg::WPARAM wParam, winmsg::LPARAM lParam);
  winmsg::LRESULT CharMessage(const winmsg::WndProc& base, Hwnd hwnd, winmsg::WPARAM wParam,
                              winmsg::LPARAM lParam);
  void MouseDownPath(int button, int x, int y);
  winmsg::LRESULT MouseMessage(const winmsg::WndProc& base, Hwnd hwnd, winmsg::UINT message,
                               winmsg::WPARAM wParam, winmsg::LPARAM lParam);
  winmsg::LRESULT DoubleClickMessage(const winmsg::WndProc& base, Hwnd hwnd, winmsg::UINT message,
                                     winmsg::WPARAM wParam, winmsg::LPARAM lParam);
  winmsg::LRESULT FocusLost(const winmsg::WndProc& base, Hwnd hwnd, winmsg::WPARAM wParam,
                            winmsg::LPARAM lParam);
  winmsg::LRESULT HitTest(const winmsg::WndProc& base, Hwnd hwnd, winmsg::WPARAM wParam,
                          winmsg::LPARAM lParam);
  bool InSpinStrip(int x, int y);
  winmsg::LRESULT PaintMessage(const winmsg::WndProc& base, Hwnd hwnd, winmsg::WPARAM wParam,
                               winmsg::LPARAM lParam);
  // Takes the procedure to call explicitly, so drawing can use engineProc_ when no window message
  // is being handled.
  void DrawOn(const winmsg::WndProc& base, Hwnd hwnd, winmsg::PaintSurface& surface, winmsg::Rect bounds);
  void TellPartnerOfChange();
  bool PassToPartner(const winmsg::Msg& message);
  winmsg::LRESULT CommandMessage(const winmsg::WndProc& base, Hwnd hwnd, winmsg::WPARAM wParam,
                                 winmsg::LPARAM lParam);

  // Drag and drop (control/numeric/drag_drop.cpp).
  // The automatic drag's share of the window's mouse, timer and cursor messages: true when it
  // took the message (the answer in `result`).
  bool DragMessage(const winmsg::WndProc& base, Hwnd hwnd, winmsg::UINT message, winmsg::WPARAM wParam,
                   winmsg::LPARAM lParam, winmsg::LRESULT* result);
  bool OverSelection(winmsg::Point client);
  int CharacterAt(winmsg::Point client);
  void RegisterDropTarget(bool on);
  HRESULT DropCaretStart(com::IDataObject* data, com::POINTL point, std::uint32_t* effect);
  void DestroyDropCaret();
  // Produces float coordinates because the OLEDragDrop and OLEDragOver events declare X and Y as
  // VT_R4 by reference.
  void HostPoint(com::POINTL screen, float* x, float* y);
  // state is 16 bits to match the State parameter of OLEDragOver, declared VT_I2 by reference.
  void FireDragOver(std::uint32_t* effect, std::uint32_t keyState, float x, float y, std::int16_t state);
  bool AmbientUIDead();

  // Owns the property values; the Put helpers and LoadFrom/SaveTo read and write through it.
  std::unique_ptr<Properties> props_;
  // Holds kNoWindow until WindowCreating stores the handle.
  Hwnd window_ = winmsg::kNoWindow;
  bool dirty_ = false;
  std::int16_t userMode_ = 0;
  // Holds the option bits passed to SetInterfaceSafetyOptions; it starts at 0.
  std::uint32_t safety_ = 0;
  // A counter rather than a flag, updated through FreezeEvents.
  int freezeCount_ = 0;
  winmsg::WndProc engineProc_;  // the engine's procedure, for drawing outside a message
  bool finalReleased_ = false;
  // site_ and inPlaceSite_ are ComPtr members, so they keep a reference on the host's sites for as
  // long as they are set.
  com::ComPtr<control::IOleClientSite> site_;
  com::ComPtr<control::IOleInPlaceSite> inPlaceSite_;
  winmsg::Rect position_{};
  bool inPlaceActive_ = false;
  ChangeSinkList sinks_;
  // These are the two connection points that FindConnectionPoint and EnumConnectionPoints can hand
  // out.
  com::ConnectionPoint eventPoint_;
  com::ConnectionPoint notifyPoint_;
  // Input state.
  std::uint32_t buttonState_ = 0;
  winmsg::Point pressPoint_{};
  bool keyConsumed_ = false;
  // Starts at -1. Its 16-bit width matches the Action parameter that KeyExit passes by reference.
  std::int16_t pendingExitAction_ = -1;
  // Starts true, unlike the other input flags, which all start false.
  bool exitGuard_ = true;
  // The host window the box edits for (IEmbeddedEditor).
  Hwnd partner_ = winmsg::kNoWindow;
  // Both are 16-bit, the width that SetChangedMark and SetTabToPartner take.
  std::int16_t changedMark_ = 0;
  std::int16_t tabToPartner_ = 0;
  bool partnerEcho_ = false;
  // Drag source.
  std::uint32_t dragButtons_ = 0;
  std::uint32_t cancelButtons_ = 0;
  bool dragActive_ = false;
  std::uint32_t lastFeedback_ = 0;
  bool dragPending_ = false;
  bool replayingPress_ = false;
  // Holds the advise connections made through DAdvise and removed through DUnadvise.
  com::DataAdvise dataAdvise_;
  // Drop target.
  std::uint32_t dropKeyState_ = 0;
  bool dropRegistered_ = false;
  // Holds a reference on the data object while a drop is in progress.
  com::ComPtr<TovelDataObject> dropData_;
  bool dropCaret_ = false;
  bool dropCaretMade_ = false;
};

// The control whose window is being created on this thread (the window class binds to it).
TovelControl*& CreatingControl();
// Drops the binding of a destroyed window.
void ForgetControlWindow(Hwnd hwnd);

// A new control object (its sub-objects created), as the class object makes it.
HRESULT CreateTovelControl(const com::IID& iid, void** object);

}  // namespace tarvex::tovel
