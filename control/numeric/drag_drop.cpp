// OLE drag and drop of the number box: the selected text as its own data, the automatic drag
// started by a press on the selection, the drag source, and the drop target with its caret.
#include <algorithm>
#include <array>

#include "control/engine/engine_messages.h"
#include "control/numeric/control_properties.h"
#include "control/numeric/tovel_control.h"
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

// Timer id for the pause between a press on the selection and the start of the automatic drag.
constexpr winmsg::UINT_PTR kDragTimer = 1000;
// A press held this long without moving still starts a drag, provided a button is down when the
// timer fires.
constexpr std::uint32_t kDragDelayMs = 400;
// All three mouse buttons; QueryContinueDrag splits them into drag buttons and cancel buttons.
constexpr std::uint32_t kButtonMask = winmsg::MK_LBUTTON | winmsg::MK_RBUTTON | winmsg::MK_MBUTTON;
// The engine's selected text comes in a buffer of this size (the text and its terminator).
constexpr std::size_t kSelTextBuffer = 32;

// Builds a by-reference VARIANT so an event handler can write back into the caller's local, as
// OLEStartDrag does with the allowed effects. The target must outlive the Fire call.
VARIANT Ref(VARTYPE type, void* target) {
  VARIANT v;
  v.vt = static_cast<VARTYPE>(type | VT_BYREF);
  v.byref = target;
  return v;
}

