// The plain input paths of the number box's window: the engine's change notification, keys and
// the left button, each with its events in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/engine/engine_messages.h"
#include "control/numeric/tovel_control.h"
#include "platform/com/bstr.h"
#include "platform/com/type_info.h"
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
  EXPECT_EQ(TheLog().Lines(), (Lines{"event KeyDown 53", "WM_KEYDOWN 53", "event KeyPress 53", "WM_CHAR 53",
                                     "event KeyUp 53", "WM_KEYUP 53"}));
}

TEST_F(TovelEventsTest, LeftButtonGivesMouseDownMouseUpClick) {
  testing::SitedControl box = testing::MakeControl();
  const wm::LPARAM point = 10 | (5 << 16);
  wm::SendMessage(box.window, wm::WM_LBUTTONDOWN, wm::MK_LBUTTON, point);
  wm::SendMessage(box.window, wm::WM_LBUTTONUP, 0, point);
  EXPECT_EQ(TheLog().Lines(), (Lines{"WM_LBUTTONDOWN 1", "event MouseDown 1", "WM_LBUTTONUP 0",
                                     "event MouseUp 1", "GETRECT", "event Click"}));
  EXPECT_EQ(wm::GetCapture(), wm::kNoWindow);
}

TEST_F(TovelEventsTest, RightButtonGivesNoClick) {
  testing::SitedControl box = testing::MakeControl();
  const wm::LPARAM point = 10 | (5 << 16);
  wm::SendMessage(box.window, wm::WM_RBUTTONDOWN, 0, point);
  wm::SendMessage(box.window, wm::WM_RBUTTONUP, 0, point);
  EXPECT_EQ(TheLog().Lines(), (Lines{"event MouseDown 2", "event MouseUp 2"}));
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
