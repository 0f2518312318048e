#include "platform/grid/grid.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/failing_allocation.h"
#include "tests/support/limited_child.h"

namespace tarvex::grid {
namespace {

// Column `col` of rows `first` to the last, top to bottom.
std::vector<std::string> Column(const Grid& grid, int col, int first = 0) {
  std::vector<std::string> texts;
  for (int row = first; row < grid.Rows(); ++row) texts.emplace_back(grid.TextMatrix(row, col));
  return texts;
}

// A grid with a header row and one data row per text in column 0.
void Fill(Grid& grid, const std::vector<std::string>& texts, int col = 0) {
  grid.SetRows(1 + static_cast<int>(texts.size()));
  for (std::size_t i = 0; i < texts.size(); ++i) grid.SetTextMatrix(1 + static_cast<int>(i), col, texts[i]);
}

TEST(GridSize, CountsIncludeFixedRowsAndSettingKeepsTheFirstRows) {
  Grid grid(4, 3, 1, 1);
  EXPECT_EQ(grid.Rows(), 4);
  EXPECT_EQ(grid.Cols(), 3);
  for (int row = 0; row < 4; ++row) grid.SetTextMatrix(row, 2, "r" + std::to_string(row));
  grid.SetCellBackColor({3, 0, 3, 2}, Rgb(1, 2, 3));

  ASSERT_TRUE(grid.SetRows(2));
  EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"r0", "r1"}));
  ASSERT_TRUE(grid.SetRows(4));
  // The rows added at the end are empty, with no colour left from the cut rows.
  EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"r0", "r1", "", ""}));
  EXPECT_EQ(grid.CellBackColor({3, 0, 3, 0}), kPlainColor);

  ASSERT_TRUE(grid.SetRows(1));  // only the header row of a list
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_EQ(grid.TextMatrix(0, 2), "r0");
  EXPECT_FALSE(grid.SetRows(-1));

  ASSERT_TRUE(grid.SetCols(5));
  EXPECT_EQ(grid.TextMatrix(0, 2), "r0");
  EXPECT_EQ(grid.TextMatrix(0, 4), "");
  EXPECT_EQ(grid.ColWidth(4), kDefaultColWidth);
}

TEST(GridSize, ShrinkingKeepsTheCurrentCellInside) {
  Grid grid(10, 4);
  grid.Select(8, 3, 9, 3);
  grid.SetRows(5);
  grid.SetCols(2);
  EXPECT_EQ(grid.Selection(), (CellRange{4, 1, 4, 1}));
  grid.SetRows(0);
  EXPECT_EQ(grid.Row(), -1);
  EXPECT_EQ(grid.FixedRows(), 0);
}

TEST(GridCells, WritesOutsideTheGridFailAndChangeNothing) {
  Grid grid(3, 3);
  EXPECT_FALSE(grid.SetTextMatrix(3, 0, "x"));
  EXPECT_FALSE(grid.SetTextMatrix(0, -1, "x"));
  EXPECT_EQ(grid.TextMatrix(3, 0), "");
  EXPECT_FALSE(grid.SetCellBackColor({0, 0, 3, 2}, Rgb(1, 1, 1)));
  EXPECT_EQ(grid.CellBackColor({0, 0, 0, 0}), kPlainColor);
  EXPECT_FALSE(grid.SetRow(3));
  EXPECT_FALSE(grid.Select(0, 0, 0, 3));
  EXPECT_FALSE(grid.SetColWidth(3, 100));
  EXPECT_FALSE(grid.RemoveRow(3));
  EXPECT_FALSE(grid.InsertRow(4));
}

TEST(GridSelection, NormalisedInEveryDragDirection) {
  struct Case {
    int row, col, rowSel, colSel;
  };
  // Down-right, up-left, down-left, up-right, and a single cell.
  for (const Case& c : {Case{2, 1, 5, 3}, Case{5, 3, 2, 1}, Case{2, 3, 5, 1}, Case{5, 1, 2, 3}}) {
    Grid grid(8, 5);
    grid.DragSelect(c.row, c.col, c.rowSel, c.colSel);
    EXPECT_EQ(grid.Selection(), (CellRange{c.row, c.col, c.rowSel, c.colSel}));
    EXPECT_EQ(grid.NormalizedSelection(), (CellRange{2, 1, 5, 3}));
    EXPECT_EQ(grid.MouseRow(), c.rowSel);
    EXPECT_EQ(grid.MouseCol(), c.colSel);
  }
  Grid grid(8, 5);
  grid.ClickCell(4, 2);
  EXPECT_EQ(grid.NormalizedSelection(), (CellRange{4, 2, 4, 2}));
}

TEST(GridSelection, SettingTheCurrentCellCollapsesTheSelection) {
  Grid grid(8, 5);
  ASSERT_TRUE(grid.Select(2, 1, 5, 3));
  grid.SetRow(4);
  EXPECT_EQ(grid.Selection(), (CellRange{4, 1, 4, 3}));
  grid.SetCol(2);
  EXPECT_EQ(grid.Selection(), (CellRange{4, 2, 4, 2}));
  grid.SetRowSel(6);
  grid.SetColSel(1);
  EXPECT_EQ(grid.NormalizedSelection(), (CellRange{4, 1, 6, 2}));
}

TEST(GridColours, RangesPaintEveryCellAndMixedRangesReportTheTopLeftCell) {
  Grid grid(5, 5);
  grid.SetCellBackColor({1, 1, 4, 4}, Rgb(150, 200, 250));
  EXPECT_EQ(grid.CellBackColor({1, 1, 4, 4}), Rgb(150, 200, 250));
  EXPECT_EQ(grid.CellBackColor({4, 4, 4, 4}), Rgb(150, 200, 250));
  EXPECT_EQ(grid.CellBackColor({0, 0, 0, 0}), kPlainColor);

  grid.SetCellBackColor({2, 1, 2, 4}, kWindowWhite);
  // Mixed: the top-left cell of the normalised rectangle, given in any corner order.
  EXPECT_EQ(grid.CellBackColor({2, 1, 3, 4}), kWindowWhite);
  EXPECT_EQ(grid.CellBackColor({3, 4, 2, 1}), kWindowWhite);
  EXPECT_EQ(grid.CellBackColor({1, 1, 2, 4}), Rgb(150, 200, 250));
  EXPECT_EQ(grid.CellBackColor({0, 0, 4, 4}), kPlainColor);

  // 0 clears back to the plain colours of the grid.
  grid.SetBackColor(Rgb(240, 230, 230));
  grid.SetCellBackColor({1, 1, 4, 4}, kPlainColor);
  EXPECT_EQ(grid.CellBackColor({3, 3, 3, 3}), kPlainColor);
  EXPECT_EQ(grid.ShownBackColor(3, 3), Rgb(240, 230, 230));
  EXPECT_EQ(grid.ShownBackColor(0, 3), kButtonFace);
}

