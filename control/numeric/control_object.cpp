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

template <class T>
HRESULT GiveVariant(VARIANT* result, VARTYPE type, T value) {
  if (!result) return S_OK;
  VariantInit(result);
  result->vt = type;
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

HRESULT TovelControl::CallMember(const FuncDesc& member, std::span<VARIANT> arguments, VARIANT* result) {
  const bool get = member.kind == INVOKE_PROPERTYGET;
  const VARIANT* arg = arguments.empty() ? nullptr : &arguments.back();
  // By-value arguments arrive converted to the declared type.
  auto i32 = [&] { return arg->lVal; };
  auto i16 = [&] { return arg->iVal; };
  auto boolean = [&] { return arg->boolVal; };
  auto color = [&] { return static_cast<OLE_COLOR>(arg->lVal); };
  auto value = [&] {
    Variant v;
    VariantCopyInd(&v, arg);
    return v;
  };
  auto dispatchOf = [&]() -> IDispatch* { return arg->vt == VT_DISPATCH ? arg->pdispVal : nullptr; };

#define TOVEL_ENUM(Name)                                    \
  if (get) {                                                \
    std::int32_t v = 0;                                     \
    HRESULT hr = get_##Name(&v);                            \
    return Failed(hr) ? hr : GiveVariant(result, VT_I4, v); \
  }                                                         \
  return put_##Name(i32());
#define TOVEL_COLOR(Name)                                                              \
  if (get) {                                                                           \
    OLE_COLOR v = 0;                                                                   \
    HRESULT hr = get_##Name(&v);                                                       \
    return Failed(hr) ? hr : GiveVariant(result, VT_I4, static_cast<std::int32_t>(v)); \
  }                                                                                    \
  return put_##Name(color());
#define TOVEL_SHORT(Name)                                   \
  if (get) {                                                \
    std::int16_t v = 0;                                     \
    HRESULT hr = get_##Name(&v);                            \
    return Failed(hr) ? hr : GiveVariant(result, VT_I2, v); \
  }                                                         \
  return put_##Name(i16());
#define TOVEL_BOOL(Name)                                      \
  if (get) {                                                  \
    VARIANT_BOOL v = 0;                                       \
    HRESULT hr = get_##Name(&v);                              \
    return Failed(hr) ? hr : GiveVariant(result, VT_BOOL, v); \
  }                                                           \
  return put_##Name(boolean());
#define TOVEL_STRING(Name)                                                                          \
  if (get) {                                                                                        \
    BSTR v = nullptr;                                                                               \
    HRESULT hr = get_##Name(&v);                                                                    \
    return Failed(hr) ? hr : (result ? GiveVariant(result, VT_BSTR, v) : (SysFreeString(v), S_OK)); \
  }                                                                                                 \
  return put_##Name(arg->bstrVal);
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
#define TOVEL_READ(Name, Type, vt)                       \
  {                                                      \
    Type v{};                                            \
    HRESULT hr = get_##Name(&v);                         \
    return Failed(hr) ? hr : GiveVariant(result, vt, v); \
  }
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
#define PUT_MouseIcon put_MouseIcon
#define PUT_Font putref_Font
#define PUT_Caption putref_Caption
#define PUT_Spin putref_Spin
#define PUT_Key putref_Key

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
  Properties& p = *props_;
  p.marginBottom = p.marginLeft = p.marginRight = p.marginTop = 1;
  p.alignH = p.alignV = p.editMode = p.mousePointer = p.moveOnLRKey = 0;
  p.mouseIcon = nullptr;
  p.enabled = p.showContextMenu = VARIANT_TRUE;
  p.readOnly = p.errorBeep = 0;
  p.backColor = 0x80000005u;
  p.foreColor = 0x80000008u;
  Variant font = Ambient(DISPID_AMBIENT_FONT);
  if ((font.Type() == VT_DISPATCH || font.Type() == VT_UNKNOWN) && font.punkVal) {
    ComPtr<IFont> asFont;
    if (Succeeded(font.punkVal->QueryInterface(IFont::kIid, asFont.PutVoid())))
      p.font = asFont.As<IFontDisp>();
  }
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
  const std::lconv* conv = std::localeconv();
  const char point =
      conv && conv->decimal_point && std::strlen(conv->decimal_point) == 1 ? conv->decimal_point[0] : '.';
  p.decimalPoint = Bstr::FromAnsi(std::string(1, point));
  p.minValue = Variant(-999999999999999.0);
  p.maxValue = Variant(999999999999999.0);
  p.value = Variant(0.0);
  if (p.caption) sinks_.AttachSink(kDispCaption, p.caption.Get(), this);
  if (p.spin) sinks_.AttachSink(kDispSpin, p.spin.Get(), this);
  if (p.font) sinks_.AttachSink(static_cast<std::int16_t>(DISPID_FONT), p.font.Get(), this);
  bool found = false;
  Variant mode = Ambient(DISPID_AMBIENT_USERMODE, &found);
  userMode_ = !found ? -1 : (mode.AsInt(0) != 0 ? -1 : 0);
}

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
  if (!ClearOut(site)) return E_POINTER;
  return site_.CopyTo(site);
}

