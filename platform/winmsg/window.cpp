/*
 * Emulates a window-message layer inside one process: a handle-keyed table of windows built from
 * registered classes, per-thread queues of posted messages and timers, and per-thread focus,
 * capture, activation and caret state. SendMessage calls a window's procedure directly, while
 * PostMessage appends to the queue of the thread that created the window and wakes that thread.
 * PeekMessage and GetMessage take posted messages first, then a pending quit, then a synthesized
 * WM_PAINT for a window with a non-empty update rectangle, then the earliest due timer. Each
 * window's invalid area is kept as a single rectangle; BeginPaint hands out a RecordingSurface
 * whose display list EndPaint passes to the thread's paint sink and stores as the window's last
 * paint. One recursive mutex guards the shared tables, and messages are sent only outside the
 * locked sections, so procedures may call back into the API.
 */
#include "platform/winmsg/window.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace tarvex::winmsg {

namespace {

// Lower bound for a timer interval: SetTimer raises 0 or 5 ms to this value, so a zero-interval
// timer cannot come due on every pass.
constexpr std::uint32_t kMinTimerMs = 10;

// elapse is the interval, due is the absolute clock time in ms of the next firing, and seq is the
// creation order that breaks ties between timers due at the same moment.
struct Timer {
  Hwnd hwnd;
  UINT_PTR id;
  std::uint64_t elapse;
  std::uint64_t due;
  std::uint64_t seq;
};

// The posted messages and timers of one thread; shared with the windows of that thread so
// that other threads can post to them.
struct ThreadQueue {
  std::deque<Msg> posted;
  std::condition_variable_any arrived;
  // quit and quitCode record a PostQuitMessage; PeekMessage reports it as WM_QUIT only once the
  // posted messages ahead of it are drained.
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  // Optional hook called after each wake-up, outside the mutex, for a loop that waits on something
  // other than the condition variable.
  std::function<void()> wake;
};

struct Window {
  Hwnd handle{};
  std::string className;
  UINT classStyle = 0;
  int cursor = IDC_ARROW;
  std::optional<ColorRef> background;
  // Held through a shared pointer so SendMessage can keep the procedure alive after the window is
  // destroyed mid-call or its procedure is replaced.
  std::shared_ptr<const WndProc> proc;
  // The creating thread's queue; posts, timers and paint wake-ups for this window go there,
  // whatever thread makes them.
  std::shared_ptr<ThreadQueue> queue;
  Hwnd parent{};
  std::vector<Hwnd> children;  // front of the Z order first
  UINT style = 0;
  UINT exStyle = 0;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  // Per-window bytes sized from the class's wndExtra, read and written by Get/SetWindowLongPtr at
  // non-negative offsets.
  std::vector<unsigned char> extra;
  std::string text;
  Rect rect;    // parent client coordinates (screen for a top-level window)
  Rect client;  // window coordinates
  Rect update;  // client coordinates
  bool erase = false;
  bool frameDirty = false;  // the non-client area needs WM_NCPAINT
  // Set on entering DestroyTree, so re-entrant destroy calls from WM_DESTROY handlers return early
  // and PeekMessage stops producing WM_PAINT for the window.
  bool destroying = false;
  // Copy of the most recent display list delivered for this window, returned by GetLastPaint.
  DisplayList lastPaint;
};

struct ClassEntry {
  WindowClass data;
  // Number of live windows of the class; UnregisterClass refuses while it is above zero.
  int windows = 0;
};

// Guards the class and window tables and every thread queue. Never held while a window
// procedure runs.
std::recursive_mutex gMutex;
// Keyed by the ASCII-lowercased name, so class lookups ignore case.
std::map<std::string, ClassEntry> gClasses;
std::map<std::uintptr_t, std::shared_ptr<Window>> gWindows;  // by handle: creation order
std::vector<Hwnd> gTopLevel;                                 // front of the Z order first
// Each new window takes this value plus 2, so handles only increase and are not reused within the
// run.
std::uintptr_t gNextHandle = 0x10000;
std::uint64_t gTimerSeq = 0;
int gScreenWidth = 1920;
int gScreenHeight = 1080;

// Per-thread input and paint state; focus, capture, activation, caret and the paint sink set on
// one thread do not affect another.
struct ThreadState {
  // Created with the thread state, so each thread gets its own queue the first time it touches
  // tState.
  std::shared_ptr<ThreadQueue> queue = std::make_shared<ThreadQueue>();
  Hwnd focus{};
  bool focusAnnounced = false;  // the focus window was sent its WM_SETFOCUS
  Hwnd capture{};
  Hwnd active{};
  Hwnd caretOwner{};
  Rect caret;           // client coordinates of the owner
  int caretHidden = 0;  // hide count; shown at 0
  int cursor = IDC_ARROW;
  std::function<void(Hwnd, const DisplayList&)> paintSink;
};
thread_local ThreadState tState;

// Only A to Z are lowered; other bytes, including UTF-8 sequences, are kept, so case folding
// covers ASCII names only.
std::string ClassKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

// Returns a shared owner, so the Window stays alive for the caller even if it is removed from the
// table meanwhile.
std::shared_ptr<Window> Find(Hwnd hwnd) {
  std::lock_guard lock(gMutex);
  auto it = gWindows.find(static_cast<std::uintptr_t>(hwnd));
  return it == gWindows.end() ? nullptr : it->second;
}

// Caller must hold gMutex. A window with no parent, or whose parent is not found, is treated as
// top-level.
std::vector<Hwnd>& SiblingsOf(Window& w) {
  if (w.parent != kNoWindow) {
    if (auto p = gWindows.find(static_cast<std::uintptr_t>(w.parent)); p != gWindows.end()) {
      return p->second->children;
    }
  }
  return gTopLevel;
}

// A range of 0 to 0 means no filter, as in PeekMessage(msg, hwnd, 0, 0, options).
bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

// Caller must hold gMutex. A window counts as visible only if it and every ancestor carry
// WS_VISIBLE; a broken parent link counts as hidden.
bool VisibleLocked(const Window& w) {
  const Window* cur = &w;
  while (true) {
    if ((cur->style & WS_VISIBLE) == 0) return false;
    if (cur->parent == kNoWindow) return true;
    auto it = gWindows.find(static_cast<std::uintptr_t>(cur->parent));
    if (it == gWindows.end()) return false;
    cur = it->second.get();
  }
}

// The client area in its own coordinates: origin 0,0 and the client's size.
Rect ClientArea(const Window& w) {
  return {0, 0, w.client.Width(), w.client.Height()};
}

// Screen position of the window's client origin.
Point ClientOrigin(Hwnd hwnd) {
  // Walks up the parents, adding each window's position in its parent and its client offset. E.g.
  // a top-level window at 100,50 with client offset 1,1, holding a child at 10,20 with no border,
  // gives 111,71 for the child.
  Point origin;
  std::lock_guard lock(gMutex);
  for (auto it = gWindows.find(static_cast<std::uintptr_t>(hwnd)); it != gWindows.end();
       it = gWindows.find(static_cast<std::uintptr_t>(it->second->parent))) {
    const Window& w = *it->second;
    origin.x += w.rect.left + w.client.left;
    origin.y += w.rect.top + w.client.top;
    if (w.parent == kNoWindow) break;
  }
  return origin;
}

// Notifies under the lock so a waiter in GetMessage cannot miss it between its check and its wait;
// the wake hook is called after unlocking so it may call back into this API.
void Wake(const std::shared_ptr<ThreadQueue>& queue) {
  std::function<void()> wake;
  {
    std::lock_guard lock(gMutex);
    queue->arrived.notify_all();
    wake = queue->wake;
  }
  if (wake) wake();
}

// kNoWindow posts to the calling thread's own queue; otherwise the message goes to the target
// window's queue, which may belong to another thread. Time and cursor position are stamped at post
// time.
bool Post(Hwnd hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool atHead) {
  std::shared_ptr<ThreadQueue> queue;
  if (hwnd == kNoWindow) {
    queue = tState.queue;
  } else {
    auto w = Find(hwnd);
    if (!w) return false;
    queue = w->queue;
  }
  Msg msg{hwnd, message, wParam, lParam, GetClock().NowMs(), {}};
  GetCursorPos(&msg.pt);
  {
    std::lock_guard lock(gMutex);
    if (atHead) {
      queue->posted.push_front(msg);
    } else {
      queue->posted.push_back(msg);
    }
  }
  Wake(queue);
  return true;
}

// Non-client frames, paint surfaces, DCs and scroll steps all pass here; the sink used is that of
// the calling thread, not of the window's thread.
void Deliver(Hwnd hwnd, const DisplayList& list) {
  if (auto w = Find(hwnd)) w->lastPaint = list;
  if (tState.paintSink) tState.paintSink(hwnd, list);
}

// The whole window, frame included, needs painting (created, shown or resized).
void InvalidateWhole(Hwnd hwnd) {
  // Marks the frame so the next BeginPaint sends WM_NCPAINT first, then invalidates the whole
  // client area with erase.
  if (auto w = Find(hwnd)) {
    std::lock_guard lock(gMutex);
    w->frameDirty = true;
  }
  InvalidateRect(hwnd, nullptr, true);
}

// Whether `hwnd` is `root` or lies inside it.
bool InTree(Hwnd root, Hwnd hwnd) {
  return hwnd != kNoWindow && (hwnd == root || IsChild(root, hwnd));
}

// Lets the window procedure shrink a copy of its window rectangle in WM_NCCALCSIZE, and stores the
// result relative to the window's top-left corner.
void RecalcClient(Hwnd hwnd) {
  auto w = Find(hwnd);
  if (!w) return;
  Rect r = w->rect;
  SendMessage(hwnd, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&r));
  // The procedure may have destroyed the window; w is still alive through the shared pointer but
  // is no longer registered.
  if (!IsWindow(hwnd)) return;
  // Kept inside the window, also for a window of no size.
  const Rect& outer = w->rect;
  // Example: window {10,10,110,60} and proposed {11,11,109,59} give client {1,1,99,49}; a proposed
  // rectangle reaching past the window is cut to its edges.
  const int left = std::clamp(r.left, outer.left, outer.right);
  const int top = std::clamp(r.top, outer.top, outer.bottom);
  w->client =
      Rect{left, top, std::clamp(r.right, left, outer.right), std::clamp(r.bottom, top, outer.bottom)}.Offset(
          -outer.left, -outer.top);
}

