/*
 * Implements the number box's COM object. It keeps property values in a Properties block, forwards
 * each change to the engine edit window through ENGM_ messages and reports it to containers. A
 * typical put validates its argument, stores the value and sends the matching message when a
 * window exists; ChangeStep then marks the object dirty, raises the property-change notification,
 * applies side effects and repaints. Some puts go to the engine first and store only what it
 * accepts. Windows are bound to controls through a global handle map, filled during creation from
 * the thread-local CreatingControl, and CreationPush sends the whole stored state to the window.
 */
#include "control/numeric/tovel_control.h"

#include <clocale>
#include <cstring>
#include <map>
#include <mutex>

#include "control/engine/engine_messages.h"
#include "control/numeric/about_box.h"
#include "control/numeric/control_properties.h"
#include "platform/com/bstr.h"
#include "platform/com/class_factory.h"
#include "platform/com/stream.h"
#include "platform/text/cp932.h"
#include "platform/winmsg/input.h"
#include "platform/winmsg/messages.h"

namespace tarvex::tovel {

using namespace com;
using namespace engine;
using winmsg::LPARAM;
using winmsg::LRESULT;
using winmsg::UINT;
using winmsg::WndProc;
using winmsg::WPARAM;

namespace {

// The raw SWP_FRAMECHANGED bit. ChangeReaction passes it so the window recomputes its frame after
// the caption changes.
constexpr UINT kSwpFrameChanged = 0x0020;

// Locked once per live control: the constructor locks it and the destructor unlocks it.
ModuleLock gLock;

std::mutex gWindowsMutex;
// Maps window handles to their controls for ControlWindowProc. Every lookup, insert and erase goes
// through gWindowsMutex.
std::map<Hwnd, TovelControl*> gWindows;

TovelControl* ControlOf(Hwnd hwnd) {
  std::lock_guard lock(gWindowsMutex);
  auto it = gWindows.find(hwnd);
  return it == gWindows.end() ? nullptr : it->second;
}

void Forget(Hwnd hwnd) {
  std::lock_guard lock(gWindowsMutex);
  gWindows.erase(hwnd);
}

// The window procedure of the superclass. It routes each message to the owning control, or to the
// engine class's procedure when there is none. A window not yet in the map is bound on WM_NCCREATE
// or WM_CREATE to the control that the current thread put in CreatingControl, so the control sees
// its window's early messages. Messages that arrive before binding go straight to base.
LRESULT ControlWindowProc(const WndProc& base, Hwnd hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TovelControl* control = ControlOf(hwnd);
  if (!control && CreatingControl() && (message == winmsg::WM_NCCREATE || message == winmsg::WM_CREATE)) {
    control = CreatingControl();
    std::lock_guard lock(gWindowsMutex);
    gWindows[hwnd] = control;
  }
  if (!control) return winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
  return control->WindowMessage(base, hwnd, message, wParam, lParam);
}

// Every validation failure returns the same 380 error. Only PutPicture also raises error info.
HRESULT Invalid() {
  return kInvalidPropertyValue;
}

// Himetric from pixels at 96 dots per inch.
std::int32_t Himetric(int pixels) {
  // Adding 48, half of 96, rounds to the nearest himetric unit instead of truncating.
  return (pixels * 2540 + 48) / 96;
}

// Accepts an RGB value up to 0xFFFFFF, or a value with the top bit set whose low 31 bits are at
// most 24. For example, 0x80000005 passes, while 0x80000019 (index 25) and 0x01000000 fail.
bool ColorRule(OLE_COLOR value) {
  if ((value & 0x80000000u) != 0) return (value & 0x7FFFFFFFu) <= 24;
  return value <= 0xFFFFFFu;
}

// Top-bit values with an index of 24 or less are resolved through GetSysColor. Every other value,
// including a top-bit value with a larger index, is returned unchanged.
std::uint32_t TranslateColor(OLE_COLOR value) {
  if ((value & 0x80000000u) != 0) {
    if ((value & 0x7FFFFFFFu) > 24) return value;
    return winmsg::GetSysColor(static_cast<int>(value & 0x7FFFFFFFu));
  }
  return value;
}

// Passes the address of a VARIANT or buffer in lParam. The engine reads or writes it during the
// synchronous SendMessage, so pointers to locals stay valid for the call.
LPARAM Ptr(const void* p) {
  return reinterpret_cast<LPARAM>(p);
}

}  // namespace

ModuleLock& TovelModuleLock() {
  return gLock;
}

void ForgetControlWindow(Hwnd hwnd) {
  Forget(hwnd);
}

// A per-thread slot that the creator sets before creating the window, so that ControlWindowProc
// can bind the window to it. It is returned by reference so callers can both set and clear it.
TovelControl*& CreatingControl() {
  thread_local TovelControl* creating = nullptr;
  return creating;
}

bool RegisterControlWindowClass() {
  // The control class is a superclass of the engine class with ControlWindowProc placed in front
  // of it.
  return winmsg::RegisterSuperclass(kControlClassName, kEngineClassName, ControlWindowProc);
}

bool UnregisterControlWindowClass() {
  return winmsg::UnregisterClass(kControlClassName);
}

// ---- construction --------------------------------------------------------------------------

TovelControl::TovelControl()
    : DispatchImpl(TovelTypeInfo()),
      props_(std::make_unique<Properties>()),
      eventPoint_(this, DIID_ITovelEvents),
      notifyPoint_(this, IPropertyNotifySink::kIid) {
  gLock.Lock();
  // The default extent is 80 by 33 pixels, which gives (203200+48)/96 = 2117 and (83820+48)/96 =
  // 873 himetric.
  props_->extentX = Himetric(80);
  props_->extentY = Himetric(33);
}

TovelControl::~TovelControl() {
  // Unbinds the window before destroying it, so that ControlWindowProc stops routing the window's
  // last messages to this object.
  if (HasWindow()) {
    Forget(window_);
    winmsg::DestroyWindow(window_);
  }
  gLock.Unlock();
}

// Creates the three default sub-objects. The first failure is returned, and CreateTovelControl
// then releases the half-built object.
HRESULT TovelControl::FinalConstruct() {
  HRESULT hr = CoCreateInstance(CLSID_Caption, nullptr, CLSCTX_INPROC_SERVER, ICaptionDisp::kIid,
                                props_->caption.PutVoid());
  if (Failed(hr)) return hr;
  hr = CoCreateInstance(CLSID_Spin, nullptr, CLSCTX_INPROC_SERVER, ISpin::kIid, props_->spin.PutVoid());
  if (Failed(hr)) return hr;
  hr = CoCreateInstance(CLSID_Key, nullptr, CLSCTX_INPROC_SERVER, IKey::kIid, props_->key.PutVoid());
  if (Failed(hr)) return hr;
  // Only a Key object that also exposes IKeyEngine is initialized.
  if (auto keys = props_->key.As<IKeyEngine>()) keys->Initialize(64);
  return S_OK;
}

// Catches the last external release and tears down while the object is still alive. That is a
// count of 1, or 2 while a drop-target registration holds its own reference. finalReleased_ makes
// the teardown run only once, and the temporary AddRef keeps the object from being deleted during
// it. The inner Release returns that temporary reference, and the outer one drops the caller's.
std::uint32_t TovelControl::Release() {
  const std::uint32_t count = ReferenceCount();
  // A window registered as drop target holds one reference of its own.
  if (count == (dropRegistered_ ? 2u : 1u) && !finalReleased_) {
    // Final release: the sinks go before the object.
    finalReleased_ = true;
    AddRef();
    RegisterDropTarget(false);
    sinks_.RemoveSink(kDispCaption);
    sinks_.RemoveSink(kDispSpin);
    sinks_.RemoveSink(static_cast<std::int16_t>(DISPID_FONT));
    eventPoint_.UnadviseAll();
    notifyPoint_.UnadviseAll();
    if (HasWindow()) {
      Hwnd window = window_;
      // window_ is cleared before DestroyWindow, so HasWindow is false for any call made while the
      // window is being destroyed.
      window_ = winmsg::kNoWindow;
      Forget(window);
      winmsg::DestroyWindow(window);
    }
    site_ = nullptr;
    inPlaceSite_ = nullptr;
    DispatchImpl::Release();
  }
  return DispatchImpl::Release();
}

// The final Release balances the object's initial reference. On success the reference handed out
// by QueryInterface keeps the object alive; on failure this Release frees it.
HRESULT CreateTovelControl(const IID& iid, void** object) {
  if (!ClearOut(object)) return E_POINTER;
  auto* control = new (std::nothrow) TovelControl();
  if (!control) return E_OUTOFMEMORY;
  HRESULT hr = control->FinalConstruct();
  if (Succeeded(hr)) hr = control->QueryInterface(iid, object);
  control->Release();
  return hr;
}

void* TovelControl::QueryOther(const IID& iid) {
  // Casts through ITovel, so the IDispatch handed out is the dual interface that ITovel's type
  // information describes.
  if (iid == IDispatch::kIid) return static_cast<IDispatch*>(static_cast<ITovel*>(this));
  if (iid == IProvideClassInfo::kIid)
    return static_cast<IProvideClassInfo*>(static_cast<IProvideClassInfo2*>(this));
  return nullptr;
}

// ---- helpers ---------------------------------------------------------------------------------

bool TovelControl::HasWindow() const {
  // Checks both the stored handle and that it still names a live window, so a window destroyed
  // elsewhere counts as absent.
  return window_ != winmsg::kNoWindow && winmsg::IsWindow(window_);
}

LRESULT TovelControl::Send(UINT message, WPARAM wParam, LPARAM lParam) {
  // Without a window every Send returns 0. The engine-first puts read 0 as acceptance, so without
  // a window they store values unchecked.
  if (!HasWindow()) return 0;
  return winmsg::SendMessage(window_, message, wParam, lParam);
}

// Reads an ambient property through the site's IDispatch. *found reports whether the read
// succeeded, and a failed read returns an empty Variant.
Variant TovelControl::Ambient(DISPID id, bool* found) {
  Variant result;
  bool ok = false;
  if (site_) {
    if (auto dispatch = site_.As<IDispatch>()) ok = Succeeded(DispatchGet(dispatch.Get(), id, &result));
  }
  if (found) *found = ok;
  return ok ? result : Variant();
}

bool TovelControl::AmbientUserMode() {
  bool found = false;
  Variant mode = Ambient(DISPID_AMBIENT_USERMODE, &found);
  // Without an answer the box behaves as at run time.
  return !found || mode.AsInt(1) != 0;
}

// Properties that exist only at run time fail in design mode with error 394.
HRESULT TovelControl::RunTimeOnly() {
  return AmbientUserMode() ? S_OK : kGetNotSupported;
}

std::int16_t TovelControl::ShiftState() const {
  return static_cast<std::int16_t>(winmsg::ModifierState());
}

void TovelControl::NotifyProperty(DISPID id) {
  // The notification goes out first; ChangeReaction then brings the window in line with the new
  // state.
  NotifyChanged(notifyPoint_, id);
  ChangeReaction(id);
}

// The common tail of every successful put. It resends ErrorBeep and MoveOnLRKey, whose puts send
// no message of their own. It then marks the object dirty, notifies and reacts, and repaints only
// while in-place active.
void TovelControl::ChangeStep(DISPID id) {
  if (id == kDispErrorBeep) Send(ENGM_SETERRORBEEP, props_->errorBeep != 0 ? 1 : 0);
  if (id == kDispMoveOnLRKey) Send(ENGM_SETMOVEONLRKEY, static_cast<WPARAM>(props_->moveOnLRKey));
  SetDirty(true);
  NotifyProperty(id);
  if (inPlaceActive_ && HasWindow()) winmsg::InvalidateRect(window_, nullptr, true);
}

void TovelControl::ChangeReaction(DISPID id) {
  // Side effects that go beyond the property's own engine message. Each of them needs a window.
  if (!HasWindow()) return;
  Properties& p = *props_;
  switch (id) {
    case DISPID_ENABLED: {
      // A control being disabled first leaves UI activation.
      if (p.enabled == 0) UIDeactivate();
      if (auto caption = p.caption.As<ICaptionEngine>()) caption->SetEnabled(p.enabled);
      // A wParam of 1 repaints the whole non-client frame.
      Send(winmsg::WM_NCPAINT, 1);
      Variant spinEnabled;
      // The spin buttons are enabled only when both the control and the Spin object's Enabled are
      // non-zero.
      if (p.enabled != 0 && p.spin) DispatchGet(p.spin.Get(), DISPID_SPIN_ENABLED, &spinEnabled);
      Send(ENGM_SETSPINENABLED, static_cast<WPARAM>(p.enabled != 0 ? spinEnabled.AsInt() : 0));
      break;
    }
    case DISPID_FONT: {
      HFONT handle = nullptr;
      if (auto font = p.font.As<IFont>()) font->get_hFont(&handle);
      Send(winmsg::WM_SETFONT, reinterpret_cast<WPARAM>(handle), 1);
      break;
    }
    case kDispErrorBeep:
      Send(ENGM_SETERRORBEEP, p.errorBeep != 0 ? 1 : 0);
      break;
    case kDispCaption: {
      if (auto caption = p.caption.As<ICaptionEngine>()) caption->SetEnabled(p.enabled);
      // Forces a frame recalculation without moving, sizing, reordering or activating the window.
      // It then reapplies the same rectangles so the layout is recomputed with the new caption,
      // and tells the site that the control info changed.
      winmsg::SetWindowPos(window_, winmsg::kNoWindow, 0, 0, 0, 0,
                           winmsg::SWP_NOMOVE | winmsg::SWP_NOSIZE | winmsg::SWP_NOZORDER |
                               winmsg::SWP_NOACTIVATE | kSwpFrameChanged);
      const winmsg::Rect position = position_;
      SetObjectRects(&position, &position);
      if (site_) {
        if (auto controlSite = site_.As<control::IOleControlSite>()) controlSite->OnControlInfoChanged();
      }
      break;
    }
    case kDispSpin:
      ApplySpin();
      break;
    default:
      break;
  }
}

// Maps EditMode 0–3 onto two engine flags: insert is on for modes 0 and 2, and the mode toggle is
// on for 0 and 1. For example, mode 3 sends insert 0 and toggle 0. The toggle is set to 1 before
// the insert flag is sent and to its final value after.
void TovelControl::ApplyEditMode() {
  const std::int16_t mode = props_->editMode;
  Send(ENGM_SETMODETOGGLE, 1);
  Send(ENGM_SETINSERT, (mode == 0 || mode == 2) ? 1 : 0);
  Send(ENGM_SETMODETOGGLE, (mode == 0 || mode == 1) ? 1 : 0);
}

void TovelControl::ApplyMousePointer() {
  // A custom pointer is used only at run time; in design mode the pointer is set to 0. Pointer 99
  // also sends the icon handle, but only when an icon is set.
  if (AmbientUserMode()) {
    Send(ENGM_SETMOUSEPOINTER, static_cast<WPARAM>(props_->mousePointer));
    if (props_->mousePointer == 99 && props_->mouseIcon) {
      PictureHandle handle = nullptr;
      props_->mouseIcon->get_Handle(&handle);
      Send(ENGM_SETMOUSEICON, reinterpret_cast<WPARAM>(handle));
    }
  } else {
    Send(ENGM_SETMOUSEPOINTER, 0);
  }
}

// Reads each setting from the Spin object by DISPID and sends it to the engine. Without a Spin
// object each read yields an empty Variant's AsInt.
void TovelControl::ApplySpin() {
  Properties& p = *props_;
  auto get = [&](DISPID id) {
    Variant v;
    if (p.spin) DispatchGet(p.spin.Get(), id, &v);
    return v.AsInt();
  };
  Send(ENGM_SETSPINENABLED, static_cast<WPARAM>(p.enabled != 0 ? get(DISPID_SPIN_ENABLED) : 0));
  // The delay is masked to its low 16 bits.
  Send(ENGM_SETSPINDELAY, static_cast<WPARAM>(get(DISPID_SPIN_DELAY) & 0xFFFF));
  Send(ENGM_SETSPININCREMENT, static_cast<WPARAM>(get(DISPID_SPIN_INCREMENT)));
  Send(ENGM_SETSPINWRAP, static_cast<WPARAM>(get(DISPID_SPIN_WRAP)));
  Send(ENGM_SETSPINKEYS, static_cast<WPARAM>(get(DISPID_SPIN_SPINKEYS)));
  const int visible = get(DISPID_SPIN_VISIBLE);
  // Layout is 0 when the buttons are hidden, otherwise 7 for a non-zero Position and 1 for
  // Position 0. For example, Visible 2 with Position 1 sends layout 7 and then show 1.
  Send(ENGM_SETSPINLAYOUT, visible == 0 ? 0 : (get(DISPID_SPIN_POSITION) != 0 ? 7 : 1));
  // Visible values 1 and 2 become show values 0 and 1.
  if (visible != 0) Send(ENGM_SETSPINSHOW, static_cast<WPARAM>(visible - 1));
}

// Sends the whole stored state to the engine window in one pass: colors, margins, font, enabled
// state, modes, spin settings, formatting, and finally the limits and the value. Min and max are
// sent before Value.
void TovelControl::CreationPush() {
  Properties& p = *props_;
  Send(ENGM_SETAPPEARANCE, static_cast<WPARAM>(p.appearance));
  Send(ENGM_SETBORDER, static_cast<WPARAM>(p.borderStyle));
  Send(ENGM_SETALIGNH, static_cast<WPARAM>(p.alignH));
  Send(ENGM_SETALIGNV, static_cast<WPARAM>(p.alignV));
  Send(ENGM_SETFORECOLOR, 0, static_cast<LPARAM>(p.foreColor));
  Send(ENGM_SETBACKCOLOR, static_cast<WPARAM>(p.backColor));
  // Each axis keeps both of its margins in one 32-bit engine word. The lambda reads the word,
  // replaces one half and writes it back. For example, the word 0x00050003 with a left margin of 8
  // becomes 0x00050008.
  auto pushPair = [&](UINT get, UINT set, std::int16_t value, bool low) {
    const auto pair = static_cast<std::uint32_t>(Send(get));
    const std::uint32_t half = static_cast<std::uint16_t>(value);
    const std::uint32_t merged = low ? ((pair & 0xFFFF0000u) | half) : ((pair & 0xFFFFu) | (half << 16));
    Send(set, merged);
  };
  pushPair(ENGM_GETMARGINSLR, ENGM_SETMARGINSLR, p.marginLeft, true);
  pushPair(ENGM_GETMARGINSLR, ENGM_SETMARGINSLR, p.marginRight, false);
  pushPair(ENGM_GETMARGINSTB, ENGM_SETMARGINSTB, p.marginTop, true);
  pushPair(ENGM_GETMARGINSTB, ENGM_SETMARGINSTB, p.marginBottom, false);
  if (p.font) {
    HFONT handle = nullptr;
    if (auto font = p.font.As<IFont>()) font->get_hFont(&handle);
    Send(winmsg::WM_SETFONT, reinterpret_cast<WPARAM>(handle), 1);
  }
  winmsg::EnableWindow(window_, p.enabled != 0);
  if (auto caption = p.caption.As<ICaptionEngine>()) caption->SetEnabled(p.enabled);
  // Sends -1 for run-time mode and 0 for design mode.
  Send(ENGM_SETUSERMODE, static_cast<WPARAM>(AmbientUserMode() ? -1 : 0));
  ApplyEditMode();
  ApplyMousePointer();
  Send(winmsg::EM_SETREADONLY, static_cast<WPARAM>(p.readOnly));
  Send(ENGM_SETCONTEXTMENU, static_cast<WPARAM>(p.showContextMenu));
  ApplySpin();
  Send(ENGM_SETCLEARACTION, static_cast<WPARAM>(p.clearAction));
  Send(ENGM_SETMINUSSIGN, static_cast<WPARAM>(p.minusSign));
  Send(ENGM_SETERRORBEEP, p.errorBeep != 0 ? 1 : 0);
  Send(ENGM_SETOPTION, 0);
  Send(ENGM_SETMOVEONLRKEY, static_cast<WPARAM>(p.moveOnLRKey));
  Send(ENGM_SETNEGCOLOR, 0, static_cast<LPARAM>(TranslateColor(p.negativeColor)));
  Send(ENGM_SETINTPLACES, static_cast<WPARAM>(p.integerPlaces));
  Send(ENGM_SETDECPLACES, static_cast<WPARAM>(p.decimalPlaces));
  const std::string point = BstrToAnsi(p.decimalPoint.Get());
  // Sends the first byte of the ANSI decimal point, sign-extended through signed char. An empty
  // decimal point sends 0.
  Send(ENGM_SETDECIMALPOINT, static_cast<WPARAM>(static_cast<std::intptr_t>(
                                 point.empty() ? 0 : static_cast<signed char>(point[0]))));
  Send(ENGM_SETHIGHLIGHT, static_cast<WPARAM>(p.highlightText));
  Send(ENGM_SETMIN, 0, Ptr(&p.minValue));
  Send(ENGM_SETMAX, 0, Ptr(&p.maxValue));
  Send(ENGM_SETVALUE, 0, Ptr(&p.value));
}

// ---- put patterns ----------------------------------------------------------------------------

HRESULT TovelControl::PutGuarded16(Field16 field, std::int32_t value, std::int32_t low, std::int32_t high,
                                   UINT message, DISPID id) {
  // The range check is on the full 32-bit value. An unchanged value returns S_OK without a message
  // or a notification.
  if (value < low || value > high) return Invalid();
  std::int16_t& slot = props_.get()->*field;
  if (slot == value) return S_OK;
  slot = static_cast<std::int16_t>(value);
  Send(message, static_cast<WPARAM>(slot));
  ChangeStep(id);
  return S_OK;
}

HRESULT TovelControl::PutPlain16(Field16 field, std::int32_t value, std::int32_t low, std::int32_t high,
                                 bool lowBits, UINT message, DISPID id) {
  // With lowBits the value is cut to its low 16 bits as a signed number before the check. So
  // 0x10001 passes as 1, while 0xFFFF becomes -1 and fails. The value is stored and notified even
  // when it has not changed.
  const std::int32_t tested = lowBits ? static_cast<std::int16_t>(value & 0xFFFF) : value;
  if (tested < low || tested > high) return Invalid();
  std::int16_t& slot = props_.get()->*field;
  slot = static_cast<std::int16_t>(tested);
  // A message of 0 means this helper sends nothing; ChangeStep or the caller sends the message
  // instead.
  if (message != 0) Send(message, static_cast<WPARAM>(slot));
  ChangeStep(id);
  return S_OK;
}

HRESULT TovelControl::PutBool(Field16 field, VARIANT_BOOL value, bool guarded, UINT message, DISPID id) {
  // The VARIANT_BOOL is stored as given, not normalized. guarded skips an unchanged value.
  std::int16_t& slot = props_.get()->*field;
  if (guarded && slot == value) return S_OK;
  slot = value;
  if (message != 0) Send(message, static_cast<WPARAM>(static_cast<std::intptr_t>(value)));
  ChangeStep(id);
  return S_OK;
}

HRESULT TovelControl::PutColor(OLE_COLOR Properties::*field, OLE_COLOR value, UINT message, bool inLParam,
                               DISPID id) {
  if (!ColorRule(value)) return Invalid();
  OLE_COLOR& slot = props_.get()->*field;
  if (slot == value) return S_OK;
  slot = value;
  // inLParam picks the message parameter: ForeColor travels in lParam and BackColor in wParam.
  // Both are sent untranslated.
  if (inLParam) {
    Send(message, 0, static_cast<LPARAM>(value));
  } else {
    Send(message, static_cast<WPARAM>(value));
  }
  ChangeStep(id);
  return S_OK;
}

void TovelControl::PutMargin(std::int16_t Properties::*field, bool low, UINT get, UINT set, DISPID id,
                             std::int16_t value) {
  // Callers reject negative values first. An unchanged margin skips both the merge and the
  // notification. The other half of the shared word is kept, as in CreationPush.
  std::int16_t& slot = props_.get()->*field;
  if (slot == value) return;
  slot = value;
  if (HasWindow()) {
    const auto pair = static_cast<std::uint32_t>(Send(get));
    const std::uint32_t half = static_cast<std::uint16_t>(value);
    Send(set, low ? ((pair & 0xFFFF0000u) | half) : ((pair & 0xFFFFu) | (half << 16)));
  }
  ChangeStep(id);
}

HRESULT TovelControl::PutEngineFirstLimit(Variant Properties::*field, const VARIANT& value, UINT set,
                                          UINT get, DISPID id) {
  // With a window the engine validates the limit first, and a refusal returns 380. The stored
  // field is then read back from the engine rather than copied from value.
  if (HasWindow()) {
    if (Send(set, 0, Ptr(&value)) != 0) return Invalid();
    Send(get, 0, Ptr(&(props_.get()->*field)));
  }
  ChangeStep(id);
  return S_OK;
}

// ---- ITovel ----------------------------------------------------------------------------------

#define TOVEL_GET16(Name, field)                                  \
  HRESULT TovelControl::get_##Name(std::int32_t* value) {         \
    return Give(value, static_cast<std::int32_t>(props_->field)); \
  }