HRESULT TovelControl::Close(std::uint32_t) {
  return InPlaceDeactivate();
}

HRESULT TovelControl::DoVerb(std::int32_t verb, const winmsg::Msg*, control::IOleClientSite* site,
                             Hwnd parent, const winmsg::Rect* position) {
  if (verb == control::OLEIVERB_PRIMARY && !AmbientUserMode()) return S_OK;  // property pages: later
  if (verb != control::OLEIVERB_PRIMARY && verb != control::OLEIVERB_SHOW &&
      verb != control::OLEIVERB_INPLACEACTIVATE && verb != control::OLEIVERB_UIACTIVATE) {
    return E_NOTIMPL;
  }
  ComPtr<control::IOleInPlaceSite> inPlace = inPlaceSite_;
  if (site && !inPlace) site->QueryInterface(control::IOleInPlaceSite::kIid, inPlace.PutVoid());
  if (parent == winmsg::kNoWindow && inPlace) inPlace->GetWindow(&parent);
  winmsg::Rect rect{};
  if (position) {
    rect = *position;
  } else if (inPlace) {
    winmsg::Rect clip{};
    inPlace->GetWindowContext(&rect, &clip);
  }
  if (!inPlaceActive_) {
    if (inPlace && inPlace->CanInPlaceActivate() != S_OK) return E_FAIL;
    if (inPlace) inPlace->OnInPlaceActivate();
    inPlaceActive_ = true;
  }
  position_ = rect;
  if (!HasWindow()) {
    TovelControl* previous = std::exchange(CreatingControl(), this);
    Hwnd created = winmsg::CreateWindowEx(0, kControlClassName, "",
                                          winmsg::WS_CHILD | winmsg::WS_VISIBLE | winmsg::WS_CLIPSIBLINGS,
                                          rect.left, rect.top, rect.Width(), rect.Height(), parent, 0, 0);
    CreatingControl() = previous;
    if (created == winmsg::kNoWindow) {
      inPlaceActive_ = false;
      if (inPlace) inPlace->OnInPlaceDeactivate();
      return E_FAIL;
    }
  }
  if (verb == control::OLEIVERB_UIACTIVATE && inPlace) inPlace->OnUIActivate();
  if (site_) site_->ShowObject();
  return S_OK;
}

HRESULT TovelControl::GetUserClassID(CLSID* clsid) {
  return Give(clsid, CLSID_kzTovel);
}

HRESULT TovelControl::GetMiscStatus(std::uint32_t, std::uint32_t* status) {
  return Give(status, control::OLEMISC_SETCLIENTSITEFIRST | control::OLEMISC_ACTIVATEWHENVISIBLE |
                          control::OLEMISC_INSIDEOUT | control::OLEMISC_CANTLINKINSIDE |
                          control::OLEMISC_RECOMPOSEONRESIZE);
}

HRESULT TovelControl::GetWindow(Hwnd* window) {
  if (!window) return E_POINTER;
  *window = HasWindow() ? window_ : winmsg::kNoWindow;
  return HasWindow() ? S_OK : E_FAIL;
}

