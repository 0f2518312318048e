#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/scripted_desktop.h"
#include "platform/grid/grid.h"

namespace tarvex::grid {
namespace {

// A grid whose events write what they see into a log.
class GridEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid_ = std::make_unique<Grid>(6, 5);
    Grid& grid = *grid_;
    grid.MouseDown = [&](int button, int, double, double) { Log("down" + std::to_string(button)); };
    grid.MouseUp = [&](int button, int, double, double) { Log("up" + std::to_string(button)); };
    grid.Click = [&] { Log("click"); };
    grid.DblClick = [&] { Log("dblclick"); };
    grid.RowColChange = [&] { Log("move"); };
  }
  void Log(const std::string& event) {
    log_.push_back(event + " " + std::to_string(grid_->Row()) + "," + std::to_string(grid_->Col()));
  }

  std::unique_ptr<Grid> grid_;
  std::vector<std::string> log_;
};

TEST_F(GridEventsTest, ProgramWritesRaiseNoEvent) {
  grid_->SetRow(3);
  grid_->SetCol(2);
  grid_->Select(1, 1, 4, 4);
  grid_->SetTextMatrix(1, 1, "x");
  grid_->SetRows(2);
  EXPECT_TRUE(log_.empty());
}

TEST_F(GridEventsTest, ClicksRaiseTheirEventsInOrder) {
  grid_->ClickCell(3, 2);
  EXPECT_EQ(log_, (std::vector<std::string>{"down1 1,1", "move 3,2", "up1 3,2", "click 3,2"}));

  log_.clear();
  grid_->ClickCell(3, 2);  // same cell: no move
  EXPECT_EQ(log_, (std::vector<std::string>{"down1 3,2", "up1 3,2", "click 3,2"}));

  log_.clear();
  grid_->DoubleClickCell(4, 4);
  EXPECT_EQ(log_, (std::vector<std::string>{"down1 3,2", "move 4,4", "up1 4,4", "click 4,4", "dblclick 4,4",
                                            "up1 4,4"}));

  log_.clear();
  grid_->ClickCell(1, 1, kRightButton);  // the right button moves nothing and is no click
  EXPECT_EQ(log_, (std::vector<std::string>{"down2 4,4", "up2 4,4"}));
  EXPECT_EQ(grid_->MouseRow(), 1);

  log_.clear();
  grid_->MoveCurrentCell(2, 2);  // keyboard
  EXPECT_EQ(log_, (std::vector<std::string>{"move 2,2"}));
}

TEST_F(GridEventsTest, FixedCellsSelectWholeRowsAndColumns) {
  grid_->DragSelect(3, 0, 5, 0);  // down the row-number column
  EXPECT_EQ(grid_->Selection(), (CellRange{3, 1, 5, 4}));
  EXPECT_EQ(grid_->MouseRow(), 5);
  EXPECT_EQ(grid_->MouseCol(), 0);

  grid_->DragSelect(0, 2, 0, 3);  // along the header row
  EXPECT_EQ(grid_->Selection(), (CellRange{1, 2, 5, 3}));

  log_.clear();
  grid_->ClickCell(0, 0);  // the top-left cell moves nothing
  EXPECT_EQ(grid_->Selection(), (CellRange{1, 2, 5, 3}));
  EXPECT_EQ(log_, (std::vector<std::string>{"down1 1,2", "up1 1,2", "click 1,2"}));

  grid_->ClickCell(-1, -1);  // outside the cells
  EXPECT_EQ(grid_->MouseRow(), -1);
  EXPECT_EQ(grid_->Selection(), (CellRange{1, 2, 5, 3}));
}

// What the window's key tests do not reach: a selection of whole rows that a program write
// narrowed extends by cells, and grids without a shown data cell to move to.
TEST_F(GridEventsTest, ShiftExtendsWholeRowsOnlyWhileTheSelectionSpansTheDataColumns) {
  constexpr int kRight = 39;
  constexpr int kDown = 40;
  grid_->ClickCell(2, 0);
  grid_->SetRow(3);  // still whole rows
  grid_->MoveByKey(kDown, forms::kShiftMask, 0);
  grid_->MoveByKey(kRight, forms::kShiftMask, 0);
  EXPECT_EQ(grid_->Selection(), (CellRange{3, 1, 4, 4}));
  grid_->SetCol(2);  // one column now
  grid_->MoveByKey(kRight, forms::kShiftMask, 0);
  EXPECT_EQ(grid_->Selection(), (CellRange{3, 2, 4, 3}));
}