TEST(GridFonts, BoldAndSizeByRange) {
  Grid grid(4, 4);
  grid.SetCellFontBold({3, 3, 3, 3}, true);
  EXPECT_TRUE(grid.CellFontBold({3, 3, 3, 3}));
  EXPECT_FALSE(grid.CellFontBold({2, 2, 3, 3}));
  EXPECT_EQ(grid.CellFontSize({1, 1, 1, 1}), kDefaultFontSize);
  grid.SetCellFontSize({1, 1, 2, 2}, 12);
  grid.SetFontSize(8);
  EXPECT_EQ(grid.CellFontSize({1, 1, 3, 3}), 12);
  EXPECT_EQ(grid.CellFontSize({3, 3, 3, 3}), 8);
  EXPECT_FALSE(grid.SetFontSize(0));
}

TEST(GridWidths, AutoSizeTakesTheWidestCellOfEachColumn) {
  struct Case {
    std::vector<std::string> texts;
    double points;
    int width;
  };
  const Case cases[] = {
      {{"ABC"}, 9, 360},                // 90 + 3 bytes × 9 pt × 10
      {{"元氏名前   "}, 9, 1080},       // 4 full-width (8 bytes) and 3 blanks
      {{"ｱｲ", "〒"}, 9, 270},           // half-width kana 1 byte each, 〒 2 bytes
      {{"ab"}, 9.75, 285},              // 9.75 pt: 90 + 195
      {{"12345", "1", "123"}, 8, 490},  // the widest cell counts
      {{"", ""}, 9, 90},                // empty cells
      {{"①"}, 4, 170},                  // NEC special character, 2 bytes
  };
  for (const Case& c : cases) {
    Grid grid(1, 2, 0, 0);
    grid.SetFontSize(c.points);
    Fill(grid, c.texts, 1);
    ASSERT_TRUE(grid.AutoSize(1, 1));
    EXPECT_EQ(grid.ColWidth(1), c.width) << c.texts.front();
    EXPECT_EQ(grid.ColWidth(0), kDefaultColWidth);
  }
}

TEST(GridWidths, AutoSizeOnlyTouchesItsRangeAndUsesEachCellsOwnSize) {
  Grid grid(3, 4);
  grid.SetColWidth(0, 20);
  grid.SetColWidth(3, 20);
  grid.SetTextMatrix(0, 1, "AB");  // 9 pt: 270
  grid.SetTextMatrix(2, 1, "A");   // 12 pt: 210
  grid.SetCellFontSize({2, 1, 2, 1}, 12);
  grid.SetTextMatrix(1, 2, "ABCDE");  // hidden row and hidden column still count
  grid.SetRowHidden(1, true);
  grid.SetColHidden(2, true);
  ASSERT_TRUE(grid.AutoSize(2, 1));
  EXPECT_EQ(grid.ColWidth(0), 20);
  EXPECT_EQ(grid.ColWidth(1), 270);
  EXPECT_EQ(grid.ColWidth(2), 540);
  EXPECT_EQ(grid.ColWidth(3), 20);
  EXPECT_FALSE(grid.AutoSize(2, 4));

  Grid empty(0, 2, 0, 0);
  ASSERT_TRUE(empty.AutoSize(0, 1));
  EXPECT_EQ(empty.ColWidth(0), kMinAutoWidth);
}

TEST(GridRows, HiddenRowsStayInCountsAndClipText) {
  Grid grid(4, 3);
  Fill(grid, {"a", "b", "c"}, 1);
  grid.SetTextMatrix(2, 2, "b2");
  grid.SetRowHeight(2, 0);  // the row filter's way
  EXPECT_TRUE(grid.RowHidden(2));
  EXPECT_EQ(grid.RowHeight(2), 0);
  EXPECT_EQ(grid.Rows(), 4);
  grid.Select(1, 1, 3, 2);
  EXPECT_EQ(grid.Clip(), "a\t\rb\tb2\rc\t");

  // The history search's way: hidden apart from the height, which it keeps.
  grid.SetRowHeightAll(300);
  EXPECT_FALSE(grid.RowHidden(2));
  grid.SetRowHiddenAll(true);
  grid.SetRowHeightAll(300);
  EXPECT_TRUE(grid.RowHidden(1));
  EXPECT_EQ(grid.RowHeight(1), 0);
  grid.SetRowHidden(1, false);
  EXPECT_EQ(grid.RowHeight(1), 300);
  EXPECT_EQ(grid.Clip(), "a\t\rb\tb2\rc\t");
  EXPECT_EQ(grid.CellTop(3), 300);  // only row 1 is shown above row 3
  // Shown by one rule across and down: nothing past the grid's ends.
  EXPECT_TRUE(grid.RowShown(1));
  EXPECT_FALSE(grid.RowShown(2));
  EXPECT_FALSE(grid.RowShown(grid.Rows()));
  EXPECT_FALSE(grid.ColShown(grid.Cols()));
}

TEST(GridRows, InsertAndRemoveAtTheEnds) {
  Grid grid(1, 2);
  Fill(grid, {"1", "2", "3"}, 1);
  grid.SetCellBackColor({1, 0, 1, 1}, Rgb(9, 9, 9));

  ASSERT_TRUE(grid.InsertRow(grid.Rows()));  // after the last row
  ASSERT_TRUE(grid.InsertRow(0));            // before the header
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"", "", "1", "2", "3", ""}));
  EXPECT_EQ(grid.CellBackColor({2, 0, 2, 0}), Rgb(9, 9, 9));  // colours move with their rows
  EXPECT_EQ(grid.RowHeight(0), kDefaultRowHeight);

  ASSERT_TRUE(grid.RemoveRow(grid.Rows() - 1));
  ASSERT_TRUE(grid.RemoveRow(0));
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"", "1", "2", "3"}));
  ASSERT_TRUE(grid.InsertRow(1));
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"", "", "1", "2", "3"}));

  Grid single(1, 1, 1, 0);
  ASSERT_TRUE(single.RemoveRow(0));
  EXPECT_EQ(single.Rows(), 0);
  EXPECT_EQ(single.FixedRows(), 0);
  EXPECT_EQ(single.Row(), -1);
  EXPECT_FALSE(single.RemoveRow(0));
  ASSERT_TRUE(single.InsertRow(0));
  EXPECT_EQ(single.Row(), 0);
}