#define TOVEL_GETSHORT(Name, field)                       \
  HRESULT TovelControl::get_##Name(std::int16_t* value) { \
    return Give(value, props_->field);                    \
  }
#define TOVEL_GETBOOL(Name, field)                                         \
  HRESULT TovelControl::get_##Name(VARIANT_BOOL* value) {                  \
    return Give(value, props_->field != 0 ? VARIANT_TRUE : VARIANT_FALSE); \
  }
#define TOVEL_GETCOLOR(Name, field)                    \
  HRESULT TovelControl::get_##Name(OLE_COLOR* value) { \
    return Give(value, props_->field);                 \
  }

// Each line expands to one getter that reads Properties directly without asking the engine. GET16
// widens the value to 32 bits, and GETBOOL turns any non-zero value into VARIANT_TRUE.
TOVEL_GET16(AlignHorizontal, alignH)
TOVEL_GET16(AlignVertical, alignV)
TOVEL_GET16(EditMode, editMode)
TOVEL_GET16(MousePointer, mousePointer)
TOVEL_GET16(MoveOnLRKey, moveOnLRKey)
TOVEL_GET16(OLEDragMode, oleDragMode)
TOVEL_GET16(OLEDropMode, oleDropMode)
TOVEL_GET16(Appearance, appearance)
TOVEL_GET16(BorderStyle, borderStyle)
TOVEL_GET16(ClearAction, clearAction)
TOVEL_GET16(MinusSign, minusSign)
TOVEL_GETSHORT(MarginBottom, marginBottom)
TOVEL_GETSHORT(MarginLeft, marginLeft)
TOVEL_GETSHORT(MarginRight, marginRight)
TOVEL_GETSHORT(MarginTop, marginTop)
TOVEL_GETSHORT(DecimalPlaces, decimalPlaces)
TOVEL_GETSHORT(IntegerPlaces, integerPlaces)
TOVEL_GETBOOL(Enabled, enabled)
TOVEL_GETBOOL(ErrorBeep, errorBeep)
TOVEL_GETBOOL(ReadOnly, readOnly)
TOVEL_GETBOOL(ShowContextMenu, showContextMenu)
TOVEL_GETBOOL(HighlightText, highlightText)
TOVEL_GETCOLOR(BackColor, backColor)
TOVEL_GETCOLOR(ForeColor, foreColor)
TOVEL_GETCOLOR(NegativeColor, negativeColor)

