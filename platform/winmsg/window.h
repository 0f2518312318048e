#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/winmsg/clock.h"
#include "platform/winmsg/messages.h"
#include "platform/winmsg/paint.h"

// Windows, window classes, messages, the message queue, timers, focus, capture and painting:
// the window system the number box and its editing engine talk through.
//
// Windows belong to the thread that creates them; posted messages and timers go to that
// thread's queue. SendMessage calls the window procedure at once on the calling thread and is
// meant for the window's own thread; PostMessage may be called from any thread.
namespace tarvex::winmsg {

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;

// A window handle. Handles are never reused, so a handle of a destroyed window stays
// detectably dead (IsWindow is false and every call on it does nothing).
enum class Hwnd : std::uintptr_t {};
inline constexpr Hwnd kNoWindow{};
inline constexpr Hwnd HWND_TOP{0};
inline constexpr Hwnd HWND_BOTTOM{1};

inline LPARAM ToLParam(Hwnd hwnd) {
  return static_cast<LPARAM>(hwnd);
}
inline WPARAM ToWParam(Hwnd hwnd) {
  return static_cast<WPARAM>(hwnd);
}
inline Hwnd HwndFrom(std::intptr_t value) {
  return static_cast<Hwnd>(value);
}

// Word packing of message parameters.
constexpr LPARAM MakeLParam(int low, int high) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
constexpr WPARAM MakeWParam(int low, int high) {
  return static_cast<WPARAM>(static_cast<std::uint32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
constexpr unsigned LoWord(std::uintptr_t v) {
  return static_cast<unsigned>(v & 0xFFFF);
}
constexpr unsigned HiWord(std::uintptr_t v) {
  return static_cast<unsigned>((v >> 16) & 0xFFFF);
}
// Signed 16-bit client coordinates of a mouse message.
constexpr int XFromLParam(LPARAM l) {
  return static_cast<std::int16_t>(l & 0xFFFF);
}
constexpr int YFromLParam(LPARAM l) {
  return static_cast<std::int16_t>((l >> 16) & 0xFFFF);
}

using WndProc = std::function<LRESULT(Hwnd, UINT, WPARAM, LPARAM)>;

struct WindowClass {
  std::string name;  // compared without regard to ASCII case
  UINT style = 0;    // CS_ flags
  WndProc wndProc;
  int wndExtra = 0;  // extra bytes per window (GetWindowLongPtr with an offset)
  int cursor = IDC_ARROW;
  std::optional<ColorRef> background;  // what WM_ERASEBKGND fills with; none: nothing
};

// The window procedure of a superclass: `base` is the procedure of the class it is based on,
// which it calls (CallWindowProc) for what it does not handle itself.
using SuperclassProc = std::function<LRESULT(const WndProc& base, Hwnd, UINT, WPARAM, LPARAM)>;

bool RegisterClass(const WindowClass& windowClass);  // false when the name is taken or empty
bool UnregisterClass(std::string_view name);         // false while windows of it exist
bool GetClassInfo(std::string_view name, WindowClass* out);
// Registers `name` with the class data of `baseName`, `proc` as its procedure and
// CS_GLOBALCLASS removed. False when the base class is missing or the name is taken.
bool RegisterSuperclass(std::string_view name, std::string_view baseName, SuperclassProc proc);
std::string GetClassName(Hwnd hwnd);

// The creation data; WM_NCCREATE and WM_CREATE carry a pointer to it in lParam, and the
// procedure may change createParams before passing the message on.
struct CreateStruct {
  LPARAM createParams = 0;
  Hwnd parent = kNoWindow;
  LONG_PTR id = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  UINT style = 0;
  UINT exStyle = 0;
  std::string_view name;  // code page 932
  std::string_view className;
};

// Creates a window: WM_NCCREATE (FALSE fails), WM_NCCALCSIZE, WM_CREATE (-1 fails and destroys
// it). Position is in the parent's client coordinates, for a top-level window in screen
// coordinates. Returns kNoWindow when the class is unknown, the parent is not a window or the
// procedure refused.
Hwnd CreateWindowEx(UINT exStyle, std::string_view className, std::string_view windowName, UINT style, int x,
                    int y, int width, int height, Hwnd parent, LONG_PTR id, LPARAM createParams);
// WM_DESTROY to the window then its children, WM_NCDESTROY children first; focus and capture
// inside are dropped, its timers killed and its posted messages discarded.
bool DestroyWindow(Hwnd hwnd);
bool IsWindow(Hwnd hwnd);
Hwnd GetParent(Hwnd hwnd);
bool IsChild(Hwnd parent, Hwnd hwnd);      // any depth
std::vector<Hwnd> GetChildren(Hwnd hwnd);  // front of the Z order first; kNoWindow: top-level windows
Hwnd GetDlgItem(Hwnd parent, LONG_PTR id);
LONG_PTR GetDlgCtrlID(Hwnd hwnd);

LONG_PTR GetWindowLongPtr(Hwnd hwnd, int index);
// Returns the previous value. GWL_STYLE and GWL_EXSTYLE send WM_STYLECHANGING (the procedure
// may change the new style in the StyleStruct) and WM_STYLECHANGED.
LONG_PTR SetWindowLongPtr(Hwnd hwnd, int index, LONG_PTR value);
struct StyleStruct {
  UINT styleOld = 0;
  UINT styleNew = 0;
};
// Subclassing: replaces the window's procedure and returns the previous one.
WndProc SetWindowProc(Hwnd hwnd, WndProc proc);
WndProc GetWindowProc(Hwnd hwnd);

// Window text in code page 932, through WM_SETTEXT / WM_GETTEXT.
bool SetWindowText(Hwnd hwnd, std::string_view text);
std::string GetWindowText(Hwnd hwnd);
int GetWindowTextLength(Hwnd hwnd);

// Messages. Both calls swallow a message for a window that no longer exists (result 0 / false).
LRESULT SendMessage(Hwnd hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT CallWindowProc(const WndProc& proc, Hwnd hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(Hwnd hwnd, UINT message, WPARAM wParam, LPARAM lParam);

struct Msg {
  Hwnd hwnd = kNoWindow;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::uint64_t time = 0;  // clock milliseconds when posted
  Point pt;                // cursor position in screen coordinates when posted
};

// Appends to the queue of the window's thread. kNoWindow posts to the calling thread.
bool PostMessage(Hwnd hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Puts the message in front of every posted message of the window's thread.
bool PostMessageAtHead(Hwnd hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void PostQuitMessage(int exitCode);

// Next message of the calling thread for `hwnd` (kNoWindow: any) within [first, last]
// (0, 0: all). Posted messages come first in their order, then WM_QUIT, then WM_PAINT for a
// visible window that needs painting (never removed: BeginPaint validates), then WM_TIMER of the
// due timer that is earliest due (then earliest set).
bool PeekMessage(Msg* msg, Hwnd hwnd, UINT first, UINT last, UINT options);
// As PeekMessage with PM_REMOVE, waiting for a message; false for WM_QUIT. Under a clock that
// is not real it waits only for messages posted from other threads.
bool GetMessage(Msg* msg, Hwnd hwnd, UINT first, UINT last);
LRESULT DispatchMessage(const Msg& msg);
// Dispatches every available message (at most `limit`); `preTranslate` sees each first and
// returns true for a message it consumed. Returns the number of messages taken.
std::size_t PumpMessages(const std::function<bool(const Msg&)>& preTranslate = {},
                         std::size_t limit = static_cast<std::size_t>(-1));
// Whether a posted message, a paint or a due timer waits; the milliseconds until the next
// timer falls due (none without timers).
bool HasPendingMessages();
std::optional<std::uint64_t> MsUntilNextTimer();
// Called (on any thread) whenever a message is posted to the calling thread's queue, so that a
// desktop can schedule its pump. Empty to remove.
void SetWakeCallback(std::function<void()> wake);

// Timers. A second SetTimer with the same window and id restarts that timer. Timers fire only
// through the pump of the window's thread; no timer is owed for time that passed unpumped.
UINT_PTR SetTimer(Hwnd hwnd, UINT_PTR id, std::uint32_t elapseMs);
bool KillTimer(Hwnd hwnd, UINT_PTR id);

// Focus of the calling thread: WM_KILLFOCUS (wParam = the new window) to the old window, then
// WM_SETFOCUS (wParam = the old window) to the new one unless the focus moved on meanwhile.
// During WM_KILLFOCUS GetFocus already answers the new window.
Hwnd SetFocus(Hwnd hwnd);
Hwnd GetFocus();

// Mouse capture: mouse input goes to this window wherever the pointer is. The window that
// loses the capture gets WM_CAPTURECHANGED (lParam = the new one).
Hwnd SetCapture(Hwnd hwnd);
bool ReleaseCapture();
Hwnd GetCapture();

// The active top-level window (a child stands for its top-level window), brought to the front:
// WM_ACTIVATE with WA_INACTIVE (lParam = the new one) to the old one, then WA_ACTIVE (lParam =
// the old one) to the new one. The desktop calls it when the operator switches windows; it does
// not move the focus.
Hwnd SetActiveWindow(Hwnd hwnd);
Hwnd GetActiveWindow();

// The caret of the calling thread: one at a time, owned by a window, created hidden; each
// HideCaret needs a ShowCaret to undo it. The desktop draws it where GetCaretInfo says.
bool CreateCaret(Hwnd hwnd, int width, int height);
bool DestroyCaret();
bool SetCaretPos(int x, int y);  // client coordinates of the owner
bool GetCaretPos(Point* point);
bool ShowCaret(Hwnd hwnd);  // kNoWindow: whichever window owns it
bool HideCaret(Hwnd hwnd);
struct CaretInfo {
  Hwnd owner{};
  Rect rect;  // client coordinates of the owner
  bool visible = false;
};
CaretInfo GetCaretInfo();

// Disabling sends WM_CANCELMODE and drops the focus from the window; WM_ENABLE follows.
// Returns whether the window was disabled before.
bool EnableWindow(Hwnd hwnd, bool enable);
bool IsWindowEnabled(Hwnd hwnd);
// Returns whether the window was visible before. Hiding drops the focus from the window.
bool ShowWindow(Hwnd hwnd, int command);
bool IsWindowVisible(Hwnd hwnd);  // the window and all its ancestors

// Geometry. Moves and sizes send WM_NCCALCSIZE (lParam: Rect* of the new window rectangle in
// parent coordinates, to be reduced to the client area), WM_MOVE and WM_SIZE.
bool MoveWindow(Hwnd hwnd, int x, int y, int width, int height, bool repaint = true);
bool SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int x, int y, int width, int height, UINT flags);
bool GetClientRect(Hwnd hwnd, Rect* rect);
bool GetWindowRect(Hwnd hwnd, Rect* rect);  // screen coordinates
bool ClientToScreen(Hwnd hwnd, Point* point);
bool ScreenToClient(Hwnd hwnd, Point* point);
// From client coordinates of `from` to those of `to` (kNoWindow: the screen).
bool MapWindowPoints(Hwnd from, Hwnd to, Point* points, std::size_t count);
// The deepest visible window at a screen point, front of the Z order first.
Hwnd WindowFromPoint(Point screen);
int GetSystemMetrics(int index);
void SetScreenSize(int width, int height);  // the desktop's screen, default 1920 x 1080

// Painting. Invalidation collects an update rectangle (client coordinates); BeginPaint takes it
// (sending WM_NCPAINT first when the window was created, shown or resized since its last paint,
// and erasing with WM_ERASEBKGND when asked) and EndPaint hands the drawn display list to the
// paint sink and keeps it as the window's last paint.
bool InvalidateRect(Hwnd hwnd, const Rect* rect, bool erase);
bool ValidateRect(Hwnd hwnd, const Rect* rect);
bool GetUpdateRect(Hwnd hwnd, Rect* rect);
bool UpdateWindow(Hwnd hwnd);  // WM_PAINT at once when the window needs painting

struct PaintStruct {
  PaintSurface* hdc = nullptr;
  bool fErase = false;  // the background still needs erasing (WM_ERASEBKGND answered 0)
  Rect rcPaint;
  std::shared_ptr<RecordingSurface> surface;
};
PaintSurface* BeginPaint(Hwnd hwnd, PaintStruct* paint);
bool EndPaint(Hwnd hwnd, const PaintStruct& paint);
// A surface for the client area (GetDC) or the whole window (GetWindowDC) outside WM_PAINT.
std::shared_ptr<RecordingSurface> GetDC(Hwnd hwnd);
std::shared_ptr<RecordingSurface> GetWindowDC(Hwnd hwnd);
bool ReleaseDC(Hwnd hwnd, const std::shared_ptr<RecordingSurface>& surface);
// Moves the pixels of `area` (whole client: nullptr) by dx, dy and invalidates what was uncovered.
bool ScrollWindow(Hwnd hwnd, int dx, int dy, const Rect* area);
DisplayList GetLastPaint(Hwnd hwnd);
// Receives every finished display list on the calling thread. Empty to remove.
void SetPaintSink(std::function<void(Hwnd, const DisplayList&)> sink);

// Cursor shape asked for by WM_SETCURSOR handling (IDC_ values).
int SetCursor(int cursor);
int GetCursor();
bool GetCursorPos(Point* point);

}  // namespace tarvex::winmsg