// WM_DESTROY goes to a parent before its children and WM_NCDESTROY after them, so windows leave
// the tables bottom-up. The children list is copied because each child removes itself from it.
void DestroyTree(Hwnd hwnd) {
  auto w = Find(hwnd);
  if (!w || w->destroying) return;
  w->destroying = true;
  SendMessage(hwnd, WM_DESTROY);
  for (Hwnd child : std::vector<Hwnd>(w->children)) DestroyTree(child);
  SendMessage(hwnd, WM_NCDESTROY);
  // Table removal happens under lock after all messages; timers and posted messages still aimed at
  // the handle are dropped so none reaches a dead handle.
  std::lock_guard lock(gMutex);
  auto& siblings = SiblingsOf(*w);
  std::erase(siblings, hwnd);
  auto& q = *w->queue;
  std::erase_if(q.timers, [&](const Timer& t) { return t.hwnd == hwnd; });
  std::erase_if(q.posted, [&](const Msg& m) { return m.hwnd == hwnd; });
  if (auto c = gClasses.find(ClassKey(w->className)); c != gClasses.end()) --c->second.windows;
  gWindows.erase(static_cast<std::uintptr_t>(hwnd));
}

}  // namespace

// ---- classes ----

bool RegisterClass(const WindowClass& windowClass) {
  // Both a name and a procedure are required; emplace fails on an existing name, so re-registering
  // returns false.
  if (windowClass.name.empty() || !windowClass.wndProc) return false;
  std::lock_guard lock(gMutex);
  return gClasses.emplace(ClassKey(windowClass.name), ClassEntry{windowClass, 0}).second;
}

bool UnregisterClass(std::string_view name) {
  std::lock_guard lock(gMutex);
  auto it = gClasses.find(ClassKey(name));
  // A class with live windows stays registered.
  if (it == gClasses.end() || it->second.windows > 0) return false;
  gClasses.erase(it);
  return true;
}

bool GetClassInfo(std::string_view name, WindowClass* out) {
  std::lock_guard lock(gMutex);
  auto it = gClasses.find(ClassKey(name));
  if (it == gClasses.end()) return false;
  if (out != nullptr) *out = it->second.data;
  return true;
}

// The new class copies the base class data but wraps its procedure: proc receives the base
// procedure to forward to. CS_GLOBALCLASS is cleared on the copy.
bool RegisterSuperclass(std::string_view name, std::string_view baseName, SuperclassProc proc) {
  WindowClass base;
  if (!proc || !GetClassInfo(baseName, &base)) return false;
  WindowClass derived = base;
  derived.name = std::string(name);
  derived.style &= ~CS_GLOBALCLASS;
  derived.wndProc = [baseProc = base.wndProc, proc = std::move(proc)](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    return proc(baseProc, h, m, w, l);
  };
  return RegisterClass(derived);
}