#undef TOVEL_GET16
#undef TOVEL_GETSHORT
#undef TOVEL_GETBOOL
#undef TOVEL_GETCOLOR

HRESULT TovelControl::put_AlignHorizontal(std::int32_t value) {
  return PutGuarded16(&Properties::alignH, value, 0, 2, ENGM_SETALIGNH, kDispAlignHorizontal);
}
HRESULT TovelControl::put_AlignVertical(std::int32_t value) {
  return PutGuarded16(&Properties::alignV, value, 0, 2, ENGM_SETALIGNV, kDispAlignVertical);
}
HRESULT TovelControl::put_BackColor(OLE_COLOR value) {
  return PutColor(&Properties::backColor, value, ENGM_SETBACKCOLOR, false, DISPID_BACKCOLOR);
}
HRESULT TovelControl::put_ForeColor(OLE_COLOR value) {
  return PutColor(&Properties::foreColor, value, ENGM_SETFORECOLOR, true, DISPID_FORECOLOR);
}
HRESULT TovelControl::put_EditMode(std::int32_t value) {
  // Applied through ApplyEditMode because one mode sets two engine flags. There is no check for an
  // unchanged value.
  if (value < 0 || value > 3) return Invalid();
  props_->editMode = static_cast<std::int16_t>(value);
  if (HasWindow()) ApplyEditMode();
  ChangeStep(kDispEditMode);
  return S_OK;
}
HRESULT TovelControl::get_EditModeStatus(std::int32_t* value) {
  // Returns 1 without a window. With a window, a non-zero engine answer gives 0 and a zero answer
  // gives 1.
  if (!HasWindow()) return Give(value, 1);
  return Give(value, Send(ENGM_GETEDITSTATUS) != 0 ? 0 : 1);
}
HRESULT TovelControl::put_Enabled(VARIANT_BOOL value) {
  // Stored and applied without a check for an unchanged value. ChangeReaction then updates the
  // caption, the frame and the spin buttons.
  props_->enabled = value;
  if (HasWindow()) winmsg::EnableWindow(window_, value != 0);
  ChangeStep(DISPID_ENABLED);
  return S_OK;
}
HRESULT TovelControl::put_ErrorBeep(VARIANT_BOOL value) {
  return PutBool(&Properties::errorBeep, value, false, 0, kDispErrorBeep);
}
HRESULT TovelControl::get_hWnd(std::int32_t* value) {
  // The handle is narrowed to 32 bits for the Long property; the result is 0 without a window.
  return Give(value, HasWindow() ? static_cast<std::int32_t>(static_cast<std::uintptr_t>(window_)) : 0);
}
HRESULT TovelControl::put_MarginBottom(std::int16_t value) {
  if (value < 0) return Invalid();
  PutMargin(&Properties::marginBottom, false, ENGM_GETMARGINSTB, ENGM_SETMARGINSTB, kDispMarginBottom, value);
  return S_OK;
}
HRESULT TovelControl::put_MarginLeft(std::int16_t value) {
  if (value < 0) return Invalid();
  PutMargin(&Properties::marginLeft, true, ENGM_GETMARGINSLR, ENGM_SETMARGINSLR, kDispMarginLeft, value);
  return S_OK;
}
HRESULT TovelControl::put_MarginRight(std::int16_t value) {
  if (value < 0) return Invalid();
  PutMargin(&Properties::marginRight, false, ENGM_GETMARGINSLR, ENGM_SETMARGINSLR, kDispMarginRight, value);
  return S_OK;
}
HRESULT TovelControl::put_MarginTop(std::int16_t value) {
  if (value < 0) return Invalid();
  PutMargin(&Properties::marginTop, true, ENGM_GETMARGINSTB, ENGM_SETMARGINSTB, kDispMarginTop, value);
  return S_OK;
}