HRESULT TovelControl::InPlaceDeactivate() {
  if (!inPlaceActive_) return S_OK;
  inPlaceActive_ = false;
  if (HasWindow()) winmsg::DestroyWindow(window_);
  window_ = winmsg::kNoWindow;
  if (inPlaceSite_) inPlaceSite_->OnInPlaceDeactivate();
  return S_OK;
}

HRESULT TovelControl::UIDeactivate() {
  if (inPlaceSite_ && inPlaceActive_) inPlaceSite_->OnUIDeactivate(false);
  return S_OK;
}

HRESULT TovelControl::SetObjectRects(const winmsg::Rect* position, const winmsg::Rect*) {
  if (!position) return E_POINTER;
  position_ = *position;
  if (HasWindow()) {
    winmsg::MoveWindow(window_, position->left, position->top, position->Width(), position->Height(), true);
  }
  return S_OK;
}

HRESULT TovelControl::OnMnemonic(const winmsg::Msg*) {
  return S_OK;
}
HRESULT TovelControl::OnAmbientPropertyChange(DISPID) {
  return S_OK;
}
HRESULT TovelControl::FreezeEvents(bool freeze) {
  freezeCount_ += freeze ? 1 : -1;
  return S_OK;
}

// ---- persistence -----------------------------------------------------------------------------

HRESULT TovelControl::GetClassID(CLSID* clsid) {
  return Give(clsid, CLSID_kzTovel);
}
HRESULT TovelControl::IsDirty() {
  return dirty_ ? S_OK : S_FALSE;
}
HRESULT TovelControl::Load(IStream*) {
  return E_NOTIMPL;
}
HRESULT TovelControl::Save(IStream*, bool) {
  return E_NOTIMPL;
}
HRESULT TovelControl::GetSizeMax(std::uint64_t*) {
  return E_NOTIMPL;
}
HRESULT TovelControl::InitNew() {
  return S_OK;
}

namespace {

bool ValidVarType(std::int32_t word) {
  const auto type = static_cast<VARTYPE>(word & 0xFFFF);
  return type == VT_EMPTY || type == VT_NULL || type == VT_I2 || type == VT_I4 || type == VT_R8;
}

// The data bytes of a VARIANT-valued property as the bag carries them (a double's bits).
double DataBytes(const VARIANT& value) {
  double bits = 0;
  if (value.vt == VT_R8 || value.vt == VT_I2 || value.vt == VT_I4) {
    std::int64_t raw = 0;
    if (value.vt == VT_R8) {
      std::memcpy(&raw, &value.dblVal, 8);
    } else if (value.vt == VT_I2) {
      raw = static_cast<std::uint16_t>(value.iVal);
    } else {
      raw = static_cast<std::uint32_t>(value.lVal);
    }
    std::memcpy(&bits, &raw, 8);
  }
  return bits;
}

Variant Compose(VARTYPE type, double bits) {
  Variant out;
  std::int64_t raw = 0;
  std::memcpy(&raw, &bits, 8);
  switch (type) {
    case VT_R8:
      out = Variant(bits);
      break;
    case VT_I2:
      out = Variant(static_cast<std::int16_t>(raw & 0xFFFF));
      break;
    case VT_I4:
      out = Variant(static_cast<std::int32_t>(raw & 0xFFFFFFFF));
      break;
    case VT_NULL:
      out = Variant::Null();
      break;
    default:
      break;
  }
  return out;
}

// Reads `name` as `type`: true with the value when the bag has it; `bad` when it has it in a
// form that cannot be taken.
bool ReadBag(IPropertyBag* bag, IErrorLog* log, const char16_t* name, VARTYPE type, Variant* out, bool* bad) {
  Variant v;
  v.vt = type;
  const HRESULT hr = bag->Read(name, &v, log);
  if (hr == E_INVALIDARG) return false;  // not in the bag: the default stays
  if (Failed(hr) || v.Type() != type) {
    *bad = true;
    return false;
  }
  *out = std::move(v);
  return true;
}

}  // namespace

