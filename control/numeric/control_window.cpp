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

constexpr std::uint32_t kLeftBit = 1;
constexpr std::uint32_t kRightBit = 2;
constexpr std::uint32_t kMiddleBit = 4;
constexpr std::uint32_t kNoClickShift = 3;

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

}  // namespace

void TovelControl::Fire(DISPID id, std::span<const VARIANT> arguments) {
  FireEvent(eventPoint_, id, arguments);
}

LRESULT TovelControl::WindowMessage(const WndProc& base, Hwnd hwnd, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
  ComPtr<ITovel> keepAlive(this);
  switch (message) {
    case winmsg::WM_NCCREATE:
      window_ = hwnd;
      return winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
    case winmsg::WM_CREATE: {
      if (auto* cs = reinterpret_cast<winmsg::CreateStruct*>(lParam)) cs->createParams = kHostedCreateTag;
      const LRESULT result = winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
      if (result == -1) return result;
      window_ = hwnd;
      CreationPush();
      dirty_ = false;
      return result;
    }
    case winmsg::WM_NCDESTROY: {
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
          caption->Layout(&whole, rect);
        }
      }
      return winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
    }
    case winmsg::WM_SETFOCUS: {
      if (inPlaceActive_ && site_) {
        if (inPlaceSite_) inPlaceSite_->OnUIActivate();
        if (auto controlSite = site_.As<control::IOleControlSite>()) controlSite->OnFocus(true);
      }
      return winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
    }
    case winmsg::WM_KILLFOCUS: {
      if (pendingExitAction_ != -1) {
        if (exitGuard_) {
          exitGuard_ = false;
          std::int16_t action = pendingExitAction_;
          VARIANT argument = ShortRef(&action);
          Fire(kEventKeyExit, std::span<const VARIANT>(&argument, 1));
          pendingExitAction_ = -1;
          exitGuard_ = true;
        }
        if (winmsg::GetFocus() == hwnd) return 0;
      }
      if (inPlaceActive_ && site_) {
        if (auto controlSite = site_.As<control::IOleControlSite>()) controlSite->OnFocus(false);
      }
      return winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
    }
    case winmsg::WM_COMMAND:
      return CommandMessage(base, hwnd, wParam, lParam);
    case ENGR_MOUSEDOWN:
      MouseDownPath(1, winmsg::XFromLParam(lParam), winmsg::YFromLParam(lParam));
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
      return MouseMessage(base, hwnd, message, wParam, lParam);
    default:
      return winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
  }
}

LRESULT TovelControl::CommandMessage(const WndProc& base, Hwnd hwnd, WPARAM wParam, LPARAM lParam) {
  const auto code = static_cast<std::uint16_t>((wParam >> 16) & 0xFFFF);
  switch (code) {
    case ENGN_INVALIDRANGE: {
      VARIANT argument;
      argument.vt = VT_BOOL | VT_BYREF;
      argument.pboolVal = reinterpret_cast<VARIANT_BOOL*>(lParam);
      Fire(kEventInvalidRange, std::span<const VARIANT>(&argument, 1));
      return 0;
    }
    case ENGN_CHANGE:
      ChangeStep(kDispDataBind);
      Fire(kEventChange);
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
      pendingExitAction_ = static_cast<std::int16_t>(lParam & 0xFFFF);
      return 0;
    default:
      return winmsg::CallWindowProc(base, hwnd, winmsg::WM_COMMAND, wParam, lParam);
  }
}

LRESULT TovelControl::KeyMessage(const WndProc& base, Hwnd hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::int16_t keyCode = static_cast<std::int16_t>(wParam & 0xFFFF);
  auto keyData = static_cast<std::uint16_t>((lParam >> 16) & 0xFFFF);
  const auto repeat = static_cast<std::uint16_t>(lParam & 0xFFFF);
  const bool press = message == winmsg::WM_KEYDOWN || message == winmsg::WM_SYSKEYDOWN;
  if (message == winmsg::WM_KEYDOWN && keyCode == winmsg::VK_SHIFT && keyData == 0x0001) {
    keyData = 0x0000;
  } else if (message == winmsg::WM_KEYUP && keyCode == winmsg::VK_SHIFT && keyData == 0xC001) {
    keyData = 0xC000;
  } else if (press) {
    VARIANT arguments[] = {ShortRef(&keyCode), Short(ShiftState())};
    Fire(kEventKeyDown, arguments);
    if (winmsg::GetFocus() == hwnd && keyCode != 0 && winmsg::IsWindow(hwnd)) {
      std::int16_t action = kKeyActionNone;
      if (auto keys = props_->key.As<IKeyEngine>()) keys->GetKeyAction(keyCode, ShiftState(), &action);
      keyConsumed_ = true;
      if (action == kKeyActionNone) {
        keyConsumed_ = false;
      } else {
        if (action == kKeyActionNextCtrl) {
          Send(ENGM_MOVEFOCUS, 0);
          pendingExitAction_ = 2;
        } else if (action == kKeyActionPrevCtrl) {
          Send(ENGM_MOVEFOCUS, 1);
          pendingExitAction_ = 3;
        }
        if (winmsg::GetKeyState(winmsg::VK_LBUTTON) >= 0) {
          if (action == kKeyActionClear) ClearControl();
          if (action == kKeyActionThreeZero && props_->readOnly == 0) Send(ENGM_THREEZERO);
        }
        keyCode = 0;
      }
    }
  } else {
    VARIANT arguments[] = {ShortRef(&keyCode), Short(ShiftState())};
    Fire(kEventKeyUp, arguments);
  }
  if (!winmsg::IsWindow(hwnd) || window_ != hwnd || keyCode == 0) return 0;
  const LPARAM passed = static_cast<LPARAM>((static_cast<std::uint32_t>(keyData) << 16) | repeat);
  return winmsg::CallWindowProc(base, hwnd, message, static_cast<WPARAM>(static_cast<std::uint16_t>(keyCode)),
                                passed);
}