HRESULT TovelControl::get_MouseIcon(IPictureDisp** value) {
  if (!ClearOut(value)) return E_POINTER;
  if (!props_->mouseIcon) return S_OK;
  return props_->mouseIcon->QueryInterface(IPictureDisp::kIid, reinterpret_cast<void**>(value));
}

// Accepts null, which clears the icon, or a picture of type icon or none. Anything else stores
// nothing, raises error info and returns 380. With copy set (put_), the icon becomes a stream
// round-trip of the picture, or the picture itself if any step fails; without copy (putref_) the
// picture is shared. In every case the pointer is reapplied and the change notified.
HRESULT TovelControl::PutPicture(IPictureDisp* value, bool copy) {
  HRESULT result = S_OK;
  ComPtr<IPicture> picture;
  if (value) value->QueryInterface(IPicture::kIid, picture.PutVoid());
  std::int16_t type = PICTYPE_NONE;
  if (value &&
      (!picture || Failed(picture->get_Type(&type)) || (type != PICTYPE_ICON && type != PICTYPE_NONE))) {
    result = kInvalidPropertyValue;
  } else if (!picture) {
    props_->mouseIcon = nullptr;
  } else if (copy) {
    // A copy through the picture's stream form.
    ComPtr<IStream> stream = CreateMemoryStream();
    ComPtr<IPersistStream> persist = picture.As<IPersistStream>();
    ComPtr<IPicture> fresh;
    if (stream && persist && Succeeded(OleSaveToStream(persist.Get(), stream.Get())) &&
        Succeeded(stream->Seek(0, STREAM_SEEK_SET, nullptr)) &&
        Succeeded(OleLoadFromStream(stream.Get(), IPicture::kIid, fresh.PutVoid()))) {
      props_->mouseIcon = fresh;
    } else {
      props_->mouseIcon = picture;
    }
  } else {
    props_->mouseIcon = picture;
  }
  if (HasWindow()) ApplyMousePointer();
  NotifyProperty(DISPID_MOUSEICON);
  if (Failed(result)) {
    RaiseError(result, ITovel::kIid, Utf8ToUtf16(kProgId), u"ﾌﾟﾛﾊﾟﾃｨの値が不正です。");
  }
  return result;
}

