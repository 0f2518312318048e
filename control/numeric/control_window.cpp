// The number box's window: creation, the engine's notifications, and the key and mouse paths
// that turn the window's input into events.
#include "control/engine/engine_messages.h"
#include "control/numeric/control_properties.h"
#include "control/numeric/tovel_control.h"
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

// The low three bits of buttonState_ are the held left, right and middle buttons. The same bits
// shifted up by kNoClickShift (8, 16, 32) mark a button whose release must not raise Click.
// WM_CANCELMODE clears both sets with 0x3F.
constexpr std::uint32_t kLeftBit = 1;
constexpr std::uint32_t kRightBit = 2;
constexpr std::uint32_t kMiddleBit = 4;
constexpr std::uint32_t kNoClickShift = 3;

// A by-reference VT_I2 pointing at the caller's variable, so an event handler's change is visible
// after Fire returns. The variable must outlive the Fire call.
VARIANT ShortRef(std::int16_t* value) {
  VARIANT v;
  v.vt = VT_I2 | VT_BYREF;
  v.piVal = value;
  return v;
}

VARIANT Short(std::int16_t value) {
  VARIANT v;
  v.vt = VT_I2;
  v.iVal = value;
  return v;
}

VARIANT Long(std::int32_t value) {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// Any message outside the left and right groups counts as the middle button.
std::uint32_t ButtonBit(UINT message) {
  switch (message) {
    case winmsg::WM_LBUTTONDOWN:
    case winmsg::WM_LBUTTONUP:
    case winmsg::WM_LBUTTONDBLCLK:
      return kLeftBit;
    case winmsg::WM_RBUTTONDOWN:
    case winmsg::WM_RBUTTONUP:
    case winmsg::WM_RBUTTONDBLCLK:
      return kRightBit;
    default:
      return kMiddleBit;
  }
}

// Posted behind a character that must come first; everything queued before it is posted again.
constexpr UINT kRequeueMarker = 0x0379;
// At most this many queued messages are moved behind a character.
constexpr int kRequeueLimit = 4096;

// Puts a WM_CHAR for `hwnd` in front of every message the thread has queued: the marker goes
// last, the character behind it, and every message taken before the marker is posted again.
void QueueCharFirst(Hwnd hwnd, WPARAM byte) {
  if (!winmsg::PostMessage(hwnd, kRequeueMarker)) {
    // Without the marker nothing can be moved: the queue's own front is the only place left.
    winmsg::PostMessageAtHead(hwnd, winmsg::WM_CHAR, byte, 0);
    return;
  }
  // The marker is posted first and the character second. The loop takes messages from the front
  // and re-posts them behind both until the marker itself comes out. For example, queue A B
  // becomes A B M C; re-posting A and B gives M C A B; M is dropped, and C is next.
  winmsg::PostMessage(hwnd, winmsg::WM_CHAR, byte, 0);
  winmsg::Msg queued;
  // kRequeueLimit bounds the loop. If it is reached, the marker stays queued and the window
  // procedure discards it when it arrives.
  for (int moved = 0; moved < kRequeueLimit; ++moved) {
    if (!winmsg::PeekMessage(&queued, winmsg::kNoWindow, 0, 0, winmsg::PM_REMOVE)) return;
    // Reaching the marker completes the move. It is consumed here, so only the character and the
    // re-posted messages remain ahead.
    if (queued.message == kRequeueMarker && queued.hwnd == hwnd) return;
    // The move stops at either message, and the marker is left queued for the window procedure to
    // discard.
    if (queued.message == winmsg::WM_PAINT || queued.message == winmsg::WM_QUIT) return;  // not posted
    winmsg::PostMessage(queued.hwnd, queued.message, queued.wParam, queued.lParam);
  }
}

}  // namespace

// Events go out only through the event connection point.
void TovelControl::Fire(DISPID id, std::span<const VARIANT> arguments) {
  FireEvent(eventPoint_, id, arguments);
}