HRESULT TovelControl::Load(IPropertyBag* bag, IErrorLog* log) {
  if (!bag) return E_POINTER;
  // Everything is read into a copy first; the control takes it only when every item that
  // the bag holds is sound, so a bad bag leaves the control as it was.
  Properties next = *props_;
  bool bad = false;
  Variant v;
  auto readLong = [&](const char16_t* name, std::int32_t* field) {
    if (ReadBag(bag, log, name, VT_I4, &v, &bad)) *field = v.lVal;
  };
  auto readShort = [&](const char16_t* name, std::int16_t* field, std::int32_t low, std::int32_t high) {
    if (!ReadBag(bag, log, name, VT_I2, &v, &bad)) return;
    if (v.iVal < low || v.iVal > high) {
      bad = true;
      return;
    }
    *field = v.iVal;
  };
  auto readBool = [&](const char16_t* name, std::int16_t* field) {
    if (ReadBag(bag, log, name, VT_I2, &v, &bad)) *field = v.iVal;
  };
  auto readColor = [&](const char16_t* name, OLE_COLOR* field, bool systemRuleOnly) {
    if (!ReadBag(bag, log, name, VT_I4, &v, &bad)) return;
    const auto color = static_cast<OLE_COLOR>(v.lVal);
    const bool system = (color & 0x80000000u) != 0;
    if ((system && (color & 0x7FFFFFFFu) > 24) || (!system && !systemRuleOnly && color > 0xFFFFFFu)) {
      bad = true;
      return;
    }
    *field = color;
  };
  auto readObject = [&](const char16_t* name, const IID& iid, auto* field) {
    if (!ReadBag(bag, log, name, VT_UNKNOWN, &v, &bad)) return;
    if (!v.punkVal) return;
    using Target = std::remove_reference_t<decltype(*field->Get())>;
    ComPtr<Target> object;
    if (Failed(v.punkVal->QueryInterface(iid, object.PutVoid())) || !object) {
      bad = true;
      return;
    }
    *field = object;
  };

  readLong(u"_Version", &next.version);
  readLong(u"_ExtentX", &next.extentX);
  readLong(u"_ExtentY", &next.extentY);
  if (next.extentX < 0 || next.extentY < 0) bad = true;
  readObject(u"Caption", engine::ICaptionDisp::kIid, &next.caption);
  readObject(u"Font", IFontDisp::kIid, &next.font);
  readObject(u"Keys", engine::IKey::kIid, &next.key);
  ComPtr<IPicture> icon = next.mouseIcon;
  readObject(u"MouseIcon", IPicture::kIid, &icon);
  if (icon != next.mouseIcon) {
    std::int16_t type = PICTYPE_NONE;
    if (Failed(icon->get_Type(&type)) || (type != PICTYPE_ICON && type != PICTYPE_NONE)) bad = true;
    next.mouseIcon = icon;
  }
  readObject(u"Spin", engine::ISpin::kIid, &next.spin);
  readShort(u"AlignHorizontal", &next.alignH, 0, 2);
  readShort(u"AlignVertical", &next.alignV, 0, 2);
  readShort(u"Appearance", &next.appearance, 0, 2);
  readColor(u"BackColor", &next.backColor, false);
  readShort(u"BorderStyle", &next.borderStyle, 0, 1);
  readShort(u"ClearAction", &next.clearAction, 0, 1);
  readShort(u"DecimalPlaces", &next.decimalPlaces, 0, 14);
  if (ReadBag(bag, log, u"DecimalPoint", VT_BSTR, &v, &bad)) {
    bool lossless = true;
    const std::string ansi = BstrToAnsi(v.bstrVal, &lossless);
    if (!lossless || ansi.size() != 1 || text::IsLeadByte(static_cast<unsigned char>(ansi[0]))) {
      bad = true;
    } else {
      next.decimalPoint = Bstr::Attach(SysAllocString(v.bstrVal));
    }
  }
  readShort(u"EditMode", &next.editMode, 0, 3);
  readBool(u"Enabled", &next.enabled);
  readBool(u"ErrorBeep", &next.errorBeep);
  readColor(u"ForeColor", &next.foreColor, false);
  readBool(u"HighlightText", &next.highlightText);
  readShort(u"IntegerPlaces", &next.integerPlaces, 0, 15);
  readShort(u"MarginBottom", &next.marginBottom, 0, 32767);
  readShort(u"MarginLeft", &next.marginLeft, 0, 32767);
  readShort(u"MarginRight", &next.marginRight, 0, 32767);
  readShort(u"MarginTop", &next.marginTop, 0, 32767);
  double maxBits = DataBytes(next.maxValue);
  double minBits = DataBytes(next.minValue);
  double valueBits = DataBytes(next.value);
  if (ReadBag(bag, log, u"MaxValue", VT_R8, &v, &bad)) maxBits = v.dblVal;
  readShort(u"MinusSign", &next.minusSign, 0, 2);
  if (ReadBag(bag, log, u"MinValue", VT_R8, &v, &bad)) minBits = v.dblVal;
  std::int16_t pointer = next.mousePointer;
  readShort(u"MousePointer", &pointer, 0, 99);
  if (pointer > 15 && pointer != 99) bad = true;
  next.mousePointer = pointer;
  readShort(u"MoveOnLRKey", &next.moveOnLRKey, 0, 3);
  readColor(u"NegativeColor", &next.negativeColor, true);
  readShort(u"OLEDragMode", &next.oleDragMode, 0, 1);
  readShort(u"OLEDropMode", &next.oleDropMode, 0, 2);
  readBool(u"ReadOnly", &next.readOnly);
  readBool(u"ShowContextMenu", &next.showContextMenu);
  std::int32_t valueVT = next.value.Type();
  std::int32_t maxVT = next.maxValue.Type();
  std::int32_t minVT = next.minValue.Type();
  readLong(u"ValueVT", &valueVT);
  if (ReadBag(bag, log, u"Value", VT_R8, &v, &bad)) valueBits = v.dblVal;
  readLong(u"MaxValueVT", &maxVT);
  readLong(u"MinValueVT", &minVT);
  if (!ValidVarType(valueVT) || !ValidVarType(maxVT) || !ValidVarType(minVT)) bad = true;
  if (bad) return E_FAIL;

  next.value = Compose(static_cast<VARTYPE>(valueVT & 0xFFFF), valueBits);
  next.maxValue = Compose(static_cast<VARTYPE>(maxVT & 0xFFFF), maxBits);
  next.minValue = Compose(static_cast<VARTYPE>(minVT & 0xFFFF), minBits);
  dirty_ = false;
  sinks_.RemoveSink(kDispCaption);
  sinks_.RemoveSink(kDispSpin);
  sinks_.RemoveSink(static_cast<std::int16_t>(DISPID_FONT));
  *props_ = std::move(next);
  dirty_ = false;
  if (props_->caption) sinks_.AttachSink(kDispCaption, props_->caption.Get(), this);
  if (props_->spin) sinks_.AttachSink(kDispSpin, props_->spin.Get(), this);
  if (props_->font) sinks_.AttachSink(static_cast<std::int16_t>(DISPID_FONT), props_->font.Get(), this);
  return S_OK;
}