std::string GetClassName(Hwnd hwnd) {
  auto w = Find(hwnd);
  return w ? w->className : std::string();
}

// ---- windows ----

Hwnd CreateWindowEx(UINT exStyle, std::string_view className, std::string_view windowName, UINT style, int x,
                    int y, int width, int height, Hwnd parent, LONG_PTR id, LPARAM createParams) {
  // All table work happens under one lock, so a failed lookup leaves no half-built window behind.
  auto w = std::make_shared<Window>();
  {
    std::lock_guard lock(gMutex);
    auto c = gClasses.find(ClassKey(className));
    if (c == gClasses.end()) return kNoWindow;
    if (parent != kNoWindow && gWindows.find(static_cast<std::uintptr_t>(parent)) == gWindows.end()) {
      return kNoWindow;
    }
    const WindowClass& cls = c->second.data;
    // The handle is taken after both checks, so a failed lookup does not consume a number.
    gNextHandle += 2;
    w->handle = static_cast<Hwnd>(gNextHandle);
    w->className = cls.name;
    w->classStyle = cls.style;
    w->cursor = cls.cursor;
    w->background = cls.background;
    w->proc = std::make_shared<const WndProc>(cls.wndProc);
    w->queue = tState.queue;
    w->parent = parent;
    w->style = style;
    w->exStyle = exStyle;
    w->id = id;
    w->extra.assign(static_cast<std::size_t>(std::max(cls.wndExtra, 0)), 0);
    // Negative sizes are treated as zero; the client starts as the whole window until
    // WM_NCCALCSIZE narrows it.
    w->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w->client = {0, 0, w->rect.Width(), w->rect.Height()};
    ++c->second.windows;
    gWindows.emplace(static_cast<std::uintptr_t>(w->handle), w);
    if (parent != kNoWindow) {
      // A new child goes to the back of its parent's Z order, a new top-level window to the front.
      gWindows[static_cast<std::uintptr_t>(parent)]->children.push_back(w->handle);
    } else {
      gTopLevel.insert(gTopLevel.begin(), w->handle);
    }
  }
  const Hwnd hwnd = w->handle;
  CreateStruct cs{createParams, parent, id, x, y, width, height, style, exStyle, windowName, className};
  // WM_NCCREATE returning 0 or WM_CREATE returning -1 aborts creation; the window is destroyed, so
  // it still gets WM_DESTROY and WM_NCDESTROY.
  if (SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0) {
    DestroyWindow(hwnd);
    return kNoWindow;
  }
  RecalcClient(hwnd);
  if (!IsWindow(hwnd) || SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return kNoWindow;
  }
  if (!IsWindow(hwnd)) return kNoWindow;
  // WM_SIZE and WM_MOVE report the client size and the client origin in parent coordinates, after
  // the frame is known.
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MakeLParam(w->client.Width(), w->client.Height()));
  SendMessage(hwnd, WM_MOVE, 0, MakeLParam(w->rect.left + w->client.left, w->rect.top + w->client.top));
  // Only a window created visible is invalidated; a hidden one is painted when ShowWindow makes it
  // visible.
  if (IsWindow(hwnd) && (w->style & WS_VISIBLE) != 0) InvalidateWhole(hwnd);
  return IsWindow(hwnd) ? hwnd : kNoWindow;
}

// Focus, capture and caret are cleared first when they lie in the tree being destroyed, so their
// change notifications reach windows that still exist. A visible child also invalidates the parent
// area it covered.
bool DestroyWindow(Hwnd hwnd) {
  auto w = Find(hwnd);
  if (!w || w->destroying) return false;
  if (InTree(hwnd, tState.focus)) SetFocus(kNoWindow);
  if (InTree(hwnd, tState.capture)) ReleaseCapture();
  if (InTree(hwnd, tState.caretOwner)) DestroyCaret();
  if (tState.active == hwnd) tState.active = kNoWindow;
  if (w->parent != kNoWindow && (w->style & WS_VISIBLE) != 0) {
    Rect area = w->rect;
    InvalidateRect(w->parent, &area, true);
  }
  DestroyTree(hwnd);
  return true;
}

bool IsWindow(Hwnd hwnd) {
  return Find(hwnd) != nullptr;
}

Hwnd GetParent(Hwnd hwnd) {
  auto w = Find(hwnd);
  return w ? w->parent : kNoWindow;
}

// Walks the parent chain, so grandchildren count; a window is not its own child.
bool IsChild(Hwnd parent, Hwnd hwnd) {
  if (parent == kNoWindow) return false;
  for (Hwnd p = GetParent(hwnd); p != kNoWindow; p = GetParent(p)) {
    if (p == parent) return true;
  }
  return false;
}

// Returns a copy, so callers can iterate while windows are created or destroyed.
std::vector<Hwnd> GetChildren(Hwnd hwnd) {
  std::lock_guard lock(gMutex);
  if (hwnd == kNoWindow) return gTopLevel;
  auto it = gWindows.find(static_cast<std::uintptr_t>(hwnd));
  return it == gWindows.end() ? std::vector<Hwnd>{} : it->second->children;
}

// Only direct children are searched, front of the Z order first; the first id match wins.
Hwnd GetDlgItem(Hwnd parent, LONG_PTR id) {
  for (Hwnd child : GetChildren(parent)) {
    if (auto w = Find(child); w && w->id == id) return child;
  }
  return kNoWindow;
}

LONG_PTR GetDlgCtrlID(Hwnd hwnd) {
  auto w = Find(hwnd);
  return w ? w->id : 0;
}

LONG_PTR GetWindowLongPtr(Hwnd hwnd, int index) {
  auto w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_ID:
      return w->id;
    case GWLP_USERDATA:
      return w->userData;
    case GWLP_HWNDPARENT:
      return ToLParam(w->parent);
    default:
      break;
  }
  // Other indices are byte offsets into the extra bytes; an offset whose full LONG_PTR would pass
  // the end returns 0. E.g. with 8 extra bytes and an 8-byte LONG_PTR, only offset 0 is valid.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) return 0;
  LONG_PTR value = 0;
  std::memcpy(&value, w->extra.data() + index, sizeof value);
  return value;
}

