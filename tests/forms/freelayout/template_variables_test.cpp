/*
 * Checks the name/value pairs the template variables are built from. ValuesOf gives TemplateValues
 * a lookup over a map of box texts and collects each variable's name and value in the order they
 * come. One test fills the boxes and compares all forty-four pairs in order, so any variable
 * added, dropped or moved fails it. The other checks single variables for how joined names are
 * trimmed and how postcodes split into characters.
 */
#include "forms/freelayout/template_variables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tarvex::freelayout {
namespace {

using Boxes = std::map<std::string, std::string, std::less<>>;

std::vector<std::pair<std::string, std::string>> ValuesOf(const Boxes& boxes) {
  std::vector<std::pair<std::string, std::string>> values;
  for (const TemplateValue& value : TemplateValues([&](std::string_view box) {
         // The transparent comparator finds a string_view key without building a string. A missing
         // box reads as empty, so a case lists only the boxes it needs.
         auto found = boxes.find(box);
         return found == boxes.end() ? std::string() : found->second;
       })) {
    values.emplace_back(value.name, value.value);
  }
  return values;
}

// Every box filled with a text of its own: each variable names the box it reads, in
// the order the variables are written.
TEST(TemplateValues, TheFortyFourVariablesInTheirOrder) {
  // kzText2 and kzText29 are filled too, yet no expected pair carries their text.
  const Boxes boxes = {
      {"kzText1", "0600001"},  {"kzText3", "北海道"},   {"kzText4", "札幌市"},  {"kzText5", "中央区"},
      {"kzText6", "佐藤"},     {"kzText7", "商店"},     {"kzText8", "011-1"},   {"kzText9", "100-0005"},
      {"kzText10", "東京都"},  {"kzText11", "千代田区"}, {"kzText12", "丸の内"}, {"kzText13", "山田"},
      {"kzText14", "太郎"},    {"kzText15", "03-2"},    {"kzText16", "品1"},    {"kzText17", "品2"},
      {"kzText18", "品3"},     {"kzText19", "品4"},     {"kzText20", "品5"},    {"kzText21", "品6"},
      {"kzText2", "カナ"},     {"kzText29", "=代引"},
  };
  // Postcodes split one character per variable. "0600001" has seven characters, so 〒8 is empty;
  // "100-0005" has eight, with its hyphen in 〒4.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"**元氏名", "佐藤 商店"}, {"**元氏名前", "佐藤"},  {"**元氏名後", "商店"},  {"**元電話", "011-1"},
      {"**元〒", "0600001"},     {"**元〒1", "0"},        {"**元〒2", "6"},       {"**元〒3", "0"},
      {"**元〒4", "0"},          {"**元〒5", "0"},        {"**元〒6", "0"},       {"**元〒7", "1"},
      {"**元〒8", ""},           {"**元住所前", "北海道"}, {"**元住所中", "札幌市"}, {"**元住所後", "中央区"},
      {"**氏名", "山田 太郎"},   {"**氏名前", "山田"},    {"**氏名後", "太郎"},   {"**電話", "03-2"},
      {"**〒", "100-0005"},      {"**〒1", "1"},          {"**〒2", "0"},         {"**〒3", "0"},
      {"**〒4", "-"},            {"**〒5", "0"},          {"**〒6", "0"},         {"**〒7", "0"},
      {"**〒8", "5"},            {"**住所前", "東京都"},  {"**住所中", "千代田区"}, {"**住所後", "丸の内"},
      {"**商品1", "品1"},        {"**商品2", "品2"},      {"**商品3", "品3"},     {"**商品4", "品4"},
      {"**商品5", "品5"},        {"**商品6", "品6"},      {"**品名1", "品1"},     {"**品名2", "品2"},
      {"**品名3", "品3"},        {"**品名4", "品4"},      {"**品名5", "品5"},     {"**品名6", "品6"},
  };
  EXPECT_EQ(ValuesOf(boxes), expected);
}

// The joined names lose their trailing blanks (and NULs become blanks first); the
// name lines alone keep theirs; characters are counted as characters.
TEST(TemplateValues, JoinedNamesTrimAndPostcodeCharacters) {
  struct Case {
    Boxes boxes;
    const char* variable;
    std::string value;
  };
  // Each name part loses its trailing half-width blanks, then the parts are joined with one space.
  // For example, "佐藤  " and "  " give "佐藤" + " " + "", which is "佐藤 ", and two missing boxes give
  // " ". A leading blank and a full-width space are kept.
  const Case cases[] = {
      {{{"kzText6", "佐藤 "}, {"kzText7", ""}}, "**元氏名", "佐藤 "},
      {{{"kzText6", "佐藤  "}, {"kzText7", "  "}}, "**元氏名", "佐藤 "},
      {{}, "**元氏名", " "},
      {{{"kzText13", " 山田　"}, {"kzText14", std::string("太郎\0", 7)}}, "**氏名", " 山田　 太郎"},
      {{{"kzText6", "佐藤  "}}, "**元氏名前", "佐藤  "},
      {{{"kzText7", "商店 "}}, "**元氏名後", "商店 "},
      {{{"kzText13", "山田 "}}, "**氏名前", "山田 "},
      {{{"kzText14", "太郎 "}}, "**氏名後", "太郎 "},
      {{{"kzText1", "060-0001"}}, "**元〒4", "-"},
      {{{"kzText1", "060-0001"}}, "**元〒8", "1"},
      {{{"kzText1", "0600001"}}, "**元〒8", ""},
      {{{"kzText9", "１００"}}, "**〒2", "０"},
      {{{"kzText9", "１００"}}, "**〒4", ""},
      {{{"kzText9", " 100"}}, "**〒", " 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    bool found = false;
    // Every pair carrying the variable's name is checked, and found fails the case if the name
    // never appears.
    for (const auto& [name, value] : ValuesOf(c.boxes)) {
      if (name != c.variable) continue;
      found = true;
      EXPECT_EQ(value, c.value);
    }
    EXPECT_TRUE(found);
  }
}

}  // namespace
}  // namespace tarvex::freelayout