HRESULT TovelControl::put_MouseIcon(IPictureDisp* value) {
  return PutPicture(value, true);
}
HRESULT TovelControl::putref_MouseIcon(IPictureDisp* value) {
  return PutPicture(value, false);
}

HRESULT TovelControl::put_MousePointer(std::int32_t value) {
  // Accepts 0–15 or 99, where 99 uses MouseIcon.
  if ((value < 0 || value > 15) && value != 99) return Invalid();
  props_->mousePointer = static_cast<std::int16_t>(value);
  if (HasWindow()) ApplyMousePointer();
  ChangeStep(DISPID_MOUSEPOINTER);
  return S_OK;
}
HRESULT TovelControl::put_MoveOnLRKey(std::int32_t value) {
  return PutPlain16(&Properties::moveOnLRKey, value, 0, 3, false, 0, kDispMoveOnLRKey);
}
HRESULT TovelControl::put_OLEDragMode(std::int32_t value) {
  return PutPlain16(&Properties::oleDragMode, value, 0, 1, false, 0, kDispOLEDragMode);
}
HRESULT TovelControl::put_OLEDropMode(std::int32_t value) {
  const HRESULT hr = PutPlain16(&Properties::oleDropMode, value, 0, 2, false, 0, kDispOLEDropMode);
  // Any non-zero mode registers the control as a drop target and 0 revokes it. This registration
  // holds the extra reference that Release allows for.
  if (Succeeded(hr)) RegisterDropTarget(props_->oleDropMode != 0);
  return hr;
}
HRESULT TovelControl::put_ReadOnly(VARIANT_BOOL value) {
  props_->readOnly = value;
  // Posted rather than sent, so the engine applies it after this call returns. CreationPush sends
  // the same message synchronously.
  if (HasWindow()) winmsg::PostMessage(window_, winmsg::EM_SETREADONLY, static_cast<WPARAM>(value));
  ChangeStep(kDispReadOnly);
  return S_OK;
}
HRESULT TovelControl::put_ShowContextMenu(VARIANT_BOOL value) {
  return PutBool(&Properties::showContextMenu, value, false, ENGM_SETCONTEXTMENU, kDispShowContextMenu);
}
HRESULT TovelControl::get_Version(BSTR* value) {
  if (!ClearOut(value)) return E_POINTER;
  *value = SysAllocString(kModuleVersion);
  return S_OK;
}
HRESULT TovelControl::put_Version(BSTR) {
  // Version is read-only, so every write fails with 383.
  return kSetNotSupported;
}
HRESULT TovelControl::put_Appearance(std::int32_t value) {
  return PutPlain16(&Properties::appearance, value, 0, 2, true, ENGM_SETAPPEARANCE, DISPID_APPEARANCE);
}
HRESULT TovelControl::put_BorderStyle(std::int32_t value) {
  return PutPlain16(&Properties::borderStyle, value, 0, 1, true, ENGM_SETBORDER, DISPID_BORDERSTYLE);
}
HRESULT TovelControl::put_ClearAction(std::int32_t value) {
  return PutPlain16(&Properties::clearAction, value, 0, 1, true, ENGM_SETCLEARACTION, kDispClearAction);
}

