// The print history's entry, search, fold, copy buffer, flat table and report margins,
// on grids set up as the main window sets up its history.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "forms/main/main_data/history_entry.h"
#include "forms/main/main_data/history_search.h"
#include "forms/main/main_data/history_views.h"
#include "forms/main/main_data/print_history.h"
#include "tests/forms/main/main_data/main_data_fixture.h"

namespace tarvex::main_data {
namespace {

using HistoryOperationsTest = MainDataTest;

// A history of whole entries; each entry given as its rows' cells {col, text}.
using Cells = std::vector<std::pair<int, std::string>>;
// The three rows of one history entry, each given as the cells to write into it.
struct Entry {
  Cells a, b, c;
};

// The number of header rows comes from kHistoryHeaderRows, which the tests below take as 3, so
// entries start at rows 3, 6, 9.
void MakeHistory(grid::Grid& history, const std::vector<Entry>& entries) {
  SetUpPrintHistory(history);
  // Each entry takes three rows.
  history.SetRows(kHistoryHeaderRows + 3 * static_cast<int>(entries.size()));
  int row = kHistoryHeaderRows;
  for (const Entry& entry : entries) {
    for (const Cells* cells : {&entry.a, &entry.b, &entry.c}) {
      for (const auto& [col, text] : *cells) history.SetTextMatrix(row, col, text);
      ++row;
    }
  }
  // Numbering writes the entry number into column 0 of each entry's first row, which is why the
  // tests read "1" at row 3 and "2" at row 6.
  NumberHistoryEntries(history);
}

// The flag of every row, header rows included, so the expected vectors start at row 0.
std::vector<bool> Hidden(const grid::Grid& grid) {
  std::vector<bool> hidden;
  for (int row = 0; row < grid.Rows(); ++row) hidden.push_back(grid.RowHidden(row));
  return hidden;
}

// Two entries load to 9 rows (3 header rows plus 2 × 3). Empty cells and half-width katakana
// survive the load, and saving writes back the very bytes read.
TEST_F(HistoryOperationsTest, HandMadeHistoryFileIsWrittenBackByteForByte) {
  const std::string bytes = Fixture("history_2entries.vkr");
  MakeFile(dir_ / "okridatast.vkr", bytes);
  grid::Grid history;
  ASSERT_EQ(LoadPrintHistory(history, dir_ / "okridatast.vkr").status, LoadStatus::kLoaded);
  ASSERT_EQ(history.Rows(), 9);
  EXPECT_EQ(history.TextMatrix(3, 0), "1");
  EXPECT_EQ(history.TextMatrix(6, 0), "2");
  EXPECT_EQ(history.TextMatrix(3, 7), "ﾋﾞﾙ 5F");
  EXPECT_EQ(history.TextMatrix(4, 3), "");
  EXPECT_EQ(history.TextMatrix(4, 12), "お届け通知必要");
  EXPECT_EQ(history.TextMatrix(5, 3), "雑貨～小物");
  EXPECT_EQ(history.TextMatrix(6, 3), "高橋");
  ASSERT_TRUE(SavePrintHistory(history, dir_ / "okridatast.vkr").ok);
  EXPECT_EQ(Contents(dir_ / "okridatast.vkr"), bytes);
}

// Pieces and copies are joined by "/" unless the value is exactly 1, so ("2", 3, "3") gives "2/3"
// and ("", 2, "2") gives "/2". A value of 0 still shows the slash: "1/0".
TEST_F(HistoryOperationsTest, CountTextShowsTheCopiesUnlessOne) {
  const std::tuple<const char*, double, const char*, const char*> cases[] = {
      {"2", 1, "1", "2"}, {"2", 3, "3", "2/3"}, {"", 1, "1", ""}, {"1", 0, "0", "1/0"}, {"", 2, "2", "/2"},
  };
  for (const auto& [pieces, value, text, expected] : cases)
    EXPECT_EQ(HistoryCountText(pieces, value, text), expected) << pieces << " " << value;
}

// The new entry takes rows 3 to 5, and the old one moves to rows 6 to 8 and becomes number 2.
TEST_F(HistoryOperationsTest, InsertedEntriesGoOnTopAndAreRenumbered) {
  grid::Grid history;
  MakeHistory(history, {{{{2, "old"}}, {}, {}}});
  history.SetRowHidden(3, true);
  PrintHistoryEntry entry;
  // Column 0 of row A is overwritten by the entry number, so this text never shows.
  entry.rowA[0] = "ignored";
  entry.rowA[2] = "new A";
  entry.rowB[1] = "佐川";
  entry.rowC[14] = "C14";
  ASSERT_TRUE(InsertHistoryEntry(history, entry));
  ASSERT_EQ(history.Rows(), 9);
  EXPECT_EQ(history.TextMatrix(3, 0), "1");
  EXPECT_EQ(history.TextMatrix(3, 2), "new A");
  EXPECT_EQ(history.TextMatrix(4, 1), "佐川");
  EXPECT_EQ(history.TextMatrix(5, 14), "C14");
  EXPECT_EQ(history.TextMatrix(6, 0), "2");
  EXPECT_EQ(history.TextMatrix(6, 2), "old");
  // New rows are shown and unmarked, whatever the older rows are.
  EXPECT_FALSE(history.RowHidden(3));
  EXPECT_TRUE(history.RowHidden(6));
  EXPECT_EQ(history.CellBackColor({3, 1, 3, 1}), grid::kPlainColor);

  // A two-row grid with one fixed row and column has no room for a history, so the insert refuses
  // and leaves the grid as it was.
  grid::Grid bare(2, 15, 1, 1);
  EXPECT_FALSE(InsertHistoryEntry(bare, entry));
  EXPECT_EQ(bare.Rows(), 2);
}

// Hiragana and katakana fold to half-width katakana with the voicing mark split off ("ぱ" to "ﾊﾟ"),
// full-width ASCII narrows, letters go to lower case, the ideographic space becomes a space and 〜
// becomes ~. Kanji and 〒 stay, and ゝ folds to ヽ, not to a half-width form.
TEST_F(HistoryOperationsTest, SearchFormFoldsWidthKanaAndCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"ﾔﾏﾀﾞ", "ﾔﾏﾀﾞ"},
      {"ヤマダ", "ﾔﾏﾀﾞ"},
      {"やまだ", "ﾔﾏﾀﾞ"},
      {"ぱぴぷ", "ﾊﾟﾋﾟﾌﾟ"},
      {"ABC abc ＡＢＣ", "abc abc abc"},
      {"１２３－４５６７", "123-4567"},
      {"山田　太郎", "山田 太郎"},
      {"髙橋～〒", "髙橋~〒"},
      {"ゝ", "ヽ"},
      {"", ""},
  };
  for (const auto& [text, form] : cases) EXPECT_EQ(SearchForm(text), form) << text;
}

