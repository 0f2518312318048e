// The plain input paths of the number box's window: the engine's change notification, keys and
// the left button, each with its events in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/engine/engine_messages.h"
#include "control/numeric/tovel_control.h"
#include "platform/com/bstr.h"
#include "platform/com/type_info.h"
#include "platform/winmsg/input.h"
#include "platform/winmsg/messages.h"
#include "tests/control/numeric/recording_engine.h"

namespace tarvex::tovel {
namespace {

using namespace com;
using testing::TheLog;
using Lines = std::vector<std::string>;
namespace wm = winmsg;

class TovelEventsTest : public ::testing::Test {
 protected:
  testing::RecordingEngine engine_;
};

TEST_F(TovelEventsTest, EngineChangeRunsTheChangeStepThenFiresChange) {
  testing::SitedControl box = testing::MakeControl();
  wm::SendMessage(box.window, wm::WM_COMMAND, static_cast<wm::WPARAM>(engine::ENGN_CHANGE) << 16, 0);
  EXPECT_EQ(TheLog().Lines(), (Lines{"changed 70", "event Change"}));
  EXPECT_EQ(box.control.As<IPersistStreamInit>()->IsDirty(), S_OK);
}

TEST_F(TovelEventsTest, KeysFireTheirEventsBeforeTheEngineSeesThem) {
  testing::SitedControl box = testing::MakeControl();
  wm::SetFocus(box.window);
  TheLog().Clear();
  wm::SendMessage(box.window, wm::WM_KEYDOWN, '5', 1);
  wm::SendMessage(box.window, wm::WM_CHAR, '5', 1);
  wm::SendMessage(box.window, wm::WM_KEYUP, '5', static_cast<wm::LPARAM>(0xC0000001u));
  EXPECT_EQ(TheLog().Lines(), (Lines{"event KeyDown 53 0", "WM_KEYDOWN 53", "event KeyPress 53", "WM_CHAR 53",
                                     "event KeyUp 53 0", "WM_KEYUP 53"}));
}

TEST_F(TovelEventsTest, LeftButtonGivesMouseDownMouseUpClick) {
  testing::SitedControl box = testing::MakeControl();
  const wm::LPARAM point = 10 | (5 << 16);
  wm::SendMessage(box.window, wm::WM_LBUTTONDOWN, wm::MK_LBUTTON, point);
  wm::SendMessage(box.window, wm::WM_LBUTTONUP, 0, point);
  EXPECT_EQ(TheLog().Lines(), (Lines{"WM_LBUTTONDOWN 1", "event MouseDown 1 0 10 5", "WM_LBUTTONUP 0",
                                     "event MouseUp 1 0 10 5", "GETRECT", "event Click"}));
  EXPECT_EQ(wm::GetCapture(), wm::kNoWindow);
}

TEST_F(TovelEventsTest, RightButtonGivesNoClick) {
  testing::SitedControl box = testing::MakeControl();
  const wm::LPARAM point = 10 | (5 << 16);
  wm::SendMessage(box.window, wm::WM_RBUTTONDOWN, 0, point);
  wm::SendMessage(box.window, wm::WM_RBUTTONUP, 0, point);
  EXPECT_EQ(TheLog().Lines(), (Lines{"event MouseDown 2 0 10 5", "event MouseUp 2 0 10 5"}));
}

// A second window in the same container, where the focus goes when it leaves the box.
class TovelFocusTest : public TovelEventsTest {
 protected:
  void SetUp() override {
    box_ = testing::MakeControl();
    other_ = wm::CreateWindowEx(0, "TovelTestParent", "", wm::WS_CHILD, 0, 40, 80, 20,
                                wm::GetParent(box_.window), 0, 0);
    wm::SetFocus(box_.window);
    wm::PumpMessages();
    TheLog().Clear();
  }
  void TearDown() override {
    wm::DestroyWindow(other_);
    wm::ResetInputState();
  }
  // The container moves on at Tab, as a form does.
  void TabMovesTheFocus() {
    testing::SiteAccelerator() = [this](const wm::Msg& message, std::uint32_t) {
      if (message.message != wm::WM_KEYDOWN || message.wParam != wm::VK_TAB) return S_FALSE;
      wm::SetFocus(other_);
      return S_OK;
    };
  }
  HRESULT Offer(wm::UINT message, wm::WPARAM key) {
    wm::Msg msg{box_.window, message, key, 1};
    return box_.control.As<control::IOleInPlaceActiveObject>()->TranslateAccelerator(&msg);
  }

