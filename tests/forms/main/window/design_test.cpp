/*
 * Checks the main window's built design. It counts controls by kind, gives the exact set hidden at
 * start, checks the setup of the 40 offset boxes and the label beside each, and pins the places of
 * some grids. LayoutFaults walks every shown control and reports any that leaves its container or
 * overlaps another shown control in the same container, for both editions. Box and Overlap compare
 * controls as rectangles in the window's own units.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "tests/forms/main/window/main_window_fixture.h"

namespace tarvex::main_window::testing {
namespace {

using ::testing::IsEmpty;

// Right and bottom are left + width and top + height, one past the control's last unit.
struct Box {
  int left, top, right, bottom;
};

Box BoxOf(const forms::Control& control) {
  return {control.Left(), control.Top(), control.Left() + control.Width(), control.Top() + control.Height()};
}

// Strict comparisons, so boxes that only touch (a.right == b.left) do not overlap.
bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Kinds not listed are not counted against anything; the grids VSFlexGrid1 to VSFlexGrid10 are
// only looked up by name.
TEST_F(MainWindowTest, EveryControlOfTheDictionaryIsThereOfItsKind) {
  OKURISagawa& main = Start();
  std::map<std::string, int> kinds;
  for (const forms::Control* control : main.Controls()) ++kinds[control->Kind()];
  const std::pair<const char*, int> expected[] = {{"kzText", 29},       {"kzNumber", 40},    {"kzDate", 1},
                                                  {"CheckBox", 5},      {"OptionButton", 3}, {"Frame", 4},
                                                  {"CommandButton", 59}};
  for (const auto& [kind, count] : expected) EXPECT_EQ(kinds[kind], count) << kind;
  for (int n = 1; n <= 10; ++n) EXPECT_NE(main.FindControl("VSFlexGrid" + std::to_string(n)), nullptr) << n;
  EXPECT_EQ(main.Caption(), "「カルネド」　送り状・荷札");
}

// tarvex also hides quilmar's 変数, Command59.
TEST_F(MainWindowTest, OnlyTheBatchAndBufferControlsStartHidden) {
  // The set of controls that are not Visible must be exactly these eleven names, no more and no
  // fewer.
  OKURISagawa& main = Start();
  std::set<std::string> hidden;
  for (const forms::Control* control : main.Controls()) {
    if (!control->Visible()) hidden.insert(control->Name());
  }
  EXPECT_EQ(hidden, (std::set<std::string>{"Command53", "Command56", "Command59", "VSFlexGrid3",
                                           "VSFlexGrid4", "VSFlexGrid5", "VSFlexGrid6", "VSFlexGrid8",
                                           "VSFlexGrid9", "VSFlexGrid10", "VSFlexGrid11"}));
}

// Each box kzNumber1 to kzNumber40 gets the same format and range, and a tooltip whose prefix
// gives its direction. The matching label is found by position: 15 units lower and with its left
// edge 400 units left of the box.
TEST_F(MainWindowTest, OffsetBoxesAreSetUpAlike) {
  OKURISagawa& main = Start();
  for (int n = 1; n <= 40; ++n) {
    SCOPED_TRACE(n);
    const forms::KzNumber& box = main.OffsetBox(n);
    EXPECT_EQ(box.Name(), "kzNumber" + std::to_string(n));
    EXPECT_EQ(box.Format(), "###0");
    EXPECT_EQ(box.MinValue(), -99999);
    EXPECT_EQ(box.MaxValue(), 99999);
    const std::string tip = box.ToolTipText();
    EXPECT_TRUE(tip.starts_with("(-左)(+右)") || tip.starts_with("(-上)(+下)")) << tip;
    // The label beside it names the same direction.
    const forms::Control* label = nullptr;
    // When several controls match, the last one found is kept.
    for (const forms::Control* control : main.Controls()) {
      if (control->Kind() == "Label" && control->Top() == box.Top() + 15 &&
          control->Left() + 400 == box.Left()) {
        label = control;
      }
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(*label->Property("Caption"), tip.starts_with("(-左)") ? "左右" : "上下");
  }
  // These three boxes are also tied to their labels by name, to pin the 15-unit offset.
  EXPECT_EQ(main.kzNumber3.Get().Top(), main.Label9->Top() - 15);
  EXPECT_EQ(main.kzNumber4.Get().Top(), main.Label10->Top() - 15);
  EXPECT_EQ(main.kzNumber34.Get().Top(), main.Label39->Top() - 15);
  EXPECT_EQ(main.kzNumber31->ToolTipText(), "(-左)(+右)　mm入力　着払");
  EXPECT_EQ(main.kzNumber16->ToolTipText(), "(-上)(+下)　mm入力　荷札");
  EXPECT_EQ(main.kzNumber17->ToolTipText(), "(-左)(+右)　約567=1cm　荷札");
}

// Overlapping controls of one container, or controls outside it, among those shown.
std::vector<std::string> LayoutFaults(const OKURISagawa& main) {
  // A control's container size is its frame's, or the window's scale size when it is in none.
  std::vector<std::string> faults;
  const auto& controls = main.Controls();
  for (const forms::Control* control : controls) {
    if (!control->Visible()) continue;
    const Box box = BoxOf(*control);
    const forms::Frame* frame = control->Container();
    const int width = frame != nullptr ? frame->Width() : main.ScaleWidth();
    const int height = frame != nullptr ? frame->Height() : main.ScaleHeight();
    if (box.left < 0 || box.top < 0 || box.right > width || box.bottom > height) {
      faults.push_back(control->Name() + " outside its container");
    }
    for (const forms::Control* other : controls) {
      // other <= control skips the control itself and pairs already checked, so each overlap is
      // reported once.
      if (other <= control || !other->Visible() || other->Container() != frame) continue;
      if (Overlap(box, BoxOf(*other))) faults.push_back(control->Name() + " overlaps " + other->Name());
    }
  }
  return faults;
}

// The window must fit within 19200 by 12000. VSFlexGrid1 is 250 narrower than the window and ends
// 600 above its bottom.
TEST_F(MainWindowTest, LayoutFitsTheScreenWithoutOverlaps) {
  OKURISagawa& main = Start();
  EXPECT_LE(main.Width(), 19200);
  EXPECT_LE(main.Height(), 12000);
  // The places the window's behaviour fixes.
  EXPECT_EQ(std::vector<int>({main.VSFlexGrid7->Left(), main.VSFlexGrid7->Top(), main.VSFlexGrid7->Width(),
                              main.VSFlexGrid7->Height()}),
            std::vector<int>({12105, 480, 3885, 4380}));
  EXPECT_EQ(main.VSFlexGrid2->Width(), 1805);
  EXPECT_EQ(main.VSFlexGrid2->Height(), 705);
  EXPECT_EQ(main.VSFlexGrid1->Width(), main.Width() - 250);
  EXPECT_EQ(main.VSFlexGrid1->Height(), main.Height() - main.VSFlexGrid1->Top() - 600);
  EXPECT_THAT(LayoutFaults(main), IsEmpty());
}

// quilmar's window closes up where its controls are missing and shows its 変数 beside
// 自由ﾚｲｱｳﾄ, next to it in tab order too.
TEST_F(MainWindowTest, QuilmarLayoutClosesUpWithoutOverlaps) {
  // Set before Start so the window is built as quilmar's.
  Program::SetEdition(Edition::Quilmar);
  OKURISagawa& main = Start();
  EXPECT_THAT(LayoutFaults(main), IsEmpty());
  EXPECT_EQ(std::vector<int>({main.Command59->Left(), main.Command59->Top(), main.Command59->Width(),
                              main.Command59->Height()}),
            std::vector<int>({2180, 60, 700, 360}));
  // Tab order runs Command20, Command59, Command3.
  EXPECT_EQ(main.Command59->TabIndex(), main.Command20->TabIndex() + 1);
  EXPECT_EQ(main.Command3->TabIndex(), main.Command59->TabIndex() + 1);
}

}  // namespace
}  // namespace tarvex::main_window::testing
