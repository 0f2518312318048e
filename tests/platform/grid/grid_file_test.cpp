/*
 * Tests saving a grid as a list file and loading it back. Each row becomes one line in which every
 * cell is followed by a TAB and a blank ends the line before CRLF, with empty cells written as a
 * single blank, all encoded in code page 932. The fixture makes a fresh temporary folder for each
 * test with mkdtemp and removes it afterwards; its helpers read and write raw bytes. The tests
 * cover the saved form, round trips, refused loads that change nothing, lenient line ends, and a
 * save that fails when a cell cannot be encoded.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/grid/grid.h"
#include "platform/text/cp932.h"

namespace tarvex::grid {
namespace {

class GridFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "grid_test.XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, hence the writable data(); it returns null on failure,
    // and the ASSERT then ends SetUp.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(folder_, ec);
  }
  static std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Read in binary so the bytes compare exactly, CRLFs included.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::filesystem::path& path, std::string_view bytes) {
    // The temporary stream is flushed and closed at the end of this statement, before the test
    // reads the file.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::filesystem::path folder_;
};

TEST_F(GridFileTest, SavesEveryRowAndColumnInTheListFileForm) {
  Grid grid(3, 3);
  grid.SetTextMatrix(0, 1, "氏名");
  grid.SetTextMatrix(1, 0, "1");
  grid.SetTextMatrix(1, 1, "  山田  ");              // leading blanks stay, trailing go
  grid.SetTextMatrix(1, 2, std::string("a\0b", 3));  // NUL becomes a blank
  grid.SetTextMatrix(2, 1, "x\ty\r\nz");             // would split the line: blanks instead
  grid.SetTextMatrix(2, 2, "   ");                   // empty after trimming
  grid.SetRowHeight(2, 0);                           // a hidden row is saved like any other

  // Traced row 2: the TAB, CR and LF of "x\ty\r\nz" each become one blank, giving "x y  z"; the
  // third cell, trimmed to nothing, is written as a single blank.
  const std::string expected = text::EncodeCp932(
      " \t氏名\t \t \r\n"
      "1\t  山田\ta b\t \r\n"
      " \tx y  z\t \t \r\n");
  EXPECT_EQ(grid.SaveGridBytes(), expected);
  // A name with non-ASCII characters and a blank.
  const std::filesystem::path path = folder_ / "リスト 20261212.VKR";
  ASSERT_TRUE(grid.SaveGrid(path));
  EXPECT_EQ(Contents(path), expected);
}

TEST_F(GridFileTest, LoadRestoresWhatWasSaved) {
  Grid grid(2, 51);
  grid.SetRows(10);
  for (int row = 0; row < 10; ++row) {
    for (int col = 0; col < 51; col += 7) grid.SetTextMatrix(row, col, std::to_string(row) + "行 " + "ｶﾅ①");
  }
  grid.SetTextMatrix(4, 50, "  前の空白");
  const std::filesystem::path path = folder_ / "list.vkr";
  ASSERT_TRUE(grid.SaveGrid(path));

  Grid loaded(2, 51);
  // Set up to see afterwards what a load replaces: the colour of a row, and the width of a column.
  loaded.SetCellBackColor({1, 1, 1, 1}, Rgb(150, 200, 250));
  loaded.SetColWidth(3, 20);
  loaded.SetRow(1);
  ASSERT_TRUE(loaded.LoadGrid(path));
  EXPECT_EQ(loaded.Rows(), 10);
  for (int row = 0; row < 10; ++row) {
    for (int col = 0; col < 51; ++col) {
      EXPECT_EQ(loaded.TextMatrix(row, col), grid.TextMatrix(row, col)) << row << "," << col;
    }
  }
  EXPECT_EQ(loaded.CellBackColor({1, 1, 1, 1}), kPlainColor);  // the rows are new
  EXPECT_EQ(loaded.ColWidth(3), 20);                           // the columns are not
  EXPECT_EQ(loaded.FixedRows(), 1);
  // Saving the loaded grid gives the very bytes of the first save.
  EXPECT_EQ(loaded.SaveGridBytes(), grid.SaveGridBytes());
}

TEST_F(GridFileTest, RefusedLoadsChangeNothing) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each file has a column count that differs from the grid's 2: a line's TAB count gives its
  // columns, so "c\td \r\n" has only 1 and "a\t \r\n" is a file of 1 column.
  const Case cases[] = {
      {"one line short of a TAB", "a\tb\t \r\nc\td \r\n"},
      {"one line with a TAB too many", "a\tb\t \r\nc\td\te\t \r\n"},
      {"empty file", ""},
      {"a file of other columns", "a\t \r\n"},
  };
  // Each case gets a fresh grid, so one refused load cannot hide another's changes.
  for (const Case& c : cases) {
    Grid grid(3, 2);
    grid.SetTextMatrix(2, 1, "kept");
    grid.SetCellBackColor({2, 1, 2, 1}, Rgb(1, 2, 3));
    const std::filesystem::path path = folder_ / "bad.vkr";
    Write(path, c.bytes);
    std::string error;
    EXPECT_FALSE(grid.LoadGrid(path, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_EQ(grid.Rows(), 3) << c.name;
    EXPECT_EQ(grid.TextMatrix(2, 1), "kept") << c.name;
    EXPECT_EQ(grid.CellBackColor({2, 1, 2, 1}), Rgb(1, 2, 3)) << c.name;
  }
  Grid grid(3, 2);
  // A missing file fails too; this overload takes no error string.
  EXPECT_FALSE(grid.LoadGrid(folder_ / "missing.vkr"));
  EXPECT_EQ(grid.Rows(), 3);
}

TEST_F(GridFileTest, LoadAcceptsLineEndsAndTextAfterTheLastTab) {
  Grid grid(5, 2);
  grid.SetRow(4);
  // LF alone, no final line end, text after the last TAB ignored, a blank cell empty.
  ASSERT_TRUE(grid.LoadGridBytes("a\tb\t \n \t  c \tjunk"));
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.TextMatrix(0, 0), "a");
  EXPECT_EQ(grid.TextMatrix(1, 0), "");
  EXPECT_EQ(grid.TextMatrix(1, 1), "  c");
  // The current row was 4; with only 2 rows left it becomes 1.
  EXPECT_EQ(grid.Row(), 1);  // kept inside the grid
}

// A cell code page 932 cannot hold fails the save before anything is written, never a "?".
TEST_F(GridFileTest, ASaveThatCannotHoldACellFailsAndKeepsTheFile) {
  Grid grid(2, 2);
  grid.SetTextMatrix(1, 1, "a😀");
  const std::filesystem::path path = folder_ / "saved.vkr";
  Write(path, "old");
  std::string error;
  EXPECT_FALSE(grid.SaveGrid(path, &error));
  // The message is the path, ": ", then the system's text for EILSEQ.
  EXPECT_EQ(error, path.string() + ": " + std::strerror(EILSEQ));
  EXPECT_EQ(Contents(path), "old");
  bool lossless = true;
  // The lossless out-parameter reports the same failure without writing a file.
  grid.SaveGridBytes(&lossless);
  EXPECT_FALSE(lossless);
}

}  // namespace
}  // namespace tarvex::grid
