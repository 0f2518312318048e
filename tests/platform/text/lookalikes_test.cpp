/*
 * Checks MapLookalikes, which swaps each character code page 932 cannot hold for the twin it can
 * and leaves all other text, malformed UTF-8 included, as it was. EnteredText maps the same way,
 * then refuses the whole text if any character still cannot be encoded.
 */
#include "platform/text/lookalikes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/text/cp932.h"

namespace tarvex::text {
namespace {

TEST(LookalikesTest, EachLookalikeBecomesItsCodePage932Twin) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  const Case cases[] = {
      {"\u301C", "\uFF5E"}, {"\u2016", "\u2225"}, {"\u2212", "\uFF0D"},
      {"\u00A2", "\uFFE0"}, {"\u00A3", "\uFFE1"}, {"\u00AC", "\uFFE2"},
      {"\u2014", "\u2015"}, {"\u00A5", "\\"},     {"\u00A0", " "},
  };
  for (const auto& [in, out] : cases) {
    // Each input must fail to encode before mapping and encode after it, so every row is a real
    // look-alike with a holdable twin.
    EXPECT_FALSE(CanEncodeCp932(in)) << in;
    EXPECT_EQ(MapLookalikes(in), out) << in;
    EXPECT_TRUE(CanEncodeCp932(MapLookalikes(in))) << in;
  }
}

TEST(LookalikesTest, OtherTextIsUnchanged) {
  const std::string_view texts[] = {
      "",
      "東京都千代田区丸の内1\u301C2",  // mixed: only the wave dash moves
      "ｱｲｳ ABC ～－￥\\",
      "\xE3\x81",  // a malformed tail stays as it was
      "😀𠮷",       // not look-alikes: left for the caller to refuse
  };
  EXPECT_EQ(MapLookalikes(texts[1]), "東京都千代田区丸の内1\uFF5E2");
  // texts[1] is left out because its wave dash moves; the other four come back byte for byte, even
  // the emoji and 𠮷, which have no twin.
  for (const auto text : {texts[0], texts[2], texts[3], texts[4]}) {
    EXPECT_EQ(MapLookalikes(text), text);
  }
  // A character with no twin, or one already held, is returned as itself.
  EXPECT_EQ(Cp932Twin(U'A'), U'A');
  EXPECT_EQ(Cp932Twin(U'\uFF5E'), U'\uFF5E');
}

TEST(LookalikesTest, EnteredTextTakesTwinsAndRefusesWhatCannotBeHeld) {
  struct Case {
    std::string_view typed;
    std::optional<std::string_view> taken;
  };
  // One mixed text maps all five look-alikes at once, the no-break space to a plain blank and
  // U+00A5 to a backslash.
  const Case cases[] = {
      {"1\u301C2 \u2212\u2014\u00A5\u00A0", "1\uFF5E2 \uFF0D\u2015\\ "},
      {"東京ｱ～", "東京ｱ～"},
      {"", ""},
      {"😀", std::nullopt},
      {"\u301C𠮷", std::nullopt},  // refused whole, look-alike or not
      {"한", std::nullopt},
  };
  for (const auto& [typed, taken] : cases) {
    EXPECT_EQ(EnteredText(typed), taken) << typed;
  }
}

}  // namespace
}  // namespace tarvex::text
