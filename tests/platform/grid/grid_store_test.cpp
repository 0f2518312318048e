#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/grid.h"
#include "tests/support/failing_allocation.h"

namespace tarvex::grid {
namespace {

// Every cell's text, row by row.
std::vector<std::vector<std::string>> CellsOf(const Grid& grid) {
  std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(grid.Rows()));
  for (int row = 0; row < grid.Rows(); ++row) {
    for (int col = 0; col < grid.Cols(); ++col)
      cells[static_cast<std::size_t>(row)].emplace_back(grid.TextMatrix(row, col));
  }
  return cells;
}

// A text of five bytes, all of one length, so that a text let go of leaves a place the
// next new text takes.
std::string Text(const char* prefix, int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%s%02d", prefix, n % 100);
  return text;
}

// A row written whole from views of its own texts, moved about and mixed with new texts
// that take the places of the texts it lets go of, at widths around the stretches a row
// is shared in and from a column on: every cell gets the text it was given. So do a cell
// written from another cell or from itself, and a range written from one of its cells.
TEST(GridStore, ATextReadFromTheGridMayBeWrittenIntoItAgain) {
  for (const int width : {15, 16, 17, 32, 33, 40}) {
    for (const int firstCol : {0, 1}) {
      Grid grid(1, width, 0, 0);
      std::vector<std::string> expected(static_cast<std::size_t>(width));
      for (int col = 0; col < width; ++col) {
        expected[static_cast<std::size_t>(col)] = Text("old", col);
        grid.SetTextMatrix(0, col, expected[static_cast<std::size_t>(col)]);
      }
      const std::vector<std::string> old = expected;
      std::vector<std::string_view> views;
      for (int col = firstCol; col < width; ++col) {
        std::string& text = expected[static_cast<std::size_t>(col)];
        const int from = (col + width / 2) % width;
        text = col % 3 == 0 ? Text("new", col) : old[static_cast<std::size_t>(from)];
        views.push_back(col % 3 == 0 ? std::string_view(text) : grid.TextMatrix(0, from));
      }
      ASSERT_TRUE(grid.SetRowTexts(0, firstCol, views));
      EXPECT_EQ(CellsOf(grid)[0], expected) << width << " cells from column " << firstCol;
      EXPECT_EQ(grid.DistinctTexts(), std::set<std::string>(expected.begin(), expected.end()).size());
    }
  }

  Grid grid(3, 4, 0, 0);
  grid.SetTextMatrix(0, 0, "a");
  grid.SetTextMatrix(0, 1, "b");
  grid.SetTextMatrix(0, 1, grid.TextMatrix(0, 1));
  grid.SetTextMatrix(2, 3, grid.TextMatrix(0, 0));
  grid.SetTextMatrix(0, 0, grid.TextMatrix(0, 1));
  EXPECT_EQ(CellsOf(grid),
            (std::vector<std::vector<std::string>>{{"b", "b", "", ""}, {"", "", "", ""}, {"", "", "", "a"}}));
  grid.SetCellText({0, 0, 2, 3}, grid.TextMatrix(2, 3));
  EXPECT_EQ(CellsOf(grid), std::vector<std::vector<std::string>>(3, std::vector<std::string>(4, "a")));
  EXPECT_EQ(grid.DistinctTexts(), 1u);
}

// A grid of a header and three rows, some texts shared between cells, some rows longer
// than others; 60 columns, so that a row growing to its full width asks for a size of
// place the grid has not used yet.
constexpr int kCols = 60;

void FillFixture(Grid& grid) {
  grid.SetTextMatrix(0, 0, "番号");
  grid.SetTextMatrix(0, 1, "住所");
  const std::vector<std::string_view> first = {"1", "東京都千代田区", "", "0"};
  grid.SetRowTexts(1, 0, first);
  grid.SetTextMatrix(2, 0, "2");
  grid.SetTextMatrix(2, 1, "東京都千代田区");
  grid.SetTextMatrix(3, 2, "大阪府");
}

// A write that runs out of memory, at each of its allocations in turn: it throws
// std::bad_alloc and leaves every cell as it was, the texts it had shared let go of, so
// that once every row is gone the grid holds no text and has given back every block, as
// a grid that never held any; the write whose allocations all succeed does what it
// should. The readers' row writes take the row they appended away again, as they do.
TEST(GridStore, AWriteThatRunsOutOfMemoryLeavesTheGridAsItWas) {
  // New texts, the last of a length the grid has not held yet.
  const std::string_view address = "北海道札幌市中央区北一条西二丁目一番地 札幌市役所本庁舎十八階";
  const std::vector<std::string_view> newRow = {"3", "北海道札幌市中央区", "", "佐藤花子", "0", address};
  struct Case {
    const char* name;
    std::function<void(Grid&)> write;
  };
  const Case cases[] = {
      {"a new text into a cell past the row's texts",
       [](Grid& grid) { grid.SetTextMatrix(3, kCols - 1, "新しい住所"); }},
      {"another cell's text into a row of none",
       [](Grid& grid) { grid.SetTextMatrix(0, kCols - 1, grid.TextMatrix(1, 1)); }},
      {"a row of new texts", [&](Grid& grid) { grid.SetRowTexts(3, kCols - 6, newRow); }},
      {"a row rewritten from its own texts and new ones",
       [&](Grid& grid) {
         const std::vector<std::string_view> texts = {
             grid.TextMatrix(1, 3), grid.TextMatrix(1, 1), "佐藤花子", grid.TextMatrix(1, 0), "", address};
         grid.SetRowTexts(1, 0, texts);
       }},
      {"a range of a new text",
       [](Grid& grid) {
         grid.SetCellText({1, 2, 3, kCols - 1}, "未定");
       }},
      {"a range from one of its cells",
       [](Grid& grid) {
         grid.SetCellText({1, 0, 3, kCols - 1}, grid.TextMatrix(3, 2));
       }},
      {"a row appended by a reader",
       [&](Grid& grid) {
         const int rows = grid.Rows();
         try {
           grid.SetRows(rows + 1);
           grid.SetRowTexts(rows, 1, newRow);
         } catch (const std::bad_alloc&) {
           grid.SetRows(rows);
           throw;
         }
       }},
      {"the grid's own file loaded",
       [](Grid& grid) {
         std::string line;
         for (int col = 0; col < kCols; ++col) line += "f" + std::to_string(col) + "\t";
         grid.LoadGridBytes(line + " \r\n" + line + " \r\n");
       }},
  };
  const std::size_t emptyBytes = Grid(0, kCols, 0, 0).MemoryBytes();
  for (const Case& c : cases) {
    Grid written(4, kCols, 1, 0);
    FillFixture(written);
    c.write(written);
    const auto after = CellsOf(written);
    for (std::size_t nth = 1;; ++nth) {
      SCOPED_TRACE(testing::Message() << c.name << ", allocation " << nth << " failing");
      Grid grid(4, kCols, 1, 0);
      FillFixture(grid);
      const auto before = CellsOf(grid);
      const std::size_t distinct = grid.DistinctTexts();
      bool failed = false;
      bool threw = false;
      {
        test_support::FailingAllocation failing(nth);
        try {
          c.write(grid);
        } catch (const std::bad_alloc&) {
          threw = true;
        }
        failed = failing.Failed();
      }
      if (!failed) {
        EXPECT_EQ(CellsOf(grid), after);
        break;
      }
      const auto cells = CellsOf(grid);
      const std::size_t held = grid.DistinctTexts();
      EXPECT_TRUE(threw);
      EXPECT_EQ(cells, before);
      EXPECT_EQ(held, distinct);
      grid.SetRows(0);
      EXPECT_EQ(grid.DistinctTexts(), 0u);
      EXPECT_EQ(grid.TextsBytes(), 0u);
      EXPECT_EQ(grid.MemoryBytes(), emptyBytes);
      // One failing allocation told is enough for each write.
      if (!threw || cells != before || held != distinct || grid.DistinctTexts() != 0 ||
          grid.MemoryBytes() != emptyBytes)
        break;
    }
  }
}

}  // namespace
}  // namespace tarvex::grid
