// The column map (its captions, its file, the current column) and the work-grid tools.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "tests/forms/import/csvtxt_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/limited_child.h"

namespace tarvex::import::testing {
namespace {

using desktop::Answer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr forms::Color kWhite = forms::Rgb(255, 255, 255);

TEST_F(ImportWindowTest, CaptionsShowTheMapInTheBoxesColours) {
  csvtxt& w = Open();
  Map(3, 2);
  Map(24, 7);
  struct Caption {
    int col;
    std::string text;
    forms::Color color;
  };
  auto expect = [&](const std::vector<Caption>& captions) {
    for (const Caption& c : captions) {
      EXPECT_EQ(work().TextMatrix(0, c.col), c.text);
      EXPECT_EQ(work().CellBackColor({0, c.col, 0, c.col}), c.color) << c.col;
    }
  };
  expect({{1, "1", grid::kPlainColor}, {2, "2/元TEL", forms::Rgb(192, 192, 255)}, {7, "7/代金", forms::Rgb(192, 255, 192)}});
  // Two boxes on one column: the higher-numbered one shows, until it names no column.
  Map(8, 5);
  Map(9, 5);
  expect({{5, "5/商品2", kWhite}});
  Map(9, 0);
  expect({{5, "5/商品1", kWhite}});
  Map(3, 0);
  expect({{2, "2", grid::kPlainColor}});
  // A box makes its column current, up to 499.
  Map(26, 499);
  EXPECT_EQ(work().Col(), 499);
  Map(25, 500);
  EXPECT_EQ(work().Col(), 499);
  expect({{500, "500/指定日", forms::Rgb(255, 192, 255)}});
  EXPECT_EQ(w.Box(25).Text(), "500");
}

TEST_F(ImportWindowTest, TheMapFileHoldsTheBoxesThenTwentyTwoBlankLines) {
  csvtxt& w = Open();
  for (int k = 1; k <= kFieldBoxCount; ++k) Map(k, k);
  ASSERT_TRUE(forms::input::Click(*w.Command9));
  std::string expected;
  for (int k = 1; k <= 27; ++k) expected += std::to_string(k) + "\r\n";
  for (int k = 0; k < 22; ++k) expected += " \r\n";
  EXPECT_EQ(test_support::ReadBytes(folder_ / "in外部.vkr"), expected);
  EXPECT_THAT(Boxes(), IsEmpty());
}

TEST_F(ImportWindowTest, LoadingTheMapTakesTheNumberEachLineBeginsWith) {
  // Lines 4, 5 and 6 hold no whole column; the file ends after line 7.
  Write("in外部.vkr", "1\r\n2\r\n3\r\n12abc\r\nabc\r\n501\r\n7");
  csvtxt& w = Open();
  const int expected[] = {1, 2, 3, 12, 0, 0, 7};
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(w.Box(k).Value(), expected[k - 1]) << k;
  for (int k = 8; k <= kFieldBoxCount; ++k) EXPECT_EQ(w.Box(k).Text(), "0") << k;
  EXPECT_EQ(work().TextMatrix(0, 12), "12/元〒");
  // 呼出 reads the file again over what was typed.
  Map(1, 40);
  ASSERT_TRUE(forms::input::Click(*w.Command10));
  EXPECT_EQ(w.Box(1).Value(), 1);
  EXPECT_EQ(work().TextMatrix(0, 40), "40");
}

// A map is its first lines, and only the first bytes of the file are read: ten megabytes
// of line ends after (or in place of) a map cost next to nothing at the opening of the
// window, a FIFO or a device in the map's place is not read at all, and a line the limit
// cuts gives no number. Each opening runs in a child limited in memory and time, so that
// a reader that takes the whole flood (over 600 MB) or waits on the FIFO fails.
TEST_F(ImportWindowTest, OnlyTheFirstBytesOfTheMapAreRead) {
  const std::string flood(10 << 20, '\n');
  std::string map;
  std::vector<int> mapped;
  for (int k = 1; k <= kFieldBoxCount; ++k) {
    map += std::to_string(k) + "\r\n";
    mapped.push_back(k);
  }
  const std::vector<int> none(kFieldBoxCount, 0);
  std::vector<int> firstOnly = none;
  firstOnly[0] = 1;
  struct Case {
    const char* name;
    std::function<void()> make;
    std::vector<int> boxes;
  };
  const std::vector<Case> cases = {
      {"a map, then a flood", [&] { Write("in外部.vkr", map + flood); }, mapped},
      {"a flood", [&] { Write("in外部.vkr", flood); }, none},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo((folder_ / "in外部.vkr").c_str(), 0644), 0); }, none},
      {"a device", [&] { fs::create_symlink("/dev/zero", folder_ / "in外部.vkr"); }, none},
      // Line 2 holds "123" after its blanks; the limit falls after its "12".
      {"a cut line", [&] { Write("in外部.vkr", "1\r\n" + std::string(8187, ' ') + "123\r\n"); }, firstOnly},
  };
  for (const Case& c : cases) {
    fs::remove(folder_ / "in外部.vkr");
    c.make();
    const test_support::ChildEnd end = test_support::RunLimited(test_support::AddressSpaceMiB(256), 20, [&] {
      csvtxt& w = Open();
      std::string boxes;
      for (int k = 1; k <= kFieldBoxCount; ++k) boxes += w.Box(k).Text() + " ";
      Write("boxes.txt", boxes);
      return true;
    });
    ASSERT_TRUE(end.passed) << c.name << ": " << end.how;
    std::string expected;
    for (int column : c.boxes) expected += std::to_string(column) + " ";
    EXPECT_EQ(test_support::ReadBytes(folder_ / "boxes.txt"), expected) << c.name;
  }
}

