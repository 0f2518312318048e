/*
 * Tests window classes and per-window state: a superclass layered on a base class, refused
 * creation, window data slots and subclassing. It then covers focus, capture, enabling,
 * visibility, coordinate mapping, z-order, activation and the caret. Every fixture derives from
 * the recording WindowTest, so each message lands in seen_ and handlers set with On answer it. The
 * superclass fixture adds a base procedure and a superclass procedure, which log what they each
 * see into baseSaw_ and superSaw_. Classes a test registers go into classes_, so TearDown
 * unregisters them after the windows are destroyed.
 */
#include <gtest/gtest.h>

#include "tests/platform/winmsg/recorder.h"

namespace tarvex::winmsg::testing {
namespace {

// One is answered only by the base and one only by the superclass, so the return value (7 or 5)
// shows which procedure answered.
constexpr UINT kBaseOnly = WM_USER + 10;
constexpr UINT kSuperOnly = WM_USER + 11;

class WinmsgSuperclassTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WindowClass base;
    base.name = "EngineBase";
    // The superclass's info checked later keeps CS_DBLCLKS but not CS_GLOBALCLASS.
    base.style = CS_GLOBALCLASS | CS_DBLCLKS;
    // 16 extra bytes per window; the data-slot test probes offsets against this bound.
    base.wndExtra = 16;
    base.wndProc = [this](Hwnd h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      baseSaw_.push_back(m);
      // Captures createParams as the base sees it, after the superclass procedure has had its
      // turn.
      if (m == WM_CREATE) baseCreateParam_ = reinterpret_cast<const CreateStruct*>(l)->createParams;
      if (m == kBaseOnly) return 7;
      return DefWindowProc(h, m, w, l);
    };
    ASSERT_TRUE(RegisterClass(base));
    // Names the base in lower case against the registered "EngineBase"; the test also queries
    // "CONTROLONTOP", so class names match regardless of case.
    ASSERT_TRUE(RegisterSuperclass("ControlOnTop", "enginebase",
                                   [this](const WndProc& baseProc, Hwnd h, UINT m, WPARAM w, LPARAM l) {
                                     superSaw_.push_back(m);
                                     if (m == kSuperOnly) return LRESULT{5};
                                     if (m == WM_CREATE) {
                                       // Rewrites the creation parameter before forwarding, so the
                                       // base receives the changed value.
                                       reinterpret_cast<CreateStruct*>(l)->createParams = 0x469C9390;
                                     }
                                     return CallWindowProc(baseProc, h, m, w, l);
                                   }));
    // TearDown unregisters in this order: the superclass first, then its base.
    classes_ = {"ControlOnTop", "EngineBase"};
  }

  std::vector<UINT> baseSaw_, superSaw_;
  LPARAM baseCreateParam_ = 0;
};

TEST_F(WinmsgSuperclassTest, UnhandledMessagesReachTheBaseProcedure) {
  // The last argument, 1, is the creation parameter that the superclass procedure replaces before
  // the base sees it.
  Hwnd w = CreateWindowEx(0, "ControlOnTop", "", WS_VISIBLE, 0, 0, 50, 20, kNoWindow, 0, 1);
  ASSERT_NE(w, kNoWindow);
  // Reports the superclass's name, not the base's.
  EXPECT_EQ(GetClassName(w), "ControlOnTop");
  EXPECT_EQ(baseCreateParam_, 0x469C9390);  // changed on the way through

  baseSaw_.clear();
  EXPECT_EQ(SendMessage(w, kSuperOnly), 5);
  // kSuperOnly was answered above the base and never reached it.
  EXPECT_TRUE(baseSaw_.empty());
  EXPECT_EQ(SendMessage(w, kBaseOnly), 7);
  EXPECT_EQ(baseSaw_, (std::vector<UINT>{kBaseOnly}));

  WindowClass derived;
  ASSERT_TRUE(GetClassInfo("CONTROLONTOP", &derived));
  EXPECT_EQ(derived.style, UINT{CS_DBLCLKS});
  EXPECT_EQ(derived.wndExtra, 16);
  EXPECT_FALSE(RegisterSuperclass("Other", "NoSuchBase",
                                  [](const WndProc&, Hwnd, UINT, WPARAM, LPARAM) { return LRESULT{0}; }));
  // Refused while a window of the class exists; allowed once it is destroyed.
  EXPECT_FALSE(UnregisterClass("ControlOnTop"));  // a window of it lives
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("ControlOnTop"));
}