LONG_PTR SetWindowLongPtr(Hwnd hwnd, int index, LONG_PTR value) {
  auto w = Find(hwnd);
  if (!w) return 0;
  // The old value is read first so it can be returned for every index.
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      // WM_STYLECHANGING may edit styleNew in the struct; the edited value is what gets stored and
      // reported in WM_STYLECHANGED.
      StyleStruct change{static_cast<UINT>(old), static_cast<UINT>(value)};
      SendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
      if (!IsWindow(hwnd)) return 0;
      (index == GWL_STYLE ? w->style : w->exStyle) = change.styleNew;
      SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
      return old;
    }
    case GWLP_ID:
      w->id = value;
      return old;
    case GWLP_USERDATA:
      w->userData = value;
      return old;
    default:
      break;
  }
  // Same bounds as GetWindowLongPtr; an out-of-range offset writes nothing and returns 0.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) return 0;
  std::memcpy(w->extra.data() + index, &value, sizeof value);
  return old;
}

// An empty procedure is refused. The replacement takes effect for the next SendMessage, while a
// call already running keeps the old one.
WndProc SetWindowProc(Hwnd hwnd, WndProc proc) {
  auto w = Find(hwnd);
  if (!w || !proc) return {};
  WndProc old = *w->proc;
  w->proc = std::make_shared<const WndProc>(std::move(proc));
  return old;
}

WndProc GetWindowProc(Hwnd hwnd) {
  auto w = Find(hwnd);
  return w ? *w->proc : WndProc{};
}

bool SetWindowText(Hwnd hwnd, std::string_view text) {
  std::string copy(text);
  // The copy gives the procedure a NUL-terminated string, which a string_view need not be.
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str())) != 0;
}

std::string GetWindowText(Hwnd hwnd) {
  LRESULT length = SendMessage(hwnd, WM_GETTEXTLENGTH);
  if (length <= 0) return {};
  // One extra byte for the terminator that WM_GETTEXT writes; the result is cut to the count
  // returned, clamped to the reported length.
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  LRESULT got = SendMessage(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  buffer.resize(static_cast<std::size_t>(std::clamp<LRESULT>(got, 0, length)));
  return buffer;
}

int GetWindowTextLength(Hwnd hwnd) {
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH));
}

// ---- messages ----

LRESULT SendMessage(Hwnd hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = Find(hwnd);
  if (!w) return 0;
  std::shared_ptr<const WndProc> proc = w->proc;  // stays alive if the window goes meanwhile
  // Releasing w lets the Window object be freed while the procedure runs, if the procedure
  // destroys its own window.
  w.reset();
  return (*proc)(hwnd, message, wParam, lParam);
}

LRESULT CallWindowProc(const WndProc& proc, Hwnd hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Returns 0 without calling when the procedure is empty or the window is gone.
  if (!proc || !IsWindow(hwnd)) return 0;
  return proc(hwnd, message, wParam, lParam);
}

LRESULT DefWindowProc(Hwnd hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = Find(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CreateStruct*>(lParam);
      if (cs != nullptr) w->text = std::string(cs->name);
      return 1;
    }
    case WM_NCCALCSIZE:
      // WS_BORDER reserves one pixel on each side, e.g. {0,0,100,50} becomes {1,1,99,49}.
      if ((w->style & WS_BORDER) != 0 && lParam != 0) {
        auto* r = reinterpret_cast<Rect*>(lParam);
        *r = {r->left + 1, r->top + 1, r->right - 1, r->bottom - 1};
      }
      return 0;
    case WM_NCHITTEST: {
      Point p{XFromLParam(lParam), YFromLParam(lParam)};
      ScreenToClient(hwnd, &p);
      // Any point outside the client rectangle, on the frame or beyond the window, is reported as
      // HTBORDER.
      return ClientArea(*w).Contains(p) ? HTCLIENT : HTBORDER;
    }
    case WM_SETTEXT:
      w->text = lParam != 0 ? std::string(reinterpret_cast<const char*>(lParam)) : std::string();
      return 1;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_GETTEXT: {
      // wParam is the buffer size including the terminator, so at most wParam - 1 characters are
      // copied, and the return is the count without it. E.g. text "hello" with wParam 3 copies
      // "he".
      if (wParam == 0 || lParam == 0) return 0;
      std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
      auto* out = reinterpret_cast<char*>(lParam);
      std::memcpy(out, w->text.data(), n);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_PAINT: {
      // Validates the update area while painting nothing, so an unhandled WM_PAINT does not keep
      // coming back.
      PaintStruct ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, ps);
      return 0;
    }
    case WM_NCPAINT:
      if ((w->style & WS_BORDER) != 0) {
        // Draws a black frame over the whole window rectangle in window coordinates.
        auto dc = GetWindowDC(hwnd);
        dc->FrameRect({0, 0, w->rect.Width(), w->rect.Height()}, Rgb(0, 0, 0));
        ReleaseDC(hwnd, dc);
      }
      return 0;
    case WM_ERASEBKGND:
      // wParam carries the paint surface; returning 1 tells BeginPaint the background is done, so
      // fErase ends false.
      if (!w->background || wParam == 0) return 0;
      reinterpret_cast<PaintSurface*>(wParam)->FillRect(ClientArea(*w), *w->background);
      return 1;
    case WM_SETCURSOR: {
      // The parent is asked first and may take the cursor choice. Otherwise the class cursor
      // applies only when the hit window is this one and the hit test is the client area.
      if (w->parent != kNoWindow && SendMessage(w->parent, message, wParam, lParam) != 0) return 1;
      if (HwndFrom(static_cast<std::intptr_t>(wParam)) == hwnd &&
          static_cast<int>(LoWord(lParam)) == HTCLIENT) {
        SetCursor(w->cursor);
        return 1;
      }
      return 0;
    }
    case WM_CANCELMODE:
      if (tState.capture == hwnd) ReleaseCapture();
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    default:
      return 0;
  }
}

bool PostMessage(Hwnd hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return Post(hwnd, message, wParam, lParam, false);
}

bool PostMessageAtHead(Hwnd hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return Post(hwnd, message, wParam, lParam, true);
}

// Only flags the queue: the quit is reported after all posted messages, and a second call replaces
// the pending exit code.
void PostQuitMessage(int exitCode) {
  {
    std::lock_guard lock(gMutex);
    tState.queue->quit = true;
    tState.queue->quitCode = exitCode;
  }
  Wake(tState.queue);
}