// The box's window procedure. Listed mouse, timer and drag messages first pass through drag
// handling. Every message then goes to one handler per group, and each handler decides whether and
// when the engine's procedure base runs.
LRESULT TovelControl::WindowMessage(const WndProc& base, Hwnd hwnd, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
  // Holds a reference for the whole message, since event handlers fired below may release the
  // control while it is still working.
  ComPtr<ITovel> keepAlive(this);
  switch (message) {
    case winmsg::WM_LBUTTONDOWN:
    case winmsg::WM_RBUTTONDOWN:
    case winmsg::WM_LBUTTONUP:
    case winmsg::WM_RBUTTONUP:
    case winmsg::WM_MOUSEMOVE:
    case winmsg::WM_TIMER:
    case winmsg::WM_SETCURSOR:
    case ENGQ_DRAGACTIVE:
    case ENGQ_DRAGMOVE: {
      LRESULT result = 0;
      // DragMessage may consume the message. When it does not but the window died meanwhile,
      // nothing else runs.
      if (DragMessage(base, hwnd, message, wParam, lParam, &result)) return result;
      if (!winmsg::IsWindow(hwnd)) return 0;
      break;
    }
    default:
      break;
  }
  switch (message) {
    case winmsg::WM_NCCREATE:
      // window_ is set this early, so messages sent during creation already see the handle.
      window_ = hwnd;
      return winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
    case winmsg::WM_CREATE: {
      engineProc_ = base;
      // The create parameters are replaced with kHostedCreateTag before the engine handles
      // WM_CREATE.
      if (auto* cs = reinterpret_cast<winmsg::CreateStruct*>(lParam)) cs->createParams = kHostedCreateTag;
      const LRESULT result = winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
      // -1 means creation failed. Drop registration and CreationPush are then skipped.
      if (result == -1) return result;
      window_ = hwnd;
      if (props_->oleDropMode != 0) RegisterDropTarget(true);
      CreationPush();
      // dirty_ is cleared after CreationPush, so the control starts unchanged whatever the push
      // touched.
      dirty_ = false;
      return result;
    }
    case winmsg::WM_DESTROY:
      if (props_->oleDropMode != 0) RegisterDropTarget(false);
      return winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
    case winmsg::WM_NCDESTROY: {
      // The engine handles WM_NCDESTROY first. Only then is the control's record for hwnd dropped
      // and window_ cleared, if it still names this window.
      const LRESULT result = winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
      ForgetControlWindow(hwnd);
      if (window_ == hwnd) window_ = winmsg::kNoWindow;
      return result;
    }
    case winmsg::WM_NCCALCSIZE: {
      auto* rect = reinterpret_cast<winmsg::Rect*>(lParam);
      if (rect) {
        if (auto caption = props_->caption.As<ICaptionEngine>()) {
          const winmsg::Rect whole = *rect;
          // The caption engine takes the window rectangle and shrinks the client rectangle,
          // keeping room for the caption that WM_NCPAINT draws.
          caption->Layout(&whole, rect);
        }
      }
      return winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
    }
    case winmsg::WM_SETFOCUS: {
      // Gaining focus while in place UI-activates through DoVerb with the saved position, then
      // tells the control site. The site and position are copied first, because both calls can
      // change the members.
      if (inPlaceActive_ && site_) {
        ComPtr<control::IOleClientSite> site = site_;
        const winmsg::Rect position = position_;
        DoVerb(control::OLEIVERB_UIACTIVATE, nullptr, site.Get(), winmsg::kNoWindow, &position);
        if (auto controlSite = site.As<control::IOleControlSite>()) controlSite->OnFocus(true);
        // Either call may destroy the window, and the engine is then not called.
        if (!winmsg::IsWindow(hwnd)) return 0;
      }
      return winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
    }
    case winmsg::WM_KILLFOCUS:
      return FocusLost(base, hwnd, wParam, lParam);
    case kRequeueMarker:
      return 0;  // a marker left behind by a re-post that stopped early
    case winmsg::WM_NCHITTEST:
      return HitTest(base, hwnd, wParam, lParam);
    case winmsg::WM_PAINT:
      return PaintMessage(base, hwnd, wParam, lParam);
    case winmsg::WM_NCPAINT: {
      // The engine draws its frame, then the caption goes into the area kept for it.
      const LRESULT result = winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
      auto caption = props_->caption.As<ICaptionEngine>();
      if (!caption || !winmsg::IsWindow(hwnd)) return result;
      if (auto dc = winmsg::GetWindowDC(hwnd)) {
        // The caption is drawn in window coordinates, from the origin to the size stored in
        // position_.
        const winmsg::Rect bounds{0, 0, position_.Width(), position_.Height()};
        caption->Paint(dc.get(), &bounds);
        winmsg::ReleaseDC(hwnd, dc);
      }
      return result;
    }
    case winmsg::WM_COMMAND:
      return CommandMessage(base, hwnd, wParam, lParam);
    case ENGR_MOUSEDOWN:
      // A press held back for a drag reaches the engine late, without a MouseDown of its own.
      if (!replayingPress_) MouseDownPath(1, winmsg::XFromLParam(lParam), winmsg::YFromLParam(lParam));
      return 1;
    case winmsg::WM_KEYDOWN:
    case winmsg::WM_SYSKEYDOWN:
    case winmsg::WM_KEYUP:
    case winmsg::WM_SYSKEYUP:
      return KeyMessage(base, hwnd, message, wParam, lParam);
    case winmsg::WM_CHAR:
      return CharMessage(base, hwnd, wParam, lParam);
    case winmsg::WM_LBUTTONDOWN:
    case winmsg::WM_RBUTTONDOWN:
    case winmsg::WM_MBUTTONDOWN:
    case winmsg::WM_LBUTTONUP:
    case winmsg::WM_RBUTTONUP:
    case winmsg::WM_MBUTTONUP:
    case winmsg::WM_MOUSEMOVE:
    case winmsg::WM_CANCELMODE:
    case winmsg::WM_NCLBUTTONDOWN:
    case winmsg::WM_NCLBUTTONUP:
      return MouseMessage(base, hwnd, message, wParam, lParam);
    case winmsg::WM_LBUTTONDBLCLK:
    case winmsg::WM_RBUTTONDBLCLK:
    case winmsg::WM_MBUTTONDBLCLK:
      return DoubleClickMessage(base, hwnd, message, wParam, lParam);
    default:
      return winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
  }
}

