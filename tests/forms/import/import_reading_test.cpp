// Splitting an import file into rows of fields: both modes, short lines, quoting, line
// ends and the cleaning every field gets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/import/import_reading.h"

namespace tarvex::import {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct ReadRow {
  std::vector<std::string> fields;
  bool blank;
};

std::vector<ReadRow> ReadImportText(std::string_view bytes, Separation separation) {
  std::vector<ReadRow> rows;
  ReadImportRows(bytes, separation, [&rows](std::span<const std::string_view> fields, bool blank) {
    rows.push_back({{fields.begin(), fields.end()}, blank});
    return true;
  });
  return rows;
}

Rows FieldsOf(const std::vector<ReadRow>& rows) {
  Rows fields;
  for (const ReadRow& row : rows) fields.push_back(row.fields);
  return fields;
}

std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

std::string Repeated(int count, const std::string& text) {
  std::string repeated;
  for (int i = 0; i < count; ++i) repeated += text;
  return repeated;
}

// The lines of an unclosed quote read one by one: the quotes at the ends are gone.
Rows TooFarAwayRows() {
  Rows rows{{"x"}};
  for (int i = 0; i < 31; ++i) rows.push_back({"l"});
  rows.push_back({"y", "z"});
  return rows;
}

struct Reading {
  const char* name;
  std::string text;
  Separation separation;
  Rows rows;
};

void PrintTo(const Reading& c, std::ostream* os) {
  *os << c.name;
}

class ReadingTest : public ::testing::TestWithParam<Reading> {};

TEST_P(ReadingTest, SplitsIntoRowsOfCleanedFields) {
  EXPECT_EQ(FieldsOf(ReadImportText(GetParam().text, GetParam().separation)), GetParam().rows);
}

constexpr Separation kComma = Separation::Comma;
constexpr Separation kAuto = Separation::Automatic;

INSTANTIATE_TEST_SUITE_P(
    Files, ReadingTest,
    ::testing::Values(
        Reading{"ThreeFields", "a,b,c", kComma, {{"a", "b", "c"}}},
        Reading{"ThreeFieldsWithLineEnd", "a,b,c\r\n", kComma, {{"a", "b", "c"}}},
        // Short lines are split in full, in both modes.
        Reading{"ShortLineComma", "a,b", kComma, {{"a", "b"}}},
        Reading{"ShortLineAuto", "a,b\r\n", kAuto, {{"a", "b"}}},
        Reading{"OneFieldComma", "123", kComma, {{"123"}}},
        Reading{"OneFieldAuto", "123\r\nx,y", kAuto, {{"123"}, {"x", "y"}}},
        Reading{"TrailingSeparator", "a,b,\r\n", kComma, {{"a", "b", ""}}},
        // An empty line ends a comma-mode read with an empty row; automatic reads on.
        Reading{"EmptyLineEndsCommaMode", "a,b\r\n\r\nc,d\r\n", kComma, {{"a", "b"}, {}}},
        Reading{"EmptyLineInAutoMode", "a,b\r\n\r\nc,d\r\n", kAuto, {{"a", "b"}, {}, {"c", "d"}}},
        // The three line ends, and a Ctrl-Z at the end of the file.
        Reading{"LineEnds", "a\rb\nc\r\nd", kAuto, {{"a"}, {"b"}, {"c"}, {"d"}}},
        Reading{"CtrlZ", "a,b\r\n\x1A", kComma, {{"a", "b"}}},
        // Trailing blanks and NUL characters go, leading blanks stay.
        Reading{"Trimming", std::string("a  ,\0b\0,  c", 11), kComma, {{"a", " b", "  c"}}},
        // Only the first line decides between tabs and commas; only a cell's first comma
        // becomes a blank.
        Reading{"TabFile", "a\t1,234,567\r\nb\tc", kAuto, {{"a", "1 234,567"}, {"b", "c"}}},
        Reading{"CommaFileWithLaterTabs", "a,b\r\nc\td", kAuto, {{"a", "b"}, {"c\td"}}},
        // Quoted fields: commas, tabs and line breaks inside, "" for a quote.
        Reading{"QuotedComma", "\"Tokyo, Japan\",x", kComma, {{"Tokyo  Japan", "x"}}},
        Reading{"QuotedTab", "\"a\tb\"\tc\r\n", kAuto, {{"a\tb", "c"}}},
        Reading{"QuotedLineBreaks", "\"1-2\r\nビル3F\nB\",x\r\ny", kComma, {{"1-2 ビル3F B", "x"}, {"y"}}},
        Reading{"DoubledQuotes", "\"say \"\"hi\"\"\",z", kComma, {{"say \"hi\"", "z"}}},
        Reading{"QuotesKeptInside", "\"\"\"a\"\"\"", kComma, {{"\"a\""}}},
        Reading{"EmptyQuoted", "\"\",x", kComma, {{"", "x"}}},
        Reading{"QuoteInsideText", "\"a\"b\",c", kComma, {{"a\"b", "c"}}},
        // Unquoted fields lose one quote at each end.
        Reading{"StrayQuotes", "ab\",\"", kComma, {{"ab", ""}}},
        // A quote that never closes is text, and its line is split unquoted.
        Reading{"UnclosedQuote", "\"abc,d\r\ne,f", kComma, {{"abc", "d"}, {"e", "f"}}},
        // A closing quote 31 lines on still closes; 32 lines on it is too far.
        Reading{"QuoteClosedAfter31Lines", "\"x\r\n" + Lines(30, "l") + "y\",z", kComma,
                {{"x" + Repeated(30, " l") + " y", "z"}}},
        Reading{"QuoteTooFarAway", "\"x\r\n" + Lines(31, "l") + "y\",z", kComma, TooFarAwayRows()}),
    [](const ::testing::TestParamInfo<Reading>& param) { return param.param.name; });

TEST(Reading, FieldsPast500AreDropped) {
  std::string line;
  for (int field = 1; field <= 600; ++field) line += std::to_string(field) + ",";
  const std::vector<ReadRow> rows = ReadImportText(line, Separation::Comma);
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].fields.size(), 500u);
  EXPECT_EQ(rows[0].fields.front(), "1");
  EXPECT_EQ(rows[0].fields.back(), "500");
}

TEST(Reading, BlankRowsAreTheRowsWithoutAnyText) {
  const std::vector<ReadRow> rows = ReadImportText("a\r\n , \r\n\"\"\r\n\"\"\"\"\r\n\r\n", Separation::Automatic);
  std::vector<bool> blank;
  for (const ReadRow& row : rows) blank.push_back(row.blank);
  EXPECT_THAT(blank, ::testing::ElementsAre(false, true, true, false, true));
}

TEST(Reading, EmptyTextHasNoRow) {
  EXPECT_THAT(ReadImportText("", Separation::Comma), ::testing::IsEmpty());
  EXPECT_THAT(ReadImportText("\x1A", Separation::Automatic), ::testing::IsEmpty());
}

// The reader hands on one row at a time and stops where it is told to.
TEST(Reading, StopsWhenTheRowIsRefused) {
  int rows = 0;
  EXPECT_FALSE(ReadImportRows("a\r\nb\r\n\r\nc\r\n", Separation::Automatic,
                              [&rows](std::span<const std::string_view>, bool) { return ++rows < 3; }));
  EXPECT_EQ(rows, 3);
  EXPECT_TRUE(ReadImportRows("a\r\nb", Separation::Automatic, [](std::span<const std::string_view>, bool) { return true; }));
}

}  // namespace
}  // namespace tarvex::import