HRESULT TovelControl::put_MinusSign(std::int32_t value) {
  // Engine first: a sign form the engine refuses is not stored.
  const std::int32_t sign = static_cast<std::int16_t>(value & 0xFFFF);
  // Takes the low 16 bits as signed, as PutPlain16 does. The value must pass the range check and
  // then the engine before it is stored.
  if (sign < 0 || sign > 2) return Invalid();
  if (Send(ENGM_SETMINUSSIGN, static_cast<WPARAM>(sign)) != 0) return Invalid();
  props_->minusSign = static_cast<std::int16_t>(sign);
  ChangeStep(kDispMinusSign);
  return S_OK;
}

HRESULT TovelControl::get_Caption(ICaptionDisp** value) {
  if (!ClearOut(value)) return E_POINTER;
  // FinalConstruct creates the sub-objects, and PutSubObject replaces one only with a non-null
  // copy.
  return props_->caption->QueryInterface(ICaptionDisp::kIid, reinterpret_cast<void**>(value));
}
HRESULT TovelControl::get_Spin(ISpin** value) {
  if (!ClearOut(value)) return E_POINTER;
  return props_->spin->QueryInterface(ISpin::kIid, reinterpret_cast<void**>(value));
}
HRESULT TovelControl::get_Key(IKey** value) {
  if (!ClearOut(value)) return E_POINTER;
  return props_->key->QueryInterface(IKey::kIid, reinterpret_cast<void**>(value));
}

// Assigns a sub-object by value. Null is ignored, and the stored object is a stream round-trip
// copy of value, so later changes to the caller's object do not reach the control. The change sink
// for Caption or Spin is detached at the start and attached to the copy; Key has none. If value
// cannot be persisted or copied, or the copy lacks the expected interface, it returns S_OK and
// keeps the old object.
HRESULT TovelControl::PutSubObject(IUnknown* value, std::int16_t id) {
  if (!value) return S_OK;
  if (id != kDispKey) sinks_.RemoveSink(id);
  ComPtr<IPersistStream> persist;
  if (Failed(value->QueryInterface(IPersistStream::kIid, persist.PutVoid()))) return S_OK;
  ComPtr<IStream> stream = CreateMemoryStream();
  ComPtr<IUnknown> copy;
  if (!stream || Failed(OleSaveToStream(persist.Get(), stream.Get())) ||
      Failed(stream->Seek(0, STREAM_SEEK_SET, nullptr)) ||
      Failed(OleLoadFromStream(stream.Get(), IUnknown::kIid, copy.PutVoid()))) {
    return S_OK;
  }
  Properties& p = *props_;
  bool replaced = false;
  if (id == kDispCaption) {
    ComPtr<ICaptionDisp> object = copy.As<ICaptionDisp>();
    if (object) p.caption = object, replaced = true;
  } else if (id == kDispSpin) {
    ComPtr<ISpin> object = copy.As<ISpin>();
    if (object) p.spin = object, replaced = true;
  } else {
    ComPtr<IKey> object = copy.As<IKey>();
    if (object) p.key = object, replaced = true;
  }
  if (!replaced) return S_OK;
  if (id != kDispKey) sinks_.AttachSink(id, copy.Get(), this);
  ChangeStep(id);
  return S_OK;
}

