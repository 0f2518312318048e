/*
 * Checks number texts: TextValue reads the number a text begins with, NullTrim and the Trim
 * functions drop only half-width blanks, and FormatAmount rewrites an amount text in place as
 * grouped, signed and right-aligned in a width under its option letters.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/amount.h"
#include "platform/text/text_value.h"
#include "platform/text/trim.h"

namespace tarvex::text {
namespace {

// Blanks, tabs and newlines are skipped even between digits ("\t-\n4 2" reads -42), but a comma,
// second point, exponent, carriage return, ideographic blank or full-width digit ends the number,
// and text with no digit reads 0.
TEST(TextValue, ReadsTheNumberATextBeginsWith) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},         {" ", 0},          {"12abc", 12},     {"1 500", 1500},  {"-1,500", -1},
      {"+3", 3},       {"1.2.3", 1.2},    {"１２", 0},       {".5", 0.5},      {"-", 0},
      {"1e3", 1},      {"  12", 12},      {"\t-\n4 2", -42}, {"&H10", 0},      {"12-3", 12},
      {"-.25", -0.25}, {"0012.50x", 12.5}, {"\r5", 0},       {"　5", 0},       {"+-3", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(TextValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(NullTrim, TurnsNulsIntoBlanksInPlaceAndTrimsTheResult) {
  // The explicit length keeps both NULs in the string; NullTrim writes them as blanks in place and
  // returns the text trimmed.
  std::string text("AB\0\0", 4);
  EXPECT_EQ(NullTrim(text), "AB");
  EXPECT_EQ(text, "AB  ");

  std::string empty;
  EXPECT_EQ(NullTrim(empty), "");
  std::string blanks = "   ";
  EXPECT_EQ(NullTrim(blanks), "");

  // Only the half-width blank is trimmed; the ideographic blank is text.
  std::string wide = "住所　 ";
  EXPECT_EQ(NullTrim(wide), "住所　");

  // No length limit.
  std::string longText(40000, 'x');
  longText += "  ";
  EXPECT_EQ(NullTrim(longText).size(), 40000u);
}

TEST(Trim, RemovesOnlyHalfWidthBlanks) {
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(TrimBlanks("　a　"), "　a　");
  EXPECT_EQ(TrimLeftBlanks("  a "), "a ");
  EXPECT_EQ(TrimRightBlanks("  a "), "  a");
}

// "," groups by thousands and "\\" puts a yen sign before the minus; "ABS" drops the sign, "▲" or
// "△" replaces it with ▲ winning over △, and "0", "0_" or "0\\" write zero as blank, "-" or "\\".
// With no options the text stays unpadded.
TEST(FormatAmount, FormatsIntoTheWidth) {
  struct Case {
    const char* text;
    int width;
    const char* options;
    const char* result;
  } cases[] = {
      {"12345", 11, ",\\", "    \\12,345"},
      {"1234", 11, ",\\", "     \\1,234"},
      {"-1234", 11, ",\\", "    \\-1,234"},
      {"-123456", 11, ",", "   -123,456"},
      {"-123", 8, ",", "    -123"},
      {"0", 11, ",\\", "         \\0"},
      {"", 11, ",\\", "         \\0"},
      {"1234.5", 11, ",", "    1,234.5"},
      {"-1234", 11, ",ABS", "      1,234"},
      {"-1234", 11, ",▲", "     ▲1,234"},
      {"-1234", 11, ",▲△", "     ▲1,234"},
      {"-1234", 11, ",△", "     △1,234"},
      {"0", 8, "0", "        "},
      {"0", 8, "0_", "       -"},
      {"0", 8, "0\\", "       \\"},
      {"1234", 8, ",_", "   1,234"},
      {"\\1234", 8, ",", "   1,234"},
      {"/1234", 8, ",", "   1,234"},
      {"\\/1234", 8, ",", "   1,234"},
      {"1234", 8, "", "1234"},
      {" 1234 ", 8, ",", "   1,234"},
      {"1000000", 12, ",\\", "  \\1,000,000"},
      // Wider than the field: the whole amount, never cut.
      {"123456789", 11, ",\\", "\\123,456,789"},
      {"12345678", 10, ",\\", "\\12,345,678"},
      {"-123456789", 8, ",▲", "▲123,456,789"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    std::int16_t width = static_cast<std::int16_t>(c.width);
    std::string result = FormatAmount(text, width, c.options);
    EXPECT_EQ(result, c.result) << '"' << c.text << "\" " << c.width << ' ' << c.options;
    // The result is written back into text as well as returned.
    EXPECT_EQ(text, result);
  }
}

TEST(FormatAmount, AZeroOrNegativeWidthTakesTheLengthOfTheText) {
  std::string text = "1234567";
  std::int16_t width = 0;
  EXPECT_EQ(FormatAmount(text, width, ","), "1,234,567");
  // Zero width becomes 7, the length of the unformatted text, while the grouped result is nine
  // characters and is not cut.
  EXPECT_EQ(width, 7);
}

// Counts calls of the beep hook; shared by every test in this file.
int beeps = 0;

TEST(FormatAmount, AZeroInANegativeWidthBeepsAndKeepsTheText) {
  SetAmountErrorBeep([] { ++beeps; });
  std::string text = "\\0";
  std::int16_t width = -1;
  // The yen sign is dropped, text becomes "0" and the hook is called once; it is cleared after so
  // later tests do not count.
  EXPECT_EQ(FormatAmount(text, width, ","), "0");
  EXPECT_EQ(text, "0");
  EXPECT_EQ(beeps, 1);
  SetAmountErrorBeep(nullptr);
}

}  // namespace
}  // namespace tarvex::text
