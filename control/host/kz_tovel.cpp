/*
 * Hosts one number-box control, created by class identifier inside its own host window, and wraps
 * it as a form control that scripts can operate. The constructor creates the window and the
 * object, gives the object a HostSite that answers the ambient font, colours and user mode from
 * the owning KzTovel, and connects an EventSink that maps the box's events onto the owner's
 * handlers. Design values reach the box through a property bag loaded between deactivation and
 * reactivation, while runtime values go through dispatch gets and puts. Input is simulated by
 * feeding key and mouse messages and pumping, with key messages offered to the focused box through
 * OfferKeyToFocusedBox.
 */
#include "control/host/kz_tovel.h"

#include <map>
#include <vector>

#include "control/numeric/tovel.h"
#include "platform/com/bstr.h"
#include "platform/com/class_factory.h"
#include "platform/com/connection_point.h"
#include "platform/com/font.h"
#include "platform/com/persist.h"
#include "platform/com/property_bag.h"
#include "platform/com/type_info.h"
#include "platform/forms/form.h"
#include "platform/forms/operator_input.h"
#include "platform/forms/property_text.h"
#include "platform/text/utf8.h"
#include "platform/winmsg/input.h"
#include "platform/winmsg/messages.h"

namespace tarvex::tovelhost {

using namespace com;
using forms::Result;

namespace {

// The boxes alive on this thread, for the pump's keyboard offer.
std::vector<KzTovel*>& LiveBoxes() {
  // Kept per thread; the constructor adds each box and the destructor removes it, so
  // OfferKeyToFocusedBox never sees a destroyed box.
  thread_local std::vector<KzTovel*> boxes;
  return boxes;
}

// The host's own pump: keyboard messages go to the focused box's container side first.
void Pump() {
  // Passes OfferKeyToFocusedBox to the pump, so the focused box gets a first look at key messages.
  winmsg::PumpMessages(OfferKeyToFocusedBox);
}

constexpr char kHostClassName[] = "KzTovelHost";
// The same factor converts both ways: Pixels divides twips by it, and RaiseByIndex multiplies
// mouse pixels by it.
constexpr int kTwipsPerPixel = 15;

winmsg::LRESULT HostWindowProc(winmsg::Hwnd hwnd, winmsg::UINT message, winmsg::WPARAM wParam,
                               winmsg::LPARAM lParam) {
  return winmsg::DefWindowProc(hwnd, message, wParam, lParam);
}

// Skips registration when GetClassInfo already finds the class, so constructing a second box does
// not register it again.
void RegisterHostClass() {
  winmsg::WindowClass hostClass;
  if (winmsg::GetClassInfo(kHostClassName, &hostClass)) return;
  hostClass.name = kHostClassName;
  hostClass.wndProc = HostWindowProc;
  winmsg::RegisterClass(hostClass);
}

// Hands a copy of `value` to the caller's result.
HRESULT Answer(VARIANT* result, const Variant& value) {
  return VariantCopy(result, &value);
}

// Integer division truncates: 1214 twips give 80 pixels.
int Pixels(int twips) {
  return twips / kTwipsPerPixel;
}

// The virtual key that types `c`, 0 for characters that come without one.
winmsg::UINT KeyOf(char32_t c) {
  if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z')) return static_cast<winmsg::UINT>(c);
  if (c >= U'a' && c <= U'z') return static_cast<winmsg::UINT>(c - U'a' + U'A');
  if (c == U'-') return 0xBD;
  if (c == U'.') return 0xBE;
  if (c == U',') return 0xBC;
  if (c == U' ') return 0x20;
  return 0;
}

}  // namespace

// The container's side of one box: client site with its ambient properties, in-place site
// and control site.
class HostSite final : public Implements<control::IOleClientSite, control::InvokeOnlyDispatch,
                                         control::IOleInPlaceSite, control::IOleControlSite> {
 public:
  // Holds a raw pointer to its KzTovel; the destructor calls Detach, so later calls from the box
  // find null and fall back.
  HostSite(KzTovel* owner, winmsg::Hwnd window) : owner_(owner), window_(window) {}
  void Detach() { owner_ = nullptr; }

  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(bool) override { return S_OK; }
  // Answers the ambient properties the box asks for, each as a copy into result; any other id
  // gives DISP_E_MEMBERNOTFOUND.
  HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                 std::uint32_t*) override {
    if (!result) return E_POINTER;
    VariantInit(result);
    switch (id) {
      case DISPID_AMBIENT_USERMODE:
        return Answer(result, Variant(true));
      case DISPID_AMBIENT_FONT: {
        if (!owner_) return DISP_E_MEMBERNOTFOUND;
        FontDesc desc;
        desc.name = Utf8ToUtf16(owner_->FontName());
        // The size is scaled by kCurrencyScale into the fixed-point field and truncated; bold
        // becomes weight 700, otherwise 400.
        desc.size.int64 = static_cast<std::int64_t>(owner_->FontSize() * kCurrencyScale);
        desc.weight = owner_->FontBold() ? 700 : 400;
        ComPtr<IFontDisp> font;
        if (Failed(OleCreateFontIndirect(desc, IFontDisp::kIid, font.PutVoid())))
          return DISP_E_MEMBERNOTFOUND;
        return Answer(result, Variant(static_cast<IDispatch*>(font.Get())));
      }
      case DISPID_AMBIENT_BACKCOLOR:
        // Without an owner the colours answer 0 instead of failing.
        return Answer(result, Variant(static_cast<std::int32_t>(owner_ ? owner_->BackColor() : 0)));
      case DISPID_AMBIENT_FORECOLOR:
        return Answer(result, Variant(static_cast<std::int32_t>(owner_ ? owner_->ForeColor() : 0)));
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }
  HRESULT GetWindow(winmsg::Hwnd* window) override { return Give(window, window_); }
  HRESULT CanInPlaceActivate() override { return S_OK; }
  HRESULT OnInPlaceActivate() override { return S_OK; }
  HRESULT OnUIActivate() override { return S_OK; }
  // Position and clip are the same rectangle at the origin, sized in pixels from the owner's
  // twips; with no owner fixed sizes are used.
  HRESULT GetWindowContext(winmsg::Rect* position, winmsg::Rect* clip) override {
    if (!position || !clip) return E_POINTER;
    *position = {0, 0, owner_ ? Pixels(owner_->Width()) : 81, owner_ ? Pixels(owner_->Height()) : 25};
    *clip = *position;
    return S_OK;
  }
  HRESULT OnUIDeactivate(bool) override { return S_OK; }
  HRESULT OnInPlaceDeactivate() override { return S_OK; }
  HRESULT OnPosRectChange(const winmsg::Rect*) override { return S_OK; }
  HRESULT OnControlInfoChanged() override { return S_OK; }
  HRESULT OnFocus(bool) override { return S_OK; }
  // Only a Tab key-down is claimed, and S_FALSE hands every other message back to the box. The
  // lowest bit of the modifier state picks the backward direction.
  HRESULT TranslateAccelerator(winmsg::Msg* message, std::uint32_t) override {
    if (!owner_ || !message || message->message != winmsg::WM_KEYDOWN || message->wParam != winmsg::VK_TAB)
      return S_FALSE;
    return owner_->TabFromBox((winmsg::ModifierState() & 1) != 0) ? S_OK : S_FALSE;
  }

 private:
  KzTovel* owner_;
  winmsg::Hwnd window_;
};

// The box's events, each handed on by its position in the event interface.
class EventSink final : public Implements<control::InvokeOnlyDispatch> {
 public:
  // Builds a DISPID-to-position map from the box's default source interface; if any step of the
  // lookup fails, the map stays empty and every event is ignored.
  EventSink(KzTovel* owner, IDispatch* box) : owner_(owner) {
    // The positions come from the box's own class information.
    ComPtr<IProvideClassInfo> info;
    ComPtr<ITypeInfo> coclass;
    ComPtr<ITypeInfo> source;
    if (box && Succeeded(box->QueryInterface(IProvideClassInfo::kIid, info.PutVoid())) &&
        Succeeded(info->GetClassInfo(coclass.Put())) &&
        Succeeded(DefaultSourceOf(coclass.Get(), source.Put()))) {
      TypeAttr attr;
      source->GetTypeAttr(&attr);
      for (std::uint32_t i = 0; i < attr.functionCount; ++i) {
        const FuncDesc* f = nullptr;
        if (Succeeded(source->GetFuncDesc(i, &f)) && f) positions_[f->id] = static_cast<int>(i);
      }
    }
  }
  void Detach() { owner_ = nullptr; }

