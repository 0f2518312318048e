// The sub-objects' change sinks: the list by id, and a change inside the font reaching the
// container and the engine.
#include "control/numeric/change_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/numeric/tovel_control.h"
#include "platform/com/class_factory.h"
#include "platform/com/font.h"
#include "tests/control/numeric/recording_engine.h"

namespace tarvex::tovel {
namespace {

using namespace com;
using testing::TheLog;
using Lines = std::vector<std::string>;

// An owner that ignores every change and grants every edit request, so sinks can be built without
// a control.
class NoOwner final : public SubObjectOwner {
 public:
  void SubObjectChanged(std::int16_t, DISPID) override {}
  HRESULT SubObjectRequestEdit(std::int16_t, DISPID) override { return S_OK; }
};

// Ids 0 to 19, then a second 5 at index 20. After RemoveAt(0), id 1 sits at index 0. RemoveSink
// then takes the first 5, at index 4, which moves the duplicate from 19 down to 18.
TEST(ChangeSinkListTest, FindsByIdGrowsAndRemovesInRange) {
  NoOwner owner;
  ChangeSinkList list;
  for (std::int16_t id = 0; id < 20; ++id) list.Add(std::make_unique<ChangeSink>(id, &owner));
  list.Add(std::make_unique<ChangeSink>(std::int16_t{5}, &owner));
  EXPECT_EQ(list.Count(), 21u);
  EXPECT_EQ(list.Find(5), 5);  // the first with the id
  EXPECT_EQ(list.Find(99), -1);
  EXPECT_FALSE(list.RemoveAt(-1));
  EXPECT_FALSE(list.RemoveAt(21));
  EXPECT_TRUE(list.RemoveAt(0));
  EXPECT_EQ(list.Find(1), 0);
  EXPECT_TRUE(list.RemoveSink(5));
  EXPECT_EQ(list.Find(5), 18);  // the second one is left
  EXPECT_FALSE(list.RemoveSink(42));
  // Nothing to connect to: no sink is kept.
  EXPECT_FALSE(list.AttachSink(7, nullptr, &owner));
}

// Each test gets a fresh recording engine, whose log TheLog reads.
class TovelSubObjectTest : public ::testing::Test {
 protected:
  testing::RecordingEngine engine_;
};

// Setting the font logs the font's change and WM_SETFONT. The control keeps its own clone, so
// changes to that clone reach the engine again yet leave the control clean.
TEST_F(TovelSubObjectTest, AClonedFontIsWatchedAndAppliedWithoutDirtying) {
  testing::SitedControl box = testing::MakeControl();
  ComPtr<IFont> font = CreateFont();
  ASSERT_EQ(box.control->putref_Font(font.As<IFontDisp>().Get()), S_OK);
  EXPECT_EQ(TheLog().Lines(), (Lines{"changed -512", "WM_SETFONT"}));
  ComPtr<IFontDisp> held;
  box.control->get_Font(held.Put());
  ASSERT_TRUE(held);
  EXPECT_NE(held.Get(), font.As<IFontDisp>().Get());  // a private clone

  TheLog().Clear();
  CY size;
  // CY is fixed-point: 12 units are stored as 12 times kCurrencyScale.
  size.int64 = 12 * kCurrencyScale;
  ASSERT_EQ(held.As<IFont>()->put_Size(size), S_OK);
  EXPECT_EQ(TheLog().Lines(), (Lines{"changed -512", "WM_SETFONT"}));
  EXPECT_EQ(box.control.As<IPersistStreamInit>()->IsDirty(), S_FALSE);
}

// A null caption is accepted and logs nothing. A given caption is copied and its enabled state is
// passed on, and unlike the font, this change leaves the control dirty.
TEST_F(TovelSubObjectTest, ReplacingTheCaptionHoldsACopyAndWatchesIt) {
  testing::SitedControl box = testing::MakeControl();
  EXPECT_EQ(box.control->putref_Caption(nullptr), S_OK);
  EXPECT_TRUE(TheLog().Lines().empty());

  ComPtr<engine::ICaptionDisp> given;
  ASSERT_EQ(CoCreateInstance(engine::CLSID_Caption, nullptr, CLSCTX_INPROC_SERVER, engine::ICaptionDisp::kIid,
                             given.PutVoid()),
            S_OK);
  ASSERT_EQ(box.control->putref_Caption(given.Get()), S_OK);
  EXPECT_EQ(TheLog().Lines(), (Lines{"changed 1000", "caption enabled -1", "control info changed"}));
  ComPtr<engine::ICaptionDisp> held;
  box.control->get_Caption(held.Put());
  EXPECT_NE(held.Get(), given.Get());
  EXPECT_EQ(box.control.As<IPersistStreamInit>()->IsDirty(), S_OK);
}

}  // namespace
}  // namespace tarvex::tovel