HRESULT TovelControl::Save(IPropertyBag* bag, bool, bool) {
  if (!bag) return E_POINTER;
  dirty_ = false;
  const Properties& p = *props_;
  auto write = [&](const char16_t* name, Variant value) { bag->Write(name, &value); };
  auto writeObject = [&](const char16_t* name, IUnknown* object) {
    if (object) write(name, Variant(object));
  };
  write(u"_Version", Variant(p.version));
  write(u"_ExtentX", Variant(p.extentX));
  write(u"_ExtentY", Variant(p.extentY));
  writeObject(u"Caption", p.caption.Get());
  writeObject(u"Font", p.font.Get());
  writeObject(u"Keys", p.key.Get());
  writeObject(u"MouseIcon", p.mouseIcon.Get());
  writeObject(u"Spin", p.spin.Get());
  write(u"AlignHorizontal", Variant(p.alignH));
  write(u"AlignVertical", Variant(p.alignV));
  write(u"Appearance", Variant(p.appearance));
  write(u"BackColor", Variant(static_cast<std::int32_t>(p.backColor)));
  write(u"BorderStyle", Variant(p.borderStyle));
  write(u"ClearAction", Variant(p.clearAction));
  write(u"DecimalPlaces", Variant(p.decimalPlaces));
  write(u"DecimalPoint", Variant(p.decimalPoint.View()));
  write(u"EditMode", Variant(p.editMode));
  write(u"Enabled", Variant(p.enabled));
  write(u"ErrorBeep", Variant(p.errorBeep));
  write(u"ForeColor", Variant(static_cast<std::int32_t>(p.foreColor)));
  write(u"HighlightText", Variant(p.highlightText));
  write(u"IntegerPlaces", Variant(p.integerPlaces));
  write(u"MarginBottom", Variant(p.marginBottom));
  write(u"MarginLeft", Variant(p.marginLeft));
  write(u"MarginRight", Variant(p.marginRight));
  write(u"MarginTop", Variant(p.marginTop));
  write(u"MaxValue", Variant(DataBytes(p.maxValue)));
  write(u"MinusSign", Variant(p.minusSign));
  write(u"MinValue", Variant(DataBytes(p.minValue)));
  write(u"MousePointer", Variant(p.mousePointer));
  write(u"MoveOnLRKey", Variant(p.moveOnLRKey));
  write(u"NegativeColor", Variant(static_cast<std::int32_t>(p.negativeColor)));
  write(u"OLEDragMode", Variant(p.oleDragMode));
  write(u"OLEDropMode", Variant(p.oleDropMode));
  write(u"ReadOnly", Variant(p.readOnly));
  write(u"ShowContextMenu", Variant(p.showContextMenu));
  write(u"ValueVT", Variant(static_cast<std::int32_t>(p.value.Type())));
  write(u"Value", Variant(DataBytes(p.value)));
  write(u"MaxValueVT", Variant(static_cast<std::int32_t>(p.maxValue.Type())));
  write(u"MinValueVT", Variant(static_cast<std::int32_t>(p.minValue.Type())));
  dirty_ = false;
  return S_OK;
}