  // Unknown ids, and any event after Detach, are dropped but still answer S_OK. Known ones are
  // shifted by 9 into the owner's handler numbering, so the first event function reaches index 9.
  HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 std::uint32_t*) override {
    auto it = positions_.find(id);
    if (it == positions_.end() || !owner_) return S_OK;
    owner_->RaiseByIndex(9 + it->second, params);
    return S_OK;
  }

 protected:
  // A query for the event interface id gives this same dispatch pointer.
  void* QueryOther(const IID& iid) override {
    return iid == tovel::DIID_ITovelEvents ? static_cast<IDispatch*>(this) : nullptr;
  }

 private:
  KzTovel* owner_;
  std::map<DISPID, int> positions_;
};

namespace {

// The i-th argument in parameter order (DISPPARAMS holds them last first).
VARIANT* Argument(DISPPARAMS* params, std::uint32_t i) {
  // With 3 arguments, i = 0 reads rgvarg[2] and i = 2 reads rgvarg[0]; an index out of range gives
  // null.
  if (!params || i >= params->cArgs) return nullptr;
  return &params->rgvarg[params->cArgs - 1 - i];
}

// Takes a by-reference short, a short or a long; anything else, or null, reads as 0.
int ShortOf(const VARIANT* v) {
  if (!v) return 0;
  if (v->vt == (VT_I2 | VT_BYREF)) return *v->piVal;
  if (v->vt == VT_I2) return v->iVal;
  if (v->vt == VT_I4) return v->lVal;
  return 0;
}

// Only a by-reference short is written back, so a handler's change reaches the box only when the
// argument came that way; the value is cut to 16 bits.
void WriteBack(VARIANT* v, int value) {
  if (v && v->vt == (VT_I2 | VT_BYREF)) *v->piVal = static_cast<std::int16_t>(value);
}

}  // namespace