// Three entries at rows 3–5, 6–8 and 9–11, and Whole covers every row and columns 1 to 14.
class PickUpTest : public HistoryOperationsTest {
 protected:
  void SetUp() override {
    HistoryOperationsTest::SetUp();
    MakeHistory(history_, {
                              {{{1, "2010年03月05日"}, {2, "やまだ商店"}}, {{2, "佐藤"}}, {{2, "本"}}},
                              {{{1, "2010年03月04日"}, {2, "鈴木"}}, {{2, "ヤマダ花子"}}, {{2, "ABC"}}},
                              {{{1, "2010年03月04日"}, {2, "田中"}}, {{2, "ｻﾄｳ"}}, {{2, "箱"}}},
                          });
  }
  grid::CellRange Whole() const { return {0, 1, history_.Rows() - 1, 14}; }
  grid::Grid history_;
};

// "ﾔﾏﾀﾞ" matches やまだ商店 in row 3 and ヤマダ花子 in row 7, so entries 1 and 2 are shown whole and entry 3
// is hidden. Row 5, first set to height 0, is brought back to 300.
TEST_F(PickUpTest, AHitInAnyRowShowsTheWholeEntryAndTheHeaders) {
  history_.SetRowHeight(5, 0);
  EXPECT_TRUE(PickUpHistoryRows(history_, Whole(), SearchForm("ﾔﾏﾀﾞ"), 300));
  const std::vector<bool> hidden = {false, false, false, false, false, false,
                                    false, false, false, true,  true,  true};
  EXPECT_EQ(Hidden(history_), hidden);
  // Every row takes the height given, hidden ones included.
  EXPECT_EQ(history_.RowHeight(5), 300);
  EXPECT_TRUE(history_.RowHidden(9));

  // Only ABC in row 8 matches, so entry 2 alone is shown.
  EXPECT_TRUE(PickUpHistoryRows(history_, Whole(), SearchForm("abc"), 300));
  EXPECT_EQ(Hidden(history_), (std::vector<bool>{false, false, false, true, true, true, false, false, false,
                                                 true, true, true}));
}

