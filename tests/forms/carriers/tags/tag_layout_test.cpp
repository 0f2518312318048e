/*
 * Checks the printed text of six tag layouts: Chuetsu, Daiichi, Sagawa, Seino, Seino handwritten
 * and Sagawa continuous. Most tests fill boxes of the fixture's main window, build one tag page
 * from that tag's step table with Build, and compare the printed items with expected texts given
 * in layout columns and lines, face and size. The cases cover a full shipment at two print
 * offsets, how name and goods lines move when some are empty, blank or long, package counts,
 * creation dates, the sender rule of both Sagawa tags, and whether each drawn page shows ink.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "forms/carriers/tags/tag_layout_tables.h"
#include "tests/forms/carriers/regional/placed_fields_fixture.h"

namespace tarvex::carriers::testing {
namespace {

// Every test here lays out against the carrier form named "OK_cyuuetu"; the second argument is
// passed to the base fixture as it stands.
class TagLayoutTest : public PlacedFieldsTest {
 protected:
  TagLayoutTest() : PlacedFieldsTest("OK_cyuuetu", 6) {}
};

// Every tag with a full shipment, at offsets 0/0 and 2/−1 mm.
TEST_F(TagLayoutTest, EveryTagPrintsItsFieldsInPlace) {
  // One tag's step table paired with everything a full shipment should print on it.
  struct Tag {
    const char* name;
    std::span<const PlacedStep> page;
    std::vector<Expected> printed;
  };
  // The expected lists run in print order: sender block, consignee block, goods lines, then
  // packages and date parts.
  const Tag tags[] = {
      {"chuetsu",
       tags::kChuetsu,
       {{"大阪府大阪市北区梅田", 8, 8, kPGothic, 11},
        {"三丁目１番梅田ビル", 8, 9, kPGothic, 11},
        {"山田商店", 8, 10, kPGothic, 11},
        {"山田太郎", 8, 11, kPGothic, 11},
        {"東京都千代田区大手町", 8, 4, kPGothic, 11},
        {"一丁目９番１号丸ビル３階", 8, 5, kPGothic, 11},
        {"佐藤商事", 8, 6, kPGothic, 11},
        {"佐藤花子", 8, 7, kPGothic, 11},
        {"書籍", 8, 12, kPGothic, 11},
        {"文房具", 8, 13, kPGothic, 11},
        {"衣類", 8, 14, kPGothic, 11},
        {"食品", 8, 15, kPGothic, 11},
        {"雑貨", 8, 16, kPGothic, 11},
        {"　　３", Col(37, 80), 10, kGothic, 12},
        {"０３", 38, 5, kPGothic, 10},
        {"２５", 43, 5, kPGothic, 10}}},
      {"daiichi",
       tags::kDaiichi,
       {{"530-0001 大阪府大阪市北区梅田", 7, 9.5, kPGothic, 10},
        {"三丁目１番梅田ビル", 7, 10.5, kPGothic, 10},
        {"山田商店山田太郎", 7, 11.5, kPGothic, 10},
        {"06-6345-0002", 7, 12.5, kPGothic, 10},
        {"100-0005", 7, 0.8, kPGothic, 10},
        {"東京都千代田区大手町", 7, 1.7, kPGothic, 10},
        {"一丁目９番１号丸ビル３階", 7, 2.7, kPGothic, 10},
        {"佐藤商事", 7, 3.7, kPGothic, 10},
        {"佐藤花子", 7, 4.7, kPGothic, 10},
        {"03-3211-0001", 33, 5.7, kPGothic, 10},
        {"書籍", 7, 6.7, kPGothic, 11},
        {"文房具", 7, 7.7, kPGothic, 11},
        {"　　３", Col(34, 80), 7.2, kGothic, 12},
        {"０３", 27, 14.5, kPGothic, 9},
        {"２５", 32, 14.5, kPGothic, 9}}},
      {"sagawa",
       tags::kSagawa,
       {{"大阪府大阪市北区梅田三丁目１番梅田ビル", 13, 20.2, kPGothic, 8},
        {"山田商店", 13, 20.8, kPGothic, 11},
        {"山田太郎", 13, 21.7, kPGothic, 11},
        {"06-6345-0002", 13, 22.6, kPGothic, 9},
        {"100-0005", 3, 7.2, kPGothic, 8},
        {"東京都千代田区大手町", 3, 8.3, kPGothic, 11},
        {"一丁目９番１号", 3, 9.3, kPGothic, 11},
        {"丸ビル３階", 3, 10.3, kPGothic, 11},
        {"佐藤商事佐藤花子", 3, 11.3, kPGothic, 11},
        {"03-3211-0001", 3, 12.3, kPGothic, 11},
        {"書籍", 2.9, 1.5, kPGothic, 10},
        {"文房具", 3, 2.3, kPGothic, 10},
        {"衣類", 3, 3.2, kPGothic, 10},
        {"食品", 3, 4.1, kPGothic, 10},
        {"雑貨", 3, 5.0, kPGothic, 10},
        {"家具", 3, 5.9, kPGothic, 10},
        {"　　３", Col(33.8, 80), 4.8, kGothic, 12}}},
      {"seino",
       tags::kSeino,
       {{"530-0001", 8, 9.5, kPGothic, 9},
        {"大阪府大阪市北区梅田", 8, 10.5, kPGothic, 10},
        {"三丁目１番梅田ビル", 8, 11.5, kPGothic, 10},
        {"山田商店山田太郎", 8, 12.5, kPGothic, 10},
        {"06-6345-0002", 8, 13.5, kPGothic, 10},
        {"100-0005", 8, 0.8, kPGothic, 9},
        {"東京都千代田区大手町", 8, 1.7, kPGothic, 10},
        {"一丁目９番１号丸ビル３階", 8, 2.7, kPGothic, 10},
        {"佐藤商事", 8, 3.7, kPGothic, 10},
        {"佐藤花子", 8, 4.7, kPGothic, 10},
        {"03-3211-0001", 8, 5.7, kPGothic, 10},
        {"　　３", Col(34, 80), 11, kGothic, 12},
        {"２２", 31, 8.3, kPGothic, 9},
        {"０３", 35, 8.3, kPGothic, 9},
        {"２５", 38.5, 8.3, kPGothic, 9}}},
      {"seino-handwritten",
       tags::kSeinoHandwritten,
       {{"530-0001", 8, 12, kPGothic, 11},
        {"大阪府大阪市北区梅田", 8, 13, kPGothic, 12},
        {"三丁目１番", 8, 14, kPGothic, 12},
        {"梅田ビル", 8, 15, kPGothic, 12},
        {"山田商店", 8, 16, kPGothic, 12},
        {"山田太郎", 8, 17, kPGothic, 12},
        {"06-6345-0002", 15, 18, kPGothic, 12},
        {"100-0005", 8, 3, kPGothic, 11},
        {"東京都千代田区大手町", 8, 4, kPGothic, 12},
        {"一丁目９番１号", 8, 5, kPGothic, 12},
        {"丸ビル３階", 8, 6, kPGothic, 12},
        {"佐藤商事", 8, 7, kPGothic, 12},
        {"佐藤花子", 8, 8, kPGothic, 12},
        {"03-3211-0001", 15, 9.5, kPGothic, 12},
        {"　　３", Col(44, 80), 3.8, kGothic, 12},
        {"２２", 41, 2, kPGothic, 10},
        {"０３", 46, 2, kPGothic, 10},
        {"２５", 51, 2, kPGothic, 10}}},
      {"sagawa-continuous",
       tags::kSagawaContinuous,
       {{"大阪府大阪市北区梅田三丁目１番梅田ビル", 13, 22.3, kPGothic, 8},
        {"山田商店", 13, 23, kPGothic, 11},
        {"山田太郎", 13, 24, kPGothic, 11},
        {"06-6345-0002", 13, 25, kPGothic, 9},
        {"100-0005", 13, 10.4, kPGothic, 8},
        {"東京都千代田区大手町", 13, 11.5, kPGothic, 11},
        {"一丁目９番１号", 13, 12.5, kPGothic, 11},
        {"丸ビル３階", 13, 13.5, kPGothic, 11},
        {"佐藤商事佐藤花子", 13, 14.7, kPGothic, 11},
        {"03-3211-0001", 13, 15.9, kPGothic, 10},
        {"　　３", Col(40, 80), 13, kGothic, 14}}},
  };
  // The shipment is filled once, because only the offsets change between builds.
  FillShipment();
  for (const Tag& tag : tags) {
    // Each tag is built twice, unshifted and then shifted 2 mm right and 1 mm up, so the expected
    // columns and lines must hold under both offsets.
    for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{2.0, -1.0}}) {
      // The trace names the tag and offset, for example "seino 2.000000/-1.000000", so a failure
      // shows which build broke.
      SCOPED_TRACE(std::string(tag.name) + " " + std::to_string(x) + "/" + std::to_string(y));
      offsetX_ = x;
      offsetY_ = y;
      ExpectPage(Build(tag.page), tag.printed);
    }
  }
  // The Chuetsu packages at 5328 + 80 + 113.4 twips.
  EXPECT_NEAR(Find(Build(tags::kChuetsu), "　　３")->x, 5521.4, 1e-9);
}

// The name rules: line 1 empty, blanks or full-width blanks (text, so set); address line
// 3 set or blanks.
TEST_F(TagLayoutTest, NameRules) {
  // One name-block case: a step table, the five consignee lines to enter, and the non-blank texts
  // expected after the first address line.
  struct Case {
    const char* what;
    std::span<const PlacedStep> page;
    std::vector<std::string> consignee;  // address lines 1-3, name lines 1-2
    std::vector<Expected> names;         // what the block prints from its name lines on
  };
  const Case cases[] = {
      {"chuetsu, line 1 empty", tags::kChuetsu, {"a1", "", "", "", "山田様"}, {{"山田様", 8, 6.5, kPGothic, 11}}},
      {"chuetsu, line 1 blanks", tags::kChuetsu, {"a1", "", "", "  ", "山田様"}, {{"山田様", 8, 6.5, kPGothic, 11}}},
      {"chuetsu, line 2 empty", tags::kChuetsu, {"a1", "", "", "山田商店", ""}, {{"山田商店", 8, 6, kPGothic, 11}}},
      {"daiichi, line 1 empty", tags::kDaiichi, {"a1", "", "", "", "山田様"}, {{"山田様", 7, 4.0, kPGothic, 10}}},
      {"seino, full-width blanks are set",
       tags::kSeino,
       {"a1", "", "", "　　", "山田様"},
       {{"　　", 8, 3.7, kPGothic, 10}, {"山田様", 8, 4.7, kPGothic, 10}}},
      {"seino, line 1 empty", tags::kSeino, {"a1", "", "", "", "山田様"}, {{"山田様", 8, 4, kPGothic, 10}}},
      {"seino by hand, line 1 empty", tags::kSeinoHandwritten, {"a1", "", "", "", "山田様"},
       {{"山田様", 8, 8, kPGothic, 12}}},
      {"sagawa, address 3 of blanks",
       tags::kSagawa,
       {"a1", "", "  ", "佐藤商事", "佐藤花子"},
       {{"佐藤商事", 3, 10.3, kPGothic, 11}, {"佐藤花子", 3, 11.3, kPGothic, 11}}},
      {"sagawa, address 3 set",
       tags::kSagawa,
       {"a1", "", "丸ビル", "佐藤商事", "佐藤花子"},
       {{"丸ビル", 3, 10.3, kPGothic, 11}, {"佐藤商事佐藤花子", 3, 11.3, kPGothic, 11}}},
      {"sagawa, name 2 empty", tags::kSagawa, {"a1", "", "", "佐藤商事", ""}, {{"佐藤商事", 3, 11.3, kPGothic, 11}}},
      {"continuous, name 2 empty",
       tags::kSagawaContinuous,
       {"a1", "", "", "佐藤商事", ""},
       {{"佐藤商事", 13, 14.7, kPGothic, 11}}},
      {"continuous, both set",
       tags::kSagawaContinuous,
       {"a1", "", "", "佐藤商事", "佐藤花子"},
       {{"佐藤商事", 13, 13.5, kPGothic, 11}, {"佐藤花子", 13, 14.5, kPGothic, 11}}},
  };
  // Each case sets all five consignee lines, so no value from an earlier case carries over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetParty(10, c.consignee);
    std::vector<print::TextItem> names;
    // Only items after "a1" are kept, which skips the sender block printed before the consignee's
    // first address line.
    bool after = false;
    for (const print::TextItem& item : Build(c.page)) {
      if (item.text == "a1") {
        after = true;
        continue;
      }
      if (after && item.text.find_first_not_of(' ') != std::string::npos) names.push_back(item);
    }
    ExpectPage(names, c.names);
  }
}

// Goods lines in boxes 16 to 21: which of them print, where, and at what size.
TEST_F(TagLayoutTest, GoodsLines) {
  struct Case {
    const char* what;
    std::span<const PlacedStep> page;
    std::vector<std::string> goods;
    std::vector<Expected> printed;
  };
  const std::string line18 = Repeat("あ", 18);
  const Case cases[] = {
      {"chuetsu, line 5 empty",
       tags::kChuetsu,
       {"g1", "g2", "", "g4", "", "g6"},
       {{"g1", 8, 12.5, kPGothic, 11}, {"g2", 8, 13.5, kPGothic, 11}, {"g4", 8, 15.5, kPGothic, 11}}},
      {"chuetsu, line 2 of 18",
       tags::kChuetsu,
       {"g1", line18, "g3", "", "g5", ""},
       {{"g1", 8, 12, kPGothic, 11}, {line18, 8, 13, kPGothic, 10}, {"g3", 8, 14, kPGothic, 10},
        {"g5", 8, 16, kPGothic, 10}}},
      {"daiichi, line 1 only", tags::kDaiichi, {"g1", "", "g3", "", "", ""}, {{"g1", 7, 7.2, kPGothic, 11}}},
      {"daiichi, line 2 only", tags::kDaiichi, {"", "g2", "", "", "", ""}, {{"g2", 7, 7.2, kPGothic, 11}}},
      {"daiichi, both", tags::kDaiichi, {"g1", "g2", "", "", "", ""},
       {{"g1", 7, 6.7, kPGothic, 11}, {"g2", 7, 7.7, kPGothic, 11}}},
      {"daiichi, neither", tags::kDaiichi, {"", "", "g3", "g4", "g5", "g6"}, {}},
      {"sagawa, line 6 empty",
       tags::kSagawa,
       {"g1", line18, "", "", "g5", ""},
       {{"g1", 3, 1.5, kPGothic, 11}, {line18, 3, 2.5, kPGothic, 10}, {"g5", 3, 5.5, kPGothic, 10}}},
      {"sagawa, line 6 blanks", tags::kSagawa, {"g1", "", "", "", "", "   "}, {{"g1", 3, 1.5, kPGothic, 11}}},
      {"sagawa, line 6 set",
       tags::kSagawa,
       {"g1", "", "", "", "", "g6"},
       {{"g1", 2.9, 1.5, kPGothic, 10}, {"g6", 3, 5.9, kPGothic, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case must list six goods lines, because all six boxes are overwritten each pass.
    for (int k = 0; k < 6; ++k) Set(16 + k, c.goods[static_cast<std::size_t>(k)]);
    // The colour is set after the text and stays on box 16 for the following cases too.
    main_.Box(16).SetBackColor(forms::Rgb(255, 192, 203));  // the skip mark changes nothing
    // Visible removes blank-only items, so an empty line that prints its alignment blanks does not
    // count.
    ExpectPage(Visible(Build(c.page)), c.printed);
  }
}

TEST_F(TagLayoutTest, PackagesAboveZero) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", ""}, {"", ""}, {"7", "　　７"}, {"12", "　１２"}, {"120", "１２０"}, {"999", "９９９"}};
  for (auto [typed, shown] : cases) {
    SCOPED_TRACE(typed);
    main_.kzTovel2->SetText(typed);
    std::vector<Expected> expected;
    // An empty shown text means the page must print no visible text at all.
    if (*shown != 0) expected.push_back({shown, Col(40, 80), 13, kGothic, 14});
    ExpectPage(Visible(Build(tags::kSagawaContinuous)), expected);
  }
}

// Check2 and Check3 choose whether the date prints and in which year form.
TEST_F(TagLayoutTest, CreationDates) {
  struct Case {
    int check2, check3;
    std::span<const PlacedStep> page;
    std::vector<Expected> printed;
  };
  // With Check2 off, nothing prints. Chuetsu and Daiichi show month and day only. On the Seino
  // tags, Check3 off gives the four-digit year at size 8 and Check3 on gives the era year "２２" at
  // size 9.
  const Case cases[] = {
      {0, 1, tags::kSeino, {}},
      {1, 0, tags::kChuetsu, {{"０３", 38, 5, kPGothic, 10}, {"２５", 43, 5, kPGothic, 10}}},
      {1, 1, tags::kDaiichi, {{"０３", 27, 14.5, kPGothic, 9}, {"２５", 32, 14.5, kPGothic, 9}}},
      {1, 0, tags::kSeino,
       {{"２０１０", 30, 8.3, kPGothic, 8}, {"０３", 35, 8.3, kPGothic, 8}, {"２５", 38.5, 8.3, kPGothic, 8}}},
      {1, 1, tags::kSeino,
       {{"２２", 31, 8.3, kPGothic, 9}, {"０３", 35, 8.3, kPGothic, 9}, {"２５", 38.5, 8.3, kPGothic, 9}}},
      {1, 0, tags::kSeinoHandwritten,
       {{"２０１０", 40, 2, kPGothic, 8}, {"０３", 46, 2, kPGothic, 8}, {"２５", 51, 2, kPGothic, 8}}},
      {1, 1, tags::kSeinoHandwritten,
       {{"２２", 41, 2, kPGothic, 10}, {"０３", 46, 2, kPGothic, 10}, {"２５", 51, 2, kPGothic, 10}}},
  };
  // One date serves every case; only the two check boxes change between builds.
  main_.kzDate1->SetText("2010年03月25日");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.check2) + std::to_string(c.check3));
    main_.Check2->SetValue(c.check2);
    main_.Check3->SetValue(c.check3);
    ExpectPage(Visible(Build(c.page)), c.printed);
  }
  // The era of the whole date: 2020 is Reiwa 2.
  main_.kzDate1->SetText("2020年03月25日");
  // Check2 and Check3 are still 1 from the last case, so the era year prints, padded to two
  // full-width places.
  EXPECT_TRUE(Printed(Build(tags::kSeino), "　２"));
}

// No: the sender's address and telephone stay off both Sagawa tags.
TEST_F(TagLayoutTest, SagawaSenderByTheAnswer) {
  FillShipment();
  // The answer is set before any build because each Build passes it to the page.
  openingAnswer_ = 7;
  auto single = Build(tags::kSagawa);
  EXPECT_FALSE(Printed(single, "大阪府大阪市北区梅田三丁目１番梅田ビル"));
  EXPECT_FALSE(Printed(single, "06-6345-0002"));
  // The single tag still prints the sender's name, while the continuous tag below drops the name
  // and the postal code as well.
  EXPECT_TRUE(Printed(single, "山田商店"));
  auto continuous = Build(tags::kSagawaContinuous);
  EXPECT_FALSE(Printed(continuous, "大阪府大阪市北区梅田三丁目１番梅田ビル"));
  EXPECT_FALSE(Printed(continuous, "山田商店"));
  EXPECT_FALSE(Printed(continuous, "530-0001"));
}

// Drawn, each tag and its screenshot; long texts may run past the edge, so only the
// ink's presence is checked.
TEST_F(TagLayoutTest, TagsDrawn) {
  // Stock sizes are in twips, for example 7056 by 4320 for the Chuetsu tag.
  struct Page {
    const char* name;
    std::span<const PlacedStep> steps;
    double width, height;
  };
  const Page pages[] = {{"chuetsu-tag", tags::kChuetsu, 7056, 4320},
                        {"daiichi-tag", tags::kDaiichi, 7056, 3600},
                        {"sagawa-tag", tags::kSagawa, 6192, 7920},
                        {"seino-tag", tags::kSeino, 7056, 3600},
                        {"seino-handwritten-tag", tags::kSeinoHandwritten, 8064, 4608},
                        {"sagawa-continuous-tag", tags::kSagawaContinuous, 8352, 6480}};
  FillShipment();
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    // The build result is unused; DrawPage draws the page this call left behind.
    Build(page.steps);
    // More than 2000 ink pixels shows the page drew. The screenshot name is the tag name plus
    // "-page.png".
    EXPECT_GT(DrawPage(page.width, page.height, ScreenshotPath(std::string(page.name) + "-page.png")).pixels, 2000);
  }
}

}  // namespace
}  // namespace tarvex::carriers::testing