// Order matters: the host window must exist before HostSite gets it, the client site is set before
// events are connected, and SetDesign runs last to load the initial design and activate. If
// creation or SetClientSite fails, box_ is cleared and later methods that check box_ do nothing.
KzTovel::KzTovel(forms::Form& form, std::string name) : Control(form, std::move(name), "kzTovel") {
  LiveBoxes().push_back(this);
  SetBackColor(forms::kWindowWhite);
  RegisterHostClass();
  parent_ = winmsg::CreateWindowEx(0, kHostClassName, "", 0, 0, 0, Pixels(Width()), Pixels(Height()),
                                   winmsg::kNoWindow, 0, 0);
  if (Failed(CoCreateInstance(tovel::CLSID_kzTovel, nullptr, CLSCTX_INPROC_SERVER, IDispatch::kIid,
                              box_.PutVoid()))) {
    box_ = nullptr;
    return;
  }
  // ole_ stays null when the box lacks that interface, which the next check treats as failure.
  box_.As(&ole_);
  site_ = MakeObject<HostSite>(this, parent_);
  if (!ole_ || Failed(ole_->SetClientSite(site_.Get()))) {
    box_ = nullptr;
    return;
  }
  sink_ = MakeObject<EventSink>(this, box_.Get());
  Advise(box_.Get(), static_cast<IDispatch*>(sink_.Get()), tovel::DIID_ITovelEvents, &sinkCookie_);
  SetDesign(TovelDesign{});
}