  testing::SitedControl box_;
  wm::Hwnd other_ = wm::kNoWindow;
};

TEST_F(TovelFocusTest, FocusInAndOutIsReportedToTheSiteBeforeTheEngine) {
  wm::SetFocus(other_);
  wm::SetFocus(box_.window);
  EXPECT_EQ(TheLog().Lines(), (Lines{"site focus out", "WM_KILLFOCUS", "site focus in", "WM_SETFOCUS"}));
}

// Tab and Shift+Tab are offered by the container; the box notes how the focus leaves and
// reports it as KeyExit when the focus has gone. Ctrl+Tab counts as Shift+Tab.
TEST_F(TovelFocusTest, TabAndShiftTabReportKeyExitWhenTheFocusLeaves) {
  TabMovesTheFocus();
  const struct {
    wm::UINT modifier;
    int action;
  } cases[] = {{0, 0}, {wm::VK_SHIFT, 1}, {wm::VK_CONTROL, 1}};
  for (const auto& c : cases) {
    wm::SetFocus(box_.window);
    if (c.modifier != 0) wm::FeedKeyDown(c.modifier);
    wm::PumpMessages();
    TheLog().Clear();
    EXPECT_EQ(Offer(wm::WM_KEYDOWN, wm::VK_TAB), S_OK);
    EXPECT_EQ(TheLog().Lines(),
              (Lines{"event KeyExit " + std::to_string(c.action), "site focus out", "WM_KILLFOCUS"}))
        << c.modifier;
    if (c.modifier != 0) wm::FeedKeyUp(c.modifier);
    wm::PumpMessages();
  }
  // Once reported the action is gone: the next loss of focus reports nothing.
  wm::SetFocus(box_.window);
  TheLog().Clear();
  wm::SetFocus(other_);
  EXPECT_EQ(TheLog().Lines(), (Lines{"site focus out", "WM_KILLFOCUS"}));
}

// Enter assigned to NextCtrl: the key and its character stay from the engine, the engine moves
// the focus, and the loss reports KeyExit 2 (a Tab meanwhile keeps the earlier action).
TEST_F(TovelFocusTest, EnterAsNextControlKeyExitsWithTwo) {
  testing::KeyActions()[wm::VK_RETURN] = engine::kKeyActionNextCtrl;
  wm::SendMessage(box_.window, wm::WM_KEYDOWN, wm::VK_RETURN, 1);
  wm::SendMessage(box_.window, wm::WM_CHAR, '\r', 1);
  EXPECT_EQ(Offer(wm::WM_KEYDOWN, wm::VK_TAB), S_FALSE);
  wm::SetFocus(other_);
  EXPECT_EQ(TheLog().Lines(), (Lines{"event KeyDown 13 0", "MOVEFOCUS 0", "event KeyPress 13",
                                     "event KeyExit 2", "site focus out", "WM_KILLFOCUS"}));
}

TEST_F(TovelFocusTest, PlainEnterReachesTheEngineAndTheContainer) {
  testing::SiteAccelerator() = [](const wm::Msg&, std::uint32_t) { return S_OK; };
  EXPECT_EQ(Offer(wm::WM_KEYDOWN, wm::VK_RETURN), S_OK);  // the container took it: the box gets it too
  wm::SendMessage(box_.window, wm::WM_KEYUP, wm::VK_RETURN, static_cast<wm::LPARAM>(0xC0000001u));
  EXPECT_EQ(TheLog().Lines(),
            (Lines{"event KeyDown 13 0", "WM_KEYDOWN 13", "event KeyUp 13 0", "WM_KEYUP 13"}));
}

// Arrow and paging keys are the box's own: offered to the site, then sent to the box.
TEST_F(TovelFocusTest, ArrowKeysGoToTheSiteThenTheBox) {
  std::vector<std::uint32_t> offered;
  testing::SiteAccelerator() = [&](const wm::Msg& message, std::uint32_t modifiers) {
    offered.push_back(static_cast<std::uint32_t>(message.wParam) << 8 | modifiers);
    return S_OK;
  };
  EXPECT_EQ(Offer(wm::WM_KEYDOWN, wm::VK_LEFT), S_OK);
  EXPECT_EQ(offered, (std::vector<std::uint32_t>{wm::VK_LEFT << 8 | 1}));
  EXPECT_EQ(TheLog().Lines(), (Lines{"event KeyDown 37 0", "WM_KEYDOWN 37"}));
}

TEST_F(TovelFocusTest, KeyExitHandlerThatTakesTheFocusBackKeepsTheEngineFocused) {
  TabMovesTheFocus();
  testing::EventHook() = [this](DISPID id, DISPPARAMS*) {
    if (id == kEventKeyExit) wm::SetFocus(box_.window);
  };
  EXPECT_EQ(Offer(wm::WM_KEYDOWN, wm::VK_TAB), S_OK);
  EXPECT_EQ(wm::GetFocus(), box_.window);
  // The handler's own focus change is logged before its event; the loss never reaches the engine.
  EXPECT_EQ(TheLog().Lines(), (Lines{"site focus in", "WM_SETFOCUS", "event KeyExit 0"}));
  testing::EventHook() = nullptr;
  TheLog().Clear();
  wm::SetFocus(other_);  // nothing pending any more
  EXPECT_EQ(TheLog().Lines(), (Lines{"site focus out", "WM_KILLFOCUS"}));
}

// A double-byte character is one KeyPress of both bytes; the engine takes the pair.
TEST_F(TovelFocusTest, DoubleByteCharacterIsOneKeyPress) {
  wm::FeedChar(U'２');  // 0x82 0x51
  wm::PumpMessages();
  EXPECT_EQ(TheLog().Lines(),
            (Lines{"event KeyPress " + std::to_string(std::int16_t(0x8251)), "WM_CHAR 130 81"}));
}

// A KeyPress handler that changes the character: what the engine then receives, and that a
// replaced double-byte pair arrives before anything queued behind it.
TEST_F(TovelFocusTest, KeyPressHandlerReplacesTheCharacter) {
  const struct {
    const char* name;
    char32_t typed;
    std::int16_t replacement;
    Lines engine;
  } cases[] = {
      {"swallowed pair", U'２', 0, {"WM_CHAR 57"}},
      {"pair for pair", U'２', std::int16_t(0x8252), {"WM_CHAR 130 82", "WM_CHAR 57"}},
      {"pair for a byte", U'２', '7', {"WM_CHAR 55", "WM_CHAR 57"}},
      {"byte for a pair", U'a', std::int16_t(0x8250), {"WM_CHAR 130 80", "WM_CHAR 57"}},
  };
  for (const auto& c : cases) {
    bool first = true;
    testing::EventHook() = [&](DISPID id, DISPPARAMS* params) {
      if (id == kEventKeyPress && first) *params->rgvarg[0].piVal = c.replacement;
      first = false;
    };
    wm::FeedChar(c.typed);
    wm::PostMessage(box_.window, wm::WM_CHAR, '9', 0);  // queued behind the typed character
    wm::PumpMessages();
    Lines engine;
    for (const std::string& line : TheLog().Lines()) {
      if (line.rfind("WM_CHAR", 0) == 0) engine.push_back(line);
    }
    EXPECT_EQ(engine, c.engine) << c.name;
    EXPECT_FALSE(wm::HasPendingMessages()) << c.name;
    TheLog().Clear();
  }
}

// Double click: MouseDown, MouseUp, Click, DblClick, MouseUp, and no second Click.
TEST_F(TovelFocusTest, DoubleClickGivesNoSecondClick) {
  const wm::LPARAM point = 10 | (5 << 16);
  wm::SendMessage(box_.window, wm::WM_LBUTTONDOWN, wm::MK_LBUTTON, point);
  wm::SendMessage(box_.window, wm::WM_LBUTTONUP, 0, point);
  wm::SendMessage(box_.window, wm::WM_LBUTTONDBLCLK, wm::MK_LBUTTON, point);
  EXPECT_EQ(wm::GetCapture(), box_.window);
  wm::SendMessage(box_.window, wm::WM_LBUTTONUP, 0, point);
  Lines events;
  for (const std::string& line : TheLog().Lines()) {
    if (line.rfind("event", 0) == 0) events.push_back(line);
  }
  EXPECT_EQ(events, (Lines{"event MouseDown 1 0 10 5", "event MouseUp 1 0 10 5", "event Click",
                           "event DblClick", "event MouseUp 1 0 10 5"}));
  EXPECT_EQ(wm::GetCapture(), wm::kNoWindow);
  // The next press clears the mark: a plain click clicks again.
  TheLog().Clear();
  wm::SendMessage(box_.window, wm::WM_LBUTTONDOWN, wm::MK_LBUTTON, point);
  wm::SendMessage(box_.window, wm::WM_LBUTTONUP, 0, point);
  EXPECT_EQ(TheLog().Lines().back(), "event Click");
}

}  // namespace
}  // namespace tarvex::tovel