// Half-open test: a point on the right or bottom edge is outside.
bool Inside(const winmsg::Rect& r, winmsg::Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The data formats the class offers (its DataFormats entry "1,1,1,3": text, content, global
// memory, get and set).
FORMATETC RegisteredText() {
  return FormatEtcFor(CF_TEXT);
}

// Event bit values are left 1, right 2 and middle 4, so MK_LBUTTON|MK_MBUTTON gives 5.
std::int16_t ButtonOf(std::uint32_t keyState) {
  std::int16_t button = 0;
  if ((keyState & winmsg::MK_LBUTTON) != 0) button |= 1;
  if ((keyState & winmsg::MK_RBUTTON) != 0) button |= 2;
  if ((keyState & winmsg::MK_MBUTTON) != 0) button |= 4;
  return button;
}

// Shift is 1, Ctrl 2 and Alt 4, so Ctrl+Shift gives 3.
std::int16_t ShiftOf(std::uint32_t keyState) {
  std::int16_t shift = 0;
  if ((keyState & winmsg::MK_SHIFT) != 0) shift |= 1;
  if ((keyState & winmsg::MK_CONTROL) != 0) shift |= 2;
  if ((keyState & winmsg::MK_ALT) != 0) shift |= 4;
  return shift;
}

// Ctrl with copy offered copies; otherwise a move offered moves.
std::uint32_t CopyOrMove(std::uint32_t keyState, std::uint32_t effect) {
  // With Ctrl held and COPY|MOVE offered, the result is COPY; with no Ctrl it is MOVE. Ctrl held
  // with only MOVE offered returns MOVE unchanged.
  if ((keyState & winmsg::MK_CONTROL) != 0 && (effect & DROPEFFECT_COPY) != 0)
    return effect & ~DROPEFFECT_MOVE;
  if ((keyState & winmsg::MK_CONTROL) == 0 && (effect & DROPEFFECT_MOVE) != 0)
    return effect & ~DROPEFFECT_COPY;
  return effect;
}

}  // namespace

// ---- the box's own data ---------------------------------------------------------------------------

HRESULT TovelControl::GetData(const FORMATETC* format, STGMEDIUM* medium) {
  // Serves the selected text as CF_TEXT in global memory; any other format or medium is refused.
  if (!format || !medium) return E_POINTER;
  if (format->cfFormat != CF_TEXT) return DV_E_FORMATETC;
  if ((format->tymed & TYMED_HGLOBAL) == 0) return DV_E_TYMED;
  // The engine writes at most the buffer's size; the block holds exactly the text.
  std::array<char, kSelTextBuffer> buffer{};
  // Without a window or a selection the buffer stays zeroed, and an empty string is given.
  if (HasWindow() && Send(ENGM_GETSELLENGTH) > 0)
    Send(ENGM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
  // Forces a terminator even if the engine filled all 32 bytes, so at most 31 characters are
  // given.
  buffer.back() = '\0';
  return GiveText(buffer.data(), medium);
}

HRESULT TovelControl::QueryGetData(const FORMATETC* format) {
  const FORMATETC text = RegisteredText();
  // Only CF_TEXT on global memory counts as available.
  return QueryAmong(std::span<const FORMATETC>(&text, 1), format);
}

HRESULT TovelControl::EnumFormatEtc(std::uint32_t direction, IEnumFORMATETC** formats) {
  if (!ClearOut(formats)) return E_POINTER;
  // Both directions list the same single text format.
  if (direction != DATADIR_GET && direction != DATADIR_SET) return E_INVALIDARG;
  const FORMATETC text = RegisteredText();
  return CreateFormatEnumerator(std::span<const FORMATETC>(&text, 1), formats);
}

HRESULT TovelControl::DAdvise(const FORMATETC* format, std::uint32_t advf, IAdviseSink* sink,
                              std::uint32_t* connection) {
  return dataAdvise_.Advise(this, format, advf, sink, connection);
}

HRESULT TovelControl::DUnadvise(std::uint32_t connection) {
  return dataAdvise_.Unadvise(connection);
}

HRESULT TovelControl::EnumDAdvise(IEnumSTATDATA** connections) {
  return dataAdvise_.Enum(connections);
}

// Passes the data object and the asked format by reference, so a handler can fill in the data and
// see which format is wanted.
void TovelControl::FireSetData(IVBDataObject* data, std::int16_t* format) {
  IDispatch* dispatch = data;
  VARIANT arguments[] = {Ref(VT_DISPATCH, &dispatch), Ref(VT_I2, format)};
  Fire(kEventOLESetData, arguments);
}

// ---- positions -----------------------------------------------------------------------------------

int TovelControl::CharacterAt(winmsg::Point client) {
  // EM_CHARFROMPOS takes 16-bit client coordinates packed into lParam and returns the character
  // index in the low word; the line number in the high word is dropped.
  const auto answer = static_cast<std::uint32_t>(
      Send(winmsg::EM_CHARFROMPOS, 0, winmsg::MakeLParam(client.x & 0xFFFF, client.y & 0xFFFF)));
  return static_cast<int>(answer & 0xFFFF);
}

// Once the point is inside the engine's edit rectangle, only x is tested, strictly. A selection
// drawn from x=10 to x=40 accepts x=25 but not x=10 or x=40.
bool TovelControl::OverSelection(winmsg::Point client) {
  if (!HasWindow()) return false;
  winmsg::Rect edit{};
  Send(ENGM_GETRECT, 0, reinterpret_cast<LPARAM>(&edit));
  if (!Inside(edit, client)) return false;
  std::uint32_t anchor = 0;
  std::uint32_t caret = 0;
  Send(ENGM_GETSELRANGE, reinterpret_cast<WPARAM>(&anchor), reinterpret_cast<LPARAM>(&caret));
  // The anchor can lie after the caret when the selection was made leftwards, so the two ends are
  // put in order.
  const std::uint32_t start = std::min(anchor, caret);
  const std::uint32_t end = std::max(anchor, caret);
  std::int32_t at[2] = {};
  Send(winmsg::EM_POSFROMCHAR, reinterpret_cast<WPARAM>(at), static_cast<LPARAM>(start));
  const int startX = at[0];
  Send(winmsg::EM_POSFROMCHAR, reinterpret_cast<WPARAM>(at), static_cast<LPARAM>(end));
  const int endX = at[0];
  return client.x > startX && client.x < endX;
}

bool TovelControl::AmbientUIDead() {
  // A missing ambient reads as 0, so the UI is treated as live.
  return Ambient(DISPID_AMBIENT_UIDEAD).AsInt(0) != 0;
}

// ---- the automatic drag ------------------------------------------------------------------------

bool TovelControl::DragMessage(const WndProc& base, Hwnd hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT* result) {
  // Returning true consumes the message so the base window procedure never sees it, and result is
  // the answer; returning false passes the message on.
  const winmsg::Point client{winmsg::XFromLParam(lParam), winmsg::YFromLParam(lParam)};
  *result = 0;
  switch (message) {
    case winmsg::WM_LBUTTONDOWN:
    case winmsg::WM_RBUTTONDOWN:
      // Only drag mode 1 starts a drag automatically, and only for a press on the selection
      // without the middle button. That press is then held back from the engine until the drag
      // starts or the button is released.
      if (props_->oleDragMode != 1 || (wParam & winmsg::MK_MBUTTON) != 0 || !OverSelection(client))
        return false;
      // The drag starts on the first mouse move or when the timer fires, whichever comes first.
      winmsg::SetTimer(hwnd, kDragTimer, kDragDelayMs);
      dragPending_ = true;
      return true;
    case winmsg::WM_TIMER:
      if (wParam != kDragTimer) return false;
      winmsg::KillTimer(hwnd, kDragTimer);
      dragPending_ = false;
      // Uses the async key state because the button-up message may not have been handled yet; a
      // released button means no drag.
      if (winmsg::GetAsyncKeyState(static_cast<int>(winmsg::VK_LBUTTON)) < 0 ||
          winmsg::GetAsyncKeyState(static_cast<int>(winmsg::VK_RBUTTON)) < 0) {
        OLEDrag();
      }
      return true;
    case winmsg::WM_MOUSEMOVE:
      // Moves during an active drag are consumed, so the engine never sees them.
      if (dragActive_) return true;
      if (!dragPending_) return false;
      winmsg::KillTimer(hwnd, kDragTimer);
      dragPending_ = false;
      OLEDrag();
      return true;
    case winmsg::WM_LBUTTONUP:
    case winmsg::WM_RBUTTONUP:
      winmsg::KillTimer(hwnd, kDragTimer);
      if (dragActive_) {
        // The release that ends the box's own drag belongs to the drag (a desktop whose pump
        // runs inside the drag may hand it over): no MouseUp or Click, and the mouse is free.
        if (winmsg::GetCapture() == hwnd) winmsg::ReleaseCapture();
        return true;
      }
      // A right press held back and released without a drag is consumed with result 1 and is not
      // replayed.
      if (message == winmsg::WM_RBUTTONUP && dragPending_) {
        dragPending_ = false;
        *result = 1;
        return true;
      }
      if (!dragActive_ && dragPending_) {
        // The press held back for a drag that did not come: the engine places the caret now.
        dragPending_ = false;
        replayingPress_ = true;
        // The matching down message goes to the base procedure before the up message continues
        // there, so the engine sees a normal click at the release point.
        const UINT press = message == winmsg::WM_LBUTTONUP ? winmsg::WM_LBUTTONDOWN : winmsg::WM_RBUTTONDOWN;
        winmsg::CallWindowProc(base, hwnd, press, wParam, lParam);
        replayingPress_ = false;
      }
      return false;
    case winmsg::WM_SETCURSOR: {
      winmsg::Point cursor{};
      winmsg::GetCursorPos(&cursor);
      winmsg::ScreenToClient(hwnd, &cursor);
      // The arrow cursor over the selection shows that it can be dragged; when the ambient UI is
      // dead, the arrow shows everywhere.
      if (AmbientUIDead() || (props_->oleDragMode == 1 && OverSelection(cursor))) {
        winmsg::SetCursor(winmsg::IDC_ARROW);
        *result = 1;
        return true;
      }
      return false;
    }
    // Engine queries: whether the box's own drag is running, and whether the latest feedback
    // included a move.
    case ENGQ_DRAGACTIVE:
      *result = dragActive_ ? 1 : 0;
      return true;
    case ENGQ_DRAGMOVE:
      *result = static_cast<LRESULT>(lastFeedback_ & DROPEFFECT_MOVE);
      return true;
    default:
      return false;
  }
}

HRESULT TovelControl::OLEDrag() {
  // Holds a reference across DoDragDrop and the event handlers, which may release the control.
  ComPtr<ITovel> keepAlive(this);
  std::uint32_t held = 0;
  // Buttons down at the start become drag buttons and the rest cancel the drag when pressed. With
  // the left button held, dragButtons_ is MK_LBUTTON and cancelButtons_ is MK_RBUTTON|MK_MBUTTON.
  if (winmsg::GetKeyState(static_cast<int>(winmsg::VK_LBUTTON)) < 0) held |= winmsg::MK_LBUTTON;
  if (winmsg::GetKeyState(static_cast<int>(winmsg::VK_MBUTTON)) < 0) held |= winmsg::MK_MBUTTON;
  if (winmsg::GetKeyState(static_cast<int>(winmsg::VK_RBUTTON)) < 0) held |= winmsg::MK_RBUTTON;
  dragButtons_ = held;
  cancelButtons_ = held != 0 ? (kButtonMask & ~held) : 0;

  // A source-side object wrapping the box itself, so formats without entries fall through to the
  // selected text.
  ComPtr<TovelDataObject> data =
      Adopt(new (std::nothrow) TovelDataObject(this, false, this, static_cast<ITovel*>(this)));
  // Mode 1 offers copy and move (3); other modes offer no effect unless a handler sets one.
  std::int32_t allowed = props_->oleDragMode == 1 ? 3 : 0;
  // If the object cannot be allocated, the box drags its own data directly and OLEStartDrag is not
  // fired.
  ComPtr<IDataObject> forDrag = data ? ComPtr<IDataObject>(data.Get()) : ComPtr<IDataObject>(this);
  if (data) {
    IDispatch* dispatch = static_cast<IVBDataObject*>(data.Get());
    VARIANT arguments[] = {Ref(VT_DISPATCH, &dispatch), Ref(VT_I4, &allowed)};
    Fire(kEventOLEStartDrag, arguments);
    // A handler that sets allowed to 0, or clears the data without setting any, ends the call with
    // S_OK and no drag.
    if (allowed == 0 || data->IsEmpty()) return S_OK;
  }
  // Values outside 0..3 become no effect; a negative such as -1 turns into 0xFFFFFFFF through the
  // unsigned cast and is caught too.
  if (static_cast<std::uint32_t>(allowed) > 3) allowed = 0;

  // Set only for the nested DoDragDrop loop. While set, the box refuses drops onto itself and the
  // mouse handling above consumes moves and releases.
  dragActive_ = true;
  lastFeedback_ = 0;
  std::uint32_t effect = DROPEFFECT_NONE;
  HRESULT result = DoDragDrop(forDrag.Get(), this, static_cast<std::uint32_t>(allowed), &effect);
  dragActive_ = false;

  // A pure move in automatic mode removes the dragged text through ENGM_DROPDONE, but only in an
  // enabled, writable box; a copy leaves the text, and a cancel is reported as S_OK.
  if (result == DRAGDROP_S_DROP && (effect & DROPEFFECT_MOVE) != 0 && (effect & DROPEFFECT_COPY) == 0 &&
      props_->oleDragMode == 1) {
    result = S_OK;
    if (props_->enabled != 0 && props_->readOnly == 0) Send(ENGM_DROPDONE);
  } else if (result == DRAGDROP_S_CANCEL) {
    result = S_OK;
  }
  auto finalEffect = static_cast<std::int32_t>(effect);
  VARIANT argument = Ref(VT_I4, &finalEffect);
  // OLECompleteDrag receives the effect that DoDragDrop returned.
  Fire(kEventOLECompleteDrag, std::span<const VARIANT>(&argument, 1));
  if (HasWindow() && winmsg::GetFocus() == window_) Send(winmsg::EM_SCROLLCARET);
  return result;
}

HRESULT TovelControl::QueryContinueDrag(bool escapePressed, std::uint32_t keyState) {
  // Escape, or any button that was not down at the start, cancels; releasing every drag button
  // drops.
  if (escapePressed || (keyState & cancelButtons_) != 0) return DRAGDROP_S_CANCEL;
  // A drag started with no button down takes the first buttons pressed as its drag buttons.
  if (dragButtons_ == 0) {
    if ((keyState & kButtonMask) != 0) {
      dragButtons_ = keyState & kButtonMask;
      cancelButtons_ = kButtonMask & ~dragButtons_;
    }
    return S_OK;
  }
  return (keyState & dragButtons_) != 0 ? S_OK : DRAGDROP_S_DROP;
}

HRESULT TovelControl::GiveFeedback(std::uint32_t effect) {
  // Kept for the engine's ENGQ_DRAGMOVE query.
  lastFeedback_ = effect;
  auto copy = static_cast<std::int32_t>(effect);
  VARIANT_BOOL defaultCursors = VARIANT_TRUE;
  VARIANT arguments[] = {Ref(VT_I4, &copy), Ref(VT_BOOL, &defaultCursors)};
  Fire(kEventOLEGiveFeedback, arguments);
  // A handler that sets the default-cursors argument to False keeps the default cursors from being
  // used, through the S_OK return.
  return defaultCursors != 0 ? DRAGDROP_S_USEDEFAULTCURSORS : S_OK;
}

// ---- the drop target -----------------------------------------------------------------------------

void TovelControl::RegisterDropTarget(bool on) {
  // Registration is tracked so that repeated calls do nothing; a window that is already registered
  // counts as registered.
  if (!HasWindow() || on == dropRegistered_) return;
  if (on) {
    const HRESULT hr = RegisterDragDrop(window_, this);
    dropRegistered_ = Succeeded(hr) || hr == DRAGDROP_E_ALREADYREGISTERED;
  } else {
    const HRESULT hr = RevokeDragDrop(window_);
    // A failed revoke other than not-registered leaves the flag set, so a later call tries again.
    if (Succeeded(hr) || hr == DRAGDROP_E_NOTREGISTERED) dropRegistered_ = false;
  }
}

// Gives the point in the container's units; it stays 0,0 without a control site or a window, or
// when the transform fails.
void TovelControl::HostPoint(POINTL screen, float* x, float* y) {
  *x = 0;
  *y = 0;
  auto controlSite = site_ ? site_.As<control::IOleControlSite>() : nullptr;
  if (!controlSite || !HasWindow()) return;
  winmsg::Point client{screen.x, screen.y};
  winmsg::ScreenToClient(window_, &client);
  // Pixels to HIMETRIC at 96 dots per inch, then to the container's units.
  std::int32_t hx = client.x * 2540 / 96;
  // 48 pixels gives 48*2540/96 = 1270 HIMETRIC, with integer division truncating any remainder.
  std::int32_t hy = client.y * 2540 / 96;
  // The container's values are truncated to whole units before being stored as floats.
  control::PointF container;
  if (Failed(controlSite->TransformCoords(
          &hx, &hy, &container, control::XFORMCOORDS_POSITION | control::XFORMCOORDS_HIMETRICTOCONTAINER))) {
    return;
  }
  *x = static_cast<float>(static_cast<std::int32_t>(container.x));
  *y = static_cast<float>(static_cast<std::int32_t>(container.y));
}

// Fires OLEDragOver with the effect by reference and writes the handler's choice back. Its callers
// pass state 0 on enter, 2 while over and 1 on leave.
void TovelControl::FireDragOver(std::uint32_t* effect, std::uint32_t keyState, float x, float y,
                                std::int16_t state) {
  IDispatch* dispatch = dropData_ ? static_cast<IVBDataObject*>(dropData_.Get()) : nullptr;
  auto hostEffect = static_cast<std::int32_t>(*effect);
  std::int16_t button = ButtonOf(keyState);
  std::int16_t shift = ShiftOf(keyState);
  VARIANT arguments[] = {Ref(VT_DISPATCH, &dispatch), Ref(VT_I4, &hostEffect), Ref(VT_I2, &button),
                         Ref(VT_I2, &shift),          Ref(VT_R4, &x),          Ref(VT_R4, &y),
                         Ref(VT_I2, &state)};
  Fire(kEventOLEDragOver, arguments);
  *effect = static_cast<std::uint32_t>(hostEffect);
}

// Refuses without data, in a read-only box, or during the box's own drag. Data without text
// returns the QueryGetData result, so no caret is made.
HRESULT TovelControl::DropCaretStart(IDataObject* data, POINTL point, std::uint32_t* effect) {
  winmsg::Point client{point.x, point.y};
  winmsg::ScreenToClient(window_, &client);
  if (!data || props_->readOnly != 0 || dragActive_) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  const FORMATETC text = FormatEtcFor(CF_TEXT);
  if (HRESULT hr = data->QueryGetData(&text); hr != S_OK) return hr;
  Send(ENGM_DROPENTER);
  // In mode 2 the offered effect is narrowed by the key state saved in DragEnter.
  if (props_->oleDropMode == 2) *effect = CopyOrMove(dropKeyState_, *effect);
  winmsg::Rect edit{};
  Send(ENGM_GETRECT, 0, reinterpret_cast<LPARAM>(&edit));
  // The drop caret is 2 pixels wide and as tall as the edit area, at least 1, and is shown only
  // while the point is inside that area.
  winmsg::CreateCaret(window_, 2, std::max(1, edit.Height()));
  dropCaretMade_ = true;
  std::int32_t at[2] = {};
  Send(winmsg::EM_POSFROMCHAR, reinterpret_cast<WPARAM>(at), CharacterAt(client));
  winmsg::SetCaretPos(at[0], at[1]);
  if (Inside(edit, client)) {
    winmsg::ShowCaret(window_);
    dropCaret_ = true;
  }
  return S_OK;
}

// Destroys only a caret that DropCaretStart made, then gives a focused box its 1-pixel caret back.
void TovelControl::DestroyDropCaret() {
  if (!dropCaretMade_) return;
  winmsg::DestroyCaret();
  dropCaretMade_ = false;
  dropCaret_ = false;
  if (HasWindow() && winmsg::GetFocus() == window_) {
    // The box keeps the focus: its own caret comes back where the engine places it.
    winmsg::Rect edit{};
    Send(ENGM_GETRECT, 0, reinterpret_cast<LPARAM>(&edit));
    winmsg::CreateCaret(window_, 1, std::max(1, edit.Height()));
    winmsg::ShowCaret(window_);
  }
}

HRESULT TovelControl::DragEnter(IDataObject* data, std::uint32_t keyState, POINTL point,
                                std::uint32_t* effect) {
  // A link is never accepted, and a point outside the client area offers nothing.
  if (!effect) return E_INVALIDARG;
  ComPtr<ITovel> keepAlive(this);
  *effect &= ~DROPEFFECT_LINK;
  winmsg::Point client{point.x, point.y};
  winmsg::Rect area{};
  if (!HasWindow() || !winmsg::ScreenToClient(window_, &client) || !winmsg::GetClientRect(window_, &area) ||
      !Inside(area, client)) {
    *effect = DROPEFFECT_NONE;
  }
  dropKeyState_ = keyState;
  // A target-side object wrapping the incoming data, so handlers can read it but not change it; it
  // lives until DragLeave or Drop.
  dropData_ = Adopt(new (std::nothrow) TovelDataObject(data, true, this, static_cast<ITovel*>(this)));
  HRESULT result = S_OK;
  // In any drop mode the drop caret is set up; in mode 2 a non-text result is what OLE gets back.
  if (props_->oleDropMode != 0 && HasWindow()) result = DropCaretStart(data, point, effect);
  // In mode 1 the handler's effect and S_OK replace what DropCaretStart returned.
  if (props_->oleDropMode == 1) {
    float x = 0;
    float y = 0;
    HostPoint(point, &x, &y);
    FireDragOver(effect, keyState, x, y, 0);
    result = S_OK;
  }
  return result;
}

HRESULT TovelControl::DragOver(std::uint32_t keyState, POINTL point, std::uint32_t* effect) {
  if (!effect) return E_INVALIDARG;
  ComPtr<ITovel> keepAlive(this);
  *effect &= ~DROPEFFECT_LINK;
  const std::uint32_t offered = *effect;
  dropKeyState_ = keyState;
  if (props_->oleDropMode == 1) {
    float x = 0;
    float y = 0;
    HostPoint(point, &x, &y);
    std::uint32_t host = offered;
    // The handler's effect is kept only if it shares a bit with what the source offered. If COPY
    // is offered, a handler's MOVE gives none, while a handler's COPY|MOVE is kept as given.
    FireDragOver(&host, keyState, x, y, 2);
    *effect = (host & offered) != 0 ? host : DROPEFFECT_NONE;
  } else if (props_->oleDropMode == 2) {
    *effect = CopyOrMove(keyState, *effect);
  }
  winmsg::Point client{point.x, point.y};
  winmsg::Rect area{};
  const bool inWindow = HasWindow() && winmsg::ScreenToClient(window_, &client) &&
                        winmsg::GetClientRect(window_, &area) && Inside(area, client);
  // The caret follows the point only inside the edit area of a writable box that is not dragging
  // its own text. Elsewhere the caret is hidden and the effect cleared, which overrides the
  // handler in mode 1.
  if (props_->oleDropMode != 0 && HasWindow()) {
    winmsg::Rect edit{};
    Send(ENGM_GETRECT, 0, reinterpret_cast<LPARAM>(&edit));
    // A box that never made its caret (the data holds no text) takes nothing.
    if (Inside(edit, client) && props_->readOnly == 0 && !dragActive_ && *effect != 0 && dropCaretMade_) {
      if (!dropCaret_) winmsg::ShowCaret(window_);
      dropCaret_ = true;
      std::int32_t at[2] = {};
      Send(winmsg::EM_POSFROMCHAR, reinterpret_cast<WPARAM>(at), CharacterAt(client));
      winmsg::SetCaretPos(at[0], at[1]);
    } else {
      if (dropCaret_) winmsg::HideCaret(window_);
      dropCaret_ = false;
      *effect = DROPEFFECT_NONE;
    }
  }
  // Outside the client area nothing is accepted, whatever the mode.
  if (!inWindow) *effect = DROPEFFECT_NONE;
  return S_OK;
}

HRESULT TovelControl::DragLeave() {
  ComPtr<ITovel> keepAlive(this);
  if (props_->oleDropMode == 1) {
    std::uint32_t none = DROPEFFECT_NONE;
    // Leave is reported with no effect and a 0,0 point.
    FireDragOver(&none, dropKeyState_, 0, 0, 1);
  }
  if (props_->oleDropMode != 0 && props_->readOnly == 0 && !dragActive_ && HasWindow()) {
    DestroyDropCaret();
    // A focused box scrolls back to its own caret; otherwise the engine is told the drop has left.
    if (winmsg::GetFocus() == window_) {
      Send(winmsg::EM_SCROLLCARET);
    } else {
      Send(ENGM_DROPLEAVE);
    }
  }
  // Releases the target-side object made in DragEnter.
  dropData_ = nullptr;
  return S_OK;
}

HRESULT TovelControl::Drop(IDataObject* data, std::uint32_t keyState, POINTL point, std::uint32_t* effect) {
  if (!effect) return E_INVALIDARG;
  ComPtr<ITovel> keepAlive(this);
  *effect &= ~DROPEFFECT_LINK;
  // When no object was kept from DragEnter, one is made here; otherwise the existing object is
  // pointed at the dropped data.
  if (!dropData_) {
    dropData_ = Adopt(new (std::nothrow) TovelDataObject(data, true, this, static_cast<ITovel*>(this)));
  } else {
    dropData_->Wrap(data, true);
  }
  winmsg::Point client{point.x, point.y};
  if (HasWindow()) winmsg::ScreenToClient(window_, &client);
  if (props_->oleDropMode == 1) {
    DestroyDropCaret();
    // In mode 1 the selection start moves to the drop point before the handler runs.
    Send(ENGM_SETSELSTART, static_cast<WPARAM>(CharacterAt(client)));
    float x = 0;
    float y = 0;
    HostPoint(point, &x, &y);
    IDispatch* dispatch = dropData_ ? static_cast<IVBDataObject*>(dropData_.Get()) : nullptr;
    auto hostEffect = static_cast<std::int32_t>(*effect);
    std::int16_t button = ButtonOf(keyState);
    std::int16_t shift = ShiftOf(keyState);
    VARIANT arguments[] = {Ref(VT_DISPATCH, &dispatch), Ref(VT_I4, &hostEffect), Ref(VT_I2, &button),
                           Ref(VT_I2, &shift),          Ref(VT_R4, &x),          Ref(VT_R4, &y)};
    // In mode 1 the handler's effect goes back to the source as it was set.
    Fire(kEventOLEDragDrop, arguments);
    *effect = static_cast<std::uint32_t>(hostEffect);
  } else if (props_->oleDropMode == 2) {
    // Mode 2 inserts only into an enabled, writable box, and never during its own drag.
    if (props_->enabled != 0 && props_->readOnly == 0 && !dragActive_ && HasWindow() && data) {
      // The text is read within its block and ends at its terminator, whatever the source wrote.
      std::string text;
      const HRESULT hr = GetDataText(data, &text);
      DestroyDropCaret();
      if (Failed(hr)) {
        // Nothing was inserted: the source must not take its text away.
        *effect = DROPEFFECT_NONE;
      } else {
        *effect = CopyOrMove(keyState, *effect);
        // Takes the focus first, activating the parent window, before the text is inserted.
        if (winmsg::GetFocus() != window_) {
          if (Hwnd top = winmsg::GetParent(window_); top != winmsg::kNoWindow) winmsg::SetActiveWindow(top);
          winmsg::SetFocus(window_);
        }
        // A nonzero reply means the engine did not insert the text, so the source is told that
        // nothing was taken.
        if (Send(ENGM_INSERTTEXT, static_cast<WPARAM>(CharacterAt(client)),
                 reinterpret_cast<LPARAM>(text.c_str())) != 0) {
          *effect = DROPEFFECT_NONE;
        }
      }
    } else {
      DestroyDropCaret();
      *effect = DROPEFFECT_NONE;
    }
  }
  // The data object is released after every drop, whatever the mode.
  dropData_ = nullptr;
  return S_OK;
}

}  // namespace tarvex::tovel