// Tears down in reverse: leave the live list so the pump no longer finds this box, silence the
// sink, disconnect the events, close the object and drop its site, then release it and destroy the
// host window.
KzTovel::~KzTovel() {
  std::erase(LiveBoxes(), this);
  if (sink_) sink_->Detach();
  if (box_ && sinkCookie_ != 0) Unadvise(box_.Get(), tovel::DIID_ITovelEvents, sinkCookie_);
  if (ole_) {
    ole_->Close(0);
    ole_->SetClientSite(nullptr);
  }
  if (site_) site_->Detach();
  ole_ = nullptr;
  box_ = nullptr;
  winmsg::DestroyWindow(parent_);
}

void KzTovel::Activate() {
  if (ole_) ole_->DoVerb(control::OLEIVERB_INPLACEACTIVATE, nullptr, site_.Get(), parent_, nullptr);
}

void KzTovel::Deactivate() {
  if (auto inPlace = box_.As<control::IOleInPlaceObject>()) inPlace->InPlaceDeactivate();
}

// Writes the design into a fresh property bag and loads it while the box is deactivated. Each *VT
// entry carries the VARIANT type beside its number, and an absent value is written as 0.0 with
// VT_NULL as its type.
void KzTovel::SetDesign(const TovelDesign& design) {
  if (!box_) return;
  auto bag = MakeObject<PropertyBag>();
  auto write = [&](const char16_t* name, Variant value) { bag->Write(name, &value); };
  write(u"AlignHorizontal", Variant(design.alignHorizontal));
  write(u"DecimalPlaces", Variant(design.decimalPlaces));
  write(u"MinValue", Variant(design.minValue));
  write(u"MinValueVT", Variant(std::int32_t{VT_R8}));
  write(u"MaxValue", Variant(design.maxValue));
  write(u"MaxValueVT", Variant(std::int32_t{VT_R8}));
  write(u"Value", Variant(design.value.value_or(0.0)));
  write(u"ValueVT", Variant(std::int32_t{design.value ? VT_R8 : VT_NULL}));
  Deactivate();
  if (auto persist = box_.As<IPersistPropertyBag>()) persist->Load(bag.Get(), nullptr);
  Activate();
}

// Asks the in-place object every time; the answer is kNoWindow when the box lacks the interface or
// gives no window.
winmsg::Hwnd KzTovel::Window() const {
  winmsg::Hwnd window = winmsg::kNoWindow;
  if (auto inPlace = box_.As<control::IOleInPlaceObject>()) inPlace->GetWindow(&window);
  return window;
}

std::optional<double> KzTovel::Value() const {
  Variant value;
  // A null value means the box is empty and comes back as no value, as does any failure.
  if (!box_ || Failed(DispatchGet(box_.Get(), DISPID_VALUE, &value)) || value.IsNull()) return std::nullopt;
  return value.AsDouble();
}

bool KzTovel::SetValue(double value) {
  return box_ && Succeeded(DispatchPut(box_.Get(), DISPID_VALUE, Variant(value)));
}

// This overload puts the value as VT_I2 rather than as a double.
bool KzTovel::SetValue(std::int16_t value) {
  return box_ && Succeeded(DispatchPut(box_.Get(), DISPID_VALUE, Variant(value)));
}

std::string KzTovel::Text() const {
  Variant text;
  if (!box_ || Failed(DispatchGet(box_.Get(), tovel::kDispText, &text))) return {};
  return text.AsUtf8();
}

bool KzTovel::SetText(std::string_view text) {
  return box_ && Succeeded(DispatchPut(box_.Get(), tovel::kDispText, Variant::Utf8(text)));
}