class ToolsTest : public ImportWindowTest {
 protected:
  void OpenWith(const std::string& text) {
    Write("t.txt", text);
    Open();
    Read("t.txt");
  }
};

TEST_F(ToolsTest, TrimmingActsOnTheSelection) {
  OpenWith(" x y \t a\xE3\x80\x80" "b \t keep \r\n\"\"\t \xE3\x80\x80 \tz\r\n");
  // Row 2, column 2 holds blanks only; column 3 gets a NUL character.
  work().SetTextMatrix(2, 3, std::string("z\0w", 3));
  csvtxt& w = Window();
  work().Select(1, 1, 2, 2);
  ASSERT_TRUE(forms::input::Click(*w.Command4));
  EXPECT_EQ(work().TextMatrix(1, 1), "x y");
  EXPECT_EQ(work().TextMatrix(1, 2), "a　b");
  EXPECT_EQ(work().TextMatrix(1, 3), " keep");  // outside the selection
  work().Select(1, 1, 2, 3);
  ASSERT_TRUE(forms::input::Click(*w.Command6));
  EXPECT_EQ(Cells(work()), (std::vector<std::vector<std::string>>{{"xy", "ab", "keep"}, {"", "", "zw"}}));
}

TEST_F(ToolsTest, CopyPutsTheSelectionOnTheClipboard) {
  OpenWith("a,b,c\r\nd,e,f\r\n");
  work().Select(1, 2, 2, 3);
  ASSERT_TRUE(forms::input::Click(*Window().Command5));
  EXPECT_EQ(desktop_.ClipboardText(), "b\tc\re\tf");
}

TEST_F(ToolsTest, EmptyingKeepsColumnsCaptionsAndBoxes) {
  OpenWith("a,b\r\nc,d\r\n");
  Map(1, 2);
  ASSERT_TRUE(forms::input::Click(*Window().Command7));
  EXPECT_EQ(work().Rows(), 2);
  EXPECT_EQ(work().Cols(), 501);
  EXPECT_EQ(work().TextMatrix(1, 0), "");
  EXPECT_EQ(work().TextMatrix(1, 1), "");
  EXPECT_EQ(work().TextMatrix(0, 2), "2/元氏名0");
  EXPECT_THAT(Boxes(), IsEmpty());
}

