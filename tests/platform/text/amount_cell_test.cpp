/*
 * Checks how amount cells are read: AmountCellValue drops commas that group digits in threes and
 * otherwise reads the number the text begins with, while AmountCell refuses amounts of sixteen or
 * more integer digits.
 */
#include "platform/text/amount_cell.h"

#include <gtest/gtest.h>

namespace tarvex::text {
namespace {

// "1,50" and "12,8000" are not groups of three, so only the digits before the comma count, giving
// 1 and 12; "1,500円" likewise reads 1, and text with no number reads 0.
TEST(AmountCell, GroupedNumbersLoseTheirCommasOtherTextsReadByTheirValue) {
  struct Case {
    const char* cell;
    double amount;
  } cases[] = {
      {"1,500", 1500},        {"12,800", 12800},     {" 1,234,567 ", 1234567}, {"-2,000", -2000},
      {"1,000.5", 1000.5},    {"1,50", 1},           {"1500", 1500},           {"", 0},
      {"代引", 0},            {"12,8000", 12},       {"1,500円", 1},           {"0", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(AmountCellValue(c.cell), c.amount) << c.cell;
}

TEST(AmountCell, AmountsBeyondTheBoxesRangeAreRefused) {
  EXPECT_EQ(AmountCell("999999999999999"), 999999999999999.0);
  EXPECT_EQ(AmountCell("-999,999,999,999,999"), -999999999999999.0);
  // Fifteen nines is the largest accepted magnitude; one more digit is refused, with or without a
  // sign or commas.
  EXPECT_FALSE(AmountCell("1000000000000000"));
  EXPECT_FALSE(AmountCell("-1,000,000,000,000,000"));
  EXPECT_FALSE(AmountCell("99999999999999999999999999"));
}

}  // namespace
}  // namespace tarvex::text
