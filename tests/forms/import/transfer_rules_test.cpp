// What one work-grid cell becomes in the batch list: postcode, telephone width, copies,
// amount, delivery date and time slot, and the header words.
#include <gtest/gtest.h>

#include <string>

#include "forms/import/transfer_rules.h"
#include "platform/text/width.h"

namespace tarvex::import {
namespace {

// One cell's text and what the rule under test is expected to make of it.
struct Case {
  std::string cell;
  std::string expected;
};

// Seven characters, once trailing spaces are cut and full-width digits and hyphen are narrowed,
// take a hyphen after the third. A leading space counts as one of them: " 100005" becomes "
// 10-0005". Six digits stay as they are.
TEST(TransferRules, Postcode) {
  const Case cases[] = {
      {"1000005", "100-0005"},    {"１０００００５", "100-0005"}, {"100-0005", "100-0005"},
      {"１００－０００５", "100-0005"}, {"100005", "100005"},       {"ABCDEFG", "ABC-DEFG"},
      {"1000005  ", "100-0005"},  {" 100005", " 10-0005"},         {"", ""},
  };
  // The cell is streamed after the check so that a failure names its case.
  for (const Case& c : cases) EXPECT_EQ(PostcodeText(c.cell), c.expected) << c.cell;
}

// The cell's number is used only when it is above zero, so "０", "-4", "なし" and an empty cell give
// "1". With the flags true, true or false, false even "7" gives "1".
TEST(TransferRules, CopiesAreAtLeastOne) {
  const Case mapped[] = {{"3枚", "3"}, {"０", "1"}, {"", "1"}, {"なし", "1"}, {"２", "2"}, {"-4", "1"}, {"12", "12"}};
  for (const Case& c : mapped) EXPECT_EQ(CopiesText(c.cell, true, false), c.expected) << c.cell;
  EXPECT_EQ(CopiesText("7", true, true), "1");
  EXPECT_EQ(CopiesText("7", false, false), "1");
}

// Each cell runs through both steps in turn, the cleaned text feeding AmountText. The yen part
// keeps only whole yen ("1234.56" gives "1234") and drops inner spaces. A negative amount gives
// empty, and an empty or wordy cell gives "0".
TEST(TransferRules, AmountCellAndYen) {
  struct Amount {
    std::string cell;
    std::string cleaned;
    std::string yen;
  };
  const Amount cases[] = {
      {"\\1,980", " 1980", "1980"},   {"￥1,980", " 1980", "1980"},      {",500", " 500", "500"},
      {"1,234.56", "1234.56", "1234"}, {"-300", "-300", ""},             {"", "", "0"},
      {"無料", "無料", "0"},           {"  １２００ ", "1200", "1200"},   {"1,000,000", "1000000", "1000000"},
      {"12 3", "12 3", "123"},
  };
  for (const Amount& c : cases) {
    const std::string cleaned = CleanAmountCell(c.cell);
    EXPECT_EQ(cleaned, c.cleaned) << c.cell;
    EXPECT_EQ(AmountText(cleaned), c.yen) << c.cell;
  }
}

// Slash or 年月日 dates are zero-padded and a missing year becomes 9999. A two-digit year, an era
// name, hyphens, a year before 1900 or a missing day give empty. Month and day are not range
// checked: "13/45" passes.
TEST(TransferRules, DateToken) {
  const Case cases[] = {
      {"2010/3/5", "2010年03月05日"},     {"２０１０／０３／０５", "2010年03月05日"},
      {"2010/03/05 10:00", "2010年03月05日"}, {"3/5", "9999年03月05日"},
      {"10/3/5", ""},                      {"2010年3月5日", "2010年03月05日"},
      {"３月５日", "9999年03月05日"},       {"平成22年3月5日", ""},
      {"2010-03-05", ""},                  {"2010年3月", ""},
      {"13/45", "9999年13月45日"},          {"1899/12/31", ""},
      {"", ""},
  };
  // The rule reads the narrowed cell, as the transfer hands it over.
  for (const Case& c : cases) EXPECT_EQ(DateToken(text::Narrow(c.cell)), c.expected) << c.cell;
}

// 午前中 maps to 帯01. Otherwise the first number is kept as written ("9", "12.5") if it lies from 1
// to 24, so "0", "00時", "25" and words give empty.
TEST(TransferRules, TimeSlotToken) {
  const Case cases[] = {
      {"午前中", "帯01"}, {"14時～16時", "帯14"}, {"9:00", "帯9"}, {"24", "帯24"}, {"１４時", "帯14"},
      {"12.5", "帯12.5"}, {"0", ""},               {"00時", ""},    {"25", ""},    {"夜間", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeSlotToken(text::Narrow(c.cell)), c.expected) << c.cell;
}

// Only the exact word counts: full-width letters, another case, surrounding spaces or extra
// characters all fail.
TEST(TransferRules, HeaderWordsMatchExactly) {
  for (const char* word : {"郵便番号", "住所", "氏名", "名前", "TEL", "電話", "電話番号", "金額"}) {
    EXPECT_TRUE(IsHeaderWord(word)) << word;
  }
  for (const char* text : {"ＴＥＬ", "Tel", "TEL ", " 住所", "住所1", ""}) EXPECT_FALSE(IsHeaderWord(text)) << text;
}

}  // namespace
}  // namespace tarvex::import
