// The number box's late binding, containment, persistence and connection points.
#include <clocale>
#include <cstring>
#include <type_traits>
#include <utility>

#include "control/numeric/control_properties.h"
#include "control/numeric/tovel_control.h"
#include "platform/com/bstr.h"
#include "platform/com/property_bag.h"
#include "platform/text/cp932.h"

namespace tarvex::tovel {

using namespace com;

namespace {

// Fills a caller's VARIANT with one value under the given type tag. The tag and the C++ type
// together pick the union member: an int16 goes to boolVal when the tag is VT_BOOL and to iVal
// otherwise, and any type not listed is stored as an interface pointer in pdispVal. The BSTR or
// pointer is stored as given, so the VARIANT takes over the caller's reference.
template <class T>
HRESULT GiveVariant(VARIANT* result, VARTYPE type, T value) {
  // A null result means the caller discards the value. S_OK still comes back, and callers that
  // hold a BSTR or interface free it themselves in that case.
  if (!result) return S_OK;
  // VariantInit only resets the output, so whatever the caller's VARIANT held before is
  // overwritten, not released.
  VariantInit(result);
  result->vt = type;
  // The branches are chosen at compile time from T, so each instantiation compiles only the one
  // assignment its type fits.
  if constexpr (std::is_same_v<T, std::int16_t>) {
    if (type == VT_BOOL) {
      result->boolVal = value;
    } else {
      result->iVal = value;
    }
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    result->lVal = value;
  } else if constexpr (std::is_same_v<T, double>) {
    result->dblVal = value;
  } else if constexpr (std::is_same_v<T, BSTR>) {
    result->bstrVal = value;
  } else {
    result->pdispVal = value;
  }
  return S_OK;
}

}  // namespace

// Runs one late-bound call by member id. Property gets call the matching get_ method and wrap its
// value in result. Puts and putrefs hand the argument to put_ or putref_. Method ids call the
// method directly. Unknown ids give DISP_E_MEMBERNOTFOUND.
HRESULT TovelControl::CallMember(const FuncDesc& member, std::span<VARIANT> arguments, VARIANT* result) {
  // Anything that is not a property get is treated as a put, a putref or a method call. The macros
  // below branch only on this flag and on INVOKE_PROPERTYPUTREF.
  const bool get = member.kind == INVOKE_PROPERTYGET;
  // The value to assign is the last element of the span. An empty span leaves arg null, and only
  // the method ids at the end of the switch run without reading it.
  const VARIANT* arg = arguments.empty() ? nullptr : &arguments.back();
  // By-value arguments arrive converted to the declared type.
  auto i32 = [&] { return arg->lVal; };
  auto i16 = [&] { return arg->iVal; };
  auto boolean = [&] { return arg->boolVal; };
  auto color = [&] { return static_cast<OLE_COLOR>(arg->lVal); };
  // VariantCopyInd dereferences a by-reference argument into an owned copy, so the put method
  // receives a plain value that outlives the caller's reference.
  auto value = [&] {
    Variant v;
    VariantCopyInd(&v, arg);
    return v;
  };
  // Only a VT_DISPATCH argument yields a pointer. Empty, null or any other type gives null, which
  // the object macro passes on as a null object.
  auto dispatchOf = [&]() -> IDispatch* { return arg->vt == VT_DISPATCH ? arg->pdispVal : nullptr; };

// Every macro body returns on both paths, so the switch cases below need no break. Enum properties
// travel as VT_I4. A failed get returns its HRESULT and leaves result untouched.
#define TOVEL_ENUM(Name)                                    \
  if (get) {                                                \
    std::int32_t v = 0;                                     \
    HRESULT hr = get_##Name(&v);                            \
    return Failed(hr) ? hr : GiveVariant(result, VT_I4, v); \
  }                                                         \
  return put_##Name(i32());
// OLE_COLOR is unsigned and goes out as VT_I4 with the same bits, so a color with its top bit set
// reads back as a negative long.
#define TOVEL_COLOR(Name)                                                              \
  if (get) {                                                                           \
    OLE_COLOR v = 0;                                                                   \
    HRESULT hr = get_##Name(&v);                                                       \
    return Failed(hr) ? hr : GiveVariant(result, VT_I4, static_cast<std::int32_t>(v)); \
  }                                                                                    \
  return put_##Name(color());
// Sixteen-bit properties such as the margins and place counts travel as VT_I2, and a put takes
// iVal from the argument.
#define TOVEL_SHORT(Name)                                   \
  if (get) {                                                \
    std::int16_t v = 0;                                     \
    HRESULT hr = get_##Name(&v);                            \
    return Failed(hr) ? hr : GiveVariant(result, VT_I2, v); \
  }                                                         \
  return put_##Name(i16());
// VARIANT_BOOL is a 16-bit integer, so GiveVariant takes its int16 branch and, because of the
// VT_BOOL tag, stores into boolVal.
#define TOVEL_BOOL(Name)                                      \
  if (get) {                                                  \
    VARIANT_BOOL v = 0;                                       \
    HRESULT hr = get_##Name(&v);                              \
    return Failed(hr) ? hr : GiveVariant(result, VT_BOOL, v); \
  }                                                           \
  return put_##Name(boolean());
// The BSTR from the getter is handed to result without copying. When the caller wants no result,
// it is freed here instead. A put lends the argument's BSTR to the put method without passing
// ownership.
#define TOVEL_STRING(Name)                                                                          \
  if (get) {                                                                                        \
    BSTR v = nullptr;                                                                               \
    HRESULT hr = get_##Name(&v);                                                                    \
    return Failed(hr) ? hr : (result ? GiveVariant(result, VT_BSTR, v) : (SysFreeString(v), S_OK)); \
  }                                                                                                 \
  return put_##Name(arg->bstrVal);
// The getter fills a local Variant, and VariantCopy gives the caller its own copy, so the local
// one is released when it leaves scope. A put receives the dereferenced copy that value() makes.
#define TOVEL_VARIANT(Name)        \
  if (get) {                       \
    Variant v;                     \
    HRESULT hr = get_##Name(&v);   \
    if (Succeeded(hr) && result) { \
      VariantInit(result);         \
      VariantCopy(result, &v);     \
    }                              \
    return hr;                     \
  }                                \
  return put_##Name(value());
// There is no put branch. Every invoke kind on these ids runs the getter and returns its value.
#define TOVEL_READ(Name, Type, vt)                       \
  {                                                      \
    Type v{};                                            \
    HRESULT hr = get_##Name(&v);                         \
    return Failed(hr) ? hr : GiveVariant(result, vt, v); \
  }
// A get returns the interface as VT_DISPATCH, moving its reference into result or releasing it
// when there is no result. A put queries the argument for Interface. A dispatch argument lacking
// that interface fails with kInvalidPropertyValue, while a non-dispatch argument passes null.
// PROPERTYPUTREF goes to putref_, and a plain put goes to whatever PUT_<Name> names below.
#define TOVEL_OBJECT(Name, Interface)                                                     \
  if (get) {                                                                              \
    Interface* v = nullptr;                                                               \
    HRESULT hr = get_##Name(&v);                                                          \
    if (Failed(hr)) return hr;                                                            \
    if (!result) {                                                                        \
      if (v) v->Release();                                                                \
      return S_OK;                                                                        \
    }                                                                                     \
    return GiveVariant(result, VT_DISPATCH, static_cast<IDispatch*>(v));                  \
  }                                                                                       \
  {                                                                                       \
    ComPtr<Interface> given;                                                              \
    if (IDispatch* d = dispatchOf()) d->QueryInterface(Interface::kIid, given.PutVoid()); \
    if (dispatchOf() && !given) return kInvalidPropertyValue;                             \
    if (member.kind == INVOKE_PROPERTYPUTREF) return putref_##Name(given.Get());          \
    return PUT_##Name(given.Get());                                                       \
  }
// MouseIcon alone keeps a separate put_ method for a plain put. The other object properties send a
// plain put to the same putref_ that PROPERTYPUTREF uses.
#define PUT_MouseIcon put_MouseIcon
#define PUT_Font putref_Font
#define PUT_Caption putref_Caption
#define PUT_Spin putref_Spin
#define PUT_Key putref_Key

  // Each case expands to a macro that returns, so control never falls from one property into the
  // next.
  switch (member.id) {
    case kDispAlignHorizontal:
      TOVEL_ENUM(AlignHorizontal)
    case kDispAlignVertical:
      TOVEL_ENUM(AlignVertical)
    case DISPID_BACKCOLOR:
      TOVEL_COLOR(BackColor)
    case kDispEditMode:
      TOVEL_ENUM(EditMode)
    case kDispEditModeStatus:
      TOVEL_READ(EditModeStatus, std::int32_t, VT_I4)
    case DISPID_ENABLED:
      TOVEL_BOOL(Enabled)
    case kDispErrorBeep:
      TOVEL_BOOL(ErrorBeep)
    case DISPID_FORECOLOR:
      TOVEL_COLOR(ForeColor)
    case DISPID_HWND:
      // The getter fills a 32-bit integer, and the handle goes out as VT_I4.
      TOVEL_READ(hWnd, std::int32_t, VT_I4)
    case kDispMarginBottom:
      TOVEL_SHORT(MarginBottom)
    case kDispMarginLeft:
      TOVEL_SHORT(MarginLeft)
    case kDispMarginRight:
      TOVEL_SHORT(MarginRight)
    case kDispMarginTop:
      TOVEL_SHORT(MarginTop)
    case DISPID_MOUSEICON:
      TOVEL_OBJECT(MouseIcon, IPictureDisp)
    case DISPID_MOUSEPOINTER:
      TOVEL_ENUM(MousePointer)
    case kDispMoveOnLRKey:
      TOVEL_ENUM(MoveOnLRKey)
    case kDispOLEDragMode:
      TOVEL_ENUM(OLEDragMode)
    case kDispOLEDropMode:
      TOVEL_ENUM(OLEDropMode)
    case kDispReadOnly:
      TOVEL_BOOL(ReadOnly)
    case kDispShowContextMenu:
      TOVEL_BOOL(ShowContextMenu)
    case kDispVersion:
      TOVEL_STRING(Version)
    case DISPID_APPEARANCE:
      TOVEL_ENUM(Appearance)
    case DISPID_BORDERSTYLE:
      TOVEL_ENUM(BorderStyle)
    case kDispCaption:
      TOVEL_OBJECT(Caption, engine::ICaptionDisp)
    case kDispClearAction:
      TOVEL_ENUM(ClearAction)
    case kDispCurrentPosition:
      TOVEL_READ(CurrentPosition, std::int32_t, VT_I4)
    case kDispDecimalPlaces:
      TOVEL_SHORT(DecimalPlaces)
    case kDispDecimal:
      TOVEL_READ(Decimal, double, VT_R8)
    case kDispDecimalPoint:
      TOVEL_STRING(DecimalPoint)
    case DISPID_FONT:
      TOVEL_OBJECT(Font, IFontDisp)
    case kDispHighlightText:
      TOVEL_BOOL(HighlightText)
    case kDispIntegerPlaces:
      TOVEL_SHORT(IntegerPlaces)
    case kDispInteger:
      TOVEL_READ(Integer, double, VT_R8)
    case kDispKey:
      TOVEL_OBJECT(Key, engine::IKey)
    case kDispMaxValue:
      TOVEL_VARIANT(MaxValue)
    case kDispMinusSign:
      TOVEL_ENUM(MinusSign)
    case kDispMinValue:
      TOVEL_VARIANT(MinValue)
    case kDispNegativeColor:
      TOVEL_COLOR(NegativeColor)
    case kDispSelLength:
      TOVEL_ENUM(SelLength)
    case kDispSelStart:
      TOVEL_ENUM(SelStart)
    case kDispSelText:
      TOVEL_STRING(SelText)
    case kDispSpin:
      TOVEL_OBJECT(Spin, engine::ISpin)
    case kDispText:
      TOVEL_STRING(Text)
    case kDispValue:
      TOVEL_VARIANT(Value)
    case kDispValueIsNull:
      TOVEL_READ(ValueIsNull, VARIANT_BOOL, VT_BOOL)
    case kDispDataBind:
      TOVEL_VARIANT(DataBind)
    case DISPID_ABOUTBOX:
      return AboutBox();
    case DISPID_REFRESH:
      return Refresh();
    case kDispOLEDrag:
      return OLEDrag();
    case kDispClearControl:
      return ClearControl();
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
#undef TOVEL_ENUM
#undef TOVEL_COLOR
#undef TOVEL_SHORT
#undef TOVEL_BOOL
#undef TOVEL_STRING
#undef TOVEL_VARIANT
#undef TOVEL_READ
#undef TOVEL_OBJECT
#undef PUT_MouseIcon
#undef PUT_Font
#undef PUT_Caption
#undef PUT_Spin
#undef PUT_Key
}

// ---- containment -----------------------------------------------------------------------------

void TovelControl::DefaultsStep() {
  // Resets the stored properties to their starting values, then reads the container's ambient
  // font, colors and user mode. This runs from SetClientSite each time a non-null site arrives, so
  // a new site restores these defaults.
  Properties& p = *props_;
  p.marginBottom = p.marginLeft = p.marginRight = p.marginTop = 1;
  p.alignH = p.alignV = p.editMode = p.mousePointer = p.moveOnLRKey = 0;
  p.mouseIcon = nullptr;
  // VARIANT_BOOL fields take VARIANT_TRUE for true, and a plain 0 stands for VARIANT_FALSE.
  p.enabled = p.showContextMenu = VARIANT_TRUE;
  p.readOnly = p.errorBeep = 0;
  p.backColor = 0x80000005u;
  p.foreColor = 0x80000008u;
  // The ambient font is taken only when the container returns an object that answers IFont.
  // Otherwise p.font keeps whatever it already held.
  Variant font = Ambient(DISPID_AMBIENT_FONT);
  if ((font.Type() == VT_DISPATCH || font.Type() == VT_UNKNOWN) && font.punkVal) {
    ComPtr<IFont> asFont;
    if (Succeeded(font.punkVal->QueryInterface(IFont::kIid, asFont.PutVoid())))
      p.font = asFont.As<IFontDisp>();
  }
  // The ambient colors go only to the caption engine. The box's own BackColor and ForeColor keep
  // the values set above.
  const auto fore = static_cast<std::uint32_t>(Ambient(DISPID_AMBIENT_FORECOLOR).AsInt());
  const auto back = static_cast<std::uint32_t>(Ambient(DISPID_AMBIENT_BACKCOLOR).AsInt());
  if (auto caption = p.caption.As<engine::ICaptionEngine>()) caption->SetAmbient(p.font.Get(), back, fore);
  p.alignH = 1;
  p.alignV = 0;
  p.appearance = 1;
  p.borderStyle = 1;
  p.clearAction = 0;
  p.decimalPlaces = 0;
  p.highlightText = 0;
  p.integerPlaces = 0;
  p.oleDragMode = 0;
  p.oleDropMode = 0;
  p.minusSign = 1;
  p.negativeColor = 0xFF;
  // The C runtime locale supplies the decimal point. A missing separator, or one longer than a
  // character, falls back to '.', since only one character is stored.
  const std::lconv* conv = std::localeconv();
  const char point =
      conv && conv->decimal_point && std::strlen(conv->decimal_point) == 1 ? conv->decimal_point[0] : '.';
  p.decimalPoint = Bstr::FromAnsi(std::string(1, point));
  // The default range runs from -999999999999999 to 999999999999999, and Value starts at 0 inside
  // it.
  p.minValue = Variant(-999999999999999.0);
  p.maxValue = Variant(999999999999999.0);
  p.value = Variant(0.0);
  // Each existing sub-object is registered under its property id with this control as receiver.
  // The font uses the standard DISPID_FONT, narrowed to the int16 id the sink list takes.
  if (p.caption) sinks_.AttachSink(kDispCaption, p.caption.Get(), this);
  if (p.spin) sinks_.AttachSink(kDispSpin, p.spin.Get(), this);
  if (p.font) sinks_.AttachSink(static_cast<std::int16_t>(DISPID_FONT), p.font.Get(), this);
  bool found = false;
  // A container that does not report user mode is treated as run mode. userMode_ is -1 when the
  // ambient is missing or nonzero, and 0 only for a reported design mode, which HitTest reads as
  // design time.
  Variant mode = Ambient(DISPID_AMBIENT_USERMODE, &found);
  userMode_ = !found ? -1 : (mode.AsInt(0) != 0 ? -1 : 0);
}

// Stores the site and asks it for its in-place interface. A failed query leaves inPlaceSite_ null.
// A null site clears both and skips DefaultsStep, so the stored properties stay as they were.
HRESULT TovelControl::SetClientSite(control::IOleClientSite* site) {
  site_ = site;
  inPlaceSite_ = nullptr;
  if (site) {
    site->QueryInterface(control::IOleInPlaceSite::kIid, inPlaceSite_.PutVoid());
    DefaultsStep();
  }
  return S_OK;
}

HRESULT TovelControl::GetClientSite(control::IOleClientSite** site) {
  // A null out pointer gives E_POINTER before the site is copied.
  if (!ClearOut(site)) return E_POINTER;
  return site_.CopyTo(site);
}

// The save option is ignored. Closing only leaves in-place activation, which also destroys the
// window.
HRESULT TovelControl::Close(std::uint32_t) {
  return InPlaceDeactivate();
}

// The properties verb, or the primary verb at design time, opens the property pages instead of
// activating. The four activation verbs share one path: find an in-place site, work out the parent
// and rectangle, enter in-place activation once, create the window once, then UI-activate and
// show. Other verbs give E_NOTIMPL.
HRESULT TovelControl::DoVerb(std::int32_t verb, const winmsg::Msg*, control::IOleClientSite* site,
                             Hwnd parent, const winmsg::Rect* position) {
  if (verb == control::OLEIVERB_PROPERTIES || (verb == control::OLEIVERB_PRIMARY && !AmbientUserMode())) {
    return ShowPropertyPages();
  }
  if (verb != control::OLEIVERB_PRIMARY && verb != control::OLEIVERB_SHOW &&
      verb != control::OLEIVERB_INPLACEACTIVATE && verb != control::OLEIVERB_UIACTIVATE) {
    return E_NOTIMPL;
  }
  // The stored in-place site is preferred. The site passed in is queried only when none was
  // stored, and that result stays local to this call.
  ComPtr<control::IOleInPlaceSite> inPlace = inPlaceSite_;
  if (site && !inPlace) site->QueryInterface(control::IOleInPlaceSite::kIid, inPlace.PutVoid());
  // With no parent given, the in-place site's window becomes the parent. With neither, the window
  // is created with kNoWindow as parent.
  if (parent == winmsg::kNoWindow && inPlace) inPlace->GetWindow(&parent);
  winmsg::Rect rect{};
  // An explicit position wins. Otherwise the in-place site's window context supplies it, and with
  // neither the rectangle stays all zero.
  if (position) {
    rect = *position;
  } else if (inPlace) {
    winmsg::Rect clip{};
    inPlace->GetWindowContext(&rect, &clip);
  }
  if (!inPlaceActive_) {
    // Activation is refused unless the site answers exactly S_OK. A call without any in-place site
    // still marks the control active.
    if (inPlace && inPlace->CanInPlaceActivate() != S_OK) return E_FAIL;
    if (inPlace) inPlace->OnInPlaceActivate();
    inPlaceActive_ = true;
  }
  // position_ is set before CreateWindowEx, so messages handled during creation see the new
  // rectangle.
  position_ = rect;
  if (!HasWindow()) {
    // CreatingControl is set to this control for the length of CreateWindowEx and restored
    // afterwards, so a nested creation sees its own control and the outer one gets its value back.
    TovelControl* previous = std::exchange(CreatingControl(), this);
    Hwnd created = winmsg::CreateWindowEx(0, kControlClassName, "",
                                          winmsg::WS_CHILD | winmsg::WS_VISIBLE | winmsg::WS_CLIPSIBLINGS,
                                          rect.left, rect.top, rect.Width(), rect.Height(), parent, 0, 0);
    CreatingControl() = previous;
    // On failure the in-place activation is undone and the site told, so a later DoVerb starts
    // from an inactive control.
    if (created == winmsg::kNoWindow) {
      inPlaceActive_ = false;
      if (inPlace) inPlace->OnInPlaceDeactivate();
      return E_FAIL;
    }
  }
  // Only UIACTIVATE tells the site about UI activation. SHOW and INPLACEACTIVATE stop at in-place
  // activation.
  if (verb == control::OLEIVERB_UIACTIVATE && inPlace) inPlace->OnUIActivate();
  // ShowObject goes to the stored site, not to the one passed in.
  if (site_) site_->ShowObject();
  return S_OK;
}

HRESULT TovelControl::GetUserClassID(CLSID* clsid) {
  return Give(clsid, CLSID_kzTovel);
}

// The aspect is ignored, so every aspect reports the same flags. OLEMISC_SETCLIENTSITEFIRST asks
// the container for SetClientSite before initialization, which lets DefaultsStep run before stored
// values arrive.
HRESULT TovelControl::GetMiscStatus(std::uint32_t, std::uint32_t* status) {
  return Give(status, control::OLEMISC_SETCLIENTSITEFIRST | control::OLEMISC_ACTIVATEWHENVISIBLE |
                          control::OLEMISC_INSIDEOUT | control::OLEMISC_CANTLINKINSIDE |
                          control::OLEMISC_RECOMPOSEONRESIZE);
}

// Without a window, the out value is kNoWindow and the result is E_FAIL.
HRESULT TovelControl::GetWindow(Hwnd* window) {
  if (!window) return E_POINTER;
  *window = HasWindow() ? window_ : winmsg::kNoWindow;
  return HasWindow() ? S_OK : E_FAIL;
}

// A call while inactive returns S_OK at once. The window is destroyed before the site hears of the
// deactivation.
HRESULT TovelControl::InPlaceDeactivate() {
  if (!inPlaceActive_) return S_OK;
  inPlaceActive_ = false;
  if (HasWindow()) winmsg::DestroyWindow(window_);
  window_ = winmsg::kNoWindow;
  if (inPlaceSite_) inPlaceSite_->OnInPlaceDeactivate();
  return S_OK;
}

// Only the site is told. The control keeps its window and its in-place state.
HRESULT TovelControl::UIDeactivate() {
  if (inPlaceSite_ && inPlaceActive_) inPlaceSite_->OnUIDeactivate(false);
  return S_OK;
}

// The clip rectangle is ignored. The position is stored even when no window exists yet, and an
// existing window is moved and repainted.
HRESULT TovelControl::SetObjectRects(const winmsg::Rect* position, const winmsg::Rect*) {
  if (!position) return E_POINTER;
  position_ = *position;
  if (HasWindow()) {
    winmsg::MoveWindow(window_, position->left, position->top, position->Width(), position->Height(), true);
  }
  return S_OK;
}

HRESULT TovelControl::GetControlInfo(control::ControlInfo* info) {
  if (!info) return E_POINTER;
  // The accelerator list is rebuilt on every call, so a changed mnemonic replaces the old key.
  info->accelerators.clear();
  info->cAccel = 0;
  info->dwFlags = 0;
  // -1 remains when there is no caption engine or it reports no mnemonic, and -1 falls outside
  // both ranges below.
  std::int32_t mnemonic = -1;
  if (auto caption = props_->caption.As<engine::ICaptionEngine>()) caption->GetMnemonic(&mnemonic);
  // Alt with the caption's mnemonic: letters and digits are keys of their own; other
  // characters have no key to press.
  if (mnemonic >= 'a' && mnemonic <= 'z') mnemonic -= 'a' - 'A';
  // Letters and digits have virtual-key codes equal to their upper-case characters, so the
  // character serves as the key. For example, 'k' becomes 'K', 0x4B, and is reported with FVIRTKEY
  // and FALT and command 1. A mnemonic such as '&' gives no accelerator.
  if ((mnemonic >= 'A' && mnemonic <= 'Z') || (mnemonic >= '0' && mnemonic <= '9')) {
    info->accelerators.push_back({static_cast<std::uint8_t>(control::FVIRTKEY | control::FALT),
                                  static_cast<std::uint16_t>(mnemonic), 1});
    info->cAccel = 1;
  }
  return S_OK;
}

HRESULT TovelControl::OnMnemonic(const winmsg::Msg*) {
  return S_OK;
}
HRESULT TovelControl::OnAmbientPropertyChange(DISPID id) {
  // Only the UI-dead ambient matters, and only while dropping is enabled. The drop target is
  // registered while the UI is live and revoked while it is dead.
  if (id == DISPID_AMBIENT_UIDEAD && props_->oleDropMode != 0) RegisterDropTarget(!AmbientUIDead());
  return S_OK;
}
HRESULT TovelControl::FreezeEvents(bool freeze) {
  // Nested freezes are counted: each freeze adds one and each thaw subtracts one.
  freezeCount_ += freeze ? 1 : -1;
  return S_OK;
}

// ---- class info, errors, connection points, safety -----------------------------------------

HRESULT TovelControl::GetClassInfo(ITypeInfo** info) {
  if (!ClearOut(info)) return E_POINTER;
  return TovelClassInfo().CopyTo(info);
}

// Only the default source dispatch IID is answered, and it is the event interface.
HRESULT TovelControl::GetGUID(std::uint32_t kind, GUID* guid) {
  if (!guid) return E_POINTER;
  if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
  *guid = DIID_ITovelEvents;
  return S_OK;
}

HRESULT TovelControl::InterfaceSupportsErrorInfo(const IID& iid) {
  // Error info is claimed for ITovel alone. Every other IID gets S_FALSE.
  return iid == ITovel::kIid ? S_OK : S_FALSE;
}

HRESULT TovelControl::EnumConnectionPoints(IEnumConnectionPoints** points) {
  // There are two connection points, the event point and the notify point, in that order.
  ConnectionPoint* list[] = {&eventPoint_, &notifyPoint_};
  return EnumPoints(list, points);
}

HRESULT TovelControl::FindConnectionPoint(const IID& iid, IConnectionPoint** point) {
  ConnectionPoint* list[] = {&eventPoint_, &notifyPoint_};
  return FindPoint(list, iid, point);
}

HRESULT TovelControl::GetInterfaceSafetyOptions(const IID& iid, std::uint32_t* supported,
                                                std::uint32_t* enabled) {
  // Safety options exist only for IDispatch. Its one supported option is the untrusted-caller
  // flag, and the enabled set is whatever SetInterfaceSafetyOptions stored.
  if (!supported || !enabled) return E_POINTER;
  if (iid == IDispatch::kIid) {
    *supported = control::INTERFACESAFE_FOR_UNTRUSTED_CALLER;
    *enabled = safety_;
    return S_OK;
  }
  *supported = 0;
  *enabled = 0;
  return E_NOINTERFACE;
}

HRESULT TovelControl::SetInterfaceSafetyOptions(const IID& iid, std::uint32_t mask, std::uint32_t enabled) {
  if (iid == IDispatch::kIid) {
    // Only bits inside the mask are kept. For example, mask 1 with enabled 3 stores 1.
    safety_ = mask & enabled;
    return S_OK;
  }
  if (iid == IPersistPropertyBag::kIid) {
    // This succeeds only when enabled is exactly the untrusted-data flag, and nothing is stored
    // for it.
    return enabled == control::INTERFACESAFE_FOR_UNTRUSTED_DATA ? S_OK : E_FAIL;
  }
  return E_NOINTERFACE;
}

void TovelControl::SubObjectChanged(std::int16_t id, DISPID) {
  // A sub-object's change is announced as a change of the property it belongs to. The sub-object's
  // own DISPID is dropped.
  NotifyProperty(id);
}

HRESULT TovelControl::SubObjectRequestEdit(std::int16_t, DISPID) {
  // Edit requests from sub-objects are always granted.
  return S_OK;
}

}  // namespace tarvex::tovel
