/*
 * Tests the Tookurijyou dialog on the designation fixture: each test puts a designation string in
 * the mailbox, opens the dialog, acts as the operator with clicks, typing and grid picks, and
 * checks the ticks, what is shown, the picked rows, the date box's text and colour, and the string
 * left in the mailbox. Command1 (セット) composes the choices back into the mailbox without the
 * leading "=", Command3 writes "白紙", and Command2 or the close box leave the incoming string
 * untouched. The helpers below flatten the dialog's state into short texts and lists so that one
 * comparison checks all five boxes or all three grids.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "forms/designation/designation_defaults.h"
#include "platform/forms/operator_input.h"
#include "tests/forms/designation/designation_fixture.h"

namespace tarvex::designation::testing {
namespace {

using ::testing::ElementsAre;
namespace input = forms::input;

// The date box turns red for today or any earlier date, light green for a later one.
constexpr forms::Color kRed = forms::Rgb(255, 0, 0);
constexpr forms::Color kLightGreen = forms::Rgb(192, 255, 192);

// Check1 to Check5 as one text, "1" ticked and "0" not.
std::string Ticks(Tookurijyou& d) {
  std::string ticks;
  // Check1 is cash on delivery, Check2 the date, Check3 the time slot grid, Check4 the service
  // grid, Check5 the handling grid, which fixes this order.
  for (forms::CheckBox* box : {&*d.Check1, &*d.Check2, &*d.Check3, &*d.Check4, &*d.Check5}) {
    ticks += std::to_string(box->Value());
  }
  return ticks;
}

// The date box and the three grids: "1" shown, "0" hidden.
std::string Shown(Tookurijyou& d) {
  std::string shown;
  for (forms::Control* control : std::initializer_list<forms::Control*>{&*d.kzDate1, &*d.VSFlexGrid1,
                                                                        &*d.VSFlexGrid2, &*d.VSFlexGrid3}) {
    // Each control here is shown exactly while its Check2 to Check5 box is ticked.
    shown += control->Visible() ? "1" : "0";
  }
  return shown;
}

// Rows picked in the time slot, service and handling grids, in that order.
std::vector<int> PickedRows(Tookurijyou& d) {
  return {d.VSFlexGrid1->Row(), d.VSFlexGrid2->Row(), d.VSFlexGrid3->Row()};
}

using TookurijyouTest = DesignationTest;

TEST_F(TookurijyouTest, OpensOnAnEmptyDesignationWithEveryBoxOff) {
  // Blanks and a NUL read as an empty designation: every box off, the date box on the fixture's
  // today (hence red) and the count at 1.
  Tookurijyou& d = Open(std::string("  \0", 3));
  EXPECT_EQ(d.Caption(), "指定　送り状の内容を指定");
  EXPECT_EQ(Ticks(d), "00000");
  EXPECT_EQ(Shown(d), "0000");
  EXPECT_EQ(d.kzDate1->Text(), "2010年03月05日");
  EXPECT_EQ(d.kzDate1->BackColor(), kRed);
  EXPECT_EQ(d.kzNumber1->Text(), "1");
  EXPECT_EQ(PickedRows(d), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(d.ProgramFolderPrefix, files::ProgramFolder() + "\\");
  EXPECT_TRUE(main().amountChanges.empty());
}

TEST_F(TookurijyouTest, GridsHoldTheDialogsOwnCodeTables) {
  Tookurijyou& d = Open("");
  for (grid::GridControl* grid : {&*d.VSFlexGrid1, &*d.VSFlexGrid2, &*d.VSFlexGrid3}) {
    EXPECT_EQ(grid->Cols(), 2);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->FixedRows(), 0);
    EXPECT_FALSE(grid->Editable());
  }
  // Clip joins the selected cells with a tab between columns and "\r" between rows; rows 14 and 15
  // hold 06 and 01, which is why 帯6 and 帯1 pick them.
  d.VSFlexGrid1->Select(0, 0, 15, 1);
  EXPECT_EQ(
      d.VSFlexGrid1->Clip(),
      "00\t指定なし\r10\t１０：００～１２：００ /午前中\r11\t１１：００～１３：００ /午前中\r"
      "12\t１２：００～１４：００\r13\t１３：００～１５：００ /-\r14\t１４：００～１６：００\r"
      "15\t１５：００～１７：００ /-\r16\t１６：００～１８：００\r17\t１７：００～１９：００ /-\r"
      "18\t１８：００～２０：００\r19\t１９：００～２１：００ /-\r20\t２０：００～２２：００ /21\r"
      "21\t２１：００～２３：００ /-\r22\t２２：００～２４：００ /-\r06\t\u3000０：００～１０：００ /-\r"
      "01\t午前中");
  d.VSFlexGrid2->Select(0, 0, 9, 1);
  EXPECT_EQ(d.VSFlexGrid2->Clip(),
            "000\t陸便\r140\tクール(冷蔵)\r150\tクール(冷凍)\r141\t航空便(冷蔵)\r151\t航空便(冷凍)\r"
            "001\t飛脚スーパー便\r002\t飛脚即配便\r030\t航空便   (R-\u2160)\r031\t航空便   (R-\u2161)\r"
            "033\t飛脚ＴＯＰ便");
  d.VSFlexGrid3->Select(0, 0, 5, 1);
  EXPECT_EQ(d.VSFlexGrid3->Clip(),
            "A\tワレモノ\rB\t食品/なまもの\rC\t精密機器\u3000-\rD\tその他\rE\tゴルフ\rF\tスキー");
}

TEST_F(TookurijyouTest, ReadsEveryTokenAndSetComposesItBackWithoutTheEqualsSign) {
  Tookurijyou& d = Open("=代引2010年03月25日帯12種001A数(3)");
  EXPECT_EQ(Ticks(d), "11111");
  EXPECT_EQ(Shown(d), "1111");
  EXPECT_EQ(d.kzDate1->Text(), "2010年03月25日");
  EXPECT_EQ(d.kzDate1->BackColor(), kLightGreen);
  // Row 3 of the time slot grid holds code 12, row 5 of the service grid 001, row 0 of the
  // handling grid A.
  EXPECT_EQ(PickedRows(d), (std::vector<int>{3, 5, 0}));
  EXPECT_EQ(d.kzNumber1->Text(), "3");
  EXPECT_EQ(d.IncomingDesignation, "=代引2010年03月25日帯12種001A数(3)");

  // セット composes the choices, writes them to the mailbox and unloads the dialog, while
  // IncomingDesignation still holds the string with "=".
  ASSERT_TRUE(input::Click(*d.Command1));
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_EQ(Program::Mailbox().Designation, "代引2010年03月25日帯12種001A数(3)");
}

// What "セット" gives at once after opening on each string.
TEST_F(TookurijyouTest, SetAtOnceGivesTheStringAsTheDialogReadIt) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "数(1)"},
      {"=帯1種001", "帯01種001数(1)"},
      {"=帯6", "帯06数(1)"},
      // A code no row has: the box is ticked and row 0 stays picked.
      {"=帯9種999", "帯00種000数(1)"},
      {"=AC", "C数(1)"},
      {"=B代引", "代引B数(1)"},
      // A date the box refuses, or a "年" too near the start: today stays.
      {"=2010年02月30日", "2010年03月05日数(1)"},
      {"=10年03月25日", "2010年03月05日数(1)"},
      {"=2012年02月29日", "2012年02月29日数(1)"},
      // Counts: 0 writes no count; one the box refuses (above 999) leaves 1.
      {"=数(0)", ""},
      {"=数(12)", "数(12)"},
      {"=数(1234)", "数(1)"},
      {"=数(", ""},
  };
  for (const auto& [incoming, composed] : cases) {
    // The previous セット unloaded the dialog, so each Open loads it afresh on the next string.
    Tookurijyou& d = Open(incoming);
    ASSERT_TRUE(input::Click(*d.Command1)) << incoming;
    EXPECT_EQ(Program::Mailbox().Designation, composed) << incoming;
  }
}

// The boxes are worked in reverse, yet the output keeps the fixed token order: 代引, date, 帯, 種,
// handling letter, 数; row 4 is E, row 1 is 140, row 15 is 01, and 翌日 gives today plus one.
TEST_F(TookurijyouTest, TheOperatorsChoicesComposeInTokenOrder) {
  Tookurijyou& d = Open("");
  ASSERT_TRUE(input::Click(*d.Check5));
  ASSERT_TRUE(d.VSFlexGrid3->OperatorPick(4, 1));
  ASSERT_TRUE(input::Click(*d.Check4));
  ASSERT_TRUE(d.VSFlexGrid2->OperatorPick(1, 1));
  ASSERT_TRUE(input::Click(*d.Check3));
  ASSERT_TRUE(d.VSFlexGrid1->OperatorPick(15, 1));
  ASSERT_TRUE(input::Click(*d.Command5));  // 翌日 ticks the date box
  ASSERT_TRUE(input::Click(*d.Check1));
  ASSERT_TRUE(input::Type(*d.kzNumber1, "12"));
  EXPECT_EQ(Shown(d), "1111");
  ASSERT_TRUE(input::Click(*d.Command1));
  EXPECT_EQ(Program::Mailbox().Designation, "代引2010年03月06日帯01種140E数(12)");
}

TEST_F(TookurijyouTest, UntickingHidesButKeepsTheDateAndTheRow) {
  // Row 9 of the time slot grid holds code 18.
  Tookurijyou& d = Open("=2010年04月01日帯18種030F");
  ASSERT_TRUE(input::Click(*d.Check2));
  ASSERT_TRUE(input::Click(*d.Check3));
  EXPECT_EQ(Shown(d), "0011");
  EXPECT_EQ(d.kzDate1->Text(), "2010年04月01日");
  EXPECT_EQ(d.VSFlexGrid1->Row(), 9);
  // A count of 0 writes no 数 token, so only the still ticked service and handling remain.
  ASSERT_TRUE(input::Type(*d.kzNumber1, "0"));
  ASSERT_TRUE(input::Click(*d.Command1));
  EXPECT_EQ(Program::Mailbox().Designation, "種030F");

  // Ticked again, the date box shows today; the grid its row as it was.
  Tookurijyou& again = Open("=2010年04月01日帯18");
  ASSERT_TRUE(input::Click(*again.Check2));
  // Ticking the date again puts today back in the box, whereas the grid keeps its picked row.
  ASSERT_TRUE(input::Click(*again.Check2));
  EXPECT_EQ(again.kzDate1->Text(), "2010年03月05日");
  ASSERT_TRUE(input::Click(*again.Check3));
  ASSERT_TRUE(input::Click(*again.Check3));
  EXPECT_EQ(again.VSFlexGrid1->Row(), 9);
}

TEST_F(TookurijyouTest, BlankSetAndCancel) {
  Tookurijyou& d = Open("=代引帯12");
  ASSERT_TRUE(input::Click(*d.Check3));
  // 白紙 replaces the mailbox string whatever was chosen and closes the dialog.
  ASSERT_TRUE(input::Click(*d.Command3));
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_EQ(Program::Mailbox().Designation, "白紙");

  Open("=代引帯12");
  ASSERT_TRUE(input::Click(*dialog().Check1));
  // Cancel leaves the incoming string, "=" included, even after a box was changed.
  ASSERT_TRUE(input::Click(*dialog().Command2));
  EXPECT_FALSE(dialog().IsLoaded());
  EXPECT_EQ(Program::Mailbox().Designation, "=代引帯12");

  Open("=帯12");
  ASSERT_TRUE(input::CloseBox(dialog()));
  EXPECT_FALSE(dialog().IsLoaded());
  EXPECT_EQ(Program::Mailbox().Designation, "=帯12");
}

TEST_F(TookurijyouTest, DateButtonsTickTheDateAndStepFromToday) {
  struct Case {
    desktop::Date today;
    forms::CommandButton& (*button)(Tookurijyou&);
    std::string date;
    forms::Color color;
  };
  auto today = [](Tookurijyou& d) -> forms::CommandButton& { return *d.Command7; };
  auto tomorrow = [](Tookurijyou& d) -> forms::CommandButton& { return *d.Command5; };
  auto dayAfter = [](Tookurijyou& d) -> forms::CommandButton& { return *d.Command6; };
  const std::vector<Case> cases = {
      {{2010, 3, 5}, today, "2010年03月05日", kRed},
      {{2010, 3, 5}, tomorrow, "2010年03月06日", kLightGreen},
      {{2010, 12, 31}, tomorrow, "2011年01月01日", kLightGreen},
      {{2010, 12, 31}, dayAfter, "2011年01月02日", kLightGreen},
      {{2010, 2, 28}, dayAfter, "2010年03月02日", kLightGreen},
      {{2012, 2, 28}, dayAfter, "2012年03月01日", kLightGreen},
      {{2012, 2, 28}, tomorrow, "2012年02月29日", kLightGreen},
  };
  for (const Case& c : cases) {
    // Each case sets its own today, since the buttons step from today and not from the box's 2030
    // date.
    Program::SetToday(c.today);
    Tookurijyou& d = Open("=2030年01月01日");
    ASSERT_TRUE(input::Click(c.button(d)));
    EXPECT_EQ(d.Check2->Value(), 1);
    EXPECT_TRUE(d.kzDate1->Visible());
    EXPECT_EQ(d.kzDate1->Text(), c.date);
    EXPECT_EQ(d.kzDate1->BackColor(), c.color) << c.date;
    // Cancel closes the dialog so the next case opens it afresh.
    ASSERT_TRUE(input::Click(*d.Command2));
  }
}

TEST_F(TookurijyouTest, ThePastShowsRedAndTheFutureLightGreen) {
  Tookurijyou& d = Open("");
  const std::vector<std::pair<std::string, forms::Color>> cases = {
      {"2010年03月04日", kRed}, {"2010年03月05日", kRed},        {"2010年03月06日", kLightGreen},
      {"2009年12月31日", kRed}, {"2011年01月01日", kLightGreen},
  };
  for (const auto& [date, color] : cases) {
    // Setting the text recolours the box at once, comparing with the fixture's today of
    // 2010年03月05日.
    ASSERT_TRUE(d.kzDate1->SetText(date));
    EXPECT_EQ(d.kzDate1->BackColor(), color) << date;
  }
}

}  // namespace
}  // namespace tarvex::designation::testing