LRESULT TovelControl::CharMessage(const WndProc& base, Hwnd hwnd, WPARAM wParam, LPARAM lParam) {
  const auto byte = static_cast<unsigned char>(wParam & 0xFF);
  const bool lead = text::IsLeadByte(byte);
  std::int16_t received = byte;
  winmsg::Msg trail;
  const bool hasTrail =
      lead && winmsg::PeekMessage(&trail, hwnd, winmsg::WM_CHAR, winmsg::WM_CHAR, winmsg::PM_NOREMOVE);
  if (hasTrail) received = static_cast<std::int16_t>((byte << 8) | (trail.wParam & 0xFF));
  std::int16_t keyAscii = received;
  VARIANT argument = ShortRef(&keyAscii);
  Fire(kEventKeyPress, std::span<const VARIANT>(&argument, 1));
  if (winmsg::GetFocus() != hwnd) return 0;
  if (keyAscii != 0 && keyConsumed_) keyAscii = 0;
  if (!winmsg::IsWindow(hwnd) || window_ != hwnd) return 0;
  if (keyAscii == 0) {
    if (hasTrail) winmsg::PeekMessage(&trail, hwnd, winmsg::WM_CHAR, winmsg::WM_CHAR, winmsg::PM_REMOVE);
    return 0;
  }
  if (keyAscii == received) return winmsg::CallWindowProc(base, hwnd, winmsg::WM_CHAR, wParam, lParam);
  // A character changed by the handler: the engine gets the new one (a double-byte pair is
  // left to the full key handling; the low byte goes on alone here).
  if (hasTrail) winmsg::PeekMessage(&trail, hwnd, winmsg::WM_CHAR, winmsg::WM_CHAR, winmsg::PM_REMOVE);
  return winmsg::CallWindowProc(base, hwnd, winmsg::WM_CHAR, static_cast<WPARAM>(keyAscii & 0xFF), lParam);
}

void TovelControl::MouseDownPath(int button, int x, int y) {
  const Hwnd hwnd = window_;
  if ((buttonState_ & 7) == 0 && winmsg::GetCapture() != hwnd) winmsg::SetCapture(hwnd);
  buttonState_ |= static_cast<std::uint32_t>(button);
  VARIANT arguments[] = {Short(static_cast<std::int16_t>(button)), Short(ShiftState()), Long(x), Long(y)};
  Fire(kEventMouseDown, arguments);
  if (!winmsg::IsWindow(hwnd)) return;
  pressPoint_ = {x, y};
  buttonState_ &= ~(static_cast<std::uint32_t>(button) << kNoClickShift);
}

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
      const LRESULT result = winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
      if (!winmsg::IsWindow(hwnd)) return result;
      const std::uint32_t bit = ButtonBit(message);
      buttonState_ &= ~bit;
      if ((buttonState_ & 7) == 0 && winmsg::GetCapture() == hwnd) winmsg::ReleaseCapture();
      VARIANT arguments[] = {Short(static_cast<std::int16_t>(bit)), Short(ShiftState()), Long(x), Long(y)};
      Fire(kEventMouseUp, arguments);
      if (!winmsg::IsWindow(hwnd)) return result;
      if (bit == kLeftBit && (buttonState_ & (kLeftBit << kNoClickShift)) == 0 &&
          !InSpinStrip(pressPoint_.x, pressPoint_.y)) {
        Fire(kEventClick);
      }
      if (winmsg::IsWindow(hwnd)) buttonState_ &= ~(bit << kNoClickShift);
      return result;
    }
    case winmsg::WM_MOUSEMOVE: {
      const LRESULT result = winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
      if (!winmsg::IsWindow(hwnd)) return result;
      VARIANT arguments[] = {Short(static_cast<std::int16_t>(buttonState_ & 7)), Short(ShiftState()), Long(x),
                             Long(y)};
      Fire(kEventMouseMove, arguments);
      return result;
    }
    default: {  // WM_CANCELMODE
      const LRESULT result = winmsg::CallWindowProc(base, hwnd, message, wParam, lParam);
      if ((buttonState_ & 0x3F) != 0) {
        if (winmsg::GetCapture() == hwnd) winmsg::ReleaseCapture();
        buttonState_ &= ~0x3Fu;
      }
      return result;
    }
  }
}

}  // namespace tarvex::tovel