TEST_F(PickUpTest, RangeLimitsTheColumnsAndAHeaderHitShowsOnlyHeaders) {
  // Rows 9 to 11, column 2 only: ｻﾄｳ is found as さとう, 佐藤 above the range is not.
  EXPECT_TRUE(PickUpHistoryRows(history_, {9, 2, 11, 2}, SearchForm("さとう"), 240));
  EXPECT_EQ(Hidden(history_), (std::vector<bool>{false, false, false, true, true, true, true, true, true,
                                                 false, false, false}));
  // The key is found in the header rows only, so every entry is hidden and the call still reports
  // a hit.
  EXPECT_TRUE(PickUpHistoryRows(history_, Whole(), SearchForm("お届先"), 240));
  EXPECT_EQ(Hidden(history_),
            (std::vector<bool>{false, false, false, true, true, true, true, true, true, true, true, true}));
  // A key never spans two cells.
  EXPECT_FALSE(PickUpHistoryRows(history_, Whole(), SearchForm("05日やまだ"), 240));
}

// The first three entries share row A and row C (column 8 is ignored) and differ only in row B.
// Their run shows row A of the first entry, every row B, and row C of the last: rows 5, 6, 8 and 9
// are hidden. Entry four has other items and stays whole.
TEST_F(HistoryOperationsTest, RepeatedEntriesFoldToFirstRowAEveryRowBAndLastRowC) {
  const Cells sender = {{1, "2010年03月05日"}, {2, "山田"}, {4, "530-0001"}, {5, "大阪"}};
  const Cells items = {{1, "1"}, {2, "本"}, {8, "=帯12"}};
  Cells otherItems = items;
  otherItems[1].second = "箱";
  grid::Grid history;
  MakeHistory(history,
              {
                  {sender, {{2, "一"}}, items},
                  {sender, {{2, "二"}}, items},
                  {sender, {{2, "三"}}, {{1, "1"}, {2, "本"}, {8, "=帯14"}}},  // column 8 not compared
                  {sender, {{2, "四"}}, otherItems},
              });
  CollapseRepeatedEntries(history, true);
  const std::vector<bool> hidden = {false, false, false, false, false, true,  true, false,
                                    true,  true,  false, false, false, false, false};
  EXPECT_EQ(Hidden(history), hidden);
  // With the flag set, column 3 of every row A is bold, including the hidden ones.
  for (int rowA : {3, 6, 9, 12}) EXPECT_TRUE(history.CellFontBold({rowA, 3, rowA, 3})) << rowA;

  // With the flag off nothing turns bold, and two equal entries with empty row B still fold.
  grid::Grid plain;
  MakeHistory(plain, {{sender, {}, items}, {sender, {}, items}});
  CollapseRepeatedEntries(plain, false);
  EXPECT_TRUE(plain.RowHidden(5));
  EXPECT_TRUE(plain.RowHidden(6));
  EXPECT_FALSE(plain.CellFontBold({3, 3, 3, 3}));
}

// The range is given backwards, rows 6 to 3 and columns 4 to 1. Column 3 counts as hidden by width
// and column 4 by flag, which leaves columns 1 and 2. Row 4 is hidden, which leaves rows 3, 5 and
// 6. The buffer is resized to one fixed row and column plus 3 × 2 cells, dropping its old text.
TEST_F(HistoryOperationsTest, CopyBufferTakesShownRowsAndColumns) {
  grid::Grid history;
  MakeHistory(history, {{{{1, "d1"}, {2, "a2"}, {3, "a3"}, {4, "a4"}}, {{2, "b2"}, {3, "b3"}}, {{2, "c2"}}},
                        {{{2, "x2"}}, {}, {}}});
  history.SetColWidth(3, 100);  // too narrow to count as shown
  history.SetColHidden(4, true);
  history.SetRowHidden(4, true);
  grid::Grid buffer(5, 9, 1, 1);
  buffer.SetTextMatrix(4, 8, "left over");
  const std::vector<int> cols = FillHistoryCopy(history, {6, 4, 3, 1}, buffer);
  EXPECT_EQ(cols, (std::vector<int>{1, 2}));
  ASSERT_EQ(buffer.Rows(), 4);
  ASSERT_EQ(buffer.Cols(), 3);
  buffer.Select(1, 1, 3, 2);
  EXPECT_EQ(buffer.Clip(), "d1\ta2\r\tc2\r\tx2");
  EXPECT_EQ(buffer.TextMatrix(0, 1), "");
}