// Turns the engine's notification codes, taken from the high word of wParam, into events. Codes
// not listed go back to the engine's procedure unchanged.
LRESULT TovelControl::CommandMessage(const WndProc& base, Hwnd hwnd, WPARAM wParam, LPARAM lParam) {
  const auto code = static_cast<std::uint16_t>((wParam >> 16) & 0xFFFF);
  switch (code) {
    case ENGN_INVALIDRANGE: {
      VARIANT argument;
      argument.vt = VT_BOOL | VT_BYREF;
      // lParam points at the engine's VARIANT_BOOL, which is passed by reference so the
      // InvalidRange handler can change it in place.
      argument.pboolVal = reinterpret_cast<VARIANT_BOOL*>(lParam);
      Fire(kEventInvalidRange, std::span<const VARIANT>(&argument, 1));
      return 0;
    }
    case ENGN_CHANGE:
      // The data-bound property is marked changed before the Change event. The partner is told
      // only if the window survived the handler.
      ChangeStep(kDispDataBind);
      Fire(kEventChange);
      if (winmsg::IsWindow(hwnd)) TellPartnerOfChange();
      return 0;
    case ENGN_EDITMODECHANGE:
      Fire(kEventEditModeChange);
      return 0;
    case ENGN_SPINUP:
      Fire(kEventSpinUp);
      return 0;
    case ENGN_SPINDOWN:
      Fire(kEventSpinDown);
      return 0;
    case ENGN_MOUSEENTER:
      Fire(kEventMouseEnter);
      return 0;
    case ENGN_MOUSEEXIT:
      Fire(kEventMouseExit);
      return 0;
    case ENGN_KILLFOCUS:
      return 0;
    case ENGN_INVALIDINPUT:
      Fire(kEventInvalidInput);
      return 0;
    case ENGN_STOREWORD:
      // The low word of lParam becomes the pending exit action that FocusLost reports in KeyExit.
      pendingExitAction_ = static_cast<std::int16_t>(lParam & 0xFFFF);
      return 0;
    default:
      return winmsg::CallWindowProc(base, hwnd, winmsg::WM_COMMAND, wParam, lParam);
  }
}

