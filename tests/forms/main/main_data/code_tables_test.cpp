/*
 * These tests check the three two-column code tables (time slots, services, handling) as
 * LoadCodeTables fills them, and how DecodeDesignation reads a designation string against them.
 * The fixture loads fresh tables before each test, and Decode hands all three to
 * DecodeDesignation. The last test builds its own table to show that codes are matched by numeric
 * value, with the first equal row winning, both in FindCodeRow and CodeText and through
 * DecodeDesignation.
 */
#include "forms/main/main_data/code_tables.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tarvex::main_data {
namespace {

// gtest builds a new fixture for each test, so every test starts from freshly loaded tables.
class CodeTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadCodeTables(timeSlots_, services_, handling_); }
  DecodedDesignation Decode(std::string_view text) const {
    return DecodeDesignation(text, timeSlots_, services_, handling_);
  }
  grid::Grid timeSlots_;
  grid::Grid services_;
  grid::Grid handling_;
};

// The tables keep their own order, not code order: time slot "06" and "01" come after "22", and
// "031" follows "030".
TEST_F(CodeTablesTest, TablesHoldTheirRowsInOrder) {
  ASSERT_EQ(timeSlots_.Rows(), 16);
  ASSERT_EQ(services_.Rows(), 10);
  ASSERT_EQ(handling_.Rows(), 6);
  for (const grid::Grid* table : {&timeSlots_, &services_, &handling_}) {
    EXPECT_EQ(table->Cols(), 2);
    EXPECT_EQ(table->FixedRows(), 0);
    EXPECT_EQ(table->FixedCols(), 0);
  }
  struct Cell {
    const grid::Grid* table;
    int row;
    const char* code;
    const char* text;
  };
  const std::vector<Cell> cells = {
      {&timeSlots_, 0, "00", "指定なし"},
      {&timeSlots_, 1, "10", "１０：００～１２：００"},
      {&timeSlots_, 13, "22", "２２：００～２４：００"},
      {&timeSlots_, 14, "06", "　０：００～１０：００"},
      {&timeSlots_, 15, "01", "午前中"},
      {&services_, 0, "000", "陸便"},
      {&services_, 1, "140", "クール(冷蔵)"},
      {&services_, 7, "030", "航空便(Ｒ－Ⅰ)"},
      {&services_, 8, "031", "航空便(Ｒ－Ⅱ)"},
      {&services_, 9, "033", "飛脚ＴＯＰ便"},
      {&handling_, 1, "B", "食品/なまもの"},
      {&handling_, 5, "F", "スキー"},
  };
  for (const Cell& cell : cells) {
    EXPECT_EQ(cell.table->TextMatrix(cell.row, 0), cell.code);
    EXPECT_EQ(cell.table->TextMatrix(cell.row, 1), cell.text);
  }
  // The text column is wider than the code column.
  EXPECT_GT(timeSlots_.ColWidth(1), timeSlots_.ColWidth(0));
}