TEST(GridRows, ManyRowsRemovedInOneCallWithOneNotice) {
  struct Recorder : GridObserver {
    void LayoutChanged() override { ++layouts; }
    int layouts = 0;
  };
  struct Case {
    std::vector<int> removed;
    std::vector<std::string> left;  // column 0; "" when the call fails
  };
  const Case cases[] = {
      {{5, 1, 3, 3}, {"h", "2", "4", "6"}},  // any order, a row named twice
      {{1, 2, 3, 4, 5, 6}, {"h"}},
      {{0}, {"1", "2", "3", "4", "5", "6"}},
      {{2, 7}, {}},  // row 7 does not exist: nothing is removed
      {{-1}, {}},
  };
  for (const Case& c : cases) {
    Grid grid(1, 2);
    grid.SetTextMatrix(0, 0, "h");
    Fill(grid, {"1", "2", "3", "4", "5", "6"});
    Recorder recorder;
    grid.AddObserver(&recorder);
    const bool removed = grid.RemoveRows(c.removed);
    EXPECT_EQ(removed, !c.left.empty()) << c.removed.front();
    EXPECT_EQ(Column(grid, 0), c.left.empty() ? Column(grid, 0) : c.left);
    if (c.left.empty()) {
      EXPECT_EQ(grid.Rows(), 7);
    }
    EXPECT_EQ(recorder.layouts, removed ? 1 : 0);
    grid.RemoveObserver(&recorder);
  }

  Grid grid(1, 2);
  Fill(grid, {"1", "2", "3", "4"});
  EXPECT_FALSE(grid.RemoveRows(3, 3));
  EXPECT_FALSE(grid.RemoveRows(1, 0));
  ASSERT_TRUE(grid.RemoveRows(2, 2));
  EXPECT_EQ(Column(grid, 0, 1), (std::vector<std::string>{"1", "4"}));
}

// Rows taken aside leave the rows above them, and come back as they were, cells, looks,
// heights and the current cell and selection, in place of whatever rows were put in
// meanwhile; let go of, they free their texts. Their memory changes hands: the grid's
// memory falls by what they take.
TEST(GridRows, RowsTakenAsideComeBackAsTheyWere) {
  Grid grid(1, 3);
  grid.SetTextMatrix(0, 0, "h");
  Fill(grid, {"1", "2", "3"});
  grid.SetCellBackColor({2, 0, 2, 2}, Rgb(1, 2, 3));
  grid.SetRowHeight(3, 500);
  grid.Select(3, 1, 2, 2);
  const std::size_t held = grid.MemoryBytes();

  Grid::RowsAside aside = grid.TakeRowsFrom(1);
  EXPECT_EQ(aside.Count(), 3);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"h"}));
  EXPECT_EQ(grid.Row(), 0);
  EXPECT_EQ(grid.RowSel(), 0);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_LT(grid.RowsBytes(0, grid.Rows()), grid.RowsBytes(0, 1) + Grid::EmptyRowBytes());
  Fill(grid, {"a", "b", "c", "d", "e"});
  grid.SetTextMatrix(0, 0, "H");
  grid.PutBackRows(std::move(aside));
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"H", "1", "2", "3"}));
  EXPECT_EQ(grid.CellBackColor({2, 2, 2, 2}), Rgb(1, 2, 3));
  EXPECT_EQ(grid.CellBackColor({1, 0, 1, 0}), kPlainColor);
  EXPECT_EQ(grid.RowHeight(3), 500);
  EXPECT_EQ(grid.Selection(), (CellRange{3, 1, 2, 2}));
  EXPECT_EQ(grid.DistinctTexts(), 4u);  // "a" to "e" went with their rows

  // Let go of, the rows taken free their texts; nothing taken, nothing comes back.
  Grid::RowsAside gone = grid.TakeRowsFrom(2);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"H", "1"}));
  gone = Grid::RowsAside();
  EXPECT_EQ(grid.DistinctTexts(), 2u);
  Grid::RowsAside none = grid.TakeRowsFrom(2);
  EXPECT_EQ(none.Count(), 0);
  grid.PutBackRows(std::move(none));
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"H", "1"}));
  EXPECT_GT(held, grid.MemoryBytes());
}

constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kGreen = Rgb(0, 255, 0);
constexpr Color kBlue = Rgb(0, 0, 255);

// Row `row` as the operator sees it, over `cols` columns: its height, and each cell's text
// ("_" for none) with its own colour and a "!" when bold.
std::string SeenRow(const Grid& grid, int row, int cols) {
  std::string line = "row " + std::to_string(row) + " (" + std::to_string(grid.RowHeight(row)) + "):";
  for (int col = 0; col < cols; ++col) {
    const std::string_view text = grid.TextMatrix(row, col);
    line += " " + (text.empty() ? std::string("_") : std::string(text));
    const Color color = grid.CellBackColor({row, col, row, col});
    if (color == kRed) line += "/red";
    if (color == kGreen) line += "/green";
    if (color == kBlue) line += "/blue";
    if (color != kPlainColor && color != kRed && color != kGreen && color != kBlue) line += "/" + std::to_string(color);
    if (grid.CellFontBold({row, col, row, col})) line += "!";
  }
  return line;
}

// The whole grid, a line for its counts, its columns, each row and its current cell.
std::vector<std::string> Seen(const Grid& grid) {
  std::vector<std::string> seen;
  seen.push_back("rows " + std::to_string(grid.Rows()) + " cols " + std::to_string(grid.Cols()) + " fixed " +
                 std::to_string(grid.FixedRows()) + "," + std::to_string(grid.FixedCols()));
  std::string widths = "widths";
  for (int col = 0; col < grid.Cols(); ++col)
    widths += " " + std::to_string(grid.ColWidth(col)) + (grid.ColHidden(col) ? " hidden" : "");
  seen.push_back(widths);
  for (int row = 0; row < grid.Rows(); ++row) seen.push_back(SeenRow(grid, row, grid.Cols()));
  seen.push_back("current " + std::to_string(grid.Row()) + "," + std::to_string(grid.Col()) + " to " +
                 std::to_string(grid.RowSel()) + "," + std::to_string(grid.ColSel()) +
                 (grid.Editing() ? " editing" : ""));
  return seen;
}

