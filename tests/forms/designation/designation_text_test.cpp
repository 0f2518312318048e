#include "forms/designation/designation_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvex::designation {
namespace {

struct ComposeCase {
  const char* name;
  DesignationChoices choices;
  std::string expected;
};

TEST(ComposeDesignationTest, WritesEachChosenTokenInItsOrder) {
  const std::vector<ComposeCase> cases = {
      {"nothing, count box at 0", {}, ""},
      {"nothing but the count box's starting 1", {.count = 1, .countText = "1"}, "数(1)"},
      {"cash on delivery", {.cashOnDelivery = true}, "代引"},
      {"date", {.date = "2010年03月25日"}, "2010年03月25日"},
      {"empty date text", {.date = ""}, ""},
      {"time slot", {.timeSlot = "12"}, "帯12"},
      {"time slot 06", {.timeSlot = "06"}, "帯06"},
      {"service", {.service = "001"}, "種001"},
      {"handling row 0", {.handlingRow = 0}, "A"},
      {"handling row 5", {.handlingRow = 5}, "F"},
      {"count 12", {.count = 12, .countText = "12"}, "数(12)"},
      {"negative count", {.count = -1, .countText = "-1"}, ""},
      {"every token", {true, "2010年03月25日", "12", "001", 0, 3, "3"}, "代引2010年03月25日帯12種001A数(3)"},
      {"cash, handling, count",
       {.cashOnDelivery = true, .handlingRow = 2, .count = 2, .countText = "2"},
       "代引C数(2)"},
      {"date, service, count 0",
       {.date = "2011年01月01日", .service = "140", .countText = "0"},
       "2011年01月01日種140"},
      {"time slot and handling", {.timeSlot = "01", .handlingRow = 1}, "帯01B"},
  };
  for (const ComposeCase& c : cases) {
    EXPECT_EQ(ComposeDesignation(c.choices), c.expected) << c.name;
  }
}

struct ReadCase {
  std::string input;
  ReadDesignation expected;
};

const ReadDesignation kEveryToken{.cashOnDelivery = true,
                                  .hasDate = true,
                                  .date = "2010年03月25日",
                                  .hasTimeSlot = true,
                                  .timeSlotRow = 3,
                                  .hasService = true,
                                  .serviceRow = 5,
                                  .handlingRow = 0,
                                  .count = 3};

TEST(ReadDesignationTextTest, FindsEachTokenWhereverItStands) {
  const std::vector<ReadCase> cases = {
      {"", {}},
      {std::string("  \0 \0", 5), {}},
      // With or without the main window's "=".
      {"=代引2010年03月25日帯12種001A数(3)", kEveryToken},
      {"代引2010年03月25日帯12種001A数(3)", kEveryToken},
      // Tokens in another order are found all the same.
      {"数(7)B種140帯16代引",
       {.cashOnDelivery = true,
        .hasTimeSlot = true,
        .timeSlotRow = 7,
        .hasService = true,
        .serviceRow = 1,
        .handlingRow = 1,
        .count = 7}},
      // Codes by number value: "1" finds "01" (row 15), "6" finds "06" (row 14).
      {"帯1種001", {.hasTimeSlot = true, .timeSlotRow = 15, .hasService = true, .serviceRow = 5}},
      {"帯6", {.hasTimeSlot = true, .timeSlotRow = 14}},
      {"帯00", {.hasTimeSlot = true, .timeSlotRow = 0}},
      {"種30", {.hasService = true, .serviceRow = 7}},
      // Codes no row has: the box is ticked, the row stays.
      {"帯9", {.hasTimeSlot = true}},
      {"帯23", {.hasTimeSlot = true}},
      {"種999", {.hasService = true}},
      // "帯" at the end: no digits, value 0, row 0.
      {"帯", {.hasTimeSlot = true, .timeSlotRow = 0}},
      // The letter latest in A to F wins.
      {"AC", {.handlingRow = 2}},
      {"FA", {.handlingRow = 5}},
      {"=DE", {.handlingRow = 4}},
      // The date: 11 characters from 4 before "年"; fewer at the end; none when "年" stands
      // within the first 4 characters.
      {"=2010年03月25日", {.hasDate = true, .date = "2010年03月25日"}},
      {"2010年03月", {.hasDate = true, .date = "2010年03月"}},
      {"=10年03月25日", {.hasDate = true}},
      {"2010年02月30日", {.hasDate = true, .date = "2010年02月30日"}},
      // The count: the number the 5 characters after "数(" begin with.
      {"数(0)", {.count = 0}},
      {"数(12)", {.count = 12}},
      {"数(", {.count = 0}},
      {"数(1234567)", {.count = 12345}},
      // Partial tokens say nothing.
      {"代", {}},
      {"数3", {}},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(ReadDesignationText(c.input), c.expected) << c.input;
  }
}

TEST(ReadDesignationTextTest, ReadsBackWhatComposingWrote) {
  const DesignationChoices choices{true, "2012年02月29日", "06", "033", 4, 12, "12"};
  const ReadDesignation read = ReadDesignationText("=" + ComposeDesignation(choices));
  EXPECT_TRUE(read.cashOnDelivery);
  EXPECT_EQ(read.date, "2012年02月29日");
  EXPECT_EQ(read.timeSlotRow, 14);
  EXPECT_EQ(read.serviceRow, 9);
  EXPECT_EQ(read.handlingRow, 4);
  EXPECT_EQ(read.count, 12);
}

}  // namespace
}  // namespace tarvex::designation
