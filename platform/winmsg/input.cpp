/*
 * Turns fed keyboard and mouse input into posted window messages while keeping a thread-local
 * record of what was fed. The 256 key bytes and the cursor in tInput are written by the feeds.
 * They are read back by GetKeyState, GetAsyncKeyState, ModifierState, GetCursorPos and the lParam
 * and wParam builders, so each feed samples or updates that state in a set order before posting.
 * Text passes through EnteredText and code page 932 before becoming WM_CHAR bytes.
 */
#include "platform/winmsg/input.h"

#include <array>

#include "platform/text/cp932.h"
#include "platform/text/lookalikes.h"
#include "platform/text/utf8.h"

namespace tarvex::winmsg {

namespace {

// Bit 7 holds down and bit 0 the toggle, the same bits GetKeyState widens into its answer.
constexpr std::uint8_t kDown = 0x80;
constexpr std::uint8_t kToggled = 0x01;

struct InputState {
  std::array<std::uint8_t, 256> keys{};
  Point cursor;
};
thread_local InputState tInput;

bool IsDown(UINT vk) {
  return (tInput.keys[vk & 0xFF] & kDown) != 0;
}

void SetDown(UINT vk, bool down) {
  auto& key = tInput.keys[vk & 0xFF];
  // Flips the toggle only on an up-to-down change, so a repeated key-down does not toggle again.
  if (down && (key & kDown) == 0) key ^= kToggled;
  key = down ? static_cast<std::uint8_t>(key | kDown) : static_cast<std::uint8_t>(key & ~kDown);
}

bool IsSystemKey(UINT vk) {
  // F10 and Alt are system keys by themselves; any other key is one while Alt is down and Ctrl is
  // up.
  return vk == VK_F10 || vk == VK_MENU || (IsDown(VK_MENU) && !IsDown(VK_CONTROL));
}

LPARAM KeyData(int repeat, int scanCode, bool extended, bool previousDown, bool release) {
  // Example: first press, repeat 1, scan code 0x1E, no Alt gives 0x001E0001.
  std::uint32_t data = static_cast<std::uint32_t>(repeat & 0xFFFF) |
                       (static_cast<std::uint32_t>(scanCode & 0xFF) << 16) | (extended ? 1u << 24 : 0u) |
                       (IsDown(VK_MENU) ? 1u << 29 : 0u) | (previousDown ? 1u << 30 : 0u) |
                       (release ? 1u << 31 : 0u);
  return static_cast<LPARAM>(data);
}

UINT ButtonKey(MouseButton button) {
  switch (button) {
    case MouseButton::kLeft:
      return VK_LBUTTON;
    case MouseButton::kRight:
      return VK_RBUTTON;
    case MouseButton::kMiddle:
      return VK_MBUTTON;
    case MouseButton::kNone:
      break;
  }
  return 0;
}

WPARAM MouseKeys() {
  WPARAM keys = 0;
  // Reads state already updated by FeedMouse, so a button-down's wParam includes that button and a
  // button-up's does not.
  if (IsDown(VK_LBUTTON)) keys |= MK_LBUTTON;
  if (IsDown(VK_RBUTTON)) keys |= MK_RBUTTON;
  if (IsDown(VK_MBUTTON)) keys |= MK_MBUTTON;
  if (IsDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (IsDown(VK_CONTROL)) keys |= MK_CONTROL;
  return keys;
}

// The client message for a button action; its non-client twin lies 0x160 below
// (WM_LBUTTONDOWN 0x201 and WM_NCLBUTTONDOWN 0xA1), the move 0x160 below WM_MOUSEMOVE.
UINT ClientMessage(MouseButton button, MouseAction action, bool doubleClicks) {
  if (action == MouseAction::kMove || button == MouseButton::kNone) return WM_MOUSEMOVE;
  const UINT base = button == MouseButton::kLeft    ? WM_LBUTTONDOWN
                    : button == MouseButton::kRight ? WM_RBUTTONDOWN
                                                    : WM_MBUTTONDOWN;
  switch (action) {
    case MouseAction::kDown:
      return base;
    case MouseAction::kUp:
      // Down, up and double-click of one button are consecutive numbers: a right double-click in a
      // CS_DBLCLKS class is 0x204 + 2 = 0x206.
      return base + 1;
    case MouseAction::kDoubleClick:
      return doubleClicks ? base + 2 : base;
    case MouseAction::kMove:
      break;
  }
  return WM_MOUSEMOVE;
}

constexpr UINT kClientToNonClient = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

}  // namespace

std::int16_t GetKeyState(int virtualKey) {
  const std::uint8_t key = tInput.keys[static_cast<std::size_t>(virtualKey) & 0xFF];
  // Held after one press: 0xFF80 | 1 = 0xFF81, which as int16 is -127.
  return static_cast<std::int16_t>(((key & kDown) != 0 ? 0xFF80 : 0) | (key & kToggled));
}

std::int16_t GetAsyncKeyState(int virtualKey) {
  return static_cast<std::int16_t>(IsDown(static_cast<UINT>(virtualKey)) ? 0x8000 : 0);
}

int ModifierState() {
  return (IsDown(VK_SHIFT) ? 1 : 0) | (IsDown(VK_CONTROL) ? 2 : 0) | (IsDown(VK_MENU) ? 4 : 0);
}

bool FeedKeyDown(UINT virtualKey, int scanCode, bool extended, int repeat) {
  // Sampled before SetDown so that bit 30 tells a repeat from a first press; the state changes
  // even when no window has focus.
  const bool previousDown = IsDown(virtualKey);
  SetDown(virtualKey, true);
  const Hwnd focus = GetFocus();
  if (focus == kNoWindow) return false;
  return PostMessage(focus, IsSystemKey(virtualKey) ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey & 0xFF,
                     KeyData(repeat, scanCode, extended, previousDown, false));
}

bool FeedKeyUp(UINT virtualKey, int scanCode, bool extended) {
  // Computed while the key is still down, so releasing Alt itself gives WM_SYSKEYUP with the Alt
  // bit set.
  const bool system = IsSystemKey(virtualKey);
  const LPARAM data = KeyData(1, scanCode, extended, true, true);
  SetDown(virtualKey, false);
  const Hwnd focus = GetFocus();
  if (focus == kNoWindow) return false;
  return PostMessage(focus, system ? WM_SYSKEYUP : WM_KEYUP, virtualKey & 0xFF, data);
}

bool FeedCharBytes(std::string_view cp932) {
  const Hwnd focus = GetFocus();
  if (focus == kNoWindow || cp932.empty()) return false;
  for (char byte : cp932) {
    if (!PostMessage(focus, WM_CHAR, static_cast<unsigned char>(byte), KeyData(1, 0, false, false, false))) {
      return false;
    }
  }
  return true;
}

bool FeedChar(char32_t character) {
  std::string utf8;
  text::AppendUtf8(utf8, character);
  const std::optional<std::string> taken = text::EnteredText(utf8);
  return taken && FeedCharBytes(text::EncodeCp932(*taken));
}

bool FeedText(std::string_view utf8) {
  const std::optional<std::string> taken = text::EnteredText(utf8);
  if (!taken) return false;
  bool all = true;
  // FeedChar is evaluated before the &&, so one failure does not skip the remaining characters.
  for (std::size_t pos = 0; pos < taken->size();) all = FeedChar(text::NextChar(*taken, pos)) && all;
  return all;
}

bool FeedMouse(MouseButton button, MouseAction action, Point screen, int modifiers) {
  // Modifier and button state are set before any check, so they change even when no window gets
  // the input.
  SetDown(VK_SHIFT, (modifiers & kShiftKey) != 0);
  SetDown(VK_CONTROL, (modifiers & kControlKey) != 0);
  SetDown(VK_MENU, (modifiers & kAltKey) != 0);
  if (const UINT vk = ButtonKey(button); vk != 0 && action != MouseAction::kMove) {
    SetDown(vk, action != MouseAction::kUp);
  }
  tInput.cursor = screen;

  // A capture skips the hit test and WM_SETCURSOR, and the input is treated as client input.
  Hwnd target = GetCapture();
  const bool captured = target != kNoWindow;
  int hit = HTCLIENT;
  if (!captured) {
    target = WindowFromPoint(screen);
    if (target == kNoWindow) return false;
    hit = static_cast<int>(SendMessage(target, WM_NCHITTEST, 0, MakeLParam(screen.x, screen.y)));
    // HTNOWHERE and the negative answers drop the input rather than passing it to another window.
    if (hit <= HTNOWHERE) return false;
  }
  if (!IsWindowEnabled(target)) return false;

  WindowClass cls;
  const bool doubleClicks = GetClassInfo(GetClassName(target), &cls) && (cls.style & CS_DBLCLKS) != 0;
  UINT message = ClientMessage(button, action, doubleClicks);
  // Example: WM_LBUTTONDOWN 0x201 on a caption becomes 0xA1, WM_NCLBUTTONDOWN.
  if (hit != HTCLIENT) message -= kClientToNonClient;
  if (!captured)
    SendMessage(target, WM_SETCURSOR, ToWParam(target), MakeLParam(hit, static_cast<int>(message)));
  // The two sent messages run the window's handler, which can destroy the window before anything
  // is posted.
  if (!IsWindow(target)) return false;

  if (hit != HTCLIENT) {
    return PostMessage(target, message, static_cast<WPARAM>(hit), MakeLParam(screen.x, screen.y));
  }
  Point client = screen;
  ScreenToClient(target, &client);
  return PostMessage(target, message, MouseKeys(), MakeLParam(client.x, client.y));
}

bool GetCursorPos(Point* point) {
  if (point == nullptr) return false;
  *point = tInput.cursor;
  return true;
}

void ResetInputState() {
  tInput = InputState{};
}

}  // namespace tarvex::winmsg