// Put back, the grid is exactly as it was when its rows were taken, whatever went on
// meanwhile and whether or not a row was taken: its rows, columns and widths, fixed rows
// and columns, current cell and selection; the rows above the index keep what they hold
// now, cut to the columns restored, so that nothing of a row lies past them. Putting back
// allocates nothing, and keeps no text that no cell holds.
TEST(GridRows, PuttingBackLeavesTheGridAsItWasWhenTaken) {
  struct Case {
    const char* what;
    int rows;  // of the grid below, at the take
    int fixedRows;
    int index;
    CellRange selection;
    std::function<void(Grid&)> before;  // at the take, beside the grid below
    std::function<void(Grid&)> meanwhile;
    std::vector<std::string> above;  // the rows above the index, put back
  };
  const auto nothing = [](Grid&) {};
  const std::string captions = "row 0 (240): h0 h1 h2/blue h3/blue";
  const Case cases[] = {
      {"rows taken, others in their place", 5, 1, 1, {3, 1, 2, 2}, nothing,
       [](Grid& grid) {
         grid.SetRows(8);
         for (int row = 1; row < 8; ++row) grid.SetTextMatrix(row, 1, "new");
         grid.SetCellBackColor({1, 0, 7, 3}, kGreen);
         grid.AutoSize(0, 3);
         grid.SetColHidden(2, false);
         grid.SetTextMatrix(0, 0, "H");
         grid.SetRowHeight(0, 300);
         grid.SetFixedRows(0);
         grid.Select(6, 3, 7, 3);
       },
       {"row 0 (300): H h1 h2/blue h3/blue"}},
      {"no row past the index: only the caption row", 1, 1, 1, {0, 1, 0, 2}, nothing,
       [](Grid& grid) {
         grid.SetRows(4);
         grid.SetTextMatrix(3, 1, "new");
         grid.Select(3, 1, 3, 1);
       },
       {captions}},
      {"an index past the rows", 3, 1, 6, {2, 3, 1, 0}, nothing,
       [](Grid& grid) {
         grid.SetTextMatrix(2, 1, "x");
         grid.SetRows(9);
         grid.SetTextMatrix(8, 1, "new");
       },
       {captions, "row 1 (240): r10 r11 r12 r13", "row 2 (240): r20 x/red r22/red r23/red"}},
      {"the columns grown, a row above written past them", 5, 1, 1, {4, 3, 4, 3}, nothing,
       [](Grid& grid) {
         grid.SetCols(7);
         grid.SetTextMatrix(0, 3, "y");
         grid.SetTextMatrix(0, 5, "past");
         grid.SetCellBackColor({0, 1, 0, 1}, kGreen);
         grid.SetCellBackColor({0, 5, 0, 6}, kRed);
         grid.SetColWidth(6, 50);
         grid.SetFixedCols(3);
       },
       {"row 0 (240): h0 h1/green h2/blue y/blue"}},
      {"the columns grown, a row taken looks as a row above cut to them", 5, 1, 1, {0, 0, 0, 0},
       [](Grid& grid) {
         grid.SetCellBackColor({4, 1, 4, 1}, kGreen);
         grid.SetCellBackColor({4, 2, 4, 3}, kBlue);
       },
       [](Grid& grid) {
         grid.SetCols(7);
         grid.SetCellBackColor({0, 1, 0, 1}, kGreen);
         grid.SetCellBackColor({0, 5, 0, 5}, kRed);
       },
       {"row 0 (240): h0 h1/green h2/blue h3/blue"}},
      {"the columns grown, two rows above looking alike past them", 5, 2, 2, {1, 2, 4, 3}, nothing,
       [](Grid& grid) {
         grid.SetCols(6);
         grid.SetCellBackColor({0, 0, 1, 3}, kGreen);
         grid.SetCellBackColor({0, 4, 1, 5}, kRed);
         grid.SetTextMatrix(1, 4, "past");
       },
       {"row 0 (240): h0/green h1/green h2/green h3/green", "row 1 (240): r10/green r11/green r12/green r13/green"}},
      {"the columns grown, a row above looking different only past them", 5, 1, 1, {2, 2, 2, 2}, nothing,
       [](Grid& grid) {
         grid.SetCols(6);
         grid.SetCellBackColor({0, 2, 0, 3}, kPlainColor);
         grid.SetCellBackColor({0, 4, 0, 5}, kRed);
       },
       {"row 0 (240): h0 h1 h2 h3"}},
      {"the columns narrowed, a row above painted to the last", 5, 1, 1, {4, 0, 1, 3}, nothing,
       [](Grid& grid) {
         grid.SetCols(2);
         grid.SetTextMatrix(0, 1, "n");
         grid.SetCellBackColor({0, 1, 0, 1}, kGreen);
       },
       {"row 0 (240): h0 n/green _/green _/green"}},
      {"every row and column gone, a fixed row taken", 5, 2, 1, {0, 2, 4, 1}, nothing,
       [](Grid& grid) {
         grid.SetCols(0);
         grid.SetRows(0);
       },
       {"row 0 (240): _ _ _ _"}},
      {"an editor open on a row put in", 5, 1, 2, {3, 0, 3, 0}, nothing,
       [](Grid& grid) {
         grid.SetRows(4);
         grid.Select(3, 1, 3, 1);
         grid.EditCell();
       },
       {captions, "row 1 (240): r10 r11 r12 r13"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Captions and cells of their own, a band, a bold row, a tall row, widths and a hidden column.
    Grid grid(5, 4, 1, 1);
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 4; ++col)
        grid.SetTextMatrix(row, col, row == 0 ? "h" + std::to_string(col) : "r" + std::to_string(row * 10 + col));
    }
    grid.SetCellBackColor({0, 2, 0, 3}, kBlue);
    grid.SetCellBackColor({2, 1, 2, 3}, kRed);
    grid.SetCellFontBold({3, 0, 3, 3}, true);
    grid.SetRowHeight(3, 500);
    for (int col = 0; col < 4; ++col) grid.SetColWidth(col, 100 * (col + 1));
    grid.SetColHidden(2, true);
    c.before(grid);
    grid.SetRows(c.rows);
    grid.SetFixedRows(c.fixedRows);
    ASSERT_TRUE(grid.Select(c.selection.row1, c.selection.col1, c.selection.row2, c.selection.col2));
    std::vector<std::string> expected = Seen(grid);

    Grid::RowsAside aside = grid.TakeRowsFrom(c.index);
    c.meanwhile(grid);
    {
      // Putting rows back undoes a step that ran out of memory: it may allocate nothing.
      const test_support::AllocationCount allocations;
      grid.PutBackRows(std::move(aside));
      EXPECT_EQ(allocations.Count(), 0u);
    }
    ASSERT_GE(expected.size(), 2 + c.above.size());
    std::copy(c.above.begin(), c.above.end(), expected.begin() + 2);
    EXPECT_EQ(Seen(grid), expected);
    std::set<std::string> held;
    for (int row = 0; row < grid.Rows(); ++row) {
      for (int col = 0; col < grid.Cols(); ++col) {
        if (!grid.TextMatrix(row, col).empty()) held.emplace(grid.TextMatrix(row, col));
      }
    }
    EXPECT_EQ(grid.DistinctTexts(), held.size());
    // Nothing lies past the columns restored: widened again, every row's new cells are
    // empty and plain.
    grid.SetCols(7);
    for (int row = 0; row < grid.Rows(); ++row)
      EXPECT_EQ(SeenRow(grid, row, 7).substr(SeenRow(grid, row, 4).size()), " _ _ _") << row;
  }
}