// Fires KeyDown or KeyUp with the key code by reference and lets the key engine map a press to an
// action. The key is forwarded to the engine only while its code stays nonzero, so a handler
// cancels a key by setting KeyCode to 0.
LRESULT TovelControl::KeyMessage(const WndProc& base, Hwnd hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::int16_t keyCode = static_cast<std::int16_t>(wParam & 0xFFFF);
  auto keyData = static_cast<std::uint16_t>((lParam >> 16) & 0xFFFF);
  const auto repeat = static_cast<std::uint16_t>(lParam & 0xFFFF);
  const bool press = message == winmsg::WM_KEYDOWN || message == winmsg::WM_SYSKEYDOWN;
  // When keyData is exactly 0x0001 on a Shift press or 0xC001 on a Shift release, its low bit is
  // cleared and no KeyDown or KeyUp fires. The key still reaches the engine with the altered high
  // word.
  if (message == winmsg::WM_KEYDOWN && keyCode == winmsg::VK_SHIFT && keyData == 0x0001) {
    keyData = 0x0000;
  } else if (message == winmsg::WM_KEYUP && keyCode == winmsg::VK_SHIFT && keyData == 0xC001) {
    keyData = 0xC000;
  } else if (press) {
    VARIANT arguments[] = {ShortRef(&keyCode), Short(ShiftState())};
    Fire(kEventKeyDown, arguments);
    // Key actions apply only while this window holds the focus and the handler left a nonzero
    // code.
    if (winmsg::GetFocus() == hwnd && keyCode != 0 && winmsg::IsWindow(hwnd)) {
      std::int16_t action = kKeyActionNone;
      if (auto keys = props_->key.As<IKeyEngine>()) keys->GetKeyAction(keyCode, ShiftState(), &action);
      // keyConsumed_ records whether the key had an action. CharMessage uses it to drop the
      // character the same key produces.
      keyConsumed_ = true;
      if (action == kKeyActionNone) {
        keyConsumed_ = false;
      } else {
        // Focus moves are requested from the engine. The direction is remembered as exit action 2
        // or 3, which FocusLost reports in KeyExit.
        if (action == kKeyActionNextCtrl) {
          Send(ENGM_MOVEFOCUS, 0);
          pendingExitAction_ = 2;
        } else if (action == kKeyActionPrevCtrl) {
          Send(ENGM_MOVEFOCUS, 1);
          pendingExitAction_ = 3;
        }
        // Clear and ThreeZero run only while the left button is up. GetKeyState's sign bit is set
        // while it is down. ThreeZero also needs the box to be writable.
        if (winmsg::GetKeyState(winmsg::VK_LBUTTON) >= 0) {
          if (action == kKeyActionClear) ClearControl();
          if (action == kKeyActionThreeZero && props_->readOnly == 0) Send(ENGM_THREEZERO);
        }
        // A key that had an action is not forwarded to the engine.
        keyCode = 0;
      }
    }
  } else {
    VARIANT arguments[] = {ShortRef(&keyCode), Short(ShiftState())};
    Fire(kEventKeyUp, arguments);
  }
  // Nothing is forwarded when the window died, was replaced, or the code was zeroed by a handler
  // or an action.
  if (!winmsg::IsWindow(hwnd) || window_ != hwnd || keyCode == 0) return 0;
  // lParam is rebuilt from the possibly altered keyData and the original repeat count. wParam
  // carries the key code as the handler left it.
  const LPARAM passed = static_cast<LPARAM>((static_cast<std::uint32_t>(keyData) << 16) | repeat);
  return winmsg::CallWindowProc(base, hwnd, message, static_cast<WPARAM>(static_cast<std::uint16_t>(keyCode)),
                                passed);
}

