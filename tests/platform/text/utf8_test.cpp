/*
 * Checks the UTF-8 helpers: ToUtf8 and ToUtf32 convert both ways, CharCount counts characters, and
 * Left, Mid and Right cut by characters rather than bytes. Each malformed byte decodes to its own
 * U+FFFD, and decoding resumes at the next byte that can start a character.
 */
#include "platform/text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tarvex::text {
namespace {

using namespace std::string_view_literals;

TEST(Utf8Test, RoundTripsAllLengths) {
  // One character of each UTF-8 length and a NUL; the expected text needs its length given,
  // 1+2+3+4+1+1 = 12 bytes, or the NUL would end it.
  const std::u32string_view text = U"a\u00E9\u6771\U0001F600\0z"sv;
  const std::string utf8 = ToUtf8(text);
  EXPECT_EQ(utf8, std::string_view("a\xC3\xA9\xE6\x9D\xB1\xF0\x9F\x98\x80\0z", 12));
  EXPECT_EQ(ToUtf32(utf8), text);
  EXPECT_EQ(CharCount(utf8), 6u);
}

TEST(Utf8Test, MalformedBytesEachBecomeReplacement) {
  const struct {
    std::string_view utf8;
    std::u32string_view text;
  } cases[] = {
      {"\x80", U"\uFFFD"},
      {"a\xFF"
       "b",
       U"a\uFFFDb"},
      {"\xC3", U"\uFFFD"},  // cut at the end
      {"\xE6\x9D"
       "a",
       U"\uFFFD\uFFFDa"},                                 // cut before an ASCII byte
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong
      {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\xE6\xE6\x9D\xB1", U"\uFFFD\u6771"},              // resynchronises on the next lead
  };
  for (const auto& [utf8, text] : cases) {
    EXPECT_EQ(ToUtf32(utf8), text) << testing::PrintToString(std::string(utf8));
    // Every replacement counts as one character, so the count matches the decoded length.
    EXPECT_EQ(CharCount(utf8), text.size());
  }
  // A lone surrogate or a value past U+10FFFF is written as the replacement character.
  EXPECT_EQ(ToUtf8(U"\xD800"), "\uFFFD");
  EXPECT_EQ(ToUtf8(U"\x110000"), "\uFFFD");
}

TEST(Utf8Test, LeftMidRightCountCharacters) {
  const std::string_view text = "東京都千代田区";
  EXPECT_EQ(Left(text, 0), "");
  EXPECT_EQ(Left(text, 2), "東京");
  EXPECT_EQ(Left(text, 99), text);
  EXPECT_EQ(Mid(text, 2, 3), "都千代");
  EXPECT_EQ(Mid(text, 5), "田区");
  EXPECT_EQ(Mid(text, 7), "");
  // A start past the end gives empty text rather than failing.
  EXPECT_EQ(Mid(text, 99, 1), "");
  EXPECT_EQ(Right(text, 2), "田区");
  EXPECT_EQ(Right(text, 99), text);
  EXPECT_EQ(Right(text, 0), "");
  // A malformed byte counts as one character and is kept raw when cutting, not replaced.
  EXPECT_EQ(Left("a\xFF"
                 "b",
                 2),
            "a\xFF");
}

}  // namespace
}  // namespace tarvex::text