// Every cell of a small grid against a plain table of all its cells, over a long run of
// writes, paints, size changes and row moves: the grid stores only a row's cells up to
// its last one that differs from the rest of the row, and must read as if it stored all.
TEST(GridStorage, ReadsAsIfEveryCellWereStored) {
  struct Cell {
    std::string text;
    Color color = kPlainColor;
    bool bold = false;
    double points = 0;  // 0: the grid's
  };
  using Table = std::vector<std::vector<Cell>>;
  Grid grid(4, 5, 0, 0);
  int width = 5;
  Table table(4, std::vector<Cell>(5));
  std::mt19937 random(38);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::string texts[] = {"", "a", "東京"};
  const Color colors[] = {kPlainColor, Rgb(1, 2, 3), Rgb(200, 200, 255)};

  auto range = [&]() {
    const int rows = static_cast<int>(table.size());
    CellRange r{pick(rows), pick(width), pick(rows), pick(width)};
    if (pick(2) == 0) r.col2 = width - 1;  // bands painted up to the last column
    return r;
  };
  auto paint = [&](const CellRange& painted, auto apply) {
    const CellRange r = painted.Normalized();
    for (int row = r.row1; row <= r.row2; ++row) {
      for (int col = r.col1; col <= r.col2; ++col) apply(table[row][col]);
    }
  };

  for (int step = 0; step < 4000; ++step) {
    const int rows = static_cast<int>(table.size());
    const int cols = width;
    const int op = rows == 0 ? 6 : pick(11);
    const std::string& text = texts[pick(3)];
    if (op == 0) {
      const int row = pick(rows), col = pick(cols);
      grid.SetTextMatrix(row, col, text);
      table[row][col].text = text;
    } else if (op == 1) {
      const CellRange r = range();
      grid.SetCellText(r, text);
      paint(r, [&](Cell& cell) { cell.text = text; });
    } else if (op == 2) {
      const CellRange r = range();
      const Color color = colors[pick(3)];
      grid.SetCellBackColor(r, color);
      paint(r, [&](Cell& cell) { cell.color = color; });
    } else if (op == 3) {
      const CellRange r = range();
      const bool bold = pick(2) == 0;
      grid.SetCellFontBold(r, bold);
      paint(r, [&](Cell& cell) { cell.bold = bold; });
    } else if (op == 4) {
      const CellRange r = range();
      const double points = pick(2) == 0 ? 9 : 12;
      grid.SetCellFontSize(r, points);
      paint(r, [&](Cell& cell) { cell.points = points; });
    } else if (op == 5) {
      width = 1 + pick(7);
      grid.SetCols(width);
      for (auto& row : table) row.resize(static_cast<std::size_t>(width));
    } else if (op == 6) {
      const int newRows = 1 + pick(6);
      grid.SetRows(newRows);
      table.resize(static_cast<std::size_t>(newRows), std::vector<Cell>(static_cast<std::size_t>(width)));
    } else if (op == 7) {
      const int at = pick(rows + 1);
      grid.InsertRow(at);
      table.insert(table.begin() + at, std::vector<Cell>(static_cast<std::size_t>(width)));
    } else if (op == 8) {
      const int a = pick(rows), b = pick(rows);
      const std::vector<int> gone{a, b};
      grid.RemoveRows(gone);
      table.erase(table.begin() + std::max(a, b));
      if (a != b) table.erase(table.begin() + std::min(a, b));
    } else if (op == 10) {
      const int from = pick(cols), to = pick(cols);
      grid.MoveCol(from, to);
      for (auto& row : table) {
        const Cell moved = row[from];
        row.erase(row.begin() + from);
        row.insert(row.begin() + to, moved);
      }
    } else {
      grid.Select(0, 0, rows - 1, cols - 1);
      const std::string clip = grid.Clip();
      grid.Select(pick(rows), pick(cols), pick(rows), pick(cols));
      grid.SetClip(clip);
      const CellRange r = grid.NormalizedSelection();
      // The same cells, taken from the whole grid's clip text.
      Table before = table;
      for (int row = r.row1; row <= r.row2; ++row) {
        for (int col = r.col1; col <= r.col2; ++col)
          table[row][col].text = before[row - r.row1][col - r.col1].text;
      }
    }

    ASSERT_EQ(grid.Rows(), static_cast<int>(table.size())) << "step " << step;
    ASSERT_EQ(grid.Cols(), width);
    for (int row = 0; row < grid.Rows(); ++row) {
      for (int col = 0; col < grid.Cols(); ++col) {
        const Cell& cell = table[row][col];
        const CellRange at{row, col, row, col};
        ASSERT_EQ(grid.TextMatrix(row, col), cell.text) << "step " << step << " cell " << row << "," << col;
        ASSERT_EQ(grid.CellBackColor(at), cell.color) << "step " << step << " cell " << row << "," << col;
        ASSERT_EQ(grid.CellFontBold(at), cell.bold) << "step " << step << " cell " << row << "," << col;
        ASSERT_EQ(grid.CellFontSize(at), cell.points > 0 ? cell.points : kDefaultFontSize) << "step " << step;
      }
    }
  }
}

// A 501-column work grid and a 51-column list painted in bands as the main window
// paints them: the empty cells after a row's text cost nothing, a band costs one look
// per row however wide it is, and the columns after the text read empty and plain.
TEST(GridStorage, EmptyCellsAfterTheTextAreNotStored) {
  Grid work(1001, 501);
  for (int row = 1; row <= 1000; ++row) {
    for (int col = 1; col <= 20; ++col) work.SetTextMatrix(row, col, "東京都");
  }
  EXPECT_EQ(work.StoredCells(), 1000u * 21);
  EXPECT_EQ(work.TextMatrix(500, 400), "");
  EXPECT_EQ(work.ShownBackColor(500, 400), kWindowWhite);

  Grid list(1001, 51);
  for (int row = 1; row <= 1000; ++row) list.SetTextMatrix(row, 5, "100-0001");
  list.SetCellBackColor({1, 0, 1000, 20}, Rgb(1, 1, 1));
  list.SetCellBackColor({1, 21, 1000, 29}, Rgb(2, 2, 2));
  list.SetCellBackColor({1, 30, 1000, 50}, Rgb(3, 3, 3));
  EXPECT_EQ(list.StoredCells(), 1000u * (6 + 3));  // texts to column 5, a look per band
  EXPECT_EQ(list.ShownBackColor(7, 50), Rgb(3, 3, 3));
  EXPECT_EQ(list.ShownBackColor(7, 29), Rgb(2, 2, 2));
  // Emptied again: the row is back to no stored cells.
  list.SetCellBackColor({1, 0, 1000, 50}, kPlainColor);
  list.SetCellText({1, 0, 1000, 50}, "");
  EXPECT_EQ(list.StoredCells(), 0u);
  // Columns added after a band come plain.
  list.SetCellBackColor({1, 30, 1000, 50}, Rgb(3, 3, 3));
  list.SetCols(53);
  EXPECT_EQ(list.CellBackColor({7, 50, 7, 50}), Rgb(3, 3, 3));
  EXPECT_EQ(list.CellBackColor({7, 51, 7, 52}), kPlainColor);
}

