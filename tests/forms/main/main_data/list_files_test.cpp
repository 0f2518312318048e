/*
 * Tests that shipment and batch list files load into grids and save back to the same bytes. The
 * tests also cover row numbering, padding to nine rows, cell trimming, tab-split parsing, headers,
 * band colours and moving an unreadable list aside. Each test writes its input into the fixture's
 * temporary folder and sets up a grid with SetUpShipmentList or SetUpBatchList. It then loads the
 * file or appends bytes, checks cells and saves. Round trips compare the saved file with the bytes
 * first written, read back through Contents.
 */
#include "forms/main/main_data/list_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/line_file.h"
#include "tests/forms/main/main_data/main_data_fixture.h"

namespace tarvex::main_data {
namespace {

using ListFilesTest = MainDataTest;

// A line of 50 empty fields, which Line writes as one space each; this is what a padding row saves
// as.
std::string BlankLine() {
  return Line({}, 50);
}
// Drops the CR LF that Line appends, so the line still ends with its space after the fiftieth tab
// but has no line ending.
std::string WithoutEnding(std::string line) {
  return line.substr(0, line.size() - 2);
}

TEST_F(ListFilesTest, ListOfTwelveRowsComesBackByteForByte) {
  const std::string original = Fixture("list_12rows.vkr");
  MakeFile(dir_ / "TOOKRIDD.vkr", original);
  grid::Grid list;
  SetUpShipmentList(list);
  EXPECT_EQ(LoadShipmentList(list, dir_ / "TOOKRIDD.vkr").status, LoadStatus::kLoaded);
  // Twelve file rows plus the header row.
  ASSERT_EQ(list.Rows(), 13);

  // Code page 932 specials and half-width kana arrive as text, numbered rows, trimmed cells.
  EXPECT_EQ(list.TextMatrix(1, 0), "1");
  // Column 0 holds the row number set by the load, not a field of the file.
  EXPECT_EQ(list.TextMatrix(12, 0), "12");
  EXPECT_EQ(list.TextMatrix(1, 1), "髙橋商店");
  EXPECT_EQ(list.TextMatrix(1, 4), "ﾀｶﾊｼ ｼｮｳﾃﾝ");
  EXPECT_EQ(list.TextMatrix(1, 8), "①ビル　３階");
  EXPECT_EQ(list.TextMatrix(1, 41), "衣類～雑貨");
  EXPECT_EQ(list.TextMatrix(1, 30), "代引2010年03月25日帯12種001A数(3)");
  EXPECT_EQ(list.TextMatrix(5, 21), "ｶﾞｷﾞｸﾞｹﾞｺﾞ");
  EXPECT_EQ(list.TextMatrix(5, 43), "a\\b");
  EXPECT_EQ(list.TextMatrix(5, 50), "last");
  EXPECT_EQ(list.TextMatrix(3, 48), "3");
  // An empty cell reads back as the empty string.
  EXPECT_EQ(list.TextMatrix(3, 47), "");
  EXPECT_EQ(list.TextMatrix(4, 1), "");

  ASSERT_TRUE(SaveShipmentList(list, dir_ / "TOOKRIDD.vkr").ok);
  // Saving must give the fixture back exactly, so trimming on load must not lose anything the
  // writer needs.
  EXPECT_EQ(Contents(dir_ / "TOOKRIDD.vkr"), original);

  grid::Grid batch;
  SetUpBatchList(batch);
  // A separate copy checks the batch reader and writer on their own.
  MakeFile(dir_ / "TOOKRIDD9.vkr", original);
  LoadBatchList(batch, dir_ / "TOOKRIDD9.vkr");
  // The batch list loads the same twelve rows and adds no padding.
  EXPECT_EQ(batch.Rows(), 13);
  ASSERT_TRUE(SaveBatchList(batch, dir_ / "TOOKRIDD9.vkr").ok);
  EXPECT_EQ(Contents(dir_ / "TOOKRIDD9.vkr"), original);
}

TEST_F(ListFilesTest, ThreeRowListComesBackAsNineLines) {
  const std::string three = Fixture("list_3rows.vkr");
  MakeFile(dir_ / "TOOKRIDD.vkr", three);
  grid::Grid list;
  SetUpShipmentList(list);
  LoadShipmentList(list, dir_ / "TOOKRIDD.vkr");
  // Three file rows are padded with six unnumbered rows to nine data rows, plus the header.
  ASSERT_EQ(list.Rows(), 10);
  EXPECT_EQ(list.TextMatrix(3, 0), "3");
  EXPECT_EQ(list.TextMatrix(4, 0), "");  // the padding rows are unnumbered
  EXPECT_EQ(list.Row(), 1);

  ASSERT_TRUE(SaveShipmentList(list, dir_ / "TOOKRIDD.vkr").ok);
  std::string expected = three;
  // Each padding row saves as a blank line, so the file grows from three lines to nine.
  for (int i = 0; i < 6; ++i) expected += BlankLine();
  EXPECT_EQ(Contents(dir_ / "TOOKRIDD.vkr"), expected);

  // The next start reads nine rows of the file and adds none.
  LoadShipmentList(list, dir_ / "TOOKRIDD.vkr");
  // The file now has nine lines, so nothing is padded and row 9 carries a number.
  EXPECT_EQ(list.Rows(), 10);
  EXPECT_EQ(list.TextMatrix(9, 0), "9");
}

TEST_F(ListFilesTest, CellsAreWrittenThroughNullTrimAndReadTrimmed) {
  grid::Grid list;
  SetUpShipmentList(list);
  list.SetTextMatrix(1, 1, "  abc  ");
  // Four bytes with two NULs: each NUL is written as a space and the trailing one is trimmed,
  // giving "x y".
  list.SetTextMatrix(1, 2, std::string("x\0y\0", 4));
  // TAB, CR and LF in a cell each become a space, so a field cannot split its line or row.
  list.SetTextMatrix(1, 3, "a\tb\rc\nd");
  list.SetTextMatrix(1, 4, "tab at end\t");
  // A cell of only blanks saves as an empty field, which Line writes as a single space.
  list.SetTextMatrix(1, 5, "   ");
  // Column 0 is never written; a line starts at column 1.
  list.SetTextMatrix(1, 0, "ignored");
  // Writing trims only trailing blanks, so "  abc  " is saved as "  abc".
  EXPECT_EQ(ListFileBytes(list), Line({{1, "  abc"}, {2, "x y"}, {3, "a b c d"}, {4, "tab at end"}}, 50));

  grid::Grid back;
  SetUpShipmentList(back);
  // Only the header row is left, so the appended line becomes row 1.
  back.SetRows(1);
  AppendListRows(back, ListFileBytes(list));
  ASSERT_EQ(back.Rows(), 2);
  EXPECT_EQ(back.TextMatrix(1, 0), "1");
  // Reading trims both ends: the saved "  abc" comes back as "abc".
  EXPECT_EQ(back.TextMatrix(1, 1), "abc");
  EXPECT_EQ(back.TextMatrix(1, 3), "a b c d");
  EXPECT_EQ(back.TextMatrix(1, 6), "");
}

TEST_F(ListFilesTest, LinesOfOtherShapesFillWhatTheirTabsReach) {
  struct Case {
    std::string line;
    std::vector<std::pair<int, std::string>> cells;  // every other column 1 to 50 is empty
  };
  std::string fiftyFive;
  // 55 tab-ended fields and a tail; fields past column 50 are dropped.
  for (int col = 1; col <= 55; ++col) fiftyFive += "c" + std::to_string(col) + "\t";
  std::vector<std::pair<int, std::string>> fifty;
  for (int col = 1; col <= 50; ++col) fifty.emplace_back(col, "c" + std::to_string(col));
  // A field counts only if a tab follows it. "a\tb\tdropped" fills columns 1 and 2 and loses the
  // tail, and a line without a tab fills nothing. "\t\t x \t" leaves columns 1 and 2 empty and
  // puts the trimmed "x" in column 3.
  const std::vector<Case> cases = {
      {"", {}},
      {"a\tb\tdropped", {{1, "a"}, {2, "b"}}},
      {"no tab at all", {}},
      {"\t\t x \t", {{3, "x"}}},
      {fiftyFive + "rest", fifty},
      {WithoutEnding(Line({{48, "only 48"}}, 50)), {{48, "only 48"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    grid::Grid list;
    SetUpBatchList(list);
    AppendListRows(list, c.line + "\r\n");
    // Every case, the empty line included, adds exactly one row.
    ASSERT_EQ(list.Rows(), 2);
    EXPECT_EQ(list.TextMatrix(1, 0), "1");
    for (int col = 1; col <= 50; ++col) {
      std::string expected;
      for (const auto& [at, text] : c.cells) {
        if (at == col) expected = text;
      }
      EXPECT_EQ(list.TextMatrix(1, col), expected) << "column " << col;
    }
  }
  // A line ends at CR, LF or CR LF; a last line without an ending counts.
  grid::Grid list;
  SetUpBatchList(list);
  // Four lines: "a\t" ended by CR, "b\t" by LF, "c\t" by CR LF, and an unended "d\t". With the
  // header that makes five rows.
  AppendListRows(list, "a\t\rb\t\nc\t\r\nd\t");
  ASSERT_EQ(list.Rows(), 5);
  EXPECT_EQ(list.TextMatrix(4, 1), "d");
}

TEST_F(ListFilesTest, SetUpGivesHeadersAndHidesColumnsWithoutOne) {
  grid::Grid list;
  SetUpShipmentList(list);
  // A set-up shipment list has the header and one empty data row.
  EXPECT_EQ(list.Rows(), 2);
  EXPECT_EQ(list.Cols(), 51);
  EXPECT_EQ(list.Row(), 1);
  EXPECT_EQ(list.Col(), 1);
  EXPECT_EQ(list.TextMatrix(0, 1), "元氏名前   ");
  EXPECT_EQ(list.TextMatrix(0, 22), "氏名後   ");
  EXPECT_EQ(list.TextMatrix(0, 41), "品名1");
  EXPECT_EQ(list.TextMatrix(0, 47), "");
  // Column 47 has no header and gets width 20, as column 30 does here; column 1 has a header and
  // is wider.
  EXPECT_EQ(list.ColWidth(47), 20);
  EXPECT_EQ(list.ColWidth(30), 20);
  EXPECT_GT(list.ColWidth(1), 20);

  grid::Grid batch;
  SetUpBatchList(batch);
  // A set-up batch list has only its header row, and the current row is 0.
  EXPECT_EQ(batch.Rows(), 1);
  EXPECT_EQ(batch.Row(), 0);
  EXPECT_EQ(batch.TextMatrix(0, 1), "元氏名0");
  EXPECT_EQ(batch.TextMatrix(0, 30), "日時");
  EXPECT_EQ(batch.TextMatrix(0, 48), "枚数");
  // Widths follow each list's own headers: batch column 47 has one and is wide, while column 24
  // stays at 20.
  EXPECT_GT(batch.ColWidth(47), 20);
  EXPECT_EQ(batch.ColWidth(24), 20);

  grid::Grid quilmar;
  SetUpShipmentList(quilmar, Edition::Quilmar);
  EXPECT_EQ(quilmar.TextMatrix(0, 21), "氏名前     ");
}

TEST_F(ListFilesTest, MissingFilesLeaveNineEmptyRowsAndAnEmptyBatchList) {
  grid::Grid list;
  SetUpShipmentList(list);
  // A missing file still leaves nine empty rows to type into.
  EXPECT_EQ(LoadShipmentList(list, dir_ / "TOOKRIDD.vkr").status, LoadStatus::kMissing);
  EXPECT_EQ(list.Rows(), 10);
  // Data rows are banded: column 0 in the sender band, column 25 in the recipient band, and the
  // last cell in the rest band. The header row is not banded.
  EXPECT_EQ(list.ShownBackColor(9, 50), kBandRest);
  EXPECT_EQ(list.CellBackColor({5, 0, 5, 0}), kBandSender);
  EXPECT_EQ(list.CellBackColor({5, 25, 5, 25}), kBandRecipient);
  EXPECT_NE(list.CellBackColor({0, 0, 0, 0}), kBandSender);

  grid::Grid batch;
  SetUpBatchList(batch);
  EXPECT_EQ(LoadBatchList(batch, dir_ / "TOOKRIDD9.vkr").status, LoadStatus::kMissing);
  EXPECT_EQ(batch.Rows(), 1);
  EXPECT_EQ(batch.Row(), 0);
  // An empty batch list is not banded.
  EXPECT_EQ(batch.CellBackColor({0, 0, 0, 0}), grid::kPlainColor);

  // An empty batch list is written as an empty file; an empty shipment list leaves its file.
  ASSERT_TRUE(SaveBatchList(batch, dir_ / "TOOKRIDD9.vkr").ok);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "TOOKRIDD9.vkr"));
  // Saving an empty batch list creates the file with no bytes.
  EXPECT_EQ(Contents(dir_ / "TOOKRIDD9.vkr"), "");
  MakeFile(dir_ / "TOOKRIDD.vkr", "previous");
  // Only the header row is left, so the shipment list has no data rows.
  list.SetRows(1);
  SaveResult kept = SaveShipmentList(list, dir_ / "TOOKRIDD.vkr");
  EXPECT_TRUE(kept.ok);
  // The save counts as ok but writes nothing, keeping the earlier file.
  EXPECT_FALSE(kept.written);
  EXPECT_EQ(Contents(dir_ / "TOOKRIDD.vkr"), "previous");
}

TEST_F(ListFilesTest, BatchListWithRowsGetsItsCornerAndFirstRow) {
  MakeFile(dir_ / "TOOKRIDD9.vkr", Line({{1, "a"}}, 50) + Line({{1, "b"}}, 50));
  grid::Grid batch;
  SetUpBatchList(batch);
  LoadBatchList(batch, dir_ / "TOOKRIDD9.vkr");
  EXPECT_EQ(batch.Rows(), 3);
  EXPECT_EQ(batch.Row(), 1);
  // Once the batch list has rows, its corner takes kBatchCorner.
  EXPECT_EQ(batch.CellBackColor({0, 0, 0, 0}), kBatchCorner);
  EXPECT_EQ(batch.CellBackColor({1, 1, 1, 1}), grid::kPlainColor);
}

TEST_F(ListFilesTest, QuilmarListIsNeitherPaddedNorBanded) {
  MakeFile(dir_ / "TOOKRIDD.vkr", Line({{1, "a"}}, 50));
  grid::Grid list;
  SetUpShipmentList(list, Edition::Quilmar);
  LoadShipmentList(list, dir_ / "TOOKRIDD.vkr", Edition::Quilmar);
  // One file row gives one data row with no padding.
  EXPECT_EQ(list.Rows(), 2);
  // Only column 21 is coloured; other data cells stay plain.
  EXPECT_EQ(list.CellBackColor({1, 21, 1, 21}), grid::Rgb(200, 200, 255));
  EXPECT_EQ(list.CellBackColor({1, 1, 1, 1}), grid::kPlainColor);
}

TEST_F(ListFilesTest, UnreadableListIsKeptAsBakBeforeItIsWrittenOver) {
  // A folder in the list file's place cannot be read as a file.
  const auto path = dir_ / "TOOKRIDD.vkr";
  // A folder at the list's path cannot be read as a file.
  std::filesystem::create_directory(path);
  MakeFile(path / "inside", "kept");
  // The existing .bak is kept, and the unreadable entry is renamed to the next free name, .bak.1.
  MakeFile(dir_ / "TOOKRIDD.vkr.bak", "older backup");

  grid::Grid list;
  SetUpShipmentList(list);
  LoadResult result = LoadShipmentList(list, path);
  EXPECT_EQ(result.status, LoadStatus::kKeptAsBackup);
  EXPECT_EQ(result.backup, dir_ / "TOOKRIDD.vkr.bak.1");
  EXPECT_FALSE(result.error.empty());
  // The grid is still padded to nine rows after the failure.
  EXPECT_EQ(list.Rows(), 10);
  EXPECT_EQ(Contents(dir_ / "TOOKRIDD.vkr.bak"), "older backup");
  // The folder was moved whole, with its contents.
  EXPECT_EQ(Contents(dir_ / "TOOKRIDD.vkr.bak.1" / "inside"), "kept");

  ASSERT_TRUE(SaveShipmentList(list, path).ok);
  // With the folder moved aside, the save writes the nine blank padding rows.
  EXPECT_EQ(Contents(path).size(), 9 * BlankLine().size());
  EXPECT_EQ(Contents(dir_ / "TOOKRIDD.vkr.bak.1" / "inside"), "kept");
}

TEST_F(ListFilesTest, ReadableListMakesNoBak) {
  // An empty file can be read, so it loads and is not moved aside.
  MakeFile(dir_ / "TOOKRIDD.vkr", "");
  grid::Grid list;
  SetUpShipmentList(list);
  EXPECT_EQ(LoadShipmentList(list, dir_ / "TOOKRIDD.vkr").status, LoadStatus::kLoaded);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "TOOKRIDD.vkr.bak"));
}

}  // namespace
}  // namespace tarvex::main_data