TEST_F(WinmsgSuperclassTest, CreationRefusedByTheProcedureGivesNoWindow) {
  WindowClass refusing;
  refusing.name = "Refusing";
  refusing.wndProc = [](Hwnd h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // Returning −1 from WM_CREATE refuses the creation.
    return m == WM_CREATE ? -1 : DefWindowProc(h, m, w, l);
  };
  ASSERT_TRUE(RegisterClass(refusing));
  classes_.push_back("Refusing");
  EXPECT_EQ(CreateWindowEx(0, "Refusing", "", 0, 0, 0, 1, 1, kNoWindow, 0, 0), kNoWindow);
  EXPECT_EQ(CreateWindowEx(0, "Missing", "", 0, 0, 0, 1, 1, kNoWindow, 0, 0), kNoWindow);
  // Neither the refused creation nor the creation with an unknown class leaves a top-level window
  // behind.
  EXPECT_TRUE(GetChildren(kNoWindow).empty());
}

TEST_F(WinmsgSuperclassTest, WindowDataSlotsAndStyleChange) {
  Hwnd w = CreateWindowEx(0, "ControlOnTop", "abc", 0, 0, 0, 50, 20, kNoWindow, 42, 0);
  EXPECT_EQ(GetWindowText(w), "abc");
  EXPECT_EQ(GetDlgCtrlID(w), 42);
  // SetWindowLongPtr returns the previous value, 0 for a fresh slot.
  EXPECT_EQ(SetWindowLongPtr(w, GWLP_USERDATA, 0x1234), 0);
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), 0x1234);
  // An 8-byte value at offset 8 spans bytes 8 to 15, the last that fit in 16; at offset 9 it would
  // need byte 16.
  EXPECT_EQ(SetWindowLongPtr(w, 8, -5), 0);
  EXPECT_EQ(GetWindowLongPtr(w, 8), -5);
  EXPECT_EQ(SetWindowLongPtr(w, 9, 1), 0);  // would run past the 16 extra bytes
  EXPECT_EQ(GetWindowLongPtr(w, 9), 0);
  // The failed write at 9 left offset 8 untouched.
  EXPECT_EQ(GetWindowLongPtr(w, 8), -5);

  // Subclassed: the new procedure adds to the style on its way and passes everything on.
  auto previous = std::make_shared<WndProc>();
  *previous = SetWindowProc(w, [previous](Hwnd h, UINT m, WPARAM wp, LPARAM lp) {
    // Only ex-style changes are touched: WS_EX_CONTROLPARENT is added to styleNew before the
    // previous procedure stores it.
    if (m == WM_STYLECHANGING && wp == static_cast<WPARAM>(GWL_EXSTYLE)) {
      reinterpret_cast<StyleStruct*>(lp)->styleNew |= WS_EX_CONTROLPARENT;
    }
    return CallWindowProc(*previous, h, m, wp, lp);
  });
  SetWindowLongPtr(w, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
  // WS_EX_CLIENTEDGE was written, and the read-back holds WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT.
  EXPECT_EQ(GetWindowLongPtr(w, GWL_EXSTYLE), LONG_PTR{WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT});
}

// ---- focus ----

using WinmsgFocusTest = WindowTest;

TEST_F(WinmsgFocusTest, SetFocusTellsTheOldWindowThenTheNewOne) {
  Hwnd a = Create(kNoWindow, {0, 0, 10, 10});
  Hwnd b = Create(kNoWindow, {0, 0, 10, 10});
  Hwnd focusDuringKill = kNoWindow;
  On(a, WM_KILLFOCUS, [&](Hwnd, WPARAM, LPARAM) {
    // Records that focus has already moved to b when a is told it lost focus.
    focusDuringKill = GetFocus();
    return 0;
  });
  EXPECT_EQ(SetFocus(a), kNoWindow);
  seen_.clear();
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(focusDuringKill, b);
  auto got = Only(WM_KILLFOCUS);
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].hwnd, a);
  EXPECT_EQ(seen_[0].message, WM_KILLFOCUS);
  // WM_KILLFOCUS carries the new focus in wParam; WM_SETFOCUS carries the old one.
  EXPECT_EQ(HwndFrom(static_cast<LPARAM>(seen_[0].wParam)), b);
  EXPECT_EQ(seen_[1].hwnd, b);
  EXPECT_EQ(seen_[1].message, WM_SETFOCUS);
  EXPECT_EQ(HwndFrom(static_cast<LPARAM>(seen_[1].wParam)), a);
  // Setting focus to the current focus returns it and sends nothing.
  EXPECT_EQ(SetFocus(b), b);  // no change, no messages
  EXPECT_EQ(seen_.size(), 2u);
}