// Precedence: posted messages in queue order, then a pending quit, then WM_PAINT, then the
// earliest due timer. WM_PAINT is not removed here; it stays until BeginPaint or ValidateRect
// empties the update area.
bool PeekMessage(Msg* msg, Hwnd hwnd, UINT first, UINT last, UINT options) {
  const bool remove = (options & PM_REMOVE) != 0;
  auto& queue = *tState.queue;
  std::lock_guard lock(gMutex);
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if ((hwnd == kNoWindow || it->hwnd == hwnd) && InRange(it->message, first, last)) {
      if (msg != nullptr) *msg = *it;
      if (remove) queue.posted.erase(it);
      return true;
    }
  }
  const std::uint64_t now = GetClock().NowMs();
  if (queue.quit) {
    if (msg != nullptr) *msg = Msg{kNoWindow, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, now, {}};
    if (remove) queue.quit = false;
    return true;
  }
  if (InRange(WM_PAINT, first, last)) {
    for (const auto& [key, w] : gWindows) {
      // Windows are tried in handle order, so an older window paints before a newer one; only
      // windows on this thread's queue are considered.
      if (w->queue.get() != &queue || (hwnd != kNoWindow && w->handle != hwnd)) continue;
      if (!w->update.IsEmpty() && !w->destroying && VisibleLocked(*w)) {
        if (msg != nullptr) *msg = Msg{w->handle, WM_PAINT, 0, 0, now, {}};
        return true;
      }
    }
  }
  if (InRange(WM_TIMER, first, last)) {
    Timer* next = nullptr;
    for (Timer& t : queue.timers) {
      if (t.due > now || (hwnd != kNoWindow && t.hwnd != hwnd)) continue;
      // The earliest due time wins; equal times go to the timer set first.
      if (next == nullptr || t.due < next->due || (t.due == next->due && t.seq < next->seq)) next = &t;
    }
    if (next != nullptr) {
      if (msg != nullptr) *msg = Msg{next->hwnd, WM_TIMER, next->id, 0, now, {}};
      // The timer is rescheduled from now, not from its due time, so a late timer does not fire
      // repeatedly to catch up.
      if (remove) next->due = now + next->elapse;
      return true;
    }
  }
  return false;
}

// Gives 0 when a timer is already due, and nullopt when there are no timers, meaning wait for a
// post.
std::optional<std::uint64_t> MsUntilNextTimer() {
  std::lock_guard lock(gMutex);
  const auto& timers = tState.queue->timers;
  if (timers.empty()) return std::nullopt;
  const std::uint64_t now = GetClock().NowMs();
  std::uint64_t due = std::min_element(timers.begin(), timers.end(), [](const Timer& a, const Timer& b) {
                        return a.due < b.due;
                      })->due;
  return due > now ? due - now : 0;
}

bool GetMessage(Msg* msg, Hwnd hwnd, UINT first, UINT last) {
  Msg got;
  while (!PeekMessage(&got, hwnd, first, last, PM_REMOVE)) {
    // Timers are only waited for with a real clock; with any other clock the loop sleeps until
    // something is posted or a quit is flagged.
    std::optional<std::uint64_t> wait = GetClock().IsReal() ? MsUntilNextTimer() : std::nullopt;
    std::unique_lock lock(gMutex);
    auto& queue = *tState.queue;
    // The wait ends when the predicate holds or the timer interval passes; the loop then peeks
    // again.
    auto ready = [&] { return !queue.posted.empty() || queue.quit; };
    if (wait) {
      queue.arrived.wait_for(lock, std::chrono::milliseconds(*wait), ready);
    } else {
      queue.arrived.wait(lock, ready);
    }
  }
  if (msg != nullptr) *msg = got;
  // Returns false only for WM_QUIT, which is still copied out with its exit code in wParam.
  return got.message != WM_QUIT;
}

LRESULT DispatchMessage(const Msg& msg) {
  // Thread messages, posted with no window, are not dispatched.
  if (msg.hwnd == kNoWindow) return 0;
  return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// Handles at most limit messages without waiting; preTranslate returning true swallows a message.
// The count includes a WM_QUIT taken.
std::size_t PumpMessages(const std::function<bool(const Msg&)>& preTranslate, std::size_t limit) {
  std::size_t taken = 0;
  Msg msg;
  while (taken < limit && PeekMessage(&msg, kNoWindow, 0, 0, PM_REMOVE)) {
    ++taken;
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // left for the loop that waits for it
      break;
    }
    if (preTranslate && preTranslate(msg)) continue;
    DispatchMessage(msg);
  }
  return taken;
}

// Also true for a pending paint or a due timer, not only for posted messages.
bool HasPendingMessages() {
  return PeekMessage(nullptr, kNoWindow, 0, 0, PM_NOREMOVE);
}

void SetWakeCallback(std::function<void()> wake) {
  std::lock_guard lock(gMutex);
  tState.queue->wake = std::move(wake);
}

// ---- timers ----