// A leading "=" is skipped and tokens may come in any order. Codes after 帯 and 種 are compared by
// value, so "帯1" finds "01", and "帯ab", with no digits, reads as 0 and finds "00". Only the first
// occurrence of a token is read, and an unknown code leaves its field empty.
TEST_F(CodeTablesTest, DesignationStringsDecode) {
  struct Case {
    const char* text;
    const char* date;
    const char* timeSlot;
    const char* service;
    const char* handling;
    std::optional<double> count;
  };
  // Date trace: in "10年03月25日帯12" the 年 sits at index 2, so four characters back falls before the
  // start. The eleven characters are then taken from index 0, which cuts the result to
  // "10年03月25日帯1".
  const std::vector<Case> cases = {
      {"=代引2010年03月25日帯12種001A数(3)", "2010年03月25日", "１２：００～１４：００", "飛脚スーパー便",
       "ワレモノ", 3},
      {"代引2010年03月25日帯12種001A数(3)", "2010年03月25日", "１２：００～１４：００", "飛脚スーパー便",
       "ワレモノ", 3},
      // Tokens in any order.
      {"数(2)B種140帯10代引2011年12月01日", "2011年12月01日", "１０：００～１２：００", "クール(冷蔵)",
       "食品/なまもの", 2},
      // Codes by number value: one digit finds the row whose code has the same value.
      {"=帯1", "", "午前中", "", "", std::nullopt},
      {"=帯6", "", "　０：００～１０：００", "", "", std::nullopt},
      {"=帯0", "", "指定なし", "", "", std::nullopt},
      {"=種1", "", "", "飛脚スーパー便", "", std::nullopt},
      {"=種33D", "", "", "飛脚ＴＯＰ便", "その他", std::nullopt},
      {"=種030", "", "", "航空便(Ｒ－Ⅰ)", "", std::nullopt},
      // Unknown codes find nothing.
      {"=帯9", "", "", "", "", std::nullopt},
      {"=帯23", "", "", "", "", std::nullopt},
      {"=種999", "", "", "", "", std::nullopt},
      {"=帯ab", "", "指定なし", "", "", std::nullopt},  // no digits: value 0
      // The first occurrence of a token counts.
      {"=帯12帯13", "", "１２：００～１４：００", "", "", std::nullopt},
      // Handling: the letter latest in the alphabet wins.
      {"=AC", "", "", "", "精密機器", std::nullopt},
      {"=FA", "", "", "", "スキー", std::nullopt},
      {"=a", "", "", "", "", std::nullopt},
      // Package count: 1 unless the digits after "(" give a number above 0 in the box's range.
      {"=数(0)", "", "", "", "", 1},
      {"=数(12)", "", "", "", "", 12},
      {"=数(", "", "", "", "", 1},
      {"=数(999)", "", "", "", "", 999},
      {"=数(1000)", "", "", "", "", 1},
      {"=数(12345)", "", "", "", "", 1},  // "1234" is beyond the box
      // The date takes 11 characters from four before "年", fewer at the end of the text.
      {"2010年03月", "2010年03月", "", "", "", std::nullopt},
      {"10年03月25日帯12", "10年03月25日帯1", "１２：００～１４：００", "", "", std::nullopt},
      {"", "", "", "", "", std::nullopt},
      {"     ", "", "", "", "", std::nullopt},
      {"=", "", "", "", "", std::nullopt},
  };
  // SCOPED_TRACE tags each failure with the designation text being decoded.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DecodedDesignation d = Decode(c.text);
    EXPECT_EQ(d.date, c.date);
    EXPECT_EQ(d.timeSlot, c.timeSlot);
    EXPECT_EQ(d.service, c.service);
    EXPECT_EQ(d.handling, c.handling);
    EXPECT_EQ(d.packageCount, c.count);
  }
}

// "7", "07" and "7.0" all have the value 7, so row 1, the first of them, is found. "x" has the
// value 0 and so answers a search for 0, while a value no row holds gives -1.
TEST_F(CodeTablesTest, FirstRowWithAnEqualNumberWins) {
  grid::Grid table(4, 2, 0, 0);
  const char* rows[][2] = {{"x", "no number"}, {"7", "first"}, {"07", "second"}, {"7.0", "third"}};
  for (int row = 0; row < 4; ++row) {
    table.SetTextMatrix(row, 0, rows[row][0]);
    table.SetTextMatrix(row, 1, rows[row][1]);
  }
  EXPECT_EQ(FindCodeRow(table, 7), 1);
  EXPECT_EQ(FindCodeRow(table, 0), 0);
  EXPECT_EQ(FindCodeRow(table, 8), -1);
  // CodeText reads "007" as 7 and returns the matching row's text.
  EXPECT_EQ(CodeText(table, "007"), "first");
  EXPECT_EQ(CodeText(table, "8"), "");
  // The hand-made table stands in for the time slots, showing that DecodeDesignation searches
  // whatever table it is given.
  DecodedDesignation d = DecodeDesignation("帯7", table, services_, handling_);
  EXPECT_EQ(d.timeSlot, "first");
}

}  // namespace
}  // namespace tarvex::main_data
