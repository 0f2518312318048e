/*
 * Tests how painting is recorded. Windows of the recording fixture draw on a PaintSurface, and
 * each finished surface reaches the sink installed in SetUp as a DisplayList, which is appended to
 * delivered_ with its window. The tests check the ops and bounds of each list and which paint
 * messages the pump delivers, and in what order. They also check the update region that
 * invalidating, hiding and scrolling leave behind. Tests pump once after creating windows, so
 * pending first paints are handled before seen_ or delivered_ is cleared.
 */
#include <gtest/gtest.h>

#include "tests/platform/winmsg/recorder.h"

namespace tarvex::winmsg::testing {
namespace {

class WinmsgPaintTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The sink is installed after the base SetUp; the fixture's TearDown resets it to empty, so
    // this lambda, which captures this, is not called after the test ends.
    SetPaintSink([this](Hwnd h, const DisplayList& list) { delivered_.emplace_back(h, list); });
  }
  // Every display list the sink received, in delivery order, paired with its window; tests clear
  // it to measure only what follows.
  std::vector<std::pair<Hwnd, DisplayList>> delivered_;
};

// One shared value, so the font recorded in the text op can be compared with the font that was
// selected.
const Font kBold{"Tahoma", -12, 800};

TEST_F(WinmsgPaintTest, PaintedSurfaceRecordsWhatWasDrawn) {
  Hwnd w = Create(kNoWindow, {0, 0, 200, 100});
  On(w, WM_PAINT, [](Hwnd h, WPARAM, LPARAM) {
    PaintStruct ps;
    PaintSurface* dc = BeginPaint(h, &ps);
    // COLOR_WINDOW with the high bit set stands for a system colour; the check below expects the
    // op to hold the resolved Rgb(255, 255, 255), not the index.
    dc->FillRect({0, 0, 200, 100}, 0x80000000u | COLOR_WINDOW);
    // SelectFont, SetTextColor and SetBkMode add no op of their own; their state is carried into
    // the next text op, so the list holds four ops: fill, text, frame and line.
    dc->SelectFont(kBold);
    dc->SetTextColor(Rgb(0, 255, 255));
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText("クレジット", {0, 80, 200, 100}, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->FrameRect({1, 1, 199, 99}, Rgb(128, 128, 128));
    dc->Line({0, 50}, {199, 50}, Rgb(255, 0, 0));
    EndPaint(h, ps);
    return 0;
  });
  PumpMessages();

  // The pump delivered exactly one list, after EndPaint, and it is the one drawn by the handler.
  ASSERT_EQ(delivered_.size(), 1u);
  EXPECT_EQ(delivered_[0].first, w);
  const DisplayList& list = delivered_[0].second;
  EXPECT_EQ(list.bounds, (Rect{0, 0, 200, 100}));
  ASSERT_EQ(list.ops.size(), 4u);
  EXPECT_EQ(list.ops[0].kind, DrawKind::kFillRect);
  EXPECT_EQ(list.ops[0].color, Rgb(255, 255, 255));  // system colour resolved
  const DrawOp& text = list.ops[1];
  EXPECT_EQ(text.kind, DrawKind::kText);
  EXPECT_EQ(text.text, "クレジット");
  EXPECT_EQ(text.font, kBold);
  EXPECT_EQ(text.color, Rgb(0, 255, 255));
  EXPECT_EQ(text.backMode, TRANSPARENT);
  EXPECT_EQ(text.format, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(text.rect, (Rect{0, 80, 200, 100}));
  EXPECT_EQ(list.ops[2].kind, DrawKind::kFrameRect);
  EXPECT_EQ(list.ops[3].kind, DrawKind::kLine);
  EXPECT_EQ(list.ops[3].to, (Point{199, 50}));
  // GetLastPaint keeps the window's latest list separately from the sink.
  EXPECT_EQ(GetLastPaint(w).ops.size(), 4u);

  // Validated: no further WM_PAINT until something is invalidated, and then only that part.
  seen_.clear();
  // BeginPaint and EndPaint validated the whole client, so a second pump must bring no WM_PAINT.
  PumpMessages();
  EXPECT_TRUE(Only(WM_PAINT).empty());
  // This rectangle runs past the 200-wide client; the bounds checked at the end only hold if it is
  // clipped to {190, 0, 200, 10}.
  Rect part{190, 0, 300, 10};
  // false asks for no erase, which is why no WM_ERASEBKGND is expected below.
  InvalidateRect(w, &part, false);
  Rect bottom{0, 99, 200, 100};
  InvalidateRect(w, &bottom, false);
  PumpMessages();
  // Both invalidations merge into one pending WM_PAINT.
  EXPECT_EQ(Only(WM_PAINT).size(), 1u);
  EXPECT_TRUE(Only(WM_ERASEBKGND).empty());
  // Union of {190, 0, 200, 10} and {0, 99, 200, 100}: left 0, top 0, right 200, bottom 100.
  EXPECT_EQ(delivered_.back().second.bounds, (Rect{0, 0, 200, 100}));  // bounding box of both
}

TEST_F(WinmsgPaintTest, EraseUsesTheClassBackgroundAndDefaultPaintValidates) {
  WindowClass cls;
  cls.name = "Filled";
  cls.background = Rgb(0, 0, 0);
  // Routes this class through the fixture's Record, so its windows are logged in seen_ like the
  // fixture's own.
  cls.wndProc = [this](Hwnd h, UINT m, WPARAM w, LPARAM l) { return Record(h, m, w, l); };
  ASSERT_TRUE(RegisterClass(cls));
  // Listed so TearDown unregisters the class after the windows are destroyed.
  classes_.push_back(cls.name);
  Hwnd w = Create(kNoWindow, {0, 0, 30, 20}, WS_VISIBLE, "Filled");
  PumpMessages();
  // WM_PAINT is recorded before WM_ERASEBKGND: default handling of WM_PAINT sends the erase while
  // painting, not as a separate queued message.
  EXPECT_EQ(Got({WM_PAINT, WM_ERASEBKGND}),
            (std::vector<std::pair<Hwnd, UINT>>{{w, WM_PAINT}, {w, WM_ERASEBKGND}}));
  ASSERT_EQ(delivered_.size(), 1u);
  ASSERT_EQ(delivered_[0].second.ops.size(), 1u);
  // The only op is the class-background fill over the whole 30×20 client.
  EXPECT_EQ(delivered_[0].second.ops[0].rect, (Rect{0, 0, 30, 20}));
  // Default WM_PAINT processing validated the window; nullptr only asks whether any update region
  // remains.
  EXPECT_FALSE(GetUpdateRect(w, nullptr));
}

TEST_F(WinmsgPaintTest, HiddenWindowsAreNotPaintedUntilShown) {
  Hwnd parent = Create(kNoWindow, {0, 0, 100, 100});
  // Style 0 leaves the child hidden; Create adds only WS_CHILD.
  Hwnd child = Create(parent, {10, 10, 20, 20}, 0);
  PumpMessages();
  seen_.clear();
  InvalidateRect(child, nullptr, true);
  PumpMessages();
  // The child is invalid but hidden, so no paint is dispatched.
  EXPECT_TRUE(Only(WM_PAINT).empty());
  ShowWindow(child, SW_SHOW);
  PumpMessages();
  // Only the child is painted; the parent was validated by the first pump.
  EXPECT_EQ(Got({WM_PAINT}), (std::vector<std::pair<Hwnd, UINT>>{{child, WM_PAINT}}));

  // Hiding it again leaves its place on the parent to repaint.
  seen_.clear();
  // The parent has no border, so the child's former rect {10, 10, 20, 20} is the same in the
  // parent's client coordinates.
  ShowWindow(child, SW_HIDE);
  Rect update;
  ASSERT_TRUE(GetUpdateRect(parent, &update));
  EXPECT_EQ(update, (Rect{10, 10, 20, 20}));
}

TEST_F(WinmsgPaintTest, ScrollRecordsTheMoveAndInvalidatesWhatItUncovered) {
  Hwnd w = Create(kNoWindow, {0, 0, 100, 100});
  PumpMessages();
  delivered_.clear();
  Rect credits{10, 10, 90, 60};
  // The scroll is recorded at once, with no pump, as a single kScroll op on the sink.
  ASSERT_TRUE(ScrollWindow(w, 0, -1, &credits));
  ASSERT_EQ(delivered_.size(), 1u);
  ASSERT_EQ(delivered_[0].second.ops.size(), 1u);
  const DrawOp& op = delivered_[0].second.ops[0];
  EXPECT_EQ(op.kind, DrawKind::kScroll);
  EXPECT_EQ(op.rect, credits);
  EXPECT_EQ(op.dy, -1);
  Rect update;
  ASSERT_TRUE(GetUpdateRect(w, &update));
  // Moving {10, 10, 90, 60} up by 1 uncovers its bottom row, y 59 to 60, across the same x span.
  EXPECT_EQ(update, (Rect{10, 59, 90, 60}));
}

TEST_F(WinmsgPaintTest, WindowSurfaceOutsidePaintCoversTheFrame) {
  Hwnd w = Create(kNoWindow, {0, 0, 40, 30}, WS_VISIBLE | WS_BORDER);
  PumpMessages();
  delivered_.clear();
  // The window surface covers the frame; releasing it delivers a list flagged nonClient whose
  // bounds are the full 40×30 window.
  auto dc = GetWindowDC(w);
  ASSERT_NE(dc, nullptr);
  dc->FrameRect({0, 0, 40, 30}, Rgb(0, 0, 0));
  EXPECT_EQ(dc->Technology(), DT_RASDISPLAY);
  ASSERT_TRUE(ReleaseDC(w, dc));
  ASSERT_EQ(delivered_.size(), 1u);
  EXPECT_TRUE(delivered_[0].second.nonClient);
  EXPECT_EQ(delivered_[0].second.bounds, (Rect{0, 0, 40, 30}));
  auto client = GetDC(w);
  // The client surface excludes the one-pixel WS_BORDER on each side: 40−2 by 30−2.
  EXPECT_EQ(client->List().bounds, (Rect{0, 0, 38, 28}));
}

TEST_F(WinmsgPaintTest, FrameIsPaintedBeforeTheClientWhenShownOrResized) {
  Hwnd w = Create(kNoWindow, {0, 0, 40, 30}, WS_VISIBLE | WS_BORDER);
  PumpMessages();
  // Got lists in recorded order: WM_NCPAINT and WM_ERASEBKGND arrive while WM_PAINT is handled,
  // yet the frame's list still reaches the sink first.
  EXPECT_EQ(Got({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT}),
            (std::vector<std::pair<Hwnd, UINT>>{{w, WM_PAINT}, {w, WM_NCPAINT}, {w, WM_ERASEBKGND}}));
  ASSERT_EQ(delivered_.size(), 2u);
  EXPECT_TRUE(delivered_[0].second.nonClient);
  EXPECT_EQ(delivered_[0].second.ops.at(0).kind, DrawKind::kFrameRect);

  seen_.clear();
  // Client-only invalidation must not repaint the frame.
  InvalidateRect(w, nullptr, false);  // the client only
  PumpMessages();
  EXPECT_TRUE(Only(WM_NCPAINT).empty());
  // Resizing from 40 to 50 wide does repaint the frame, with exactly one WM_NCPAINT.
  MoveWindow(w, 0, 0, 50, 30);
  PumpMessages();
  EXPECT_EQ(Only(WM_NCPAINT).size(), 1u);
}

}  // namespace
}  // namespace tarvex::winmsg::testing