UINT_PTR SetTimer(Hwnd hwnd, UINT_PTR id, std::uint32_t elapseMs) {
  // id 0 is refused. Setting an existing id for the same window replaces that timer and restarts
  // its interval; the new timer gets a fresh sequence number.
  auto w = Find(hwnd);
  if (!w || id == 0) return 0;
  const std::uint64_t elapse = std::max(elapseMs, kMinTimerMs);
  const std::uint64_t due = GetClock().NowMs() + elapse;
  {
    std::lock_guard lock(gMutex);
    auto& timers = w->queue->timers;
    std::erase_if(timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    timers.push_back(Timer{hwnd, id, elapse, due, ++gTimerSeq});
  }
  Wake(w->queue);
  return id;
}

bool KillTimer(Hwnd hwnd, UINT_PTR id) {
  auto w = Find(hwnd);
  if (!w) return false;
  std::lock_guard lock(gMutex);
  return std::erase_if(w->queue->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

// ---- focus and capture ----

Hwnd SetFocus(Hwnd hwnd) {
  // kNoWindow is allowed and clears focus; an invalid handle leaves focus unchanged.
  if (hwnd != kNoWindow && !IsWindow(hwnd)) return kNoWindow;
  const Hwnd old = tState.focus;
  const bool oldAnnounced = tState.focusAnnounced;
  if (old == hwnd) return old;
  tState.focus = hwnd;
  // focusAnnounced ensures WM_KILLFOCUS goes only to a window that was sent WM_SETFOCUS. State is
  // updated before sending, and the checks after WM_KILLFOCUS let its handler move focus elsewhere
  // without a stale WM_SETFOCUS being sent.
  tState.focusAnnounced = false;
  if (old != kNoWindow && oldAnnounced) SendMessage(old, WM_KILLFOCUS, ToWParam(hwnd));
  if (hwnd != kNoWindow && tState.focus == hwnd && !tState.focusAnnounced && IsWindow(hwnd)) {
    tState.focusAnnounced = true;
    SendMessage(hwnd, WM_SETFOCUS, ToWParam(old));
  }
  return old;
}

Hwnd GetFocus() {
  return IsWindow(tState.focus) ? tState.focus : kNoWindow;
}

// An invalid handle leaves capture unchanged; WM_CAPTURECHANGED goes to the previous holder with
// the new holder in lParam.
Hwnd SetCapture(Hwnd hwnd) {
  const Hwnd old = GetCapture();
  if (!IsWindow(hwnd)) return old;
  tState.capture = hwnd;
  if (old != kNoWindow && old != hwnd) SendMessage(old, WM_CAPTURECHANGED, 0, ToLParam(hwnd));
  return old;
}

bool ReleaseCapture() {
  const Hwnd old = GetCapture();
  tState.capture = kNoWindow;
  if (old != kNoWindow) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

Hwnd GetCapture() {
  return IsWindow(tState.capture) ? tState.capture : kNoWindow;
}

// Activation goes to the top-level ancestor, which is also moved to the front of the top-level Z
// order before the WM_ACTIVATE pair is sent.
Hwnd SetActiveWindow(Hwnd hwnd) {
  for (Hwnd p = GetParent(hwnd); p != kNoWindow; p = GetParent(p)) hwnd = p;
  const Hwnd old = GetActiveWindow();
  if (!IsWindow(hwnd) || old == hwnd) return old;
  tState.active = hwnd;
  {
    std::lock_guard lock(gMutex);
    std::erase(gTopLevel, hwnd);
    gTopLevel.insert(gTopLevel.begin(), hwnd);
  }
  if (old != kNoWindow) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, ToLParam(hwnd));
  // Skipped if the deactivated window's handler activated something else meanwhile.
  if (tState.active == hwnd) SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, ToLParam(old));
  return old;
}

Hwnd GetActiveWindow() {
  return IsWindow(tState.active) ? tState.active : kNoWindow;
}

// ---- caret ----

bool CreateCaret(Hwnd hwnd, int width, int height) {
  if (!IsWindow(hwnd)) return false;
  tState.caretOwner = hwnd;
  // The caret starts at 0,0, at least one pixel each way, and hidden: one ShowCaret is needed to
  // show it.
  tState.caret = {0, 0, std::max(width, 1), std::max(height, 1)};
  tState.caretHidden = 1;
  return true;
}

// Only forgets the owner; position and hide count are reset by the next CreateCaret.
bool DestroyCaret() {
  const bool had = tState.caretOwner != kNoWindow;
  tState.caretOwner = kNoWindow;
  return had;
}

bool SetCaretPos(int x, int y) {
  if (tState.caretOwner == kNoWindow) return false;
  // Moves without resizing, e.g. a 2x16 caret at 0,0 moved to 30,4 becomes {30,4,32,20}.
  tState.caret = tState.caret.Offset(x - tState.caret.left, y - tState.caret.top);
  return true;
}

bool GetCaretPos(Point* point) {
  if (tState.caretOwner == kNoWindow || point == nullptr) return false;
  *point = {tState.caret.left, tState.caret.top};
  return true;
}

bool ShowCaret(Hwnd hwnd) {
  // kNoWindow applies to the current caret, whatever its owner.
  if (tState.caretOwner == kNoWindow || (hwnd != kNoWindow && hwnd != tState.caretOwner)) return false;
  // The count stops at zero, so extra ShowCaret calls do not cancel out later HideCaret calls.
  if (tState.caretHidden > 0) --tState.caretHidden;
  return true;
}

bool HideCaret(Hwnd hwnd) {
  if (tState.caretOwner == kNoWindow || (hwnd != kNoWindow && hwnd != tState.caretOwner)) return false;
  ++tState.caretHidden;
  return true;
}

CaretInfo GetCaretInfo() {
  CaretInfo info;
  if (!IsWindow(tState.caretOwner)) return info;
  info.owner = tState.caretOwner;
  info.rect = tState.caret;
  // Visible only at hide count zero and when the owner and all its ancestors are visible.
  info.visible = tState.caretHidden == 0 && IsWindowVisible(info.owner);
  return info;
}

// ---- state and geometry ----

bool EnableWindow(Hwnd hwnd, bool enable) {
  auto w = Find(hwnd);
  if (!w) return false;
  const bool wasDisabled = (w->style & WS_DISABLED) != 0;
  // No change when the window is already in the requested state; the return value is whether it
  // was disabled before.
  if (wasDisabled == !enable) return wasDisabled;
  if (!enable) {
    // Disabling cancels modes such as capture and drops focus inside the window before the style
    // changes; WM_ENABLE goes after the style is set, in both directions.
    SendMessage(hwnd, WM_CANCELMODE);
    if (InTree(hwnd, tState.focus)) SetFocus(kNoWindow);
    if (!IsWindow(hwnd)) return wasDisabled;
    w->style |= WS_DISABLED;
  } else {
    w->style &= ~WS_DISABLED;
  }
  SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0);
  return wasDisabled;
}

bool IsWindowEnabled(Hwnd hwnd) {
  auto w = Find(hwnd);
  return w && (w->style & WS_DISABLED) == 0;
}

// Any command but SW_HIDE shows; WM_SHOWWINDOW is sent before the style changes.
bool ShowWindow(Hwnd hwnd, int command) {
  auto w = Find(hwnd);
  if (!w) return false;
  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  const bool show = command != SW_HIDE;
  if (show == wasVisible) return wasVisible;
  SendMessage(hwnd, WM_SHOWWINDOW, show ? 1 : 0);
  if (!IsWindow(hwnd)) return wasVisible;
  if (show) {
    w->style |= WS_VISIBLE;
    InvalidateWhole(hwnd);
  } else {
    // Hiding drops focus in the tree and repaints the parent area it covered; showing repaints the
    // whole window.
    if (InTree(hwnd, tState.focus)) SetFocus(kNoWindow);
    w->style &= ~WS_VISIBLE;
    if (w->parent != kNoWindow) {
      Rect area = w->rect;
      InvalidateRect(w->parent, &area, true);
    }
  }
  return wasVisible;
}

bool IsWindowVisible(Hwnd hwnd) {
  std::lock_guard lock(gMutex);
  auto it = gWindows.find(static_cast<std::uintptr_t>(hwnd));
  return it != gWindows.end() && VisibleLocked(*it->second);
}

bool MoveWindow(Hwnd hwnd, int x, int y, int width, int height, bool repaint) {
  // Keeps the Z order; repaint false suppresses the invalidation.
  return SetWindowPos(hwnd, HWND_TOP, x, y, width, height, SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

bool SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int x, int y, int width, int height, UINT flags) {
  auto w = Find(hwnd);
  if (!w) return false;
  // insertAfter may be HWND_TOP, HWND_BOTTOM or a sibling after which hwnd is placed, e.g.
  // siblings A,B,C with C placed after A become A,C,B.
  if ((flags & SWP_NOZORDER) == 0 && insertAfter != hwnd) {
    std::lock_guard lock(gMutex);
    auto& siblings = SiblingsOf(*w);
    const bool known = insertAfter == HWND_TOP || insertAfter == HWND_BOTTOM ||
                       std::find(siblings.begin(), siblings.end(), insertAfter) != siblings.end();
    if (known) {  // a window that is not a sibling leaves the order as it is
      std::erase(siblings, hwnd);
      if (insertAfter == HWND_BOTTOM) {
        siblings.push_back(hwnd);
      } else if (insertAfter == HWND_TOP) {
        siblings.insert(siblings.begin(), hwnd);
      } else {
        siblings.insert(std::find(siblings.begin(), siblings.end(), insertAfter) + 1, hwnd);
      }
    }
  }
  Rect target = w->rect;
  if ((flags & SWP_NOMOVE) == 0) target = target.Offset(x - target.left, y - target.top);
  if ((flags & SWP_NOSIZE) == 0) {
    // Negative sizes clamp to zero, as in CreateWindowEx.
    target.right = target.left + std::max(width, 0);
    target.bottom = target.top + std::max(height, 0);
  }
  const Rect old = w->rect;
  if (target != old) {
    const Rect oldClient = w->client;
    w->rect = target;
    RecalcClient(hwnd);
    if (!IsWindow(hwnd)) return false;
    // WM_MOVE is sent when the window or its client offset moved, and WM_SIZE only when the client
    // size changed; both report client values after WM_NCCALCSIZE.
    if (target.left != old.left || target.top != old.top || w->client.left != oldClient.left ||
        w->client.top != oldClient.top) {
      SendMessage(hwnd, WM_MOVE, 0, MakeLParam(target.left + w->client.left, target.top + w->client.top));
    }
    if (w->client.Width() != oldClient.Width() || w->client.Height() != oldClient.Height()) {
      SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MakeLParam(w->client.Width(), w->client.Height()));
    }
    if ((flags & SWP_NOREDRAW) == 0 && IsWindow(hwnd)) {
      InvalidateWhole(hwnd);
      // Repainting covers the window at its new place and, for a child, the parent area it left;
      // moving a top-level window invalidates nothing beneath it.
      if (w->parent != kNoWindow) InvalidateRect(w->parent, &old, true);
    }
  }
  // Showing and hiding are applied after the move, even when the rectangle did not change.
  if ((flags & SWP_SHOWWINDOW) != 0) ShowWindow(hwnd, SW_SHOWNA);
  if ((flags & SWP_HIDEWINDOW) != 0) ShowWindow(hwnd, SW_HIDE);
  return IsWindow(hwnd);
}

bool GetClientRect(Hwnd hwnd, Rect* rect) {
  auto w = Find(hwnd);
  if (!w || rect == nullptr) return false;
  *rect = ClientArea(*w);
  return true;
}

bool GetWindowRect(Hwnd hwnd, Rect* rect) {
  auto w = Find(hwnd);
  if (!w || rect == nullptr) return false;
  // Child rectangles are stored relative to the parent's client origin, so they are shifted to
  // screen coordinates; a top-level rectangle already is in screen coordinates.
  Point origin = w->parent != kNoWindow ? ClientOrigin(w->parent) : Point{};
  *rect = w->rect.Offset(origin.x, origin.y);
  return true;
}

bool ClientToScreen(Hwnd hwnd, Point* point) {
  return MapWindowPoints(hwnd, kNoWindow, point, 1);
}

bool ScreenToClient(Hwnd hwnd, Point* point) {
  return MapWindowPoints(kNoWindow, hwnd, point, 1);
}

// Converts through screen coordinates by adding the source client origin and subtracting the
// target's, with kNoWindow standing for the screen. E.g. from a client origin at 111,71 to the
// screen, point 5,5 becomes 116,76.
bool MapWindowPoints(Hwnd from, Hwnd to, Point* points, std::size_t count) {
  if ((from != kNoWindow && !IsWindow(from)) || (to != kNoWindow && !IsWindow(to))) return false;
  Point a = from != kNoWindow ? ClientOrigin(from) : Point{};
  Point b = to != kNoWindow ? ClientOrigin(to) : Point{};
  for (std::size_t i = 0; i < count; ++i) {
    points[i].x += a.x - b.x;
    points[i].y += a.y - b.y;
  }
  return true;
}

// Descends from the top-level windows. At each level the first visible, enabled window in Z order
// containing the point is taken; the point is then made client-relative and the search goes into
// its children. A point on a window's frame returns that window, and hidden or disabled windows
// are passed over as if absent.
Hwnd WindowFromPoint(Point screen) {
  std::lock_guard lock(gMutex);
  Hwnd found = kNoWindow;
  Point local = screen;  // in the coordinates the candidates' rectangles use
  const std::vector<Hwnd>* candidates = &gTopLevel;
  while (true) {
    Hwnd hit = kNoWindow;
    for (Hwnd h : *candidates) {
      const Window& w = *gWindows.at(static_cast<std::uintptr_t>(h));
      if ((w.style & WS_VISIBLE) != 0 && (w.style & WS_DISABLED) == 0 && w.rect.Contains(local)) {
        hit = h;
        break;
      }
    }
    if (hit == kNoWindow) return found;
    const Window& w = *gWindows.at(static_cast<std::uintptr_t>(hit));
    found = hit;
    local = {local.x - w.rect.left - w.client.left, local.y - w.rect.top - w.client.top};
    if (!ClientArea(w).Contains(local)) return found;
    candidates = &w.children;
  }
}

// Only the screen width and height are known; any other index gives 0.
int GetSystemMetrics(int index) {
  std::lock_guard lock(gMutex);
  if (index == SM_CXSCREEN) return gScreenWidth;
  if (index == SM_CYSCREEN) return gScreenHeight;
  return 0;
}

void SetScreenSize(int width, int height) {
  std::lock_guard lock(gMutex);
  gScreenWidth = width;
  gScreenHeight = height;
}

// ---- painting ----

bool InvalidateRect(Hwnd hwnd, const Rect* rect, bool erase) {
  auto w = Find(hwnd);
  if (!w) return false;
  // The area is clipped to the client rectangle; a null rect means the whole client area.
  const Rect area = rect != nullptr ? Intersect(*rect, ClientArea(*w)) : ClientArea(*w);
  if (area.IsEmpty()) return true;
  {
    std::lock_guard lock(gMutex);
    // Several invalidations merge into their bounding rectangle, e.g. {0,0,10,10} and
    // {50,50,60,60} give {0,0,60,60}; once erase is requested it stays requested.
    w->update = Union(w->update, area);
    w->erase = w->erase || erase;
  }
  // Wakes the owning thread so its loop can find the paint.
  Wake(w->queue);
  return true;
}

bool ValidateRect(Hwnd hwnd, const Rect* rect) {
  auto w = Find(hwnd);
  if (!w) return false;
  std::lock_guard lock(gMutex);
  // The update area is kept as one rectangle: it goes only when the validated part covers it.
  if (rect == nullptr || Intersect(*rect, w->update) == w->update) {
    w->update = {};
    w->erase = false;
  }
  return true;
}

bool GetUpdateRect(Hwnd hwnd, Rect* rect) {
  auto w = Find(hwnd);
  if (!w) return false;
  std::lock_guard lock(gMutex);
  if (rect != nullptr) *rect = w->update;
  // Returns true while any area is invalid; rect receives that area in client coordinates, or
  // all-zero when there is none.
  return !w->update.IsEmpty();
}

bool UpdateWindow(Hwnd hwnd) {
  if (!IsWindow(hwnd)) return false;
  Rect update;
  // Sends WM_PAINT directly, bypassing the queue, and only when there is something to paint and
  // the window is visible.
  if (GetUpdateRect(hwnd, &update) && IsWindowVisible(hwnd)) SendMessage(hwnd, WM_PAINT);
  return true;
}

PaintSurface* BeginPaint(Hwnd hwnd, PaintStruct* paint) {
  auto w = Find(hwnd);
  if (!w || paint == nullptr) return nullptr;
  bool erase;
  bool frame;
  {
    std::lock_guard lock(gMutex);
    // The frame is painted first, outside the lock, through its own window DC.
    frame = std::exchange(w->frameDirty, false);
  }
  if (frame) {
    SendMessage(hwnd, WM_NCPAINT, 1);
    if (!IsWindow(hwnd)) return nullptr;
  }
  {
    std::lock_guard lock(gMutex);
    // Taking and clearing the update area in one locked step validates the window; invalidations
    // that arrive later start a new area.
    paint->rcPaint = w->update;
    erase = w->erase;
    w->update = {};
    w->erase = false;
  }
  // The surface's bounds are the paint rectangle, so its list repaints only that area; paint owns
  // the surface, and hdc points into it.
  paint->surface = std::make_shared<RecordingSurface>(paint->rcPaint);
  paint->hdc = paint->surface.get();
  // fErase reports that erasing was requested but WM_ERASEBKGND did not do it, leaving the painter
  // to clear the background.
  paint->fErase = erase && SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc)) == 0;
  return paint->hdc;
}

