/*
 * Tests the window-message input feed. Characters, text and raw bytes reach the focused window as
 * one WM_CHAR per code page 932 byte, keys arrive with their key data, and mouse events go to the
 * capturing window or the one under the pointer in client coordinates. The fixture makes a
 * top-level window with a child box and clears the record of creation messages; Pumped returns
 * what the next pump delivers, without paint or erase messages.
 */
#include <gtest/gtest.h>

#include "platform/text/cp932.h"
#include "tests/platform/winmsg/recorder.h"

namespace tarvex::winmsg::testing {
namespace {

class WinmsgInputTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Child rectangles are given in the parent's client coordinates; top_'s client origin is
    // screen (100, 100), so box_'s is (110, 110).
    top_ = Create(kNoWindow, {100, 100, 400, 300});
    box_ = Create(top_, {10, 10, 110, 40});
    PumpMessages();
    seen_.clear();
  }
  // Clearing first keeps messages recorded before this pump out of the result; paint and erase
  // messages are dropped so only input is compared.
  std::vector<Seen> Pumped() {
    seen_.clear();
    PumpMessages();
    std::vector<Seen> out;
    for (const Seen& s : seen_) {
      if (s.message != WM_PAINT && s.message != WM_ERASEBKGND) out.push_back(s);
    }
    return out;
  }
  Hwnd top_{}, box_{};
};

TEST_F(WinmsgInputTest, DoubleByteCharacterArrivesAsLeadThenTrailByte) {
  SetFocus(box_);
  // A double-byte character is queued as two WM_CHAR messages, lead 0x8A then trail 0xBF.
  ASSERT_TRUE(FeedChar(U'漢'));  // 0x8A 0xBF
  ASSERT_TRUE(FeedChar(U'ｱ'));   // half-width katakana: one byte 0xB1
  ASSERT_TRUE(FeedChar(U'7'));

  // The lead byte's handler can see the trail byte waiting without taking it.
  std::vector<WPARAM> pairedWith;
  // The handler is added after feeding, which works because nothing is delivered until Pumped;
  // PM_NOREMOVE leaves the trail queued, so it still arrives as its own message, and the pair is
  // 0x8A * 256 + 0xBF = 0x8ABF.
  On(box_, WM_CHAR, [&](Hwnd h, WPARAM byte, LPARAM) {
    Msg next;
    if (text::IsLeadByte(static_cast<unsigned char>(byte)) &&
        PeekMessage(&next, h, WM_CHAR, WM_CHAR, PM_NOREMOVE)) {
      pairedWith.push_back(byte * 256 + next.wParam);
    }
    return 0;
  });
  std::vector<WPARAM> bytes;
  for (const Seen& s : Pumped()) {
    EXPECT_EQ(s.hwnd, box_);
    EXPECT_EQ(s.message, WM_CHAR);
    bytes.push_back(s.wParam);
  }
  EXPECT_EQ(bytes, (std::vector<WPARAM>{0x8A, 0xBF, 0xB1, '7'}));
  // Only 0x8A is a lead byte; 0xB1 and '7' never look ahead.
  EXPECT_EQ(pairedWith, (std::vector<WPARAM>{0x8ABF}));
}

TEST_F(WinmsgInputTest, TextAndBytesFeedAndNothingWithoutFocus) {
  // With no focus, feeds return false and queue nothing.
  EXPECT_FALSE(FeedChar(U'1'));
  EXPECT_FALSE(FeedKeyDown(VK_RETURN));
  SetFocus(box_);
  ASSERT_TRUE(FeedText("1①"));             // ① is 0x87 0x40
  ASSERT_TRUE(FeedCharBytes("\x82\xA0"));  // あ
  // Mapped to its code page 932 twin before sending.
  ASSERT_TRUE(FeedChar(U'\u2212'));        // an input method's minus sign: its twin － 0x81 0x7C
  // No code page 932 form: nothing is sent, never a "?"; a text holding one sends nothing.
  EXPECT_FALSE(FeedChar(U'\U0001F600'));
  // The text is refused whole, so even its '2' is missing from the bytes below.
  EXPECT_FALSE(FeedText("2\U00020BB7"));
  std::vector<WPARAM> bytes;
  for (const Seen& s : Pumped()) bytes.push_back(s.wParam);
  EXPECT_EQ(bytes, (std::vector<WPARAM>{'1', 0x87, 0x40, 0x82, 0xA0, 0x81, 0x7C}));
}