// Every move key, with and without Shift and Ctrl, from a current cell in a hidden row (a
// list filtered by a text no row holds): along the row, to the corners, nothing moves,
// with the columns shown and hidden alike.
TEST_F(GridEventsTest, KeysMoveNothingWhereNoDataCellIsShown) {
  grid_->SetRow(2);
  grid_->SetCol(2);
  grid_->SetRowHiddenAll(true);
  const auto eachKeyMovesNothing = [&](const char* what) {
    for (int key = 33; key <= 40; ++key) {
      for (int shift :
           {0, int{forms::kShiftMask}, int{forms::kCtrlMask}, forms::kShiftMask | forms::kCtrlMask}) {
        EXPECT_TRUE(grid_->MoveByKey(key, shift, 1000)) << key;
        EXPECT_EQ(grid_->Selection(), (CellRange{2, 2, 2, 2})) << what << ": " << key << " " << shift;
      }
    }
  };
  eachKeyMovesNothing("the rows hidden");
  for (int col = 1; col < 5; ++col) grid_->SetColHidden(col, true);
  eachKeyMovesNothing("the rows and the columns hidden");
  grid_->SetColHiddenAll(false);
  grid_->SetRows(1);  // the fixed row alone
  grid_->MoveByKey(40, 0, 1000);
  grid_->MoveByKey(35, forms::kCtrlMask, 1000);
  EXPECT_EQ(grid_->Selection(), (CellRange{0, 2, 0, 2}));
  EXPECT_TRUE(log_.empty());
}

TEST_F(GridEventsTest, AHandlerMayDestroyTheGrid) {
  grid_->Click = [&] { grid_.reset(); };
  grid_->DoubleClickCell(2, 2);  // the rest of the double-click never runs
  EXPECT_EQ(grid_, nullptr);
}

TEST_F(GridEventsTest, TypingNeedsAnOpenEditorOrAnEditableGrid) {
  grid_->ClickCell(2, 3);
  EXPECT_FALSE(grid_->TypeText("no"));
  EXPECT_EQ(grid_->TextMatrix(2, 3), "");

  grid_->DblClick = [&] { grid_->EditCell(); };  // as a form opens the editor
  grid_->DoubleClickCell(2, 3);
  EXPECT_TRUE(grid_->TypeText("yes"));
  EXPECT_EQ(grid_->TextMatrix(2, 3), "yes");

  grid_->SetEditable(true);
  grid_->ClickCell(3, 3);
  EXPECT_TRUE(grid_->TypeText("typed"));
  EXPECT_EQ(grid_->TextMatrix(3, 3), "typed");
  grid_->SetRow(0);  // a fixed cell takes no typing
  EXPECT_FALSE(grid_->TypeText("header"));
}

// What an input method delivers: the look-alikes become their code page 932 twins; a text
// holding any other character code page 932 cannot hold is refused with a beep, the editor
// closed and the cell as it was.
TEST_F(GridEventsTest, TypingTakesTwinsAndRefusesWhatCannotBeHeld) {
  desktop::ScriptedDesktop desktop;
  desktop::ScopedDesktop scope(desktop);
  grid_->SetEditable(true);
  grid_->ClickCell(2, 3);
  EXPECT_TRUE(grid_->TypeText("\u301C\u00A5\u00A0\u2014"));
  EXPECT_EQ(grid_->TextMatrix(2, 3), "\uFF5E\\ \u2015");
  for (const char* refused : {"😀", "a𠮷"}) {
    EXPECT_TRUE(grid_->TypeText(refused)) << refused;
    EXPECT_EQ(grid_->TextMatrix(2, 3), "\uFF5E\\ \u2015") << refused;
    EXPECT_FALSE(grid_->Editing()) << refused;
  }
  EXPECT_EQ(desktop.Beeps(), 2);
}