// A history of 1,000 entries as a batch run writes it: the texts every entry repeats
// are kept once, each cell keeps its own text through overwrites, moves and removals,
// and a text goes with the last cell holding it.
TEST(GridStorage, RepeatedTextsAreKeptOnce) {
  Grid history(3, 15, 3, 1);
  for (int entry = 0; entry < 1000; ++entry) {
    for (int i = 0; i < 3; ++i) history.InsertRow(3);
    history.SetTextMatrix(3, 1, "2026/12/12");
    history.SetTextMatrix(3, 2, "株式会社髙橋工務店");
    history.SetTextMatrix(4, 2, "佐藤花子" + std::to_string(entry));
    history.SetTextMatrix(5, 9, "1");
  }
  EXPECT_EQ(history.DistinctTexts(), 3u + 1000u);
  EXPECT_EQ(history.TextMatrix(4, 2), "佐藤花子999");
  EXPECT_EQ(history.TextMatrix(3 + 3 * 999 + 1, 2), "佐藤花子0");

  // A cell written from another cell's text keeps it after the other changes.
  history.SetTextMatrix(6, 3, history.TextMatrix(4, 2));
  history.SetTextMatrix(4, 2, "");
  history.SetTextMatrix(5, 9, std::string(history.TextMatrix(5, 9)) + "/2");
  EXPECT_EQ(history.TextMatrix(6, 3), "佐藤花子999");
  EXPECT_EQ(history.TextMatrix(5, 9), "1/2");
  EXPECT_EQ(history.TextMatrix(8, 9), "1");
  EXPECT_EQ(history.DistinctTexts(), 3u + 1000u + 1u);

  history.SetRow(3);
  history.SetCol(2);
  ASSERT_TRUE(history.Sort(SortOrder::GenericAscending));
  ASSERT_TRUE(history.MoveCol(2, 14));
  int senders = 0;
  for (int row = 3; row < history.Rows(); ++row) senders += history.TextMatrix(row, 14) == "株式会社髙橋工務店";
  EXPECT_EQ(senders, 1000);
  ASSERT_TRUE(history.RemoveRows(3, history.Rows() - 3));
  EXPECT_EQ(history.DistinctTexts(), 0u);
}

// Thousands of distinct texts written over each other and cleared at random, as an
// import and its transfer do: every cell keeps its own text, and the table keeps a text
// exactly while some cell holds it.
TEST(GridStorage, ManyDistinctTextsComeAndGo) {
  constexpr int kRows = 500;
  constexpr int kCols = 4;
  Grid grid(kRows, kCols, 0, 0);
  std::vector<std::string> model(kRows * kCols);
  std::mt19937 random(49);
  for (int step = 1; step <= 100'000; ++step) {
    const int cell = static_cast<int>(random() % model.size());
    const unsigned pick = random() % 3000;  // a third of the writes empty the cell
    const std::string text = pick < 1000 ? "" : "住所" + std::to_string(pick);
    ASSERT_TRUE(grid.SetTextMatrix(cell / kCols, cell % kCols, text));
    model[static_cast<std::size_t>(cell)] = text;
    if (step % 10'000 != 0) continue;
    std::set<std::string> distinct;
    for (int at = 0; at < kRows * kCols; ++at) {
      ASSERT_EQ(grid.TextMatrix(at / kCols, at % kCols), model[static_cast<std::size_t>(at)]) << "step " << step;
      if (!model[static_cast<std::size_t>(at)].empty()) distinct.insert(model[static_cast<std::size_t>(at)]);
    }
    ASSERT_EQ(grid.DistinctTexts(), distinct.size()) << "step " << step;
  }
  // Each row written whole at once holds the same as when written cell by cell.
  const std::vector<std::string_view> row = {"", "住所1", "", ""};
  ASSERT_TRUE(grid.SetRowTexts(7, 0, row));
  EXPECT_FALSE(grid.SetRowTexts(7, 1, row));  // past the last column: nothing written
  std::vector<std::pair<int, std::string>> visited;
  grid.ForEachText(7, [&](int col, std::string_view text) { visited.emplace_back(col, text); });
  EXPECT_EQ(visited, (std::vector<std::pair<int, std::string>>{{1, "住所1"}}));
  grid.SetRows(0);
  EXPECT_EQ(grid.DistinctTexts(), 0u);
  // The last row gone gives back every block of texts and of the rows' text numbers.
  EXPECT_EQ(grid.MemoryBytes(), Grid(0, kCols, 0, 0).MemoryBytes());
}

// The grid counts its memory as the heap gives it: a list of 20,000 rows as the main
// window holds them (numbers, names and addresses of their own, repeated texts, the
// colour bands) counts within a tenth of what the heap handed out for it.
TEST(GridMemory, CountsWhatTheHeapGives) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "the sanitizer's heap is not glibc's";
  const auto heap = [] {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
  };
  constexpr int kRows = 20'000;
  const double before = heap();
  auto list = std::make_unique<Grid>(1, 51);
  const double empty = static_cast<double>(list->MemoryBytes());
  list->SetRows(kRows + 1);
  for (int row = 1; row <= kRows; ++row) {
    list->SetTextMatrix(row, 0, std::to_string(row));
    list->SetTextMatrix(row, 1, "山田商店" + std::to_string(row));
    list->SetTextMatrix(row, 6, "東京都千代田区丸の内一丁目九番一号" + std::to_string(row));
    list->SetTextMatrix(row, 41, "書籍");
    list->SetTextMatrix(row, 48, "1");
  }
  list->SetCellBackColor({1, 0, kRows, 20}, Rgb(230, 245, 255));
  list->SetCellBackColor({1, 21, kRows, 29}, Rgb(250, 234, 210));
  list->SetCellBackColor({1, 30, kRows, 50}, Rgb(253, 247, 220));
  const double counted = static_cast<double>(list->MemoryBytes()) - empty;
  const double given = heap() - before;
  EXPECT_NEAR(counted, given, given / 10) << "per row: counted " << counted / kRows << ", given " << given / kRows;
  list.reset();
  EXPECT_LT(heap() - before, given / 100);
}

