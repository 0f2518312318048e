#pragma once

#include <cstdint>
#include <string_view>

#include "platform/winmsg/window.h"

// The entry through which a desktop feeds the operator's keyboard and mouse as messages.
// Keyboard messages are posted to the focus window of the calling thread, mouse messages to
// the capture window or else to the window under the pointer. Every call returns whether a
// message was posted.
namespace tarvex::winmsg {

// Key state as the control asks it: high bit (the value is negative) while down, bit 0 toggled
// at every press. Both follow what was fed.
std::int16_t GetKeyState(int virtualKey);
std::int16_t GetAsyncKeyState(int virtualKey);
// Shift, Ctrl and Alt as the events' modifier mask: bit 0 Shift, bit 1 Ctrl, bit 2 Alt.
int ModifierState();

// WM_KEYDOWN, or WM_SYSKEYDOWN while Alt is held without Ctrl (and for F10 and Alt itself).
// lParam: repeat count, scan code in bits 16-23, extended flag, Alt in bit 29, the previous
// state in bit 30.
bool FeedKeyDown(UINT virtualKey, int scanCode = 0, bool extended = false, int repeat = 1);
// WM_KEYUP / WM_SYSKEYUP; lParam has bits 30 and 31 set.
bool FeedKeyUp(UINT virtualKey, int scanCode = 0, bool extended = false);
// One character as WM_CHAR messages in code page 932: a single-byte character as one message,
// a double-byte one as two, lead byte first, then trail byte. A look-alike that input methods
// write arrives as its code page 932 twin (U+2212 as "－"); any other character that code
// page 932 cannot hold is not sent at all, and the result is false.
bool FeedChar(char32_t character);
// Code page 932 bytes as WM_CHAR messages, one per byte.
bool FeedCharBytes(std::string_view cp932);
// Every character of a UTF-8 text, as FeedChar; nothing at all when one of them cannot be
// held.
bool FeedText(std::string_view utf8);

enum class MouseButton { kNone, kLeft, kRight, kMiddle };
enum class MouseAction { kDown, kUp, kMove, kDoubleClick };
// Modifier bits of a mouse feed.
inline constexpr int kShiftKey = 1;
inline constexpr int kControlKey = 2;
inline constexpr int kAltKey = 4;

// Mouse input at a screen point. Down, up and double-click change the button state; the
// modifiers become the state of Shift, Ctrl and Alt. The target is the capture window, else
// the window under the point: WM_NCHITTEST decides between client messages (client
// coordinates, MK_ flags in wParam) and non-client ones (hit code in wParam, screen point in
// lParam). A double-click is WM_xBUTTONDBLCLK for a class with CS_DBLCLKS, else a press.
// WM_SETCURSOR is sent to a window under the pointer when there is no capture. A disabled
// target gets nothing.
bool FeedMouse(MouseButton button, MouseAction action, Point screen, int modifiers = 0);

// Forgets every key and button state of the calling thread (for tests and a desktop reset).
void ResetInputState();

}  // namespace tarvex::winmsg