// Fires KeyPress with the character by reference, merging a double-byte character's lead and trail
// WM_CHAR into one value. It then forwards either the original message or the handler's
// replacement.
LRESULT TovelControl::CharMessage(const WndProc& base, Hwnd hwnd, WPARAM wParam, LPARAM lParam) {
  const auto byte = static_cast<unsigned char>(wParam & 0xFF);
  const bool lead = text::IsLeadByte(byte);
  std::int16_t received = byte;
  winmsg::Msg trail;
  // The trail byte is only peeked, so an unchanged character reaches the engine as its original
  // two messages.
  const bool hasTrail =
      lead && winmsg::PeekMessage(&trail, hwnd, winmsg::WM_CHAR, winmsg::WM_CHAR, winmsg::PM_NOREMOVE);
  // A lead byte L and trail T give (L << 8) | T. Any lead of 0x80 or more therefore makes KeyAscii
  // negative as an int16.
  if (hasTrail) received = static_cast<std::int16_t>((byte << 8) | (trail.wParam & 0xFF));
  std::int16_t keyAscii = received;
  VARIANT argument = ShortRef(&keyAscii);
  Fire(kEventKeyPress, std::span<const VARIANT>(&argument, 1));
  if (winmsg::GetFocus() != hwnd) return 0;
  // A character whose key already had an action in KeyMessage is dropped.
  if (keyAscii != 0 && keyConsumed_) keyAscii = 0;
  if (!winmsg::IsWindow(hwnd) || window_ != hwnd) return 0;
  if (keyAscii == 0) {
    // A dropped double-byte character also takes its trail out of the queue, so the trail does not
    // arrive on its own.
    if (hasTrail) winmsg::PeekMessage(&trail, hwnd, winmsg::WM_CHAR, winmsg::WM_CHAR, winmsg::PM_REMOVE);
    return 0;
  }
  // For an unchanged character the original message goes through, and a peeked trail stays queued
  // to follow it.
  if (keyAscii == received) return winmsg::CallWindowProc(base, hwnd, winmsg::WM_CHAR, wParam, lParam);
  // A character changed by the handler: the engine gets the new one. A double-byte character
  // goes as its lead byte now, its trail byte as the very next character.
  if (hasTrail) winmsg::PeekMessage(&trail, hwnd, winmsg::WM_CHAR, winmsg::WM_CHAR, winmsg::PM_REMOVE);
  const auto value = static_cast<std::uint16_t>(keyAscii);
  const auto high = static_cast<unsigned char>(value >> 8);
  // The high byte of the new value decides whether it is double-byte. A single-byte replacement
  // goes as one WM_CHAR carrying the value itself.
  if (text::IsLeadByte(high)) {
    // The trail byte is put ahead of everything queued, so it becomes the engine's next character
    // after the lead sent now.
    QueueCharFirst(hwnd, value & 0xFF);
    return winmsg::CallWindowProc(base, hwnd, winmsg::WM_CHAR, high, lParam);
  }
  return winmsg::CallWindowProc(base, hwnd, winmsg::WM_CHAR, static_cast<WPARAM>(value), lParam);
}

// The shared press path takes capture on the first held button and marks the button held. It then
// fires MouseDown with the button, shift state and position. Finally it remembers the press point
// for Click and clears that button's no-Click mark.
void TovelControl::MouseDownPath(int button, int x, int y) {
  const Hwnd hwnd = window_;
  // Capture is taken only when no button is already held.
  if ((buttonState_ & 7) == 0 && winmsg::GetCapture() != hwnd) winmsg::SetCapture(hwnd);
  buttonState_ |= static_cast<std::uint32_t>(button);
  VARIANT arguments[] = {Short(static_cast<std::int16_t>(button)), Short(ShiftState()), Long(x), Long(y)};
  Fire(kEventMouseDown, arguments);
  // If a handler destroyed the window, the press point and marks are left as they were.
  if (!winmsg::IsWindow(hwnd)) return;
  pressPoint_ = {x, y};
  buttonState_ &= ~(static_cast<std::uint32_t>(button) << kNoClickShift);
}

// True when the point lies right of the engine's edit rectangle, inside the client area, and
// within the edit's rows. A strip of 2 pixels or less counts as none. For example, with client
// right 120 and edit right 100, x 110 in the edit's rows is inside.
bool TovelControl::InSpinStrip(int x, int y) {
  winmsg::Rect client{};
  winmsg::Rect edit{};
  if (!winmsg::GetClientRect(window_, &client)) return false;
  Send(ENGM_GETRECT, 0, reinterpret_cast<LPARAM>(&edit));
  if (client.right <= edit.right + 2) return false;
  return x >= edit.right && x < client.right && y >= edit.top && y < edit.bottom;
}