TEST_F(WinmsgFocusTest, FocusTakenBackDuringKillFocusStays) {
  Hwnd a = Create(kNoWindow, {0, 0, 10, 10});
  Hwnd b = Create(kNoWindow, {0, 0, 10, 10});
  SetFocus(a);
  On(a, WM_KILLFOCUS, [&](Hwnd, WPARAM, LPARAM) {
    SetFocus(a);
    return 0;
  });
  seen_.clear();
  // a reclaims focus inside its WM_KILLFOCUS, so b never receives WM_SETFOCUS.
  SetFocus(b);
  EXPECT_EQ(GetFocus(), a);
  // b never heard of a focus it did not keep.
  EXPECT_EQ(Got({WM_SETFOCUS, WM_KILLFOCUS}),
            (std::vector<std::pair<Hwnd, UINT>>{{a, WM_KILLFOCUS}, {a, WM_SETFOCUS}}));
}

TEST_F(WinmsgFocusTest, DisablingHidingOrDestroyingTheFocusDropsIt) {
  Hwnd parent = Create(kNoWindow, {0, 0, 100, 100});
  Hwnd child = Create(parent, {0, 0, 10, 10});
  // Three ways to lose focus, run in turn. Each round first re-enables the child and re-shows the
  // parent, undoing what the previous round did; destroying the parent comes last.
  for (auto drop : std::vector<std::function<void()>>{[&] { EnableWindow(child, false); },
                                                      [&] { ShowWindow(parent, SW_HIDE); },
                                                      [&] { DestroyWindow(parent); }}) {
    EnableWindow(child, true);
    ShowWindow(parent, SW_SHOW);
    SetFocus(child);
    seen_.clear();
    drop();
    EXPECT_EQ(GetFocus(), kNoWindow);
    ASSERT_FALSE(Only(WM_KILLFOCUS).empty());
    // The child is told it lost focus even when it was its parent that was hidden or destroyed.
    EXPECT_EQ(Only(WM_KILLFOCUS)[0].hwnd, child);
  }
}

// ---- capture, enabling, visibility ----

using WinmsgCaptureTest = WindowTest;

TEST_F(WinmsgCaptureTest, CaptureChangesAreAnnounced) {
  Hwnd a = Create(kNoWindow, {0, 0, 10, 10});
  Hwnd b = Create(kNoWindow, {0, 0, 10, 10});
  EXPECT_EQ(SetCapture(a), kNoWindow);
  seen_.clear();
  EXPECT_EQ(SetCapture(b), a);
  ASSERT_EQ(Only(WM_CAPTURECHANGED).size(), 1u);
  EXPECT_EQ(Only(WM_CAPTURECHANGED)[0].hwnd, a);
  // The losing window receives WM_CAPTURECHANGED with the new capture in lParam; on release,
  // below, lParam is 0.
  EXPECT_EQ(HwndFrom(Only(WM_CAPTURECHANGED)[0].lParam), b);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), kNoWindow);
  EXPECT_EQ(Only(WM_CAPTURECHANGED).back().hwnd, b);
  EXPECT_EQ(Only(WM_CAPTURECHANGED).back().lParam, 0);
}

TEST_F(WinmsgCaptureTest, DisablingCancelsTheModeAndReleasesTheCapture) {
  Hwnd a = Create(kNoWindow, {0, 0, 10, 10});
  SetCapture(a);
  seen_.clear();
  // EnableWindow returns whether the window was disabled before the call: false here, true when
  // re-enabling below.
  EXPECT_FALSE(EnableWindow(a, false));
  EXPECT_EQ(GetCapture(), kNoWindow);
  // Expected order: WM_CANCELMODE, then the capture release, then WM_ENABLE.
  EXPECT_EQ(Got({WM_CANCELMODE, WM_CAPTURECHANGED, WM_ENABLE}),
            (std::vector<std::pair<Hwnd, UINT>>{{a, WM_CANCELMODE}, {a, WM_CAPTURECHANGED}, {a, WM_ENABLE}}));
  EXPECT_FALSE(IsWindowEnabled(a));
  EXPECT_TRUE(EnableWindow(a, true));
  EXPECT_TRUE(IsWindowEnabled(a));
}