// The control's own colour changes only after the box accepts the put, so the two stay in step.
bool KzTovel::SetBoxBackColor(forms::Color color) {
  if (!box_ || Failed(DispatchPut(box_.Get(), DISPID_BACKCOLOR, Variant(static_cast<std::int32_t>(color))))) {
    return false;
  }
  SetBackColor(color);
  return true;
}

// Does nothing while EventsOn is false. Key handlers may change the code or character they get,
// and the result is written back into the box's argument. Mouse coordinates arrive in pixels and
// go on in twips: 4 pixels become 60.
void KzTovel::RaiseByIndex(int index, DISPPARAMS* params) {
  if (!EventsOn()) return;
  switch (index) {
    case kChangeHandler:
      Change();
      break;
    case kKeyDownHandler:
    case kKeyUpHandler: {
      VARIANT* code = Argument(params, 0);
      int keyCode = ShortOf(code);
      const int shift = ShortOf(Argument(params, 1));
      if (index == kKeyDownHandler) {
        KeyDown(keyCode, shift);
      } else {
        KeyUp(keyCode, shift);
      }
      WriteBack(code, keyCode);
      break;
    }
    case kKeyPressHandler: {
      VARIANT* code = Argument(params, 0);
      int character = ShortOf(code);
      KeyPress(character);
      WriteBack(code, character);
      break;
    }
    case kMouseDownHandler:
    case kMouseUpHandler: {
      const int button = ShortOf(Argument(params, 0));
      const int shift = ShortOf(Argument(params, 1));
      const VARIANT* x = Argument(params, 2);
      const VARIANT* y = Argument(params, 3);
      const double tx = (x ? x->lVal : 0) * static_cast<double>(kTwipsPerPixel);
      const double ty = (y ? y->lVal : 0) * static_cast<double>(kTwipsPerPixel);
      if (index == kMouseDownHandler) {
        MouseDown(button, shift, tx, ty);
      } else {
        MouseUp(button, shift, tx, ty);
      }
      break;
    }
    case kClickHandler:
      Click();
      break;
    case kDblClickHandler:
      DblClick();
      break;
    case kKeyExitHandler:
      KeyExit(ShortOf(Argument(params, 0)));
      break;
    default:
      break;
  }
}

// Copies the message because TranslateAccelerator takes a mutable pointer; only S_OK counts as
// handled.
bool KzTovel::OfferKey(const winmsg::Msg& message) {
  if (!box_) return false;
  ComPtr<control::IOleInPlaceActiveObject> active;
  if (Failed(box_->QueryInterface(control::IOleInPlaceActiveObject::kIid, active.PutVoid()))) return false;
  winmsg::Msg offered = message;
  return active->TranslateAccelerator(&offered) == S_OK;
}

// Always reports the Tab as handled. LifeToken lets the method notice that a handler destroyed
// this box, and once it has expired no member is touched.
bool KzTovel::TabFromBox(bool backwards) {
  const auto life = LifeToken();
  const winmsg::Hwnd window = Window();
  // The box hears of the loss first (its KeyExit), as when its container moves the window
  // focus; a KeyExit handler that takes the focus back keeps the Tab from moving on.
  if (winmsg::GetFocus() == window) {
    winmsg::SetFocus(winmsg::kNoWindow);
    // Stops here if the box is gone or its KeyExit took the focus back.
    if (life.expired() || winmsg::GetFocus() == window) return true;
  }
  Owner().MoveFocus(backwards);
  // A handler may have closed the form; the box is then gone with its window. The box that
  // keeps the form's focus (nothing else takes it) keeps the window focus too.
  if (!life.expired() && HasFocus() && winmsg::GetFocus() == winmsg::kNoWindow) winmsg::SetFocus(window);
  return true;
}