TEST_F(WinmsgInputTest, KeysGoToTheFocusWithTheirKeyData) {
  SetFocus(box_);
  struct Case {
    std::function<bool()> feed;
    UINT message;
    WPARAM key;
    std::uint32_t data;
  };
  // lParam holds repeat count 1 in bits 0-15, scan code in 16-23, extended key in 24, Alt held in
  // 29, previous state in 30 and release in 31. Key state carries over between cases, so while
  // VK_MENU is down 'S' arrives as WM_SYSKEYDOWN with bit 29; F10 is a system key without that
  // bit.
  const std::vector<Case> cases = {
      {[] { return FeedKeyDown('A', 0x1E); }, WM_KEYDOWN, 'A', 0x001E0001},
      {[] { return FeedKeyDown('A', 0x1E, false, 1); }, WM_KEYDOWN, 'A', 0x401E0001},  // auto-repeat
      {[] { return FeedKeyUp('A', 0x1E); }, WM_KEYUP, 'A', 0xC01E0001},
      {[] { return FeedKeyDown(VK_SHIFT, 1); }, WM_KEYDOWN, VK_SHIFT, 0x00010001},  // marker keystroke
      {[] { return FeedKeyUp(VK_SHIFT, 1); }, WM_KEYUP, VK_SHIFT, 0xC0010001},
      {[] { return FeedKeyDown(VK_LEFT, 0x4B, true); }, WM_KEYDOWN, VK_LEFT, 0x014B0001},
      {[] { return FeedKeyDown(VK_MENU, 0x38); }, WM_SYSKEYDOWN, VK_MENU, 0x20380001},
      {[] { return FeedKeyDown('S', 0x1F); }, WM_SYSKEYDOWN, 'S', 0x201F0001},
      {[] { return FeedKeyUp('S', 0x1F); }, WM_SYSKEYUP, 'S', 0xE01F0001},
      {[] { return FeedKeyUp(VK_MENU, 0x38); }, WM_SYSKEYUP, VK_MENU, 0xE0380001},
      {[] { return FeedKeyDown(VK_F10); }, WM_SYSKEYDOWN, VK_F10, 0x00000001},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ASSERT_TRUE(cases[i].feed()) << i;
    auto got = Pumped();
    // Each feed must queue exactly one message.
    ASSERT_EQ(got.size(), 1u) << i;
    EXPECT_EQ(got[0].hwnd, box_) << i;
    EXPECT_EQ(got[0].message, cases[i].message) << i;
    EXPECT_EQ(got[0].wParam, cases[i].key) << i;
    EXPECT_EQ(static_cast<std::uint32_t>(got[0].lParam), cases[i].data) << std::hex << i;
  }
}

TEST_F(WinmsgInputTest, KeyStateFollowsTheFeed) {
  SetFocus(box_);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  FeedKeyDown(VK_SHIFT);
  FeedKeyDown(VK_CONTROL);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
  // Shift counts 1 and Control 2, so both held give 3 and Control alone 2.
  EXPECT_EQ(ModifierState(), 3);
  FeedKeyUp(VK_SHIFT);
  EXPECT_EQ(ModifierState(), 2);
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 1, 1);  // toggled by one press
  FeedMouse(MouseButton::kLeft, MouseAction::kDown, {150, 150}, 0);
  EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
  // A mouse feed sets the modifier state from its own flags, here none.
  EXPECT_EQ(ModifierState(), 0);  // the mouse feed carries the modifiers
}

TEST_F(WinmsgInputTest, MouseGoesToTheWindowUnderThePointerInClientCoordinates) {
  // box_ client origin on screen: (110, 110).
  ASSERT_TRUE(FeedMouse(MouseButton::kLeft, MouseAction::kDown, {120, 115}, kShiftKey));
  ASSERT_TRUE(FeedMouse(MouseButton::kNone, MouseAction::kMove, {121, 116}, kControlKey));
  ASSERT_TRUE(FeedMouse(MouseButton::kLeft, MouseAction::kUp, {121, 116}, 0));
  // top_'s client origin is (100, 100), so (160, 200) arrives as (60, 100).
  ASSERT_TRUE(FeedMouse(MouseButton::kRight, MouseAction::kDown, {160, 200}, 0));  // on top_
  auto got = Pumped();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(got[0].wParam, WPARAM{MK_LBUTTON | MK_SHIFT});
  EXPECT_EQ(got[0].lParam, MakeLParam(10, 5));
  EXPECT_EQ(got[1].message, WM_MOUSEMOVE);
  EXPECT_EQ(got[1].wParam, WPARAM{MK_LBUTTON | MK_CONTROL});
  EXPECT_EQ(got[2].message, WM_LBUTTONUP);
  EXPECT_EQ(got[2].wParam, 0u);
  EXPECT_EQ(got[3].hwnd, top_);
  EXPECT_EQ(got[3].message, WM_RBUTTONDOWN);
  EXPECT_EQ(got[3].lParam, MakeLParam(60, 100));
  // No window lies under (10, 10), so the feed fails.
  EXPECT_FALSE(FeedMouse(MouseButton::kLeft, MouseAction::kDown, {10, 10}, 0));  // no window there
}

