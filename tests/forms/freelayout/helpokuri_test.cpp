#include "forms/freelayout/helpokuri.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "freelayout_fixture.h"
#include "platform/forms/operator_input.h"

namespace tarvex::freelayout {
namespace {

namespace input = forms::input;

std::string Half(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// Each U+3000 is three bytes in UTF-8, so the count is in characters, not bytes.
std::string Full(int n) {
  std::string blanks;
  for (int i = 0; i < n; ++i) blanks += "\u3000";
  return blanks;
}

class HelpokuriTest : public FreeLayoutTest {
 protected:
  void SetUp() override {
    FreeLayoutTest::SetUp();
    // The window is left open modally, so every test starts with it loaded.
    forms::ShowModal(Program::Forms().Get("helpokuri"));
  }
  helpokuri& Window() { return dynamic_cast<helpokuri&>(*Program::Forms().Get("helpokuri")); }
};

// The list with its blanks counted out: the rows where they matter, the names, and
// nothing else but the row numbers.
TEST_F(HelpokuriTest, TheListWithItsBlanks) {
  // Row to column-1 text; any row missing from the map must be empty.
  std::map<int, std::string> expected = {
      {1, "変数表は下記の通りです(変数はセル名にセットします)"},
      {2, Half(2) + "変数" + Half(2) + "範囲" + Full(3) + "内容[**を変数に加算すると" + Full(1) +
              "総ての変数に代入出来ます]"},
      {3, Full(11) + "[例" + Full(1) + "**氏名1(セル名にセットせずセルに直接入力となります)]"},
      {6, "**元氏名" + Half(1) + Full(5) + "元氏名前+元氏名後"},
      {7, "**元氏名前"},
      {8, "**元氏名後"},
      {9, "**元電話"},
      {10, "**元〒" + Half(13) + "元〒番号７桁"},
      {19, "**元住所前"},
      {20, "**元住所中"},
      {21, "**元住所後"},
      {24, "**氏名" + Half(1) + Full(6) + "氏名前+氏名後"},
      {25, "**氏名前"},
      {26, "**氏名後"},
      {27, "**電話"},
      {28, "**〒" + Half(15) + "〒番号７桁"},
      {37, "**住所前"},
      {38, "**住所中"},
      {39, "**住所後"},
  };
  // Rows 11 to 18 and 29 to 36 hold the postal digits; for n = 3, row 13 reads "**元〒3", 12 spaces,
  // "元〒番号", a space and "3文字目".
  for (int n = 1; n <= 8; ++n) {
    const std::string digit = std::to_string(n);
    const std::string place = n == 2 ? "字目" : "文字目";
    expected[10 + n] = "**元〒" + digit + Half(12) + "元〒番号" + Half(1) + digit + place;
    expected[28 + n] = "**〒" + digit + Half(14) + "〒番号" + Half(1) + digit + place;
  }
  for (int n = 1; n <= 6; ++n) expected[41 + n] = "**品名" + std::to_string(n);

  const grid::GridControl& list = *Window().vsFlexGrid1;
  EXPECT_EQ(Window().Caption(), "変数　送り状");
  ASSERT_EQ(list.Rows(), 80);
  EXPECT_EQ(list.TextMatrix(0, 0), "");
  // Row 0's number cell stays empty; every other row shows its own number.
  for (int row = 0; row < 80; ++row) {
    SCOPED_TRACE(row);
    auto text = expected.find(row);
    EXPECT_EQ(list.TextMatrix(row, 1), text == expected.end() ? "" : text->second);
    if (row > 0) {
      EXPECT_EQ(list.TextMatrix(row, 0), std::to_string(row));
    }
  }
  EXPECT_EQ(list.FontName(), "ＭＳ ゴシック");
}

TEST_F(HelpokuriTest, EscInTheGridClosesAndNoOtherKey) {
  // Enter, space, "A" and F1 by key code leave the window open; only 27, Esc, unloads it.
  for (int key : {13, 32, 65, 112}) {
    ASSERT_TRUE(input::Key(*Window().vsFlexGrid1, key));
    EXPECT_TRUE(Window().IsModal()) << key;
  }
  ASSERT_TRUE(input::Key(*Window().vsFlexGrid1, 27));
  EXPECT_FALSE(Window().IsLoaded());
}

TEST_F(HelpokuriTest, CopyPutsTheSelectionOnTheClipboard) {
  desktop_.SetClipboardText("old");
  // Rows 27 to 28, both columns: the copy replaces the clipboard's "old" with cells joined by tab
  // and "\r".
  Window().vsFlexGrid1->Select(27, 0, 28, 1);
  ASSERT_TRUE(input::Click(*Window().Command3));
  EXPECT_EQ(desktop_.ClipboardText(), "27\t**電話\r28\t**〒" + Half(15) + "〒番号７桁");
  ASSERT_TRUE(input::Click(*Window().Command1));
  EXPECT_FALSE(Window().IsLoaded());
}

// The grid follows the window only past 5000 twips, each way on its own.
TEST_F(HelpokuriTest, TheGridFollowsTheWindowPast5000Twips) {
  struct Case {
    int width, height;
    int gridWidth, gridHeight;
  };
  helpokuri& w = Window();
  const int startWidth = w.vsFlexGrid1->Width();
  const int startHeight = w.vsFlexGrid1->Height();
  // The grid sits 250 twips narrower and 850 twips shorter than the window.
  EXPECT_EQ(startWidth, w.Width() - 250);
  EXPECT_EQ(startHeight, w.Height() - 850);
  // A size of 5000 or less leaves that side of the grid as it was: 4000x5001 keeps the width 4751
  // from the case before and sets the height to 5001 − 850 = 4151.
  const Case cases[] = {
      {5000, 5000, startWidth, startHeight},
      {5001, 5000, 4751, startHeight},
      {4000, 5001, 4751, 4151},
      {12000, 9000, 11750, 8150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    w.SetWidth(c.width);
    w.SetHeight(c.height);
    EXPECT_EQ(w.vsFlexGrid1->Width(), c.gridWidth);
    EXPECT_EQ(w.vsFlexGrid1->Height(), c.gridHeight);
  }
}

}  // namespace
}  // namespace tarvex::freelayout