// ---- class info, errors, connection points, safety -----------------------------------------

HRESULT TovelControl::GetClassInfo(ITypeInfo** info) {
  if (!ClearOut(info)) return E_POINTER;
  return TovelClassInfo().CopyTo(info);
}

HRESULT TovelControl::GetGUID(std::uint32_t kind, GUID* guid) {
  if (!guid) return E_POINTER;
  if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
  *guid = DIID_ITovelEvents;
  return S_OK;
}

HRESULT TovelControl::InterfaceSupportsErrorInfo(const IID& iid) {
  return iid == ITovel::kIid ? S_OK : S_FALSE;
}

HRESULT TovelControl::EnumConnectionPoints(IEnumConnectionPoints** points) {
  ConnectionPoint* list[] = {&eventPoint_, &notifyPoint_};
  return EnumPoints(list, points);
}

HRESULT TovelControl::FindConnectionPoint(const IID& iid, IConnectionPoint** point) {
  ConnectionPoint* list[] = {&eventPoint_, &notifyPoint_};
  return FindPoint(list, iid, point);
}

HRESULT TovelControl::GetInterfaceSafetyOptions(const IID& iid, std::uint32_t* supported,
                                                std::uint32_t* enabled) {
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
    safety_ = mask & enabled;
    return S_OK;
  }
  if (iid == IPersistPropertyBag::kIid) {
    return enabled == control::INTERFACESAFE_FOR_UNTRUSTED_DATA ? S_OK : E_FAIL;
  }
  return E_NOINTERFACE;
}

void TovelControl::SubObjectChanged(std::int16_t id, DISPID) {
  NotifyProperty(id);
}

HRESULT TovelControl::SubObjectRequestEdit(std::int16_t, DISPID) {
  return S_OK;
}

}  // namespace tarvex::tovel
