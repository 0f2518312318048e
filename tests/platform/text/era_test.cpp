/*
 * Checks the era year of a Gregorian date. The count restarts at 1 on 1926-12-25, 1989-01-08 and
 * 2019-05-01, while days before the first and impossible dates give none. EraYearOfText reads a
 * full date written with slashes, dashes or 年月日.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/text/era.h"

namespace tarvex::text {
namespace {

// 2026-12-12 lies in the era begun 2019-05-01, so 2026 - 2019 + 1 = 8; 1989-01-07 is still year 64
// of the era before.
TEST(EraYear, FollowsTheEraOfTheWholeDate) {
  struct Case {
    int year, month, day;
    std::optional<int> era;
  } cases[] = {
      {1926, 12, 24, std::nullopt}, {1926, 12, 25, 1}, {1989, 1, 7, 64}, {1989, 1, 8, 1},
      {2019, 4, 30, 31},            {2019, 5, 1, 1},   {2026, 12, 12, 8}, {2000, 2, 29, 12},
      {2019, 2, 29, std::nullopt},  {1900, 2, 29, std::nullopt},         {2026, 13, 1, std::nullopt},
      {2026, 4, 31, std::nullopt},  {2026, 0, 1, std::nullopt},          {2026, 1, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EraYear(c.year, c.month, c.day), c.era) << c.year << '-' << c.month << '-' << c.day;
  }
}

TEST(EraYear, ReadsDateTexts) {
  EXPECT_EQ(EraYearOfText("1989/01/07"), 64);
  EXPECT_EQ(EraYearOfText("1989-1-8"), 1);
  EXPECT_EQ(EraYearOfText("2019年04月30日"), 31);
  EXPECT_EQ(EraYearOfText("2019年05月01日"), 1);
  // A well-formed text of an impossible day, a text without a day, or one with anything after the
  // day gives no year.
  EXPECT_EQ(EraYearOfText("2019年02月30日"), std::nullopt);
  EXPECT_EQ(EraYearOfText("2019/05"), std::nullopt);
  EXPECT_EQ(EraYearOfText(""), std::nullopt);
  EXPECT_EQ(EraYearOfText("2019/05/01x"), std::nullopt);
}

}  // namespace
}  // namespace tarvex::text