// A read may take 16 times its file's size, at least 64 MB and at most the reader's most,
// the file included; a size so large that 16 times it does not fit a number still gets
// the most, and a file that takes the most alone leaves its rows nothing. Where the most is
// less than the size allows, the most holds the read to it; where they are even, the size.
TEST(GridMemory, AReadBudgetGrowsWithTheFileBetweenItsLeastAndItsMost) {
  const ReadBudget budget{std::size_t{1} << 30};
  struct Case {
    std::size_t file;
    std::size_t read;
    std::size_t rows;
    bool heldToMost;
  };
  const Case cases[] = {
      {0, ReadBudget::kLeast, ReadBudget::kLeast, false},
      {std::size_t{10} << 20, std::size_t{160} << 20, std::size_t{150} << 20, false},
      {std::size_t{64} << 20, std::size_t{1} << 30, std::size_t{960} << 20, false},
      {(std::size_t{64} << 20) + 1, std::size_t{1} << 30, (std::size_t{960} << 20) - 1, true},
      {std::size_t{1} << 30, std::size_t{1} << 30, 0, true},
      {SIZE_MAX / 4, std::size_t{1} << 30, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(budget.For(c.file), c.read) << c.file;
    EXPECT_EQ(budget.ForRows(c.file), c.rows) << c.file;
    EXPECT_EQ(budget.HeldToMost(c.file), c.heldToMost) << c.file;
  }
  // The most before the least.
  EXPECT_EQ(ReadBudget{std::size_t{1} << 20}.For(0), std::size_t{1} << 20);
  EXPECT_TRUE(ReadBudget{std::size_t{1} << 20}.HeldToMost(0));
}

// A file whose rows are counted as N times it takes N + 1 times its size with them; the
// largest that fits in a room is the one whose bytes and rows fit, and a byte more does
// not: a quarter of 1 GB with rows of three times the file, 768 MB for a file of 256 MB
// with rows of twice it.
TEST(GridMemory, AFileWithItsRowsTakesItsSizeOnceAndTheRowsCountBeside) {
  struct Case {
    std::size_t rowsPerFileByte;
    std::size_t room;
    std::size_t mostFile;
  };
  const Case cases[] = {
      {3, std::size_t{1} << 30, std::size_t{256} << 20},
      {3, (std::size_t{1} << 30) - 1, (std::size_t{256} << 20) - 1},
      {2, std::size_t{768} << 20, std::size_t{256} << 20},
      {0, 1000, 1000},
  };
  for (const Case& c : cases) {
    const FileWithRows file{c.rowsPerFileByte};
    EXPECT_EQ(file.MostFileBytes(c.room), c.mostFile) << c.rowsPerFileByte << " in " << c.room;
    EXPECT_LE(file.Bytes(c.mostFile), c.room) << c.rowsPerFileByte << " in " << c.room;
    EXPECT_GT(file.Bytes(c.mostFile + 1), c.room) << c.rowsPerFileByte << " in " << c.room;
  }
}

TEST(GridSort, NumericSortIsStableOnEqualKeys) {
  Grid grid(1, 3);
  grid.SetTextMatrix(0, 1, "key");
  const std::vector<std::string> keys = {"10", "2", " 2", "abc", "1.5", "", "2円", "-3", "10"};
  Fill(grid, keys, 1);
  for (int row = 1; row < grid.Rows(); ++row) grid.SetTextMatrix(row, 2, std::to_string(row));
  grid.SetRowHeight(5, 0);  // a hidden row sorts like any other
  grid.SetCellBackColor({7, 1, 7, 2}, Rgb(5, 5, 5));
  grid.SetRow(3);
  grid.SetCol(1);
  ASSERT_TRUE(grid.Sort(SortOrder::NumericAscending));

  // Text values: -3 < 0 ("abc", "") < 1.5 < 2 ("2", " 2", "2円") < 10 (twice), ties in their old order.
  EXPECT_EQ(Column(grid, 2, 1), (std::vector<std::string>{"8", "4", "6", "5", "2", "3", "7", "1", "9"}));
  EXPECT_EQ(grid.TextMatrix(0, 1), "key");                    // the header stays on top
  EXPECT_TRUE(grid.RowHidden(4));                             // old row 5 ("1.5") moved with its height
  EXPECT_EQ(grid.CellBackColor({7, 2, 7, 2}), Rgb(5, 5, 5));  // old row 7 ("2円")

  ASSERT_TRUE(grid.Sort(SortOrder::NumericDescending));
  EXPECT_EQ(Column(grid, 2, 1), (std::vector<std::string>{"1", "9", "2", "3", "7", "5", "4", "6", "8"}));
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(grid.Col(), 1);
}

TEST(GridSort, KeyColumnsRunFromColToColSel) {
  Grid grid(1, 3, 1, 0);
  Fill(grid, {"2", "1", "2", "1"}, 0);
  const std::vector<std::string> second = {"b", "b", "a", "a"};
  for (int row = 1; row <= 4; ++row) grid.SetTextMatrix(row, 1, second[static_cast<std::size_t>(row - 1)]);
  for (int row = 1; row <= 4; ++row) grid.SetTextMatrix(row, 2, std::to_string(row));

  grid.SetCol(1);
  grid.SetColSel(0);  // a selection dragged leftwards names the same keys
  ASSERT_TRUE(grid.Sort(SortOrder::StringAscending));
  EXPECT_EQ(Column(grid, 2, 1), (std::vector<std::string>{"4", "2", "3", "1"}));
  ASSERT_TRUE(grid.Sort(SortOrder::NumericAscending));
  // Column 1 is "a"/"b", value 0 for all: the second key ties and the order of column 0 decides.
  EXPECT_EQ(Column(grid, 2, 1), (std::vector<std::string>{"4", "2", "3", "1"}));
}

TEST(GridClip, SetClipSplitsLinesAndFieldsOverTheSelection) {
  struct Case {
    std::string text;
    std::vector<std::string> cells;  // row-major over the 3 × 2 selection
  };
  const Case cases[] = {
      {"a\tb\r\nc\td\r\n", {"a", "b", "c", "d", "", ""}},
      {"a\tb\rc\td", {"a", "b", "c", "d", "", ""}},
      {"a\tb\tx\rc\r\re\tf\rg",
       {
           "a",
           "b",
           "c",
           "",
           "",
           "",
       }},
      {"a\nb\tc", {"a\nb", "c", "", "", "", ""}},  // an LF alone is text
      {"", {"", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    Grid grid(5, 4);
    grid.SetCellText({0, 0, 4, 3}, "old");
    grid.Select(1, 1, 3, 2);
    grid.SetClip(c.text);
    std::vector<std::string> cells;
    for (int row = 1; row <= 3; ++row) {
      for (int col = 1; col <= 2; ++col) cells.emplace_back(grid.TextMatrix(row, col));
    }
    EXPECT_EQ(cells, c.cells) << c.text;
    EXPECT_EQ(grid.TextMatrix(4, 1), "old");
    EXPECT_EQ(grid.TextMatrix(1, 3), "old");
  }
}

TEST(GridClip, CopyToClipboardPutsTheClipText) {
  Grid grid(3, 3);
  grid.SetCellText({0, 0, 2, 2}, "x");
  grid.Select(2, 2, 1, 1);
  std::vector<std::string> written;
  grid.SetClipboardWriter([&](std::string_view text) { written.emplace_back(text); });
  grid.CopyToClipboard();
  EXPECT_EQ(written, (std::vector<std::string>{"x\tx\rx\tx"}));
}

TEST(GridEditing, EditorWritesTheCellItWasOpenedOn) {
  Grid grid(3, 3);
  grid.SetRow(2);
  grid.SetCol(1);
  ASSERT_TRUE(grid.EditCell());
  EXPECT_EQ(grid.EditRow(), 2);
  grid.SetRow(1);  // the editor stays on its cell
  ASSERT_TRUE(grid.CommitEdit("typed"));
  EXPECT_EQ(grid.TextMatrix(2, 1), "typed");
  EXPECT_FALSE(grid.Editing());
  EXPECT_FALSE(grid.CommitEdit("again"));

  ASSERT_TRUE(grid.EditCell());
  grid.RemoveRow(0);  // rows moved under the editor: it closes
  EXPECT_FALSE(grid.Editing());
}

class Recorder : public GridObserver {
 public:
  void CellsChanged(const CellRange& range) override {
    calls.push_back("cells " + std::to_string(range.row1));
  }
  void LayoutChanged() override { calls.push_back("layout"); }
  void SelectionChanged() override { calls.push_back("selection"); }
  void EditingChanged() override { calls.push_back("editing"); }
  void CellShown(int row, int col) override {
    calls.push_back("shown " + std::to_string(row) + "," + std::to_string(col));
  }
  std::vector<std::string> calls;
};

// A view scrolls to a cell only when told: at the operator's move with the keys and at
// ShowCell, never at the program's Row and Col.
TEST(GridObservers, OnlyTheOperatorsMovesAndShowCellBringACellIntoView) {
  Grid grid(4, 4);
  Recorder recorder;
  grid.AddObserver(&recorder);
  grid.SetRow(2);
  grid.SetCol(3);
  grid.MoveCurrentCell(3, 1);
  EXPECT_FALSE(grid.ShowCell(4, 0));
  EXPECT_TRUE(grid.ShowCell(0, 2));
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"selection", "selection", "selection", "shown 3,1", "shown 0,2"}));
}