TEST_F(WinmsgCaptureTest, VisibilityFollowsTheAncestors) {
  // Created with style 0, the parent is hidden, so its WS_VISIBLE child does not count as visible.
  Hwnd parent = Create(kNoWindow, {0, 0, 100, 100}, 0);
  Hwnd child = Create(parent, {0, 0, 10, 10});
  EXPECT_FALSE(IsWindowVisible(child));
  // ShowWindow returns the previous visibility: false for the hidden parent, true for the child.
  EXPECT_FALSE(ShowWindow(parent, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(child, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(child));
  // Counted since setup, because seen_ is not cleared in this test.
  EXPECT_EQ(Only(WM_SHOWWINDOW).size(), 2u);
}

// ---- geometry ----

using WinmsgGeometryTest = WindowTest;

TEST_F(WinmsgGeometryTest, CoordinatesMapThroughBordersAndParents) {
  Hwnd top = Create(kNoWindow, {100, 50, 400, 300});
  // mid sits at {10, 20} in top's client and has a one-pixel border; leaf sits at {5, 5} in mid's
  // client.
  Hwnd mid = Create(top, {10, 20, 210, 120}, WS_VISIBLE | WS_BORDER);
  Hwnd leaf = Create(mid, {5, 5, 55, 25});

  Rect r;
  ASSERT_TRUE(GetClientRect(mid, &r));
  // mid is 200×100 minus a one-pixel border on each side: 198×98.
  EXPECT_EQ(r, (Rect{0, 0, 198, 98}));
  ASSERT_TRUE(GetWindowRect(leaf, &r));
  EXPECT_EQ(r, (Rect{116, 76, 166, 96}));  // 100+10+1+5, 50+20+1+5

  Point p{0, 0};
  ASSERT_TRUE(ClientToScreen(leaf, &p));
  EXPECT_EQ(p, (Point{116, 76}));
  ASSERT_TRUE(ScreenToClient(mid, &p));
  // Screen {116, 76} minus mid's client origin {111, 71} gives {5, 5}.
  EXPECT_EQ(p, (Point{5, 5}));
  Point pts[2] = {{0, 0}, {-3, 4}};
  ASSERT_TRUE(MapWindowPoints(leaf, top, pts, 2));
  // Leaf's origin lies at {16, 26} in top's client (10+1+5, 20+1+5), so {−3, 4} maps to {13, 30}.
  EXPECT_EQ(pts[1], (Point{13, 30}));

  EXPECT_EQ(WindowFromPoint({120, 80}), leaf);
  // Inside mid's window rect {110, 70, 310, 170} but outside leaf, which starts at {116, 76}.
  EXPECT_EQ(WindowFromPoint({111, 71}), mid);  // on mid's border
  EXPECT_EQ(WindowFromPoint({105, 55}), top);
  EXPECT_EQ(WindowFromPoint({5, 5}), kNoWindow);
  EnableWindow(leaf, false);
  // A disabled window is skipped by hit testing, so the point falls to mid.
  EXPECT_EQ(WindowFromPoint({120, 80}), mid);
}

TEST_F(WinmsgGeometryTest, MovingSendsSizeAndMoveAndZOrderCanBeSet) {
  Hwnd top = Create(kNoWindow, {0, 0, 400, 300});
  Hwnd a = Create(top, {0, 0, 50, 50});
  Hwnd b = Create(top, {0, 0, 50, 50});
  EXPECT_EQ(GetChildren(top), (std::vector<Hwnd>{a, b}));
  seen_.clear();
  ASSERT_TRUE(MoveWindow(a, 10, 20, 30, 40));
  auto size = Only(WM_SIZE);
  ASSERT_EQ(size.size(), 1u);
  // WM_SIZE packs width 30 in the low word and height 40 in the high word.
  EXPECT_EQ(LoWord(static_cast<std::uintptr_t>(size[0].lParam)), 30u);
  EXPECT_EQ(HiWord(static_cast<std::uintptr_t>(size[0].lParam)), 40u);
  EXPECT_EQ(Only(WM_MOVE).size(), 1u);
  // After the move, a covers {10, 20, 40, 60} in top's client, and top has no border.
  EXPECT_EQ(WindowFromPoint({15, 25}), a);

  // b directly behind a: no move, no size.
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(b, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // GetChildren lists the topmost window first (activation moves the new active window to
  // front()). a at the bottom gives {b, a}; placing b behind a gives {a, b}.
  EXPECT_EQ(GetChildren(top), (std::vector<Hwnd>{a, b}));
  Rect r;
  GetWindowRect(b, &r);
  // SWP_NOMOVE | SWP_NOSIZE left b's rect as it was.
  EXPECT_EQ(r, (Rect{0, 0, 50, 50}));
}

TEST_F(WinmsgGeometryTest, ZOrderIgnoresAWindowThatIsNoSibling) {
  Hwnd top = Create(kNoWindow, {0, 0, 400, 300});
  Hwnd a = Create(top, {0, 0, 50, 50});
  Hwnd b = Create(top, {0, 0, 50, 50});
  Hwnd stranger = Create(kNoWindow, {0, 0, 50, 50});
  // SetWindowPos reports success, yet the order does not change when insertAfter is not a sibling.
  ASSERT_TRUE(SetWindowPos(a, stranger, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(GetChildren(top), (std::vector<Hwnd>{a, b}));
}

using WinmsgActivationTest = WindowTest;

TEST_F(WinmsgActivationTest, SwitchingWindowsDeactivatesTheOldOneFirst) {
  Hwnd form = Create(kNoWindow, {0, 0, 100, 100});
  Hwnd box = Create(kNoWindow, {0, 0, 100, 100});
  Hwnd inside = Create(box, {0, 0, 10, 10});
  SetActiveWindow(form);
  seen_.clear();
  EXPECT_EQ(SetActiveWindow(inside), form);  // stands for its top-level window
  // Activating a child activates its top-level window, box; the return value is the previously
  // active window.
  EXPECT_EQ(GetActiveWindow(), box);
  auto got = Only(WM_ACTIVATE);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].hwnd, form);
  // The old window is deactivated first, with the new one in lParam; box is activated after it.
  EXPECT_EQ(got[0].wParam, WPARAM{WA_INACTIVE});
  EXPECT_EQ(HwndFrom(got[0].lParam), box);
  EXPECT_EQ(got[1].hwnd, box);
  EXPECT_EQ(got[1].wParam, WPARAM{WA_ACTIVE});
  EXPECT_EQ(GetChildren(kNoWindow).front(), box);
  DestroyWindow(box);
  // Destroying the active window leaves no window active.
  EXPECT_EQ(GetActiveWindow(), kNoWindow);
}

TEST_F(WinmsgActivationTest, CaretShowsOnlyWhenEveryHideIsUndone) {
  Hwnd w = Create(kNoWindow, {0, 0, 100, 100});
  EXPECT_FALSE(ShowCaret(w));  // no caret yet
  ASSERT_TRUE(CreateCaret(w, 2, 14));
  // A new caret starts hidden.
  EXPECT_FALSE(GetCaretInfo().visible);
  // kNoWindow is accepted here, and the caret becomes visible (checked after SetCaretPos).
  ShowCaret(kNoWindow);
  ASSERT_TRUE(SetCaretPos(7, 3));
  // The position plus the caret's 2×14 size: 7+2 = 9, 3+14 = 17.
  EXPECT_EQ(GetCaretInfo().rect, (Rect{7, 3, 9, 17}));
  EXPECT_TRUE(GetCaretInfo().visible);
  HideCaret(w);
  HideCaret(w);
  ShowCaret(w);
  // Two hides need two shows; after one show the caret is still hidden.
  EXPECT_FALSE(GetCaretInfo().visible);
  ShowCaret(w);
  EXPECT_TRUE(GetCaretInfo().visible);
  ShowWindow(w, SW_HIDE);
  // Hiding the owner window hides the caret.
  EXPECT_FALSE(GetCaretInfo().visible);
  DestroyWindow(w);
  EXPECT_EQ(GetCaretInfo().owner, kNoWindow);
  // Destroying the owner removed the caret, so it can no longer be placed.
  EXPECT_FALSE(SetCaretPos(0, 0));
}

}  // namespace
}  // namespace tarvex::winmsg::testing