// Only the keyboard message range is offered. The first live box whose window has the focus
// decides, and a message for any other window gives false.
bool OfferKeyToFocusedBox(const winmsg::Msg& message) {
  if (message.message < winmsg::WM_KEYDOWN || message.message > winmsg::WM_SYSCHAR) return false;
  const winmsg::Hwnd focus = winmsg::GetFocus();
  if (focus == winmsg::kNoWindow) return false;
  for (KzTovel* box : LiveBoxes()) {
    if (box->Window() == focus) return box->OfferKey(message);
  }
  return false;
}

// Checks that the box can be operated, focuses it in the form and in the window system, then pumps
// so that focus messages are handled before any input is fed.
Result KzTovel::PrepareInput() {
  if (Result r = forms::input::CheckOperable(*this); !r) return r;
  const winmsg::Hwnd window = Window();
  if (window == winmsg::kNoWindow) return Result::Error(Name() + ": the number box has no window");
  if (!HasFocus()) {
    if (Result r = forms::input::Focus(*this); !r) return r;
  }
  if (winmsg::GetFocus() != window) winmsg::SetFocus(window);
  Pump();
  return Result::Ok();
}

// TakeEntered may decline the text, which then counts as success with nothing typed. Each
// character is fed as key-down, character, key-up with a pump after it, and the loop stops if a
// handler destroyed the box.
Result KzTovel::TypeText(std::string_view text, bool selectAll) {
  if (Result r = PrepareInput(); !r) return r;
  const std::optional<std::string> taken = forms::input::TakeEntered(text);
  if (!taken) return Result::Ok();
  text = *taken;
  const auto life = LifeToken();
  // Over the whole text, or after it.
  DispatchPut(box_.Get(), tovel::kDispSelStart, Variant(std::int32_t{selectAll ? 0 : 0xFFFF}));
  DispatchPut(box_.Get(), tovel::kDispSelLength, Variant(std::int32_t{selectAll ? 0xFFFF : 0}));
  for (std::size_t pos = 0; pos < text.size() && !life.expired();) {
    // NextChar decodes one character from text at pos.
    const char32_t c = text::NextChar(text, pos);
    const winmsg::UINT key = KeyOf(c);
    if (key != 0) winmsg::FeedKeyDown(key);
    winmsg::FeedChar(c);
    if (key != 0) winmsg::FeedKeyUp(key);
    Pump();
  }
  return Result::Ok();
}

Result KzTovel::PressKey(int keyCode, int shift) {
  if (Result r = PrepareInput(); !r) return r;
  // Shift is held around the key when the mask asks for it; Ctrl and Alt are never pressed and
  // only suppress the character feed below.
  if (shift & forms::kShiftMask) winmsg::FeedKeyDown(winmsg::VK_SHIFT);
  winmsg::FeedKeyDown(static_cast<winmsg::UINT>(keyCode));
  // Backspace, Enter and Esc give their characters as the window system translates them.
  const bool plain = (shift & (forms::kCtrlMask | forms::kAltMask)) == 0;
  if (plain && (keyCode == winmsg::VK_BACK || keyCode == winmsg::VK_RETURN || keyCode == winmsg::VK_ESCAPE))
    winmsg::FeedCharBytes(std::string(1, static_cast<char>(keyCode)));
  // The release comes after the press was handled: a key that moved the focus (Tab) is
  // released over the window that has it now, as a person's key is.
  Pump();
  winmsg::FeedKeyUp(static_cast<winmsg::UINT>(keyCode));
  if (shift & forms::kShiftMask) winmsg::FeedKeyUp(winmsg::VK_SHIFT);
  Pump();
  return Result::Ok();
}

// Runs TypeText with an empty text and selectAll, then presses Delete.
Result KzTovel::OperatorClear() {
  if (Result r = TypeText("", true); !r) return r;
  return PressKey(winmsg::VK_DELETE);
}