TEST_F(WinmsgInputTest, CaptureTakesTheMouseWhereverThePointerIs) {
  SetCapture(box_);
  ASSERT_TRUE(FeedMouse(MouseButton::kNone, MouseAction::kMove, {50, 60}, 0));
  auto got = Pumped();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, box_);
  // While captured, screen (50, 60) minus (110, 110) gives client (-60, -50), and no WM_SETCURSOR
  // is sent.
  EXPECT_EQ(XFromLParam(got[0].lParam), -60);
  EXPECT_EQ(YFromLParam(got[0].lParam), -50);
  EXPECT_TRUE(Only(WM_SETCURSOR).empty());
}

TEST_F(WinmsgInputTest, DoubleClickNeedsTheClassStyle) {
  WindowClass dbl;
  dbl.name = "WithDoubleClicks";
  dbl.style = CS_DBLCLKS;
  dbl.wndProc = [this](Hwnd h, UINT m, WPARAM w, LPARAM l) { return Record(h, m, w, l); };
  ASSERT_TRUE(RegisterClass(dbl));
  classes_.push_back(dbl.name);
  // d spans 200 to 250 in top_'s client area, screen 300 to 350, so x 305 hits d and x 115 hits
  // box_.
  Hwnd d = Create(top_, {200, 10, 250, 40}, WS_VISIBLE, "WithDoubleClicks");
  PumpMessages();

  const std::vector<std::tuple<Point, MouseButton, UINT>> cases = {
      {{305, 115}, MouseButton::kLeft, WM_LBUTTONDBLCLK},
      {{305, 115}, MouseButton::kRight, WM_RBUTTONDBLCLK},
      {{305, 115}, MouseButton::kMiddle, WM_MBUTTONDBLCLK},
      {{115, 115}, MouseButton::kLeft, WM_LBUTTONDOWN},  // box_ has no CS_DBLCLKS
  };
  for (const auto& [at, button, message] : cases) {
    ASSERT_TRUE(FeedMouse(button, MouseAction::kDoubleClick, at, 0));
    auto got = Pumped();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, message);
    EXPECT_EQ(got[0].hwnd, at.x > 300 ? d : box_);
    // Releasing and pumping after each case keeps the next double click from starting with a
    // button held.
    FeedMouse(button, MouseAction::kUp, at, 0);
    Pumped();
  }
}

TEST_F(WinmsgInputTest, NonClientPartGetsNonClientMessagesAndDisabledTargetsNothing) {
  // The top 10 pixels of top_, screen y below 110, answer as caption.
  On(top_, WM_NCHITTEST, [](Hwnd, WPARAM, LPARAM l) { return YFromLParam(l) < 110 ? HTCAPTION : HTCLIENT; });
  ASSERT_TRUE(FeedMouse(MouseButton::kLeft, MouseAction::kDown, {300, 105}, kShiftKey));
  // WM_SETCURSOR is recorded while feeding, so it must be read before Pumped clears the record.
  auto setCursor = Only(WM_SETCURSOR);
  auto got = Pumped();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_NCLBUTTONDOWN);
  EXPECT_EQ(got[0].wParam, WPARAM{HTCAPTION});
  // Non-client messages carry screen coordinates; WM_SETCURSOR's lParam holds the hit-test code
  // low and the mouse message high.
  EXPECT_EQ(got[0].lParam, MakeLParam(300, 105));
  ASSERT_EQ(setCursor.size(), 1u);
  EXPECT_EQ(setCursor[0].lParam, MakeLParam(HTCAPTION, WM_NCLBUTTONDOWN));

  EnableWindow(top_, false);
  // A disabled target makes the feed fail and queues nothing.
  EXPECT_FALSE(FeedMouse(MouseButton::kLeft, MouseAction::kUp, {300, 105}, 0));
  EXPECT_TRUE(Pumped().empty());
}

TEST_F(WinmsgInputTest, SetCursorAsksTheParentFirstThenUsesTheClassCursor) {
  On(top_, WM_SETCURSOR, [](Hwnd, WPARAM, LPARAM) { return 0; });
  SetCursor(IDC_IBEAM);
  FeedMouse(MouseButton::kNone, MouseAction::kMove, {120, 115}, 0);
  // box_ records WM_SETCURSOR first and top_ after; top_'s handler returns 0, so the cursor ends
  // as IDC_ARROW rather than the IDC_IBEAM set before.
  EXPECT_EQ(Got({WM_SETCURSOR}),
            (std::vector<std::pair<Hwnd, UINT>>{{box_, WM_SETCURSOR}, {top_, WM_SETCURSOR}}));
  EXPECT_EQ(GetCursor(), IDC_ARROW);
  Point p;
  GetCursorPos(&p);
  // The feed also moves the cursor position to the event's point.
  EXPECT_EQ(p, (Point{120, 115}));
}

}  // namespace
}  // namespace tarvex::winmsg::testing