// Rows of the 6 x 5 grid: column 1 a name, column 2 an amount, column 3 a mark.
class CaptionGestureTest : public GridEventsTest {
 protected:
  void SetUp() override {
    GridEventsTest::SetUp();
    const char* rows[][3] = {
        {"b", "10", "x"}, {"a", "9", ""}, {"c", "100", ""}, {"10", "abc", ""}, {"", "2", ""}};
    for (int row = 1; row <= 5; ++row) {
      grid_->SetTextMatrix(row, 0, std::to_string(row));
      for (int col = 1; col <= 3; ++col) grid_->SetTextMatrix(row, col, rows[row - 1][col - 1]);
    }
    grid_->SetTextMatrix(0, 2, "amount");
    grid_->SetCellBackColor({1, 3, 1, 3}, Rgb(255, 0, 0));
    grid_->SetColWidth(3, 500);
  }
  std::vector<std::string> Column(int col) const {
    std::vector<std::string> texts;
    for (int row = 1; row < grid_->Rows(); ++row) texts.emplace_back(grid_->TextMatrix(row, col));
    return texts;
  }
};

TEST_F(CaptionGestureTest, ACaptionClickSortsNumbersBeforeTextsThenTheOtherWayRound) {
  grid_->SetExplorerBar(ExplorerBar::SortAndMove);
  grid_->ClickCell(0, 2);
  EXPECT_EQ(Column(2), (std::vector<std::string>{"2", "9", "10", "100", "abc"}));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"5", "2", "1", "3", "4"}));
  EXPECT_EQ(grid_->SortCol(), 2);
  EXPECT_TRUE(grid_->SortAscending());
  // The current cell did not move and no column was selected.
  EXPECT_EQ(log_, (std::vector<std::string>{"down1 1,1", "up1 1,1", "click 1,1"}));
  EXPECT_EQ(grid_->ColSel(), 1);
  grid_->ClickCell(0, 2);
  EXPECT_EQ(Column(2), (std::vector<std::string>{"abc", "100", "10", "9", "2"}));
  EXPECT_FALSE(grid_->SortAscending());
  // Another column starts ascending again; texts by their bytes, the empty one first.
  grid_->ClickCell(0, 1);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"10", "", "a", "b", "c"}));
  EXPECT_TRUE(grid_->SortAscending());
}

TEST_F(CaptionGestureTest, ACaptionDraggedOntoAnotherColumnMovesTheColumn) {
  grid_->SetExplorerBar(ExplorerBar::Move);
  grid_->ClickCell(0, 2);  // moving only: a click sorts nothing
  EXPECT_EQ(Column(2), (std::vector<std::string>{"10", "9", "100", "abc", "2"}));
  grid_->Select(1, 3, 1, 3);
  grid_->DragSelect(0, 3, 0, 1);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"x", "", "", "", ""}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"b", "a", "c", "10", ""}));
  EXPECT_EQ(grid_->TextMatrix(0, 3), "amount");
  EXPECT_EQ(grid_->CellBackColor({1, 1, 1, 1}), Rgb(255, 0, 0));
  EXPECT_EQ(grid_->ColWidth(1), 500);
  EXPECT_EQ(grid_->Col(), 1);  // the current cell went with its column
  // And back to the right end.
  grid_->DragSelect(0, 1, 0, 4);
  EXPECT_EQ(Column(4), (std::vector<std::string>{"x", "", "", "", ""}));
  EXPECT_EQ(grid_->CellBackColor({1, 4, 1, 4}), Rgb(255, 0, 0));
  EXPECT_EQ(grid_->CellBackColor({1, 3, 1, 3}), kPlainColor);
}

TEST_F(CaptionGestureTest, WithoutTheGesturesACaptionSelectsItsColumn) {
  grid_->ClickCell(0, 2);
  EXPECT_EQ(grid_->NormalizedSelection(), (CellRange{1, 2, 5, 2}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"10", "9", "100", "abc", "2"}));
  EXPECT_EQ(grid_->SortCol(), -1);
}

}  // namespace
}  // namespace tarvex::grid