// A move key shows the cell it leaves current, or under Shift the selection's end, also where
// it lands on the cell it started from, which the scroll bars or a pick on the row numbers
// may have left out of view; it tells nothing else then. A key on a hidden row shows nothing.
TEST(GridObservers, AMoveKeyThatLandsWhereItStartsShowsThatCell) {
  constexpr int kShift = forms::kShiftMask;
  constexpr int kCtrl = forms::kCtrlMask;
  struct Case {
    const char* what;
    std::function<void(Grid&)> start;  // the data cells are rows 1 to 4, columns 1 to 3
    int key;
    int shift;
    std::vector<std::string> told;
  };
  const auto at = [](int row, int col) { return [=](Grid& grid) { grid.Select(row, col, row, col); }; };
  const auto rowPicked = [](int row) { return [=](Grid& grid) { grid.ClickCell(row, 0); }; };
  const Case cases[] = {
      {"Home at column 1", at(2, 1), forms::kKeyHome, 0, {"shown 2,1"}},
      {"Left at column 1", at(2, 1), forms::kKeyLeft, kCtrl, {"shown 2,1"}},
      {"End at the last column", at(2, 3), forms::kKeyEnd, 0, {"shown 2,3"}},
      {"Right at the last column", at(2, 3), forms::kKeyRight, 0, {"shown 2,3"}},
      {"Up at the first row", at(1, 2), forms::kKeyUp, 0, {"shown 1,2"}},
      {"PageUp at the first row", at(1, 2), forms::kKeyPageUp, 0, {"shown 1,2"}},
      {"Ctrl+Home at the first cell", at(1, 1), forms::kKeyHome, kCtrl, {"shown 1,1"}},
      {"Down at the last row", at(4, 2), forms::kKeyDown, 0, {"shown 4,2"}},
      {"PageDown at the last row", at(4, 2), forms::kKeyPageDown, 0, {"shown 4,2"}},
      {"Ctrl+End at the last cell", at(4, 3), forms::kKeyEnd, kCtrl, {"shown 4,3"}},
      {"Shift+Home at column 1", at(2, 1), forms::kKeyHome, kShift, {"shown 2,1"}},
      {"Shift+Ctrl+End at the last cell", at(4, 3), forms::kKeyEnd, kShift | kCtrl, {"shown 4,3"}},
      {"Home after a pick on row 3's number", rowPicked(3), forms::kKeyHome, 0, {"shown 3,1"}},
      {"Shift+Left after a pick on row 3's number", rowPicked(3), forms::kKeyLeft, kShift, {"shown 3,1"}},
      {"Home on a hidden row",
       [](Grid& grid) {
         grid.Select(2, 1, 2, 1);
         grid.SetRowHiddenAll(true);
       },
       forms::kKeyHome, 0, {}},
  };
  for (const Case& c : cases) {
    Grid grid(5, 4);
    c.start(grid);
    const CellRange selected = grid.Selection();
    Recorder recorder;
    grid.AddObserver(&recorder);
    EXPECT_TRUE(grid.MoveByKey(c.key, c.shift, 1000)) << c.what;
    EXPECT_EQ(grid.Selection(), selected) << c.what;
    EXPECT_EQ(recorder.calls, c.told) << c.what;
    grid.RemoveObserver(&recorder);
  }
}

// Rows put in, taken out or resized are told as those rows, so that a view of many rows
// need not look at the others; a change that moves the fixed rows is the whole layout.
TEST(GridObservers, HearRowsPutInTakenOutAndResizedAsThoseRows) {
  struct Rows : Recorder {
    void SelectionChanged() override {}
    void RowsInserted(int index, int count) override { Note("inserted", index, count); }
    void RowsRemoved(int index, int count) override { Note("removed", index, count); }
    void RowsResized(int first, int last) override { Note("resized", first, last); }
    void Note(const char* what, int a, int b) {
      calls.push_back(std::string(what) + " " + std::to_string(a) + "," + std::to_string(b));
    }
  };
  struct Case {
    std::function<void(Grid&)> change;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {[](Grid& grid) { grid.InsertRow(2); }, {"inserted 2,1"}},
      {[](Grid& grid) { grid.SetRows(8); }, {"inserted 5,3"}},
      {[](Grid& grid) { grid.SetRows(3); }, {"removed 3,2"}},
      {[](Grid& grid) { grid.RemoveRows(1, 3); }, {"removed 1,3"}},
      {[](Grid& grid) { grid.RemoveRow(4); }, {"removed 4,1"}},
      {[](Grid& grid) { grid.SetRowHeight(3, 0); }, {"resized 3,3"}},
      {[](Grid& grid) { grid.SetRowHidden(4, true); }, {"resized 4,4"}},
      {[](Grid& grid) { grid.SetRows(1); }, {"layout"}},  // the second fixed row goes
      {[](Grid& grid) { grid.RemoveRows(0, 2); }, {"removed 0,2"}},
      {[](Grid& grid) { grid.SetRowHiddenAll(true); }, {"layout"}},
      {[](Grid& grid) { grid.RemoveRows(std::vector<int>{2, 4}); }, {"layout"}},
      {[](Grid& grid) { grid.SetRowHeight(9, 100); }, {}},
  };
  for (const Case& c : cases) {
    Grid grid(5, 3, 2);
    Rows rows;
    grid.AddObserver(&rows);
    c.change(grid);
    EXPECT_EQ(rows.calls, c.told) << (c.told.empty() ? "" : c.told.front());
    grid.RemoveObserver(&rows);
  }
}

TEST(GridObservers, HearChangesOnlyWhileRedrawIsOn) {
  Grid grid(3, 3);
  Recorder recorder;
  grid.AddObserver(&recorder);
  grid.SetTextMatrix(2, 0, "a");
  grid.SetRow(1);
  grid.EditCell();
  grid.CancelEdit();
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"cells 2", "selection", "editing", "editing"}));

  recorder.calls.clear();
  grid.SetRedraw(false);
  grid.SetRows(100);
  grid.SetTextMatrix(50, 0, "a");
  EXPECT_TRUE(recorder.calls.empty());
  grid.SetRedraw(true);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"layout", "selection"}));

  grid.RemoveObserver(&recorder);
  recorder.calls.clear();
  grid.SetTextMatrix(0, 0, "b");
  EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace
}  // namespace tarvex::grid