// Entry 1's rows are hidden yet still fill table row 1.
TEST_F(HistoryOperationsTest, FlatTableHasOneRowPerEntryHiddenOnesIncluded) {
  grid::Grid history;
  MakeHistory(history, {
                           {{{1, "2010年03月05日"}, {2, "A2"}, {8, "A8"}},
                            {{1, "佐川"}, {2, "B2"}, {8, "B8"}, {12, "お届け通知必要"}},
                            {{1, "2/3"},
                             {2, "品1"},
                             {7, "品6"},
                             {8, "=代引"},
                             {9, "0"},
                             {10, "1.5"},
                             {11, "1"},
                             {12, "3,000"},
                             {13, "1"}}},
                           {{{1, "2010年03月04日"}}, {}, {}},
                       });
  for (int row = 3; row < 6; ++row) history.SetRowHidden(row, true);
  grid::Grid table;
  BuildFlatHistoryTable(history, table);
  ASSERT_EQ(table.Rows(), 3);
  ASSERT_EQ(table.Cols(), 40);
  // Row A columns 1–8 keep their places and column 9 is empty. Row B columns 2–8 go to 11–17, row
  // C columns 2–7 to 20–25, and row C column 1 to 30. Row C column 8 goes to 31 behind an
  // ideographic space, and row C columns 9–13 go to 32, 33, 35, 36 and 37.
  const std::pair<int, const char*> row1[] = {
      {0, "1"},      {1, "2010年03月05日"},
      {2, "A2"},     {8, "A8"},
      {9, ""},       {11, "B2"},
      {17, "B8"},    {18, ""},
      {20, "品1"},   {25, "品6"},
      {30, "2/3"},   {31, "　=代引"},
      {32, "0"},     {33, "1.5"},
      {34, ""},      {35, "1"},
      {36, "3,000"}, {37, "1"},
      {38, ""},      {39, ""},
  };
  for (const auto& [col, text] : row1) EXPECT_EQ(table.TextMatrix(1, col), text) << col;
  EXPECT_EQ(table.TextMatrix(2, 0), "2");
  EXPECT_EQ(table.TextMatrix(2, 31), "　");
  const std::pair<int, const char*> headers[] = {
      {0, "行"},     {8, "TEL"},   {9, ""},   {11, "お届先氏名0"}, {17, "TEL"}, {20, "品名1"},
      {25, "品名6"}, {31, "指定"}, {35, "○"}, {38, "備考"},        {39, ""}};
  for (const auto& [col, text] : headers) EXPECT_EQ(table.TextMatrix(0, col), text) << col;

  // Rebuilt from scratch: an empty history leaves the header row alone.
  grid::Grid empty;
  SetUpPrintHistory(empty);
  BuildFlatHistoryTable(empty, table);
  EXPECT_EQ(table.Rows(), 1);
  EXPECT_EQ(table.TextMatrix(0, 30), "荷数");
}

// A missing file gives "18" for both margins, and each line is read on its own. "0" and "abc" fall
// back to 18, while " 7mm" is kept trimmed.
TEST_F(HistoryOperationsTest, ReportMarginsFile) {
  const auto path = dir_ / "yousiic.vkr";
  ReportMargins margins = ReadReportMargins(path);
  EXPECT_EQ(margins.leftRight, "18");
  EXPECT_EQ(margins.topBottom, "18");

  MakeFile(path, "12.5\r\n0\r\n");
  margins = ReadReportMargins(path);
  EXPECT_EQ(margins.leftRight, "12.5");
  EXPECT_EQ(margins.topBottom, "18");
  MakeFile(path, "abc\r\n 7mm\r\n");
  margins = ReadReportMargins(path);
  EXPECT_EQ(margins.leftRight, "18");
  EXPECT_EQ(margins.topBottom, "7mm");

  // The file always holds 14 CRLF lines: the two values, then 12 lines of one space each.
  ASSERT_TRUE(WriteReportMargins(path, {"12.5", "0"}));
  std::string expected = "12.5\r\n0\r\n";
  for (int i = 0; i < 12; ++i) expected += " \r\n";
  EXPECT_EQ(Contents(path), expected);
}

}  // namespace
}  // namespace tarvex::main_data