// Any button other than right or middle clicks left. Press and release go to the centre of the
// box's client area, turned into screen coordinates.
Result KzTovel::ClickBox(int button, int shift) {
  if (Result r = PrepareInput(); !r) return r;
  const winmsg::MouseButton pressed = button == forms::kRightButton    ? winmsg::MouseButton::kRight
                                      : button == forms::kMiddleButton ? winmsg::MouseButton::kMiddle
                                                                       : winmsg::MouseButton::kLeft;
  if (shift & forms::kShiftMask) winmsg::FeedKeyDown(winmsg::VK_SHIFT);
  const winmsg::Hwnd window = Window();
  winmsg::Rect client{};
  winmsg::GetClientRect(window, &client);
  winmsg::Point centre{client.Width() / 2, client.Height() / 2};
  winmsg::ClientToScreen(window, &centre);
  // The boxes' host windows may overlap on the screen: the press goes to this box.
  winmsg::SetCapture(window);
  winmsg::FeedMouse(pressed, winmsg::MouseAction::kDown, centre);
  winmsg::FeedMouse(pressed, winmsg::MouseAction::kUp, centre);
  // Releases the capture only if it is still this window's.
  if (winmsg::GetCapture() == window) winmsg::ReleaseCapture();
  if (shift & forms::kShiftMask) winmsg::FeedKeyUp(winmsg::VK_SHIFT);
  Pump();
  return Result::Ok();
}

void KzTovel::FitWindow() {
  FitWindow(Pixels(Width()), Pixels(Height()));
}

// The host window is resized at its current top-left, and the box is placed at its origin with the
// same rectangle for position and clip.
void KzTovel::FitWindow(int widthPixels, int heightPixels) {
  if (!box_) return;
  // The host keeps its place: a desktop puts it where the box is on screen.
  winmsg::Rect host{};
  winmsg::GetWindowRect(parent_, &host);
  winmsg::MoveWindow(parent_, host.left, host.top, widthPixels, heightPixels, true);
  const winmsg::Rect place{0, 0, widthPixels, heightPixels};
  if (auto inPlace = box_.As<control::IOleInPlaceObject>()) inPlace->SetObjectRects(&place, &place);
}

std::vector<std::string> KzTovel::PropertyNames() const {
  std::vector<std::string> names = Control::PropertyNames();
  names.push_back("Value");
  names.push_back("Text");
  return names;
}

// An empty box answers Value with an empty string rather than as a missing property.
std::optional<std::string> KzTovel::Property(std::string_view name) const {
  if (name == "Value") {
    const auto value = Value();
    return value ? forms::NumberText(*value) : std::string();
  }
  if (name == "Text") return Text();
  return Control::Property(name);
}

// An empty Value clears the text instead of being parsed, and BackColor goes to the box first.
// Other names go to Control, and on success Enabled, Visible, Width and Height are copied onto the
// box or its host window.
Result KzTovel::SetProperty(std::string_view name, std::string_view value) {
  if (name == "Value") {
    if (value.empty()) return SetText("") ? Result::Ok() : Result::Error("Value refused");
    const auto number = forms::ParseNumber(value);
    if (!number) return Result::Error("Value: not a number: " + std::string(value));
    return SetValue(*number) ? Result::Ok() : Result::Error("Value refused: " + std::string(value));
  }
  if (name == "Text")
    return SetText(value) ? Result::Ok() : Result::Error("Text refused: " + std::string(value));
  if (name == "BackColor") {
    const auto color = forms::ParseColor(value);
    if (!color) return Result::Error("BackColor: not a colour: " + std::string(value));
    return SetBoxBackColor(*color) ? Result::Ok() : Result::Error("BackColor refused");
  }
  Result result = Control::SetProperty(name, value);
  if (result && box_) {
    if (name == "Enabled") {
      DispatchPut(box_.Get(), DISPID_ENABLED, Variant(Enabled()));
    } else if (name == "Visible") {
      winmsg::ShowWindow(parent_, Visible() ? winmsg::SW_SHOW : winmsg::SW_HIDE);
    } else if (name == "Width" || name == "Height") {
      FitWindow();
    }
  }
  return result;
}

}  // namespace tarvex::tovelhost
