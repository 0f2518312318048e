/*
 * Checks Narrow and Widen, which map ASCII, the blank, the yen sign, quotes and katakana between
 * full and half width, and LowerAscii. Narrow splits voiced katakana, or a base followed by
 * combining U+3099, into base plus separate mark; Widen joins a half-width base with its mark only
 * where a voiced form exists and otherwise writes the wide standalone mark.
 */
#include "platform/text/width.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/text/cp932.h"
#include "platform/text/utf8.h"

namespace tarvex::text {
namespace {

struct Case {
  std::string_view in;
  std::string_view out;
};

TEST(WidthTest, Narrow) {
  // Small ヮ, ヰ, ヱ, ヵ and ヶ have no half-width form and stay wide, as do hiragana and kanji.
  const Case cases[] = {
      {"ＡＢＣｘｙｚ０１９", "ABCxyz019"},
      {"！＃＄％＆（）＊＋，－．／：；＜＝＞？＠［＼］＾＿｛｜｝～", "!#$%&()*+,-./:;<=>?@[\\]^_{|}~"},
      {"　", " "},
      {"￥", "\\"},
      {"’”‘“", "'\"`\""},
      {"アイウエオカタナマヤラワヲン", "ｱｲｳｴｵｶﾀﾅﾏﾔﾗﾜｦﾝ"},
      {"ァィゥェォャュョッ", "ｧｨｩｪｫｬｭｮｯ"},
      {"ガギグゲゴザジズゼゾダヂヅデドバビブベボ", "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ"},
      {"パピプペポ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
      {"ヴ", "ｳﾞ"},
      {"ー", "ｰ"},
      {"。「」、・゛゜", "｡｢｣､･ﾞﾟ"},
      {"カ\u3099", "ｶﾞ"},
      {"ヮヰヱヵヶ", "ヮヰヱヵヶ"},
      {"ひらがな漢字①ｱ", "ひらがな漢字①ｱ"},
      {"ＡＢ　トウキョウ　ビル３Ｆ", "AB ﾄｳｷｮｳ ﾋﾞﾙ3F"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Narrow(in), out) << in;
}

TEST(WidthTest, Widen) {
  const Case cases[] = {
      {"ABCxyz019", "ＡＢＣｘｙｚ０１９"},
      {"!#$%&()*+,-./:;<=>?@[]^_{|}", "！＃＄％＆（）＊＋，－．／：；＜＝＞？＠［］＾＿｛｜｝"},
      {" ", "　"},
      {"\\", "￥"},
      {"\"'`~", "”’‘～"},
      {"ｱｲｳｴｵｶﾀﾅﾏﾔﾗﾜｦﾝｧｯ", "アイウエオカタナマヤラワヲンァッ"},
      {"ｶﾞｻﾞﾀﾞﾂﾞﾄﾞﾊﾞﾎﾞ", "ガザダヅドバボ"},
      {"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", "パピプペポ"},
      {"ｳﾞ", "ヴ"},
      {"ｱﾞﾏﾟﾜﾞｶﾟﾞ", "ア゛マ゜ワ゛カ゜゛"},  // marks that cannot join
      {"ﾞﾟ", "゛゜"},
      {"ｰ", "ー"},
      {"｡｢｣､･", "。「」、・"},
      {"ひらがな漢字ア", "ひらがな漢字ア"},
      {"1-2 ﾋﾞﾙ", "１－２　ビル"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Widen(in), out) << in;
}

// Each printable ASCII character, and each half-width katakana alone or with either sound mark,
// must widen to code page 932 text and narrow back exactly, so the two mappings stay inverses.
TEST(WidthTest, EverythingWidenedIsCp932) {
  for (char32_t c = 0x20; c <= 0x7E; ++c) {
    const std::string wide = Widen(ToUtf8(std::u32string(1, c)));
    EXPECT_TRUE(CanEncodeCp932(wide)) << wide;
    EXPECT_EQ(CharCount(wide), 1u);
    EXPECT_EQ(Narrow(wide), ToUtf8(std::u32string(1, c)));
  }
  for (char32_t c = 0xFF61; c <= 0xFF9F; ++c) {
    for (const char32_t mark : {U'\0', U'ﾞ', U'ﾟ'}) {
      const std::u32string half = mark != 0 ? std::u32string{c, mark} : std::u32string{c};
      const std::string wide = Widen(ToUtf8(half));
      EXPECT_TRUE(CanEncodeCp932(wide)) << wide;
      EXPECT_EQ(Narrow(wide), ToUtf8(half)) << wide;
    }
  }
}

TEST(WidthTest, LowerAscii) {
  // Only A to Z change; full-width Ｚ and Ä are left as they are.
  EXPECT_EQ(LowerAscii("ABC xyz-Ｚ東Ä"), "abc xyz-Ｚ東Ä");
}

}  // namespace
}  // namespace tarvex::text