LRESULT TovelControl::MouseMessage(const WndProc& base, Hwnd hwnd, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
  const int x = winmsg::XFromLParam(lParam);
  const int y = winmsg::YFromLParam(lParam);
  switch (message) {
    case winmsg::WM_LBUTTONDOWN:
      // The engine reports the press back with ENGR_MOUSEDOWN.
      return winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
    case winmsg::WM_RBUTTONDOWN:
    case winmsg::WM_MBUTTONDOWN: {
      // Before a right press, a held bit left from a missed release is cleared: the right bit
      // always, and the left bit when the left button is physically up.
      if (message == winmsg::WM_RBUTTONDOWN) {
        buttonState_ &= ~kRightBit;
        if (winmsg::GetAsyncKeyState(winmsg::VK_LBUTTON) >= 0) buttonState_ &= ~kLeftBit;
      }
      MouseDownPath(static_cast<int>(ButtonBit(message)), x, y);
      if (!winmsg::IsWindow(hwnd)) return 0;
      return winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
    }
    case winmsg::WM_LBUTTONUP:
    case winmsg::WM_RBUTTONUP:
    case winmsg::WM_MBUTTONUP: {
      // The engine handles the release first, and events follow only if the window survives.
      const LRESULT result = winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
      if (!winmsg::IsWindow(hwnd)) return result;
      const std::uint32_t bit = ButtonBit(message);
      buttonState_ &= ~bit;
      // Capture is released once the last held button is up.
      if ((buttonState_ & 7) == 0 && winmsg::GetCapture() == hwnd) winmsg::ReleaseCapture();
      VARIANT arguments[] = {Short(static_cast<std::int16_t>(bit)), Short(ShiftState()), Long(x), Long(y)};
      Fire(kEventMouseUp, arguments);
      if (!winmsg::IsWindow(hwnd)) return result;
      // Click follows only a left release without a no-Click mark, and only when the press point
      // lay outside the spin strip.
      if (bit == kLeftBit && (buttonState_ & (kLeftBit << kNoClickShift)) == 0 &&
          !InSpinStrip(pressPoint_.x, pressPoint_.y)) {
        Fire(kEventClick);
      }
      // The mark is cleared after use, so the next press and release can raise Click again.
      if (winmsg::IsWindow(hwnd)) buttonState_ &= ~(bit << kNoClickShift);
      return result;
    }
    case winmsg::WM_MOUSEMOVE: {
      const LRESULT result = winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
      if (!winmsg::IsWindow(hwnd)) return result;
      // MouseMove reports the held buttons as the low three bits.
      VARIANT arguments[] = {Short(static_cast<std::int16_t>(buttonState_ & 7)), Short(ShiftState()), Long(x),
                             Long(y)};
      Fire(kEventMouseMove, arguments);
      return result;
    }
    case winmsg::WM_NCLBUTTONDOWN: {
      const LRESULT result = winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
      // A press on the frame counts as a held left button with Click allowed.
      buttonState_ = (buttonState_ | kLeftBit) & ~(kLeftBit << kNoClickShift);
      return result;
    }
    case winmsg::WM_NCLBUTTONUP: {
      const LRESULT result = winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
      // A frame release clears the left bit and its mark, but only while any button is held.
      if ((buttonState_ & 7) != 0) buttonState_ &= ~(kLeftBit | (kLeftBit << kNoClickShift));
      return result;
    }
    default: {  // WM_CANCELMODE
      const LRESULT result = winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
      // WM_CANCELMODE drops every held and no-Click bit and gives up capture.
      if ((buttonState_ & 0x3F) != 0) {
        if (winmsg::GetCapture() == hwnd) winmsg::ReleaseCapture();
        buttonState_ &= ~0x3Fu;
      }
      return result;
    }
  }
}

// A left double click goes to the engine first. It raises DblClick only if the box had focus and
// the point is outside the spin strip. Right and middle double clicks are marked as held and
// forwarded, the right one only with focus.
LRESULT TovelControl::DoubleClickMessage(const WndProc& base, Hwnd hwnd, UINT message, WPARAM wParam,
                                         LPARAM lParam) {
  // Focus is read before the engine sees the message.
  const bool focused = winmsg::GetFocus() == hwnd;
  if (message == winmsg::WM_LBUTTONDBLCLK) {
    const LRESULT result = winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
    if (!focused || !winmsg::IsWindow(hwnd)) return result;
  }
  // The double click counts as a press: capture and the held bit are set as in MouseDownPath, but
  // no MouseDown fires.
  if (winmsg::GetCapture() != hwnd) winmsg::SetCapture(hwnd);
  buttonState_ |= ButtonBit(message);
  if (message == winmsg::WM_LBUTTONDBLCLK) {
    if (!InSpinStrip(winmsg::XFromLParam(lParam), winmsg::YFromLParam(lParam))) Fire(kEventDblClick);
    if (!winmsg::IsWindow(hwnd)) return 0;
  }
  // The release that follows a double click gives no Click.
  buttonState_ |= kLeftBit << kNoClickShift;
  // The engine already had the left double click above, so it is not sent twice.
  if (message == winmsg::WM_LBUTTONDBLCLK) return 0;
  // The engine hears of a right double click only while the box has the focus.
  if (message == winmsg::WM_RBUTTONDBLCLK && !focused) return 0;
  return winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
}

