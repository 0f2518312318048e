/*
 * Checks the postcode address tools: the cut at a single-byte character, each tool that rearranges
 * the three address lines, and the dashed display of a code. The middle test is a table in which
 * every tool runs on its own copy of the lines, and all three lines are compared afterwards.
 */
#include "forms/postcode/address_tools.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarvex::postcode {
namespace {

TEST(AddressToolsTest, SingleByteCut) {
  EXPECT_EQ(SingleByteCut("本郷3丁目"), "本郷");
  // When the text begins with a single-byte character nothing is cut, so the whole text comes
  // back.
  EXPECT_EQ(SingleByteCut("1丁目"), "1丁目");
  EXPECT_EQ(SingleByteCut("本郷ﾋﾞﾙ"), "本郷") << "half-width katakana is single-byte";
  EXPECT_EQ(SingleByteCut("本郷３丁目"), "本郷３丁目") << "full-width digits are not";
  EXPECT_EQ(SingleByteCut(""), "");
}

TEST(AddressToolsTest, EachToolOnTheThreeLines) {
  struct Case {
    const char* name;
    std::function<void(AddressLines&)> tool;
    AddressLines before;
    AddressLines after;
  };
  const std::vector<Case> cases = {
      {"prefecture with digits",
       SplitPrefecture,
       {"東京都千代田区丸の内1-1", "", "x"},
       {"東京都", "千代田区丸の内", ""}},
      {"prefecture 県", SplitPrefecture, {"神奈川県", "横浜市", ""}, {"神奈川県", "横浜市", ""}},
      {"prefecture from three lines",
       SplitPrefecture,
       {" 大阪府大阪市", "北区 ", "梅田"},
       {"大阪府", "大阪市北区梅田", ""}},
      {"prefecture after other text",
       SplitPrefecture,
       {"日本北海道札幌市", "", ""},
       {"北海道", "札幌市", ""}},
      {"京都府 is not 東京都", SplitPrefecture, {"京都府京都市", "", ""}, {"京都府", "京都市", ""}},
      {"no prefecture", SplitPrefecture, {"札幌市", "中央区", ""}, {"", "札幌市中央区", ""}},
      {"city and ward", SplitCity, {"", "横浜市中区", "山下町"}, {"", "横浜市", "中区"}},
      {"city alone keeps the town", SplitCity, {"", "横浜市", "山下町"}, {"", "横浜市", "山下町"}},
      {"marker in first place", SplitCity, {"", "市川市", "八幡"}, {"", "市川市", "八幡"}},
      {"no marker", SplitCity, {"", "札幌", "x"}, {"", "札幌", "x"}},
      {"county town", SplitCity, {"", "  西多摩郡奥多摩町氷川", ""}, {"", "西多摩郡奥多摩町", "氷川"}},
      {"字", RemoveAza, {"", "", "本郷字東3番"}, {"", "", "本郷東"}},
      {"no 字 changes nothing", RemoveAza, {"", "", "本郷3番"}, {"", "", "本郷3番"}},
      {"the last 字 decides", RemoveAza, {"", "", "字甲字乙"}, {"", "", "字甲乙"}},
      {"大字", RemoveOaza, {"", "", "大字本郷"}, {"", "", "本郷"}},
      {"地名", CleanTown, {"", "", "大字本郷字東"}, {"", "", "本郷東"}},
      {"分解", SplitAll, {"埼玉県さいたま市大宮区大字宮町1", "", ""}, {"埼玉県", "さいたま市", "大宮区宮町"}},
      {"ｾｯﾄ住所1", MoveLastOfLine1, {"東京都千", "代田区", ""}, {"東京都", "千代田区", ""}},
      {"ｾｯﾄ住所1 on three characters",
       MoveLastOfLine1,
       {"東京都", "千代田区", ""},
       {"東京都", "千代田区", ""}},
      {"ｾｯﾄ住所2", MoveLastOfLine2, {"", "横浜市中", "区"}, {"", "横浜市", "中区"}},
      {"ｾｯﾄ住所2 on two characters", MoveLastOfLine2, {"", "中区", "x"}, {"", "中区", "x"}},
      {"ｾｯﾄ住所3", DropLastOfLine3, {"", "", "本郷東"}, {"", "", "本郷"}},
      {"ｾｯﾄ住所3 on two characters", DropLastOfLine3, {"", "", "本郷"}, {"", "", "本郷"}},
  };
  // Each case starts from a copy of its own before lines, so no tool's change reaches another
  // case, and the name labels any failed line.
  for (const Case& c : cases) {
    AddressLines lines = c.before;
    c.tool(lines);
    EXPECT_EQ(lines.line1, c.after.line1) << c.name;
    EXPECT_EQ(lines.line2, c.after.line2) << c.name;
    EXPECT_EQ(lines.line3, c.after.line3) << c.name;
  }
}

// The dash goes after the third character and a short code is padded with spaces to eight bytes:
// "12345" gives "123-45  " and empty gives "   -    ".
TEST(AddressToolsTest, PostcodeDisplay) {
  EXPECT_EQ(PostcodeDisplay("1000004"), "100-0004");
  EXPECT_EQ(PostcodeDisplay("0600000"), "060-0000");
  EXPECT_EQ(PostcodeDisplay("12345"), "123-45  ");
  EXPECT_EQ(PostcodeDisplay(""), "   -    ");
}

}  // namespace
}  // namespace tarvex::postcode
