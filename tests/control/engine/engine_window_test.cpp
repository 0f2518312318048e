/*
 * Drives the engine library's number box through the program's window layer, as the number box
 * would host it. Each test gets a visible parent whose window procedure logs every WM_COMMAND into
 * seen_, a tab-stop sibling other_ that takes the focus away, and one box of the engine class in
 * box_. Helpers either send messages straight to a box or feed keys, characters and mouse input,
 * then pump messages so the box has acted before anything is checked. Results are read back as the
 * box's text, its value through ENGM_GETVALUE, the logged notification counts, the scripted
 * desktop's beeps and the box's last paint.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/engine/engine_messages.h"
#include "platform/com/variant.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/winmsg/input.h"
#include "platform/winmsg/window.h"
#include "tests/control/engine/engine_library.h"

// The library carries its own copies of the window, COM and desktop layers, which therefore
// exist twice (identical) in this program; the sanitizer is told to report only copies that differ.
extern "C" const char* __asan_default_options() {
  return "detect_odr_violation=1";
}

namespace tarvex::engine {
namespace {

using namespace winmsg;
using com::Variant;

// Registered in each SetUp and unregistered in each TearDown, so every test starts from a fresh
// registration of the same name.
constexpr char kParentClass[] = "EngineTestParent";

class EngineWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without an initialised engine (library not loaded, export missing or a nonzero return) none
    // of the boxes below can work, so the test stops here.
    ASSERT_TRUE(session_.Ok());
    ResetInputState();
    WindowClass parent;
    parent.name = kParentClass;
    // The sending window arrives in lParam and the notification code in the high word of wParam;
    // every message still reaches DefWindowProc.
    parent.wndProc = [this](Hwnd h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_COMMAND) seen_.push_back({HwndFrom(l), static_cast<std::uint16_t>(HiWord(w))});
      return DefWindowProc(h, m, w, l);
    };
    ASSERT_TRUE(RegisterClass(parent));
    parent_ = CreateWindowEx(0, kParentClass, "", WS_VISIBLE, 0, 0, 400, 300, kNoWindow, 0, 0);
    // A tab stop outside the box, so Leave() and the box's own exits have somewhere to put the
    // focus.
    other_ = CreateWindowEx(0, kParentClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 100, 50, 20, parent_,
                            9, 0);
    box_ = NewBox();
  }
  void TearDown() override {
    // Destroying the parent and pumping its pending messages comes before unregistering the class
    // that still backs it.
    DestroyWindow(parent_);
    PumpMessages();
    UnregisterClass(kParentClass);
  }

  // Boxes stack 30 px apart by the parent's current child count, counted before the new one
  // exists. In SetUp the parent holds only other_, so box_ goes at y=30 with id 2; a later NewBox
  // after it goes at y=60 with id 3. createParams reaches the box's creation, and className lets a
  // superclass be created instead.
  Hwnd NewBox(LPARAM createParams = 0, std::string_view className = kEngineClassName) {
    const int y = 30 * static_cast<int>(GetChildren(parent_).size());
    return CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, y, 120, 24, parent_,
                          static_cast<LONG_PTR>(GetChildren(parent_).size() + 1), createParams);
  }

  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessage(box_, message, wParam, lParam);
  }
  // The engine is handed the address of a local copy, so the const argument is never passed as
  // writable.
  LRESULT Write(const Variant& value) {
    Variant copy = value;
    return Send(ENGM_SETVALUE, 0, reinterpret_cast<LPARAM>(&copy));
  }
  // The byte count goes in wParam, so an empty string is a write of zero bytes.
  LRESULT WriteText(const std::string& cp932) {
    return Send(ENGM_SETTEXT, cp932.size(), reinterpret_cast<LPARAM>(cp932.c_str()));
  }
  LRESULT Limit(UINT message, double limit) {
    Variant v(limit);
    return Send(message, 0, reinterpret_cast<LPARAM>(&v));
  }
  // A VT_NULL answer is an empty box; otherwise dblVal is read. A default Hwnd means box_, as in
  // the helpers below.
  std::optional<double> Value(Hwnd box = {}) {
    Variant v;
    SendMessage(box == Hwnd{} ? box_ : box, ENGM_GETVALUE, 0, reinterpret_cast<LPARAM>(&v));
    if (v.vt == com::VT_NULL) return std::nullopt;
    return v.dblVal;
  }
  std::string Text(Hwnd box = {}) { return GetWindowText(box == Hwnd{} ? box_ : box); }

  // Pumping lets the focus change, and the box's focus notifications, happen before the caller
  // checks.
  void Focus(Hwnd box = {}) {
    SetFocus(box == Hwnd{} ? box_ : box);
    PumpMessages();
  }
  void Leave() {
    SetFocus(other_);
    PumpMessages();
  }
  void Type(std::string_view utf8) {
    FeedText(utf8);
    PumpMessages();
  }
  void Press(UINT key) {
    FeedKeyDown(key);
    FeedKeyUp(key);
    PumpMessages();
  }
  // Key down, the backspace character and key up, in the order a keyboard gives them.
  void Backspace() {
    FeedKeyDown(VK_BACK);
    FeedChar(U'\b');
    FeedKeyUp(VK_BACK);
    PumpMessages();
  }
  // A length past any text these tests use, so the selection reaches the end.
  void SelectAll() {
    Send(ENGM_SETSELSTART, 0);
    Send(ENGM_SETSELLENGTH, 0xFFFF);
  }
  // seen_ keeps growing through a test, so counts are totals since SetUp (or since a test clears
  // it).
  int Count(std::uint16_t code, Hwnd box = {}) {
    const Hwnd from = box == Hwnd{} ? box_ : box;
    return static_cast<int>(std::count_if(
        seen_.begin(), seen_.end(), [&](const auto& s) { return s.first == from && s.second == code; }));
  }
  // The text the box last painted.
  DrawOp PaintedText(Hwnd box = {}) {
    // Invalidating and updating forces a paint now, so the last paint shows the box's current
    // state. The first text operation is returned, or a default DrawOp when nothing was drawn as
    // text.
    const Hwnd target = box == Hwnd{} ? box_ : box;
    InvalidateRect(target, nullptr, true);
    UpdateWindow(target);
    for (const DrawOp& op : GetLastPaint(target).ops) {
      if (op.kind == DrawKind::kText) return op;
    }
    return {};
  }

  // Members are destroyed in reverse, so the engine shuts down last, after the scripted desktop
  // stops being the current one and after TearDown has destroyed the windows.
  testing::EngineSession session_;
  desktop::ScriptedDesktop desktop_;
  desktop::ScopedDesktop useDesktop_{desktop_};
  std::vector<std::pair<Hwnd, std::uint16_t>> seen_;  // notifications reaching the parent
  Hwnd parent_{};
  Hwnd other_{};
  Hwnd box_{};
};

TEST_F(EngineWindowTest, TypingDigitsGivesTextAndValue) {
  Focus();
  Type("123");
  EXPECT_EQ(Text(), "123");
  EXPECT_EQ(Value(), 123.0);
  // One change per typed digit: "1", "12", "123".
  EXPECT_EQ(Count(ENGN_CHANGE), 3);
  EXPECT_EQ(Count(ENGN_SETFOCUS), 1);
  Leave();
  EXPECT_EQ(Count(ENGN_KILLFOCUS), 1);
}

TEST_F(EngineWindowTest, BackspaceAndDeleteAtTheCaretAndSelectAllReplaces) {
  Focus();
  Type("123");
  // The caret goes between "2" and "3", so Backspace removes the "2"; Home then Delete removes the
  // "1"; "45" then goes in at the caret's place before the "3".
  Press(VK_LEFT);
  Backspace();
  EXPECT_EQ(Text(), "13");
  Press(VK_HOME);
  Press(VK_DELETE);
  EXPECT_EQ(Text(), "3");
  Type("45");
  SelectAll();
  char selected[32] = {};
  Send(ENGM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(selected));
  EXPECT_STREQ(selected, "453");
  Type("9");
  EXPECT_EQ(Text(), "9");
  EXPECT_EQ(Value(), 9.0);
}

TEST_F(EngineWindowTest, MinusInEachStyle) {
  const struct {
    int style;
    const char* shown;
  } cases[] = {{0, "(12)"}, {1, "-12"}, {2, "12-"}};
  for (const auto& c : cases) {
    box_ = NewBox();
    ASSERT_EQ(Send(ENGM_SETMINUSSIGN, static_cast<WPARAM>(c.style)), 0);
    Send(ENGM_SETNEGCOLOR, 0, static_cast<LPARAM>(Rgb(200, 0, 0)));
    Focus();
    Type("12-");
    EXPECT_EQ(Text(), "-12") << c.style;
    EXPECT_EQ(Value(), -12.0);
    const DrawOp painted = PaintedText();
    EXPECT_EQ(painted.text, c.shown);
    EXPECT_EQ(painted.color, Rgb(200, 0, 0));
  }
  // Only styles 0 to 2 exist, so 3 is refused as a bad setting.
  EXPECT_EQ(Send(ENGM_SETMINUSSIGN, 3), ENGE_BADSETTING);
}

TEST_F(EngineWindowTest, IntegerPlacesRefuseAFourthDigitWithInvalidInput) {
  ASSERT_EQ(Send(ENGM_SETINTPLACES, 3), 0);
  Send(ENGM_SETERRORBEEP, 1);
  Focus();
  Type("1234");
  // The fourth digit would exceed three integer places: it is dropped, counted once as invalid
  // and, with ErrorBeep on, beeped once.
  EXPECT_EQ(Text(), "123");
  EXPECT_EQ(Count(ENGN_INVALIDINPUT), 1);
  EXPECT_EQ(Count(ENGN_CHANGE), 3);
  EXPECT_EQ(desktop_.Beeps(), 1);
  Type("x");
  EXPECT_EQ(Count(ENGN_INVALIDINPUT), 2);
  // Places that do not fit together are refused.
  EXPECT_EQ(Send(ENGM_SETDECPLACES, 13), ENGE_BADSETTING);
  // With three integer places, twelve decimal places are taken and thirteen refused.
  EXPECT_EQ(Send(ENGM_SETDECPLACES, 12), 0);
}

TEST_F(EngineWindowTest, TypingPastTheMaximumAndLeavingRestoresTheValue) {
  ASSERT_EQ(Limit(ENGM_SETMAX, 100), 0);
  ASSERT_EQ(Write(Variant(50.0)), 0);
  Focus();
  SelectAll();
  Type("150");
  // The range is judged only on leaving, which is why no range notification has come yet.
  EXPECT_EQ(Text(), "150");  // may stand while the box has the focus
  EXPECT_EQ(Count(ENGN_INVALIDRANGE), 0);
  Leave();
  EXPECT_EQ(Count(ENGN_INVALIDRANGE), 1);
  // On leaving, 150 exceeds the maximum of 100 and the box goes back to the value it held before,
  // 50.
  EXPECT_EQ(Value(), 50.0);
  EXPECT_EQ(Text(), "50");
  EXPECT_EQ(Count(ENGN_CHANGE), 1 + 3 + 1);  // the write, "1" "15" "150", the restore
}

TEST_F(EngineWindowTest, RestoreFalseKeepsTheTypedValue) {
  // The number box answers the notification on the box itself, as its superclass does.
  int asked = 0;
  // The box's own procedure is replaced and everything else forwarded to the engine's, so the
  // range notification is answered on the box itself.
  const WndProc engine = GetWindowProc(box_);
  SetWindowProc(box_, [&, engine](Hwnd h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_COMMAND && HiWord(w) == ENGN_INVALIDRANGE) {
      ++asked;
      // lParam points at the restore flag, true on arrival; setting it false keeps the typed 5
      // below the minimum of 10.
      EXPECT_EQ(*reinterpret_cast<com::VARIANT_BOOL*>(l), com::VARIANT_TRUE);
      *reinterpret_cast<com::VARIANT_BOOL*>(l) = com::VARIANT_FALSE;
      return 0;
    }
    return CallWindowProc(engine, h, m, w, l);
  });
  Limit(ENGM_SETMIN, 10);
  Write(Variant(20.0));
  Focus();
  SelectAll();
  Type("5");
  Leave();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Value(), 5.0);
}

TEST_F(EngineWindowTest, ProgramWritesOutsideTheRangeAreRefused) {
  Limit(ENGM_SETMIN, 1);
  Limit(ENGM_SETMAX, 100);
  ASSERT_EQ(Write(Variant(std::int16_t{7})), 0);
  // Cleared so the counts below show that no refused write sends a change.
  seen_.clear();
  EXPECT_EQ(Write(Variant(150.0)), ENGE_OUTOFRANGE);
  EXPECT_EQ(Write(Variant(0.0)), ENGE_OUTOFRANGE);
  EXPECT_EQ(WriteText("101"), ENGE_OUTOFRANGE);
  EXPECT_EQ(WriteText("abc"), ENGE_NOTANUMBER);
  EXPECT_EQ(Write(Variant::Utf8("x")), ENGE_NOTANUMBER);
  EXPECT_EQ(Value(), 7.0);
  EXPECT_EQ(Count(ENGN_CHANGE), 0);
  Send(ENGM_SETINTPLACES, 2);
  // With two integer places, 100 has three digits and is refused for that, though within 1..100.
  EXPECT_EQ(Write(Variant(100.0)), ENGE_TOOMANYDIGITS);
  // The limits read back in the engine's form.
  Variant max;
  Send(ENGM_GETMAX, 0, reinterpret_cast<LPARAM>(&max));
  EXPECT_EQ(max.vt, com::VT_R8);
  EXPECT_EQ(max.dblVal, 100.0);
}

TEST_F(EngineWindowTest, ChangeIsSentOnlyWhenTheValueChanges) {
  const struct {
    const char* step;
    std::function<void()> act;
    int changes;
  } steps[] = {
      {"write 7", [&] { Write(Variant(7.0)); }, 1},
      {"write 7 again", [&] { Write(Variant(7.0)); }, 1},
      {"write 7 as a short", [&] { Write(Variant(std::int16_t{7})); }, 1},
      {"write the text 7", [&] { WriteText("7"); }, 1},
      {"type 8 over it",
       [&] {
         Focus();
         SelectAll();
         Type("8");
       },
       2},
      {"type a decimal point that is refused", [&] { Type("."); }, 2},
      {"write the text empty", [&] { WriteText(""); }, 3},
      {"write Null", [&] { Write(Variant::Null()); }, 3},
      {"write 8", [&] { Write(Variant(8.0)); }, 4},
  };
  for (const auto& s : steps) {
    s.act();
    EXPECT_EQ(Count(ENGN_CHANGE), s.changes) << s.step;
  }
  WriteText("");
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(Value(), std::nullopt);
}

TEST_F(EngineWindowTest, ClearActionAfterDeletingAllText) {
  const struct {
    int action;
    const char* text;
    std::optional<double> value;
  } cases[] = {{0, "0", 0.0}, {1, "", std::nullopt}};
  for (const auto& c : cases) {
    box_ = NewBox();
    ASSERT_EQ(Send(ENGM_SETCLEARACTION, static_cast<WPARAM>(c.action)), 0);
    Write(Variant(123.0));
    Focus();
    SelectAll();
    Press(VK_DELETE);
    EXPECT_EQ(Text(), c.text) << c.action;
    EXPECT_EQ(Value(), c.value) << c.action;
    Leave();
    EXPECT_EQ(Text(), c.text) << c.action;
    // ClearControl's WM_CLEAR empties the same way.
    Write(Variant(5.0));
    Send(WM_CLEAR);
    EXPECT_EQ(Value(), c.value) << c.action;
  }
}

// Increment 4 between 0 and 10 from 8, with totals per step: up clamps 12 to 10; up at 10 only
// beeps and sends no spin; down goes 6, 2, then 2−4 clamps to 0; down at 0 only beeps.
TEST_F(EngineWindowTest, SpinAtBothLimits) {
  Send(ENGM_SETSPINKEYS, 1);
  Send(ENGM_SETSPININCREMENT, 4);
  Send(ENGM_SETERRORBEEP, 1);
  Limit(ENGM_SETMIN, 0);
  Limit(ENGM_SETMAX, 10);
  Write(Variant(8.0));
  Focus();
  const struct {
    UINT key;
    double value;
    int ups, downs, beeps;
  } steps[] = {
      {VK_UP, 10, 1, 0, 0},  {VK_UP, 10, 1, 0, 1},  {VK_DOWN, 6, 1, 1, 1},
      {VK_DOWN, 2, 1, 2, 1}, {VK_DOWN, 0, 1, 3, 1}, {VK_DOWN, 0, 1, 3, 2},
  };
  for (const auto& s : steps) {
    Press(s.key);
    EXPECT_EQ(Value(), s.value);
    EXPECT_EQ(Count(ENGN_SPINUP), s.ups);
    EXPECT_EQ(Count(ENGN_SPINDOWN), s.downs);
    EXPECT_EQ(desktop_.Beeps(), s.beeps);
  }
  // With wrap on, spinning down from the minimum 0 goes to the maximum 10.
  Send(ENGM_SETSPINWRAP, 1);
  Press(VK_DOWN);
  EXPECT_EQ(Value(), 10.0);

  // The buttons: the upper half spins up, the lower half down.
  Send(ENGM_SETSPINLAYOUT, 1);
  Rect edit;
  Send(ENGM_GETRECT, 0, reinterpret_cast<LPARAM>(&edit));
  Rect client;
  GetClientRect(box_, &client);
  EXPECT_EQ(client.right - edit.right, 15 + 2);  // the buttons and the 3D border
  // 5 px right of the edit area and 3 px above its bottom lies in the lower button, so the click
  // spins down from 10 by 4 to 6.
  Point lower{edit.right + 5, edit.bottom - 3};
  ClientToScreen(box_, &lower);
  FeedMouse(MouseButton::kLeft, MouseAction::kDown, lower);
  FeedMouse(MouseButton::kLeft, MouseAction::kUp, lower);
  PumpMessages();
  EXPECT_EQ(Value(), 6.0);
  // Read-only stops the spin keys too.
  Send(EM_SETREADONLY, 1);
  Press(VK_DOWN);
  EXPECT_EQ(Value(), 6.0);
}

TEST_F(EngineWindowTest, DoubleByteInputCrossesInCodePage932) {
  Focus();
  // Full-width digits are taken as their plain digits.
  Type("１２");  // full-width digits from the input method
  EXPECT_EQ(Text(), "12");
  Type("あ");
  EXPECT_EQ(Count(ENGN_INVALIDINPUT), 1);  // one refusal: the trail byte went with its lead byte
  EXPECT_EQ(Text(), "12");
  EXPECT_EQ(WriteText("\x82\x52\x82\x54"), 0);  // "３５" in code page 932
  EXPECT_EQ(Value(), 35.0);
}

// An input method's or another program's minus sign U+2212 comes in as its code page 932
// twin "－", which the box takes as a minus. A character code page 932 cannot hold is never
// a "?": typed, it is not sent at all; pasted, the paste is refused with a beep (ErrorBeep
// off) and the text kept.
TEST_F(EngineWindowTest, LookalikesComeInAsTwinsAndOtherCharactersAreRefused) {
  Focus();
  Type("\u2212１２");
  EXPECT_EQ(Text(), "-12");
  Type("😀");
  EXPECT_EQ(Text(), "-12");
  // The emoji cannot become code page 932, so typing sends nothing and nothing is refused.
  EXPECT_EQ(Count(ENGN_INVALIDINPUT), 0);
  for (const char* refused : {"3😀", "𠮷"}) {
    desktop_.SetClipboardText(refused);
    Send(WM_PASTE);
  }
  EXPECT_EQ(Text(), "-12");
  EXPECT_EQ(Count(ENGN_INVALIDINPUT), 2);
  EXPECT_EQ(desktop_.Beeps(), 2);
  // The box is emptied first, so the pasted U+2212 and "4" make "-4" alone; the beep count shows
  // this paste was taken.
  Send(WM_CLEAR);
  desktop_.SetClipboardText("\u22124");
  Send(WM_PASTE);
  EXPECT_EQ(Text(), "-4");
  EXPECT_EQ(desktop_.Beeps(), 2);
}

TEST_F(EngineWindowTest, ReadOnlyRefusesTheOperatorButNotTheProgram) {
  Send(EM_SETREADONLY, 1);
  Send(ENGM_SETERRORBEEP, 1);
  Write(Variant(4.0));
  Focus();
  Type("5");
  Backspace();
  Send(WM_CLEAR);
  EXPECT_EQ(Value(), 4.0);
  EXPECT_EQ(Count(ENGN_INVALIDINPUT), 0);
  // The operator's three attempts change nothing and send no invalid-input notification, but beep
  // twice.
  EXPECT_EQ(desktop_.Beeps(), 2);
  EXPECT_EQ(Write(Variant(6.0)), 0);
  EXPECT_EQ(Value(), 6.0);
}

TEST_F(EngineWindowTest, InsertKeyTogglesOverwriteUnlessLocked) {
  Write(Variant(123.0));
  Focus();
  // The status reads 1 in insert mode; after the Insert key it reads 0, so the "9" typed at Home
  // replaces the "1".
  EXPECT_EQ(Send(ENGM_GETEDITSTATUS), 1);
  Press(VK_INSERT);
  EXPECT_EQ(Count(ENGN_EDITMODECHANGE), 1);
  EXPECT_EQ(Send(ENGM_GETEDITSTATUS), 0);
  Press(VK_HOME);
  Type("9");
  EXPECT_EQ(Text(), "923");
  Send(ENGM_SETMODETOGGLE, 0);
  // With the toggle off, the program cannot set the mode and the key does not change it either.
  EXPECT_EQ(Send(ENGM_SETINSERT, 1), ENGE_LOCKED);
  Press(VK_INSERT);
  EXPECT_EQ(Count(ENGN_EDITMODECHANGE), 1);
  Send(ENGM_SETMODETOGGLE, 1);
  EXPECT_EQ(Send(ENGM_SETINSERT, 1), 0);
  EXPECT_EQ(Send(ENGM_GETEDITSTATUS), 1);
}

TEST_F(EngineWindowTest, ArrowAtTheEndAndMoveFocusLeaveAfterTheKey) {
  std::vector<LPARAM> exits;
  const WndProc engine = GetWindowProc(box_);
  SetWindowProc(box_, [&, engine](Hwnd h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_COMMAND && HiWord(w) == ENGN_STOREWORD) exits.push_back(l);
    return CallWindowProc(engine, h, m, w, l);
  });
  // Setting 2 lets the right arrow leave from the end of the text; the exit is announced as
  // ENGN_STOREWORD with the key in lParam.
  Send(ENGM_SETMOVEONLRKEY, 2);
  Focus();
  Type("5");
  Press(VK_RIGHT);
  EXPECT_EQ(exits, std::vector<LPARAM>{kExitRightKey});
  EXPECT_EQ(GetFocus(), other_);

  Focus();
  Send(ENGM_MOVEFOCUS, 1);
  // The move is deferred: the focus stays until the pending messages are pumped.
  EXPECT_EQ(GetFocus(), box_);  // only after the current message
  PumpMessages();
  EXPECT_EQ(GetFocus(), other_);
}

TEST_F(EngineWindowTest, NotificationsReachTheParentOnlyForPlainWindows) {
  // A box created with the hosted tag sends no notifications to its parent until
  // ENGM_SETPARENTNOTIFY turns them on.
  Hwnd hosted = NewBox(kHostedCreateTag);
  Focus(hosted);
  Type("1");
  EXPECT_EQ(Count(ENGN_CHANGE, hosted), 0);
  SendMessage(hosted, ENGM_SETPARENTNOTIFY, 1);
  Type("2");
  EXPECT_EQ(Count(ENGN_CHANGE, hosted), 1);
  EXPECT_EQ(Text(hosted), "12");
}

TEST_F(EngineWindowTest, SuperclassedAsTheNumberBox) {
  int changes = 0;
  LPARAM created = 0;
  ASSERT_TRUE(RegisterSuperclass("TovelEditX", kEngineClassName,
                                 [&](const WndProc& base, Hwnd h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                                   if (m == WM_CREATE) {
                                     // The superclass marks every box it creates as hosted and
                                     // answers ENGN_CHANGE itself, so the count here, not the
                                     // parent's log, sees the two changes.
                                     reinterpret_cast<CreateStruct*>(l)->createParams = kHostedCreateTag;
                                     created = reinterpret_cast<CreateStruct*>(l)->createParams;
                                   }
                                   if (m == WM_COMMAND && HiWord(w) == ENGN_CHANGE) {
                                     ++changes;
                                     return 0;
                                   }
                                   return CallWindowProc(base, h, m, w, l);
                                 }));
  Hwnd box = NewBox(0, "TovelEditX");
  ASSERT_NE(box, kNoWindow);
  EXPECT_EQ(created, kHostedCreateTag);
  Focus(box);
  Type("42");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Text(box), "42");
  DestroyWindow(box);
  EXPECT_TRUE(UnregisterClass("TovelEditX"));
}

TEST_F(EngineWindowTest, PaintsTheNumberOntoThePaintSurface) {
  Send(ENGM_SETMINUSSIGN, 0);
  Write(Variant(-1234.0));
  DrawOp text = PaintedText();
  // Style 0 paints the negative number in parentheses, in red with no colour set.
  EXPECT_EQ(text.text, "(1234)");
  EXPECT_EQ(text.color, Rgb(255, 0, 0));
  Rect edit;
  Send(ENGM_GETRECT, 0, reinterpret_cast<LPARAM>(&edit));
  EXPECT_EQ(text.rect.right, edit.right - 1);  // right-aligned inside the right margin

  Send(ENGM_SETALIGNH, 0);
  // Alignment 0 with a left margin of 5 and a right of 1 puts the text's left edge 5 px inside the
  // edit area.
  Send(ENGM_SETMARGINSLR, static_cast<WPARAM>(MakeLParam(5, 1)));
  EXPECT_EQ(Send(ENGM_GETMARGINSLR), MakeLParam(5, 1));
  EXPECT_EQ(PaintedText().rect.left, edit.left + 5);

  // Onto a surface the caller gives (a metafile, say), placed at its bounds.
  RecordingSurface surface({0, 0, 300, 100}, DT_METAFILE);
  const Rect bounds{100, 50, 220, 74};
  // wParam carries the surface and lParam the bounds, so the drawing is shifted by the bounds'
  // left, 100.
  Send(WM_PAINT, reinterpret_cast<WPARAM>(&surface), reinterpret_cast<LPARAM>(&bounds));
  const auto& ops = surface.List().ops;
  const auto drawn =
      std::find_if(ops.begin(), ops.end(), [](const DrawOp& op) { return op.kind == DrawKind::kText; });
  ASSERT_NE(drawn, ops.end());
  EXPECT_EQ(drawn->text, "(1234)");
  EXPECT_EQ(drawn->rect.left, 100 + edit.left + 5);
}

TEST_F(EngineWindowTest, CaretPositionsAndPointsAgree) {
  Write(Variant(12345.0));
  for (int i = 0; i <= 5; ++i) {
    std::int32_t point[2] = {};
    // Every position from 0 to 5 in "12345", the end included, maps to a point that maps back to
    // it.
    Send(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(point), i);
    EXPECT_EQ(LoWord(static_cast<std::uintptr_t>(Send(EM_CHARFROMPOS, 0, MakeLParam(point[0], point[1])))),
              static_cast<unsigned>(i));
  }
  Send(ENGM_SETSELSTART, 1);
  Send(ENGM_SETSELLENGTH, 3);
  std::uint32_t anchor = 0, caret = 0;
  Send(ENGM_GETSELRANGE, reinterpret_cast<WPARAM>(&anchor), reinterpret_cast<LPARAM>(&caret));
  EXPECT_EQ(anchor, 1u);
  // Start 1 with length 3 gives anchor 1 and caret 1+3=4.
  EXPECT_EQ(caret, 4u);
  EXPECT_EQ(Send(ENGM_GETSELSTART), 1);
  EXPECT_EQ(Send(ENGM_GETSELLENGTH), 3);
  // A drop inserts at a position; a finished move deletes the selection.
  EXPECT_EQ(Send(ENGM_INSERTTEXT, 0, reinterpret_cast<LPARAM>("9")), 0);
  EXPECT_EQ(Text(), "912345");
  Send(ENGM_SETSELSTART, 1);
  Send(ENGM_SETSELLENGTH, 2);
  Send(ENGM_DROPDONE);
  EXPECT_EQ(Text(), "9345");
  EXPECT_EQ(Send(ENGM_INSERTTEXT, 0, reinterpret_cast<LPARAM>("a")), ENGE_NOTANUMBER);
}

TEST_F(EngineWindowTest, ValuePartsAndTextLimit) {
  Send(ENGM_SETDECPLACES, 2);
  Write(Variant(-12.34));
  Variant integer, decimal;
  Send(ENGM_GETINTEGER, 0, reinterpret_cast<LPARAM>(&integer));
  Send(ENGM_GETDECIMAL, 0, reinterpret_cast<LPARAM>(&decimal));
  EXPECT_EQ(integer.dblVal, -12.0);
  EXPECT_DOUBLE_EQ(decimal.dblVal, -0.34);
  Send(ENGM_SETSELSTART, 5);
  EXPECT_EQ(Send(ENGM_GETCURPOS), 1);
  char buffer[4] = {};
  // A 4-byte buffer holds three characters and the terminator, so "-12.34" comes back cut to "-12"
  // with a count of 3.
  EXPECT_EQ(Send(WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 3);
  EXPECT_STREQ(buffer, "-12");
  EXPECT_EQ(Send(ENGM_SETDECIMALPOINT, ','), 0);
  EXPECT_EQ(Text(), "-12,34");
  // A digit cannot serve as the decimal point; ',' can, and the text is shown with it at once.
  EXPECT_EQ(Send(ENGM_SETDECIMALPOINT, '5'), ENGE_BADSETTING);
}

}  // namespace
}  // namespace tarvex::engine