// Fires KeyExit once for a recorded exit action before the focus loss reaches the site and the
// engine. A value of -1 means no action is pending.
LRESULT TovelControl::FocusLost(const WndProc& base, Hwnd hwnd, WPARAM wParam, LPARAM lParam) {
  if (pendingExitAction_ != -1) {
    // exitGuard_ is false while the handler runs. A nested WM_KILLFOCUS then skips the event but
    // still runs the rest.
    if (exitGuard_) {
      // A focus loss inside the handler does not report again.
      exitGuard_ = false;
      std::int16_t action = pendingExitAction_;
      VARIANT argument = ShortRef(&action);
      Fire(kEventKeyExit, std::span<const VARIANT>(&argument, 1));
      // The pending action is cleared only after the handler returns.
      pendingExitAction_ = -1;
      exitGuard_ = true;
    }
    if (!winmsg::IsWindow(hwnd)) return 0;
    if (winmsg::GetFocus() == hwnd) return 0;  // the handler put the focus back
  }
  // The control site hears of the loss only while the control is in-place active.
  if (inPlaceActive_ && site_) {
    if (auto controlSite = site_.As<control::IOleControlSite>()) controlSite->OnFocus(false);
    if (!winmsg::IsWindow(hwnd)) return 0;
  }
  return winmsg::CallWindowProc(base, hwnd, winmsg::WM_KILLFOCUS, wParam, lParam);
}

LRESULT TovelControl::HitTest(const WndProc& base, Hwnd hwnd, WPARAM wParam, LPARAM lParam) {
  if (userMode_ == 0) return winmsg::HTCLIENT;  // design time: the whole box is one piece
  winmsg::Point point{winmsg::XFromLParam(lParam), winmsg::YFromLParam(lParam)};
  winmsg::Rect client{};
  // A failed conversion, or a point outside the client area, answers HTBORDER. The frame and
  // caption area are therefore not handed to the engine.
  if (!winmsg::ScreenToClient(hwnd, &point) || !winmsg::GetClientRect(hwnd, &client)) return winmsg::HTBORDER;
  const bool inside =
      point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom;
  if (!inside) return winmsg::HTBORDER;
  return winmsg::CallWindowProc(base, hwnd, winmsg::WM_NCHITTEST, wParam, lParam);
}

// ---- drawing -----------------------------------------------------------------------------------

LRESULT TovelControl::PaintMessage(const WndProc& base, Hwnd hwnd, WPARAM wParam, LPARAM lParam) {
  // A WM_PAINT carrying a surface in wParam, as DrawOn builds it, goes straight to the engine.
  if (wParam != 0) return winmsg::CallWindowProc(base, hwnd, winmsg::WM_PAINT, wParam, lParam);
  winmsg::PaintStruct paint;
  winmsg::PaintSurface* dc = winmsg::BeginPaint(hwnd, &paint);
  if (dc) {
    winmsg::Rect client{};
    winmsg::GetClientRect(hwnd, &client);
    DrawOn(base, hwnd, *dc, client);
  }
  // EndPaint is skipped when drawing destroyed the window.
  if (winmsg::IsWindow(hwnd)) winmsg::EndPaint(hwnd, paint);
  return 0;
}

void TovelControl::DrawOn(const WndProc& base, Hwnd hwnd, winmsg::PaintSurface& surface,
                          winmsg::Rect bounds) {
  // On a metafile target, bounds is shrunk to the client part beside the caption before the engine
  // draws into it.
  if (surface.Technology() == winmsg::DT_METAFILE) {
    // A metafile has no window frame behind it: the whole box is drawn, caption included.
    surface.FillRect({bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1},
                     winmsg::Rgb(255, 255, 255));
    if (auto caption = props_->caption.As<ICaptionEngine>()) {
      const winmsg::Rect whole = bounds;
      caption->Layout(&whole, &bounds);
      caption->Paint(&surface, &whole);
      // The caption keeps its layout for the window's own frame.
      const winmsg::Rect window{0, 0, position_.Width(), position_.Height()};
      winmsg::Rect client{};
      caption->Layout(&window, &client);
    }
  }
  // The engine receives the surface in wParam and the possibly shrunk bounds in lParam.
  winmsg::CallWindowProc(base, hwnd, winmsg::WM_PAINT, reinterpret_cast<WPARAM>(&surface),
                         reinterpret_cast<LPARAM>(&bounds));
}