HRESULT TovelControl::putref_Caption(ICaptionDisp* value) {
  return PutSubObject(value, kDispCaption);
}
HRESULT TovelControl::putref_Spin(ISpin* value) {
  return PutSubObject(value, kDispSpin);
}
HRESULT TovelControl::putref_Key(IKey* value) {
  return PutSubObject(value, kDispKey);
}

HRESULT TovelControl::get_CurrentPosition(std::int32_t* value) {
  if (HRESULT hr = RunTimeOnly(); Failed(hr)) return hr;
  // Returns the low 16 bits of the engine's answer as a signed value; run time only.
  return Give(value, static_cast<std::int32_t>(static_cast<std::int16_t>(Send(ENGM_GETCURPOS) & 0xFFFF)));
}

HRESULT TovelControl::put_DecimalPlaces(std::int16_t value) {
  // The engine checks the value first. Without a window, Send returns 0 and the value is accepted
  // as it is.
  if (Send(ENGM_SETDECPLACES, static_cast<WPARAM>(value)) != 0) return Invalid();
  if (props_->decimalPlaces == value) return S_OK;
  props_->decimalPlaces = value;
  ChangeStep(kDispDecimalPlaces);
  return S_OK;
}

HRESULT TovelControl::put_IntegerPlaces(std::int16_t value) {
  if (Send(ENGM_SETINTPLACES, static_cast<WPARAM>(value)) != 0) return Invalid();
  if (props_->integerPlaces == value) return S_OK;
  // Changing the number of integer places clears Value to Null before the new count is stored.
  put_Value(Variant::Null());
  props_->integerPlaces = value;
  ChangeStep(kDispIntegerPlaces);
  return S_OK;
}

HRESULT TovelControl::get_Decimal(double* value) {
  Variant v;
  if (HasWindow()) Send(ENGM_GETDECIMAL, 0, Ptr(&v));
  // Uses the double directly when the engine answers with VT_R8, and converts otherwise. Without a
  // window the empty Variant is converted.
  return Give(value, v.Type() == VT_R8 ? v.dblVal : v.AsDouble());
}
HRESULT TovelControl::get_Integer(double* value) {
  Variant v;
  if (HasWindow()) Send(ENGM_GETINTEGER, 0, Ptr(&v));
  return Give(value, v.Type() == VT_R8 ? v.dblVal : v.AsDouble());
}

HRESULT TovelControl::get_DecimalPoint(BSTR* value) {
  if (!ClearOut(value)) return E_POINTER;
  *value = props_->decimalPoint.Copy();
  return S_OK;
}

HRESULT TovelControl::put_DecimalPoint(BSTR value) {
  if (!value) return Invalid();
  bool lossless = true;
  const std::string ansi = BstrToAnsi(value, &lossless);
  // The value must convert losslessly to exactly one ANSI byte that is not a CP932 lead byte. So
  // "." passes, while ".." or a double-byte character fails.
  if (!lossless || ansi.size() != 1 || text::IsLeadByte(static_cast<unsigned char>(ansi[0])))
    return Invalid();
  const std::string current = BstrToAnsi(props_->decimalPoint.Get());
  if (current == ansi) return S_OK;
  const auto byte = static_cast<std::intptr_t>(static_cast<signed char>(ansi[0]));
  if (Send(ENGM_SETDECIMALPOINT, static_cast<WPARAM>(byte)) != 0) return Invalid();
  // Stores a copy of the caller's BSTR, not its ANSI form, and only after the engine has accepted
  // the byte.
  props_->decimalPoint = Bstr::Attach(SysAllocString(value));
  ChangeStep(kDispDecimalPoint);
  return S_OK;
}

HRESULT TovelControl::get_Font(IFontDisp** value) {
  if (!ClearOut(value)) return E_POINTER;
  return props_->font.CopyTo(value);
}

// Always detaches the old font sink. It stores a clone of the given font, or nothing for null or a
// font that cannot be cloned. The notification runs before the new sink is attached.
HRESULT TovelControl::putref_Font(IFontDisp* value) {
  const auto fontId = static_cast<std::int16_t>(DISPID_FONT);
  sinks_.RemoveSink(fontId);
  props_->font = nullptr;
  if (value) {
    ComPtr<IFont> font;
    ComPtr<IFont> clone;
    if (Succeeded(value->QueryInterface(IFont::kIid, font.PutVoid())) &&
        Succeeded(font->Clone(clone.Put()))) {
      props_->font = clone.As<IFontDisp>();
    }
  }
  NotifyProperty(DISPID_FONT);
  if (props_->font) sinks_.AttachSink(fontId, props_->font.Get(), this);
  return S_OK;
}

HRESULT TovelControl::put_HighlightText(VARIANT_BOOL value) {
  return PutBool(&Properties::highlightText, value, true, ENGM_SETHIGHLIGHT, kDispHighlightText);
}

HRESULT TovelControl::get_MaxValue(VARIANT* value) {
  if (!value) return E_POINTER;
  return VariantCopy(value, &props_->maxValue);
}
HRESULT TovelControl::get_MinValue(VARIANT* value) {
  if (!value) return E_POINTER;
  return VariantCopy(value, &props_->minValue);
}
HRESULT TovelControl::put_MaxValue(VARIANT value) {
  return PutEngineFirstLimit(&Properties::maxValue, value, ENGM_SETMAX, ENGM_GETMAX, kDispMaxValue);
}
HRESULT TovelControl::put_MinValue(VARIANT value) {
  return PutEngineFirstLimit(&Properties::minValue, value, ENGM_SETMIN, ENGM_GETMIN, kDispMinValue);
}

HRESULT TovelControl::put_NegativeColor(OLE_COLOR value) {
  // Checks only the system-color form; there is no check for an unchanged value.
  if ((value & 0x80000000u) != 0 && (value & 0x7FFFFFFFu) > 24) return Invalid();
  props_->negativeColor = value;
  ChangeStep(kDispNegativeColor);
  // Sent after ChangeStep, with system colors translated to RGB.
  Send(ENGM_SETNEGCOLOR, 0, static_cast<LPARAM>(TranslateColor(value)));
  return S_OK;
}

