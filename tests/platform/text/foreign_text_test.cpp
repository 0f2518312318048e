// Files of other programs: which encoding a file is read in, the look-alikes taken to
// their code page 932 twins, and "?" for whatever cannot be held or decoded.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"
#include "platform/text/foreign_text.h"

namespace tarvex::text {
namespace {

struct Decoding {
  const char* name;
  std::string bytes;
  std::string text;
};

void PrintTo(const Decoding& c, std::ostream* os) {
  *os << c.name;
}

class ForeignTextTest : public ::testing::TestWithParam<Decoding> {};

TEST_P(ForeignTextTest, DecodesAsTheFileIsWritten) {
  EXPECT_EQ(DecodeForeignText(GetParam().bytes), GetParam().text);
}

const std::string kShipment = "山田,〒100-0005,ﾔﾏﾀﾞ";

INSTANTIATE_TEST_SUITE_P(
    Files, ForeignTextTest,
    ::testing::Values(
        Decoding{"Cp932", EncodeCp932(kShipment), kShipment},
        Decoding{"Utf8", kShipment, kShipment},
        Decoding{"Utf8WithMark", "\xEF\xBB\xBF" + kShipment, kShipment},
        // Plain ASCII is the same either way; the mark alone says UTF-8.
        Decoding{"Ascii", "a,b\r\n", "a,b\r\n"},
        Decoding{"MarkOnly", "\xEF\xBB\xBF", ""},
        // 0x81 0x7F and 0x85 0x40 are no characters of code page 932; the second
        // byte of each stands alone.
        Decoding{"Cp932BadPair", "A\x81\x7F" "B", "A?\x7F" "B"},
        Decoding{"Cp932EmptyRow", "\x85\x40x", "?@x"},
        // Shift-JIS bytes that happen to be no UTF-8 stay code page 932.
        Decoding{"NotUtf8", "\x82\xA0", "あ"},
        // The look-alikes of other Shift-JIS tables, from UTF-8.
        Decoding{"WaveDash", "1\xE3\x80\x9C" "2", "1～2"},
        Decoding{"Minus", "\xE2\x88\x92" "5", "－5"},
        Decoding{"Yen", "\xC2\xA5" "100", "\\100"},
        Decoding{"DoubleBar", "\xE2\x80\x96", "∥"},
        Decoding{"Cent", "\xC2\xA2", "￠"},
        // Characters code page 932 has no form for.
        Decoding{"Emoji", "a\xF0\x9F\x98\x80" "b", "a?b"},
        Decoding{"Hangul", "\xED\x95\x9C", "?"},
        // A mark before bytes that are no UTF-8: each bad byte shows.
        Decoding{"MarkThenBadBytes", "\xEF\xBB\xBF\x82\xA0", "??"}),
    [](const ::testing::TestParamInfo<Decoding>& param) { return param.param.name; });

TEST(ValidUtf8, RefusesMalformedSequences) {
  EXPECT_TRUE(IsValidUtf8("abc あ 😀"));
  for (const char* bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE3\x81", "\x80"}) {
    EXPECT_FALSE(IsValidUtf8(bad)) << ::testing::PrintToString(bad);
  }
}

}  // namespace
}  // namespace tarvex::text