bool EndPaint(Hwnd hwnd, const PaintStruct& paint) {
  if (!paint.surface) return false;
  // Delivers even an empty list; a PaintStruct without a surface, as when BeginPaint failed,
  // delivers nothing.
  Deliver(hwnd, paint.surface->List());
  return true;
}

std::shared_ptr<RecordingSurface> GetDC(Hwnd hwnd) {
  auto w = Find(hwnd);
  // A fresh surface covering the client area; nothing is delivered until ReleaseDC.
  return w ? std::make_shared<RecordingSurface>(ClientArea(*w)) : nullptr;
}

std::shared_ptr<RecordingSurface> GetWindowDC(Hwnd hwnd) {
  auto w = Find(hwnd);
  if (!w) return nullptr;
  // Covers the whole window and marks the list as using window coordinates, for frame drawing.
  auto surface = std::make_shared<RecordingSurface>(Rect{0, 0, w->rect.Width(), w->rect.Height()});
  surface->List().nonClient = true;
  return surface;
}

bool ReleaseDC(Hwnd hwnd, const std::shared_ptr<RecordingSurface>& surface) {
  if (!surface || !IsWindow(hwnd)) return false;
  Deliver(hwnd, surface->List());
  return true;
}

// Records the move as one scroll step, then invalidates the strips the move uncovers. For a
// 100x100 area and dy = 10, the top strip {0,0,100,10} is invalidated; for dy = -10, the bottom
// strip {0,90,100,100}.
bool ScrollWindow(Hwnd hwnd, int dx, int dy, const Rect* area) {
  auto w = Find(hwnd);
  if (!w) return false;
  const Rect a = area != nullptr ? Intersect(*area, ClientArea(*w)) : ClientArea(*w);
  if (a.IsEmpty()) return true;
  DisplayList list;
  list.bounds = a;
  DrawOp op;
  op.kind = DrawKind::kScroll;
  op.rect = a;
  op.dx = dx;
  op.dy = dy;
  list.ops.push_back(op);
  Deliver(hwnd, list);
  // When dx or dy is zero, its strip has no width or height and is skipped by the emptiness check
  // below.
  Rect uncovered[2] = {
      dy < 0 ? Rect{a.left, a.bottom + dy, a.right, a.bottom} : Rect{a.left, a.top, a.right, a.top + dy},
      dx < 0 ? Rect{a.right + dx, a.top, a.right, a.bottom} : Rect{a.left, a.top, a.left + dx, a.bottom}};
  for (const Rect& r : uncovered) {
    const Rect part = Intersect(r, a);
    if (!part.IsEmpty()) InvalidateRect(hwnd, &part, true);
  }
  return true;
}

DisplayList GetLastPaint(Hwnd hwnd) {
  auto w = Find(hwnd);
  return w ? w->lastPaint : DisplayList{};
}

void SetPaintSink(std::function<void(Hwnd, const DisplayList&)> sink) {
  // Per thread: paints delivered on this thread go to this sink.
  tState.paintSink = std::move(sink);
}

// Only records the cursor id for the thread and returns the previous one.
int SetCursor(int cursor) {
  return std::exchange(tState.cursor, cursor);
}

int GetCursor() {
  return tState.cursor;
}

}  // namespace tarvex::winmsg