HRESULT TovelControl::Draw(winmsg::PaintSurface* surface, const winmsg::Rect* bounds) {
  if (!surface || !bounds) return E_POINTER;
  // Drawing needs a live window and the engine procedure stored at WM_CREATE.
  if (!HasWindow() || !engineProc_) return E_FAIL;
  ComPtr<ITovel> keepAlive(this);
  DrawOn(engineProc_, window_, *surface, *bounds);
  return S_OK;
}

// ---- the container's keyboard ----------------------------------------------------------------

HRESULT TovelControl::TranslateAccelerator(winmsg::Msg* message) {
  // Tab, Ctrl+C, and the paging and arrow keys take their own routes. Everything else goes to the
  // control site, and a plain Enter or Escape that the site accepted is also sent on to the box.
  if (!message) return E_POINTER;
  HRESULT result = S_FALSE;
  const int modifiers = winmsg::ModifierState();
  const bool plainEnterOrEsc =
      (message->wParam == winmsg::VK_RETURN || message->wParam == winmsg::VK_ESCAPE) && modifiers == 0;
  ComPtr<control::IOleControlSite> controlSite;
  if (site_) controlSite = site_.As<control::IOleControlSite>();
  const bool keyDown = message->message == winmsg::WM_KEYDOWN;
  const bool keyUp = message->message == winmsg::WM_KEYUP;
  if (keyDown && message->wParam == winmsg::VK_TAB) {
    // With a partner window and tabToPartner_ set, Tab goes to the partner as a posted press and
    // release, and the container never sees it.
    if (partner_ != winmsg::kNoWindow && tabToPartner_ != 0) {
      // The host's editor takes Tab itself.
      winmsg::SetFocus(partner_);
      winmsg::PostMessage(partner_, winmsg::WM_KEYDOWN, message->wParam, message->lParam);
      winmsg::PostMessage(partner_, winmsg::WM_KEYUP, message->wParam, message->lParam);
      return S_OK;
    }
    // Tab is the container's: the box only records how the focus is about to leave it.
    if (pendingExitAction_ == -1) pendingExitAction_ = modifiers == 0 ? 0 : 1;
  } else if (keyDown && message->wParam == 'C' && (modifiers & winmsg::kControlKey) != 0) {
    // The box copies through its own WM_COPY, and the key still goes on to the control site below.
    Send(winmsg::WM_COPY);
  } else if ((keyDown || keyUp) && message->wParam >= winmsg::VK_PRIOR &&
             message->wParam <= winmsg::VK_DOWN) {
    // Paging and arrow keys: the host's editor moves with them; otherwise the container may see
    // them, then the box gets them.
    if (PassToPartner(*message)) return S_OK;
    // Under a parent with that class name, the key reaches neither the site nor the box, and S_OK
    // is returned either way.
    if (winmsg::GetClassName(winmsg::GetParent(window_)) != "Internet Explorer_Server") {
      if (controlSite) controlSite->TranslateAccelerator(message, 1);
      // The box's window gets the key synchronously after the site has seen it.
      if (HasWindow()) winmsg::SendMessage(window_, message->message, message->wParam, message->lParam);
    }
    return S_OK;
  }
  if (!controlSite) return result;
  // The site is remembered before the call. If the site's handling replaced or removed it, S_FALSE
  // is returned and nothing more happens.
  const ComPtr<control::IOleClientSite> before = site_;
  result = controlSite->TranslateAccelerator(message, static_cast<std::uint32_t>(modifiers));
  if (site_.Get() != before.Get()) return S_FALSE;
  // A plain Enter or Escape accepted by the site goes to the partner when there is one, otherwise
  // to the box.
  if (result == S_OK && plainEnterOrEsc && HasWindow() && !PassToPartner(*message)) {
    winmsg::SendMessage(window_, message->message, message->wParam, message->lParam);
  }
  return result;
}

// Relays a key to the partner as PNM_NAVKEYUP or PNM_NAVKEYDOWN with its original wParam and
// lParam. It returns false only when there is no partner, so callers then handle the key
// themselves.
bool TovelControl::PassToPartner(const winmsg::Msg& message) {
  if (partner_ == winmsg::kNoWindow) return false;
  const UINT relayed = message.message == winmsg::WM_KEYUP ? PNM_NAVKEYUP : PNM_NAVKEYDOWN;
  winmsg::SendMessage(partner_, relayed, message.wParam, message.lParam);
  return true;
}

}  // namespace tarvex::tovel