TEST_F(ToolsTest, DeletingRowsAsksWithTheirCount) {
  std::string text;
  for (int row = 1; row <= 10; ++row) text += "r" + std::to_string(row) + "\r\n";
  OpenWith(text);
  work().SetCellBackColor({4, 0, 4, 0}, forms::Rgb(255, 200, 200));
  std::vector<forms::Color> marked;
  desktop_.onBox = [&](const desktop::MessageBoxRequest&) {
    for (int row = 2; row <= 6; ++row) marked.push_back(work().CellBackColor({row, 0, row, 0}));
  };
  // No: nothing goes, and the number cells asked about lose every colour.
  work().Select(3, 1, 5, 1);
  ASSERT_TRUE(forms::input::Click(*Window().Command8));
  const forms::Color red = forms::Rgb(255, 50, 50);
  EXPECT_THAT(marked, ElementsAre(grid::kPlainColor, red, red, red, grid::kPlainColor));
  EXPECT_EQ(work().Rows(), 11);
  EXPECT_EQ(work().CellBackColor({4, 0, 4, 0}), grid::kPlainColor);
  // Yes: three rows go, the rest are numbered again, the current row keeps its number.
  desktop_.onBox = nullptr;
  desktop_.QueueAnswer(Answer::Yes, "セル行(3行)");
  work().Select(3, 1, 5, 1);
  ASSERT_TRUE(forms::input::Click(*Window().Command8));
  EXPECT_EQ(work().Rows(), 8);
  EXPECT_EQ(work().TextMatrix(3, 1), "r6");
  EXPECT_EQ(work().TextMatrix(7, 0), "7");
  EXPECT_EQ(work().Row(), 3);
  EXPECT_EQ(work().RowSel(), 3);
  // From the last row upwards: the current row no longer exists, the last row is current.
  desktop_.QueueAnswer(Answer::Yes, "セル行(2行)");
  work().Select(7, 1, 6, 1);
  ASSERT_TRUE(forms::input::Click(*Window().Command8));
  EXPECT_EQ(work().Rows(), 6);
  EXPECT_EQ(work().Row(), 5);
  EXPECT_THAT(Boxes(), ElementsAre("削除 | セル行(3行)を削除してよろしいですか | yes-no | no | no",
                                   "削除 | セル行(3行)を削除してよろしいですか | yes-no | no | yes",
                                   "削除 | セル行(2行)を削除してよろしいですか | yes-no | no | yes"));
}

TEST_F(ToolsTest, DeletingTheOnlyRowLeavesOneEmptyNumberedRow) {
  OpenWith("a\r\n");
  desktop_.QueueAnswer(Answer::Yes, "セル行(1行)を削除してよろしいですか");
  work().Select(1, 1, 1, 1);
  ASSERT_TRUE(forms::input::Click(*Window().Command8));
  EXPECT_EQ(work().Rows(), 2);
  EXPECT_EQ(work().TextMatrix(1, 0), "1");
  EXPECT_EQ(work().TextMatrix(1, 1), "");
  // On the caption row nothing is asked.
  work().SetRow(0);
  ASSERT_TRUE(forms::input::Click(*Window().Command8));
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(ToolsTest, CaptionClicksSortAndCaptionDragsMoveOnceTicked) {
  OpenWith("b,10\r\na,9\r\nc,100\r\n");
  csvtxt& w = Window();
  ASSERT_TRUE(w.VSFlexGrid1->OperatorPick(0, 2));  // not ticked: selects the column
  EXPECT_EQ(Cells(work())[0][0], "b");
  ASSERT_TRUE(forms::input::Tick(*w.Check2));
  ASSERT_TRUE(w.VSFlexGrid1->OperatorPick(0, 2));
  EXPECT_EQ(Cells(work()), (std::vector<std::vector<std::string>>{{"a", "9"}, {"b", "10"}, {"c", "100"}}));
  EXPECT_EQ(work().TextMatrix(1, 0), "2");  // the row numbers move with their rows
  ASSERT_TRUE(w.VSFlexGrid1->OperatorPick(0, 2));
  EXPECT_EQ(Cells(work())[0], (std::vector<std::string>{"c", "100"}));
  EXPECT_FALSE(work().SortAscending());
  ASSERT_TRUE(w.VSFlexGrid1->OperatorSelect(0, 1, 0, 3));
  EXPECT_EQ(Cells(work())[0], (std::vector<std::string>{"100", "", "c"}));
  EXPECT_EQ(work().TextMatrix(0, 3), "1");  // the caption moved with its column
  ASSERT_TRUE(forms::input::Untick(*w.Check2));
  EXPECT_EQ(work().GetExplorerBar(), grid::ExplorerBar::None);
}

TEST_F(ToolsTest, OneCopyIsAnnouncedWhenTicked) {
  OpenWith("a\r\n");
  ASSERT_TRUE(forms::input::Tick(*Window().Check3));
  ASSERT_TRUE(forms::input::Untick(*Window().Check3));
  EXPECT_THAT(Boxes(), ElementsAre("ご案内 　氏名か表書きが有る場合 | 全ての枚数を１枚でセットします | ok | ok | ok"));
}

}  // namespace
}  // namespace tarvex::import::testing