HRESULT TovelControl::get_SelLength(std::int32_t* value) {
  if (HRESULT hr = RunTimeOnly(); Failed(hr)) return hr;
  return Give(value, static_cast<std::int32_t>(Send(ENGM_GETSELLENGTH)));
}
HRESULT TovelControl::put_SelLength(std::int32_t value) {
  if (HRESULT hr = RunTimeOnly(); Failed(hr)) return hr;
  // Positions must lie in 0..65535, and an engine refusal also gives 380.
  if (value < 0 || value > 65535) return Invalid();
  return Send(ENGM_SETSELLENGTH, static_cast<WPARAM>(value)) != 0 ? Invalid() : S_OK;
}
HRESULT TovelControl::get_SelStart(std::int32_t* value) {
  if (HRESULT hr = RunTimeOnly(); Failed(hr)) return hr;
  return Give(value, static_cast<std::int32_t>(Send(ENGM_GETSELSTART)));
}
HRESULT TovelControl::put_SelStart(std::int32_t value) {
  if (HRESULT hr = RunTimeOnly(); Failed(hr)) return hr;
  if (value < 0 || value > 65535) return Invalid();
  return Send(ENGM_SETSELSTART, static_cast<WPARAM>(value)) != 0 ? Invalid() : S_OK;
}
HRESULT TovelControl::get_SelText(BSTR* value) {
  if (!ClearOut(value)) return E_POINTER;
  if (HRESULT hr = RunTimeOnly(); Failed(hr)) return hr;
  char buffer[32] = {};
  if (HasWindow()) Send(ENGM_GETSELTEXT, 0, Ptr(buffer));
  // The last byte of the 32-byte buffer is forced to 0, so at most 31 bytes come back.
  buffer[31] = '\0';
  *value = BstrFromAnsi(buffer);
  return S_OK;
}
HRESULT TovelControl::put_SelText(BSTR value) {
  if (HRESULT hr = RunTimeOnly(); Failed(hr)) return hr;
  bool lossless = true;
  const std::string ansi = BstrToAnsi(value, &lossless);
  if (!lossless) return Invalid();
  return Send(ENGM_SETSELTEXT, 0, value ? Ptr(ansi.c_str()) : 0) != 0 ? Invalid() : S_OK;
}

HRESULT TovelControl::get_Text(BSTR* value) {
  if (!ClearOut(value)) return E_POINTER;
  char buffer[32] = {};
  // WM_GETTEXT gets room for 30 bytes, and byte 29 is forced to 0, so at most 29 bytes are
  // returned.
  if (HasWindow()) winmsg::SendMessage(window_, winmsg::WM_GETTEXT, 30, Ptr(buffer));
  buffer[29] = '\0';
  *value = BstrFromAnsi(buffer);
  return S_OK;
}

HRESULT TovelControl::put_Text(BSTR value) {
  bool lossless = true;
  const std::string ansi = BstrToAnsi(value, &lossless);
  // Without a window the text is ignored and S_OK is returned before the lossless check.
  if (!HasWindow()) return S_OK;
  if (!lossless) return Invalid();
  const auto length = static_cast<WPARAM>(ansi.size() & 0xFFFF);
  return Send(ENGM_SETTEXT, length, Ptr(ansi.c_str())) != 0 ? Invalid() : S_OK;
}

HRESULT TovelControl::get_Value(VARIANT* value) {
  if (!value) return E_POINTER;
  VariantInit(value);
  if (HasWindow()) Send(ENGM_GETVALUE, 0, Ptr(&props_->value));
  // The stored value is first refreshed from the engine. In design mode (userMode_ 0) a Null value
  // is returned as the text "(Null)".
  if (props_->value.IsNull() && userMode_ == 0) {
    Variant text(std::u16string_view(u"(Null)"));
    return VariantCopy(value, &text);
  }
  return VariantCopy(value, &props_->value);
}

HRESULT TovelControl::put_Value(VARIANT value) {
  Variant given;
  // Copies a by-reference VARIANT into a local value for the engine to check. A refused value
  // leaves the stored one in place.
  if (Failed(VariantCopyInd(&given, &value))) return Invalid();
  if (Send(ENGM_SETVALUE, 0, Ptr(&given)) != 0) return Invalid();
  props_->value = std::move(given);
  ChangeStep(kDispValue);
  return S_OK;
}

HRESULT TovelControl::get_ValueIsNull(VARIANT_BOOL* value) {
  if (HasWindow()) Send(ENGM_GETVALUE, 0, Ptr(&props_->value));
  return Give(value, props_->value.IsNull() ? VARIANT_TRUE : VARIANT_FALSE);
}

HRESULT TovelControl::get_DataBind(VARIANT* value) {
  if (!value) return E_POINTER;
  // A run-time read for data binding. A non-Null engine value outside MinValue..MaxValue fires
  // DBError with code 1 passed by reference and fails with 380. Otherwise it returns the engine's
  // current value.
  if (HRESULT hr = RunTimeOnly(); Failed(hr)) return hr;
  Variant current;
  if (HasWindow()) Send(ENGM_GETVALUE, 0, Ptr(&current));
  if (!current.IsNull()) {
    const double v = current.AsDouble();
    if (v < props_->minValue.AsDouble() || v > props_->maxValue.AsDouble()) {
      std::int16_t code = 1;
      VARIANT argument;
      argument.vt = VT_I2 | VT_BYREF;
      argument.piVal = &code;
      Fire(kEventDBError, std::span<const VARIANT>(&argument, 1));
      return Invalid();
    }
  }
  VariantInit(value);
  return VariantCopy(value, &current);
}

HRESULT TovelControl::put_DataBind(VARIANT value) {
  const LRESULT answer = Send(ENGM_SETVALUE, 0, Ptr(&value));
  if (answer != 0) {
    // A non-zero engine answer becomes the DBError code by subtracting 0x4005, so an answer of
    // 0x4006 gives 1. The error is reported only through the event, and the put still returns
    // S_OK.
    std::int16_t code = static_cast<std::int16_t>((answer - 0x4005) & 0xFFFF);
    VARIANT argument;
    argument.vt = VT_I2 | VT_BYREF;
    argument.piVal = &code;
    Fire(kEventDBError, std::span<const VARIANT>(&argument, 1));
    return S_OK;
  }
  if (HasWindow()) {
    Send(ENGM_DATABIND, 2, 0);
    // The accepted value is read back into Properties after the bind message.
    Send(ENGM_GETVALUE, 0, Ptr(&props_->value));
  }
  return S_OK;
}

HRESULT TovelControl::AboutBox() {
  Bstr version;
  // The about box gets the version string, or an empty string when none comes back.
  get_Version(version.Put());
  ComPtr<IAboutBox> box = CreateAboutBox(Utf16ToUtf8(version.Get() ? version.Get() : u""));
  RunDialog("AboutBox", box.Get());
  return S_OK;
}

HRESULT TovelControl::Refresh() {
  // Sends WM_PAINT directly instead of invalidating the window.
  if (HasWindow()) winmsg::SendMessage(window_, winmsg::WM_PAINT, 0, 0);
  return S_OK;
}

HRESULT TovelControl::ClearControl() {
  // A read-only box is not cleared.
  if (props_->readOnly == 0 && HasWindow()) winmsg::SendMessage(window_, winmsg::WM_CLEAR, 0, 0);
  return S_OK;
}

}  // namespace tarvex::tovel