namespace tarvex::tovel {
namespace {

// The programs bind handlers by position: 9 + the position in the event interface.
TEST(TovelEventInterfaceTest, EventsKeepTheirPositions) {
  com::ComPtr<com::ITypeInfo> events = TovelEventsTypeInfo();
  com::TypeAttr attr;
  ASSERT_EQ(events->GetTypeAttr(&attr), com::S_OK);
  ASSERT_EQ(attr.functionCount, 24);
  auto at = [&](std::uint32_t position) {
    const com::FuncDesc* f = nullptr;
    events->GetFuncDesc(position, &f);
    return std::make_pair(com::Utf16ToUtf8(f->name), f->id);
  };
  EXPECT_EQ(at(0), std::make_pair(std::string("Change"), com::DISPID{1}));
  EXPECT_EQ(at(7), std::make_pair(std::string("KeyUp"), com::DISPID{-604}));
  EXPECT_EQ(at(11), std::make_pair(std::string("Click"), com::DISPID{-600}));
  EXPECT_EQ(at(23), std::make_pair(std::string("KeyExit"), com::DISPID{55}));

  com::ComPtr<com::ITypeInfo> source;
  ASSERT_EQ(com::DefaultSourceOf(TovelClassInfo().Get(), source.Put()), com::S_OK);
  EXPECT_EQ(source.Get(), events.Get());
}

}  // namespace
}  // namespace tarvex::tovel
