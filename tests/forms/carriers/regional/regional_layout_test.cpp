/*
 * Checks the four regional waybill pages, each a table of PlacedStep entries run by
 * PrintPlacedFields through PlacedFieldsTest::Build. Tests fill the boxes, build a table and
 * compare the visible texts with expected columns, lines, fonts and sizes. Col and Ln add fixed
 * twips to a column or a line, at 144 twips a column and 240 a line. Boxes and offsets keep their
 * values between builds within a test, so one test can build several pages from the same shipment,
 * and later builds inherit whatever offsets an earlier step left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "forms/carriers/regional/regional_layout_tables.h"
#include "tests/forms/carriers/regional/placed_fields_fixture.h"

namespace tarvex::carriers::testing {
namespace {

const std::string kBlank = " ";
// Padding for names right-aligned to a byte width. For example, Blanks(6) plus 16 bytes of name
// makes the 22 that Chuetsu fills.
std::string Blanks(int n) {
  return Repeat(kBlank, n);
}

class RegionalLayoutTest : public PlacedFieldsTest {
 protected:
  RegionalLayoutTest() : PlacedFieldsTest("OKcyuuetu", 0) {}

  // The shipment with a weight and an amount, cash on delivery.
  void FillShipment() {
    PlacedFieldsTest::FillShipment();
    // Weight 12 and amount 12345. The designation in box 24 must contain 代引 for the amount to
    // print, as AmountWithCashOnDelivery shows.
    main_.kzTovel3->SetText("12");
    main_.kzTovel1->SetText("12345");
    Set(24, "=代引");
  }
  // The whole page at offsets 0/0 and 2/−1 mm.
  void ExpectWholePage(std::span<const PlacedStep> page, const std::vector<Expected>& expected) {
    // The same expected list must hold at 0/0 and at 2/−1 mm, so expectations are written in
    // columns and lines. The loop ends with the offsets at 2/−1, and later builds in the test
    // inherit them.
    for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{2.0, -1.0}}) {
      SCOPED_TRACE(std::to_string(x) + "/" + std::to_string(y));
      offsetX_ = x;
      offsetY_ = y;
      ExpectPage(Build(page), expected);
    }
  }
};

TEST_F(RegionalLayoutTest, ChuetsuPrintsEveryFieldInItsPlace) {
  FillShipment();
  ExpectWholePage(regional::kChuetsu,
                  {
                      {"100-0005", 21, 16.5, kPGothic, 11},
                      {"東京都千代田区大手町", 13, 17.5, kPGothic, 11},
                      {"一丁目９番１号", 13, 18.5, kPGothic, 11},
                      {"丸ビル３階", 13, 19.5, kPGothic, 11},
                      {Blanks(6) + "佐藤商事佐藤花子", 13, 20.5, kPGothic, 11},
                      {"03-3211-0001", 18, 21.5, kPGothic, 11},
                      {"530-0001", 53, 16.5, kPGothic, 11},
                      {"大阪府大阪市北区梅田", 45, 17.5, kPGothic, 11},
                      {"三丁目１番", 45, 18.5, kPGothic, 11},
                      {"梅田ビル", 45, 19.51, kPGothic, 11},
                      {Blanks(6) + "山田商店山田太郎", 45, 20.5, kPGothic, 11},
                      {"06-6345-0002", 50, 21.5, kPGothic, 11},
                      {"書籍", 13, 5, kPGothic, 11},
                      {"文房具", 13, 6, kPGothic, 11},
                      {"衣類", 13, 7, kPGothic, 11},
                      {"食品", 13, 8, kPGothic, 11},
                      {"雑貨", 13, 9, kPGothic, 11},
                      {"家具", 13, 10, kPGothic, 11},
                      {"　　３", Col(42, 80), 10, kGothic, 12},
                      {"　１２", Col(42, 80), 13, kGothic, 12},
                      {"２２", 20, 1.2, kPGothic, 14},
                      {"０３", 26, 1.2, kPGothic, 14},
                      {"２５", 32, 1.2, kPGothic, 14},
                      {"    \\12,345", Col(46, -50), 6, kGothic, 11},
                  });
  // The packages at 6128 twips, the sender's address line 3 at 4682.4, before the offsets.
  offsetX_ = offsetY_ = 0;
  auto texts = Build(regional::kChuetsu);
  // 6128 = 42 × 144 + 80, and 4682.4 = 19.51 × 240.
  EXPECT_NEAR(Find(texts, "　　３")->x, 6128, 1e-9);
  EXPECT_NEAR(Find(texts, "梅田ビル")->y, 4682.4, 1e-9);
  // 6574 = 46 × 144 − 50: the amount starts 50 twips left of column 46.
  EXPECT_NEAR(Find(texts, "    \\12,345")->x, 6574, 1e-9);
}

TEST_F(RegionalLayoutTest, DaiichiPrintsEveryFieldInItsPlace) {
  FillShipment();
  ExpectWholePage(regional::kDaiichi,
                  {
                      {"530-0001", 27, 15.7, kPGothic, 10},
                      {"大阪府大阪市北区梅田", 26, 16.5, kPGothic, 11},
                      {"三丁目１番梅田ビル", 16, 17.7, kPGothic, 11},
                      {"山田商店", 16, 19, kPGothic, 11},
                      {Blanks(14) + "山田太郎", 16, 20, kPGothic, 11},
                      {"06-6345-0002", 22, 21, kPGothic, 11},
                      {"100-0005", 25, 8, kPGothic, 11},
                      {"東京都千代田区大手町", 16, 9, kPGothic, 11},
                      {"一丁目９番１号丸ビル３階", 16, 10, kPGothic, 11},
                      {"佐藤商事", 16, 12, kPGothic, 11},
                      {Blanks(12) + "佐藤花子", 16, 13, kPGothic, 11},
                      {"03-3211-0001", 22, 14, kPGothic, 11},
                      {"書籍", 56, 11, kPGothic, 10},
                      {"文房具", 56, 12, kPGothic, 10},
                      {"衣類", 56, 13, kPGothic, 10},
                      {"食品", 56, 14, kPGothic, 10},
                      {"雑貨", 56, 15, kPGothic, 10},
                      {"　　３", Col(48, 80), 14, kGothic, 12},
                      {"　１２", Col(48.5, 80), Ln(16, 90), kGothic, 11},
                      {"２２", 14.4, 4, kPGothic, 12},
                      {"０３", 19.5, 4, kPGothic, 12},
                      {"２５", 24.4, 4, kPGothic, 12},
                      {"   \\12,345", Col(31, -50), 6.5, kGothic, 10},
                  });
  offsetX_ = offsetY_ = 0;
  auto texts = Build(regional::kDaiichi);
  // 3768 = 15.7 × 240; the weight's 7064 = 48.5 × 144 + 80 and 3930 = 16 × 240 + 90; the amount's
  // 4414 = 31 × 144 − 50.
  EXPECT_NEAR(Find(texts, "530-0001")->y, 3768, 1e-9);
  EXPECT_NEAR(Find(texts, "　１２")->x, 7064, 1e-9);
  EXPECT_NEAR(Find(texts, "　１２")->y, 3930, 1e-9);
  EXPECT_NEAR(Find(texts, "   \\12,345")->x, 4414, 1e-9);
}

TEST_F(RegionalLayoutTest, KangarooPrintsEveryFieldInItsPlace) {
  FillShipment();
  ExpectWholePage(regional::kKangaroo,
                  {
                      {"530-0001", 38, 16, kPGothic, 11},
                      {"大阪府大阪市北区梅田", 37, 17, kPGothic, 11},
                      {"三丁目１番", 37, 18, kPGothic, 11},
                      {"梅田ビル", 37, 19, kPGothic, 11},
                      {"山田商店", 37, 20.5, kPGothic, 11},
                      {Blanks(12) + "山田太郎", 37, 21.5, kPGothic, 11},
                      {"06-6345-0002", 40, 14.5, kPGothic, 11},
                      {"100-0005", 11, 16, kPGothic, 11},
                      {"東京都千代田区大手町", 10, 17, kPGothic, 11},
                      {"一丁目９番１号", 10, 18, kPGothic, 11},
                      {"丸ビル３階", 10, 19, kPGothic, 11},
                      {"佐藤商事", 10, 20.5, kPGothic, 11},
                      {Blanks(12) + "佐藤花子", 10, 21.5, kPGothic, 11},
                      {"03-3211-0001", 14, 14.5, kPGothic, 11},
                      {"書籍", 10, 6, kPGothic, 11},
                      {"文房具", 10, 7, kPGothic, 11},
                      {"衣類", 10, 8, kPGothic, 11},
                      {"食品", 10, 9, kPGothic, 11},
                      {"雑貨", 10, 10, kPGothic, 11},
                      {"家具", 10, 11, kPGothic, 11},
                      {"　　３", Col(60, 80), 21, kGothic, 12},
                      {"　１２", Col(67, 20), Ln(19, 80), kGothic, 12},
                      {"２２", 14.4, 3.2, kPGothic, 12},
                      {"０３", 21.5, 3.2, kPGothic, 12},
                      {"２５", 28.4, 3.2, kPGothic, 12},
                      {"    \\12,345", Col(50, -50), 11.4, kGothic, 12},
                  });
  // At 2 / −1 mm the amount stands at 7150 + 113.4 and 2736 − 56.7 twips.
  auto texts = Build(regional::kKangaroo);
  // The offsets are not reset, so these are the 2/−1 mm ones left by ExpectWholePage. 7150 = 50 ×
  // 144 − 50, and 2736 = 11.4 × 240.
  EXPECT_NEAR(Find(texts, "    \\12,345")->x, 7263.4, 1e-9);
  EXPECT_NEAR(Find(texts, "    \\12,345")->y, 2679.3, 1e-9);
}

TEST_F(RegionalLayoutTest, NiigataPrintsEveryFieldInItsPlaceAndNoAmount) {
  FillShipment();
  // Names stand 0.1 column right of the address lines. Although the shipment carries 代引 and an
  // amount, this page prints none.
  ExpectWholePage(regional::kNiigata,
                  {
                      {"530-0001", 36, 15, kPGothic, 11},
                      {"大阪府大阪市北区梅田", 35, 15.9, kPGothic, 11},
                      {"三丁目１番", 35, 16.8, kPGothic, 11},
                      {"梅田ビル", 35, 17.7, kPGothic, 11},
                      {"山田商店", 35.1, 20.3, kPGothic, 11},
                      {Blanks(12) + "山田太郎", 35.1, 21.3, kPGothic, 11},
                      {"06-6345-0002", 39, 18.8, kPGothic, 11},
                      {"100-0005", 12, 15, kPGothic, 11},
                      {"東京都千代田区大手町", 11, 15.9, kPGothic, 11},
                      {"一丁目９番１号", 11, 16.8, kPGothic, 11},
                      {"丸ビル３階", 11, 17.7, kPGothic, 11},
                      {"佐藤商事", 11, 20.3, kPGothic, 11},
                      {Blanks(12) + "佐藤花子", 11, 21.3, kPGothic, 11},
                      {"03-3211-0001", 15, 18.8, kPGothic, 11},
                      {"書籍", 11.5, 6, kPGothic, 11},
                      {"文房具", 11.5, 7, kPGothic, 11},
                      {"衣類", 11.5, 8, kPGothic, 11},
                      {"食品", 11.5, 9, kPGothic, 11},
                      {"雑貨", 11.5, 10, kPGothic, 11},
                      {"家具", 11.5, 11, kPGothic, 11},
                      {"　　３", Col(56, 80), 20, kGothic, 12},
                      {"　１２", Col(64, 20), Ln(18, 80), kGothic, 12},
                      {"２２", 14.8, 3, kPGothic, 12},
                      {"０３", 19.5, 3, kPGothic, 12},
                      {"２５", 24.4, 3, kPGothic, 12},
                  });
}

// Every branch of each page's name rule, for both blocks: address line 3 empty, blanks
// or set; name line 1 empty, blanks or set; both names empty; joined names of 20, 21 and
// 22 bytes.
TEST_F(RegionalLayoutTest, NameRulesOfEachBlock) {
  struct Case {
    const char* what;
    std::vector<std::string> party;  // address lines 1-3, name lines 1-2
    std::vector<Expected> printed;   // the texts of the block below its address lines 1-2
  };
  struct Block {
    const char* what;
    std::span<const PlacedStep> page;
    int first;  // the block's address line 1 box
    // Where the block's names and address line 3 stand.
    std::vector<double> columns;
    double top, bottom;
    std::vector<Case> cases;
  };
  // Eleven full-width characters count as 22 bytes. name21 replaces the eleventh with a
  // single-byte A to make 21.
  const std::string name11 = Repeat("山", 11);  // 22 bytes
  const std::string name21 = Repeat("山", 10) + "A";
  const std::string name20 = Repeat("山", 10);
  const Block blocks[] = {
      {"Chuetsu consignee",
       regional::kChuetsu,
       10,
       {13},
       19.5,
       20.5,
       {
           {"two lines, line 2 flush", {"a1", "a2", "", "佐藤商事", "佐藤花子"},
            {{"佐藤商事", 13, 19.5, kPGothic, 11}, {"佐藤花子", 13, 20.5, kPGothic, 11}}},
           {"address 3 of blanks", {"a1", "a2", "   ", "佐藤商事", "佐藤花子"},
            {{"佐藤商事", 13, 19.5, kPGothic, 11}, {"佐藤花子", 13, 20.5, kPGothic, 11}}},
           {"address 3 set", {"a1", "a2", "丸ビル", "佐藤商事", "佐藤花子"},
            {{"丸ビル", 13, 19.5, kPGothic, 11}, {Blanks(6) + "佐藤商事佐藤花子", 13, 20.5, kPGothic, 11}}},
           {"name 1 empty", {"a1", "a2", "", "", "佐藤花子"}, {{Blanks(14) + "佐藤花子", 13, 20.5, kPGothic, 11}}},
           {"name 1 blanks", {"a1", "a2", "", "  ", "佐藤花子"}, {{Blanks(14) + "佐藤花子", 13, 20.5, kPGothic, 11}}},
           {"both names empty", {"a1", "a2", "", "", ""}, {{Blanks(22), 13, 20.5, kPGothic, 11}}},
           {"22 bytes", {"a1", "a2", "", name11, ""}, {{name11, 13, 20.5, kPGothic, 11}}},
           {"21 bytes", {"a1", "a2", "", name21, ""}, {{" " + name21, 13, 20.5, kPGothic, 11}}},
           {"longer", {"a1", "a2", "a3", name11, "B"},
            {{"a3", 13, 19.5, kPGothic, 11}, {name11 + "B", 13, 20.5, kPGothic, 11}}},
       }},
      {"Chuetsu sender",
       regional::kChuetsu,
       3,
       {45},
       19.5,
       20.5,
       {
           {"two lines, line 2 aligned", {"a1", "a2", "", "山田商店", "山田太郎"},
            {{"山田商店", 45, 19.5, kPGothic, 11}, {Blanks(14) + "山田太郎", 45, 20.5, kPGothic, 11}}},
           {"address 3 set", {"a1", "a2", "梅田ビル", "山田商店", ""},
            {{"梅田ビル", 45, 19.51, kPGothic, 11}, {Blanks(14) + "山田商店", 45, 20.5, kPGothic, 11}}},
           {"both names empty", {"a1", "a2", "", "", ""}, {{Blanks(22), 45, 20.5, kPGothic, 11}}},
       }},
      {"Daiichi sender",
       regional::kDaiichi,
       3,
       {16},
       19,
       20,
       {
           {"line 1 as typed", {"a1", "a2", "", "  山田商店  ", "山田太郎"},
            {{"  山田商店  ", 16, 19, kPGothic, 11}, {Blanks(14) + "山田太郎", 16, 20, kPGothic, 11}}},
           {"line 1 empty", {"a1", "a2", "", "", "山田太郎"}, {{Blanks(14) + "山田太郎", 16, 20, kPGothic, 11}}},
           {"22 bytes", {"a1", "a2", "", "x", name11}, {{"x", 16, 19, kPGothic, 11}, {name11, 16, 20, kPGothic, 11}}},
       }},
      {"Daiichi consignee",
       regional::kDaiichi,
       10,
       {16},
       12,
       13,
       {
           {"line 1 trimmed", {"a1", "a2", "", "佐藤商事  ", "佐藤花子"},
            {{"佐藤商事", 16, 12, kPGothic, 11}, {Blanks(12) + "佐藤花子", 16, 13, kPGothic, 11}}},
           {"20 bytes", {"a1", "a2", "", "", name20}, {{name20, 16, 13, kPGothic, 11}}},
           {"19 bytes", {"a1", "a2", "", "", Repeat("山", 9) + "A"},
            {{" " + Repeat("山", 9) + "A", 16, 13, kPGothic, 11}}},
       }},
      {"Kangaroo consignee",
       regional::kKangaroo,
       10,
       {10},
       19,
       21.5,
       {
           {"name 1 set, name 2 empty", {"a1", "a2", "a3", "佐藤商事", ""},
            {{"a3", 10, 19, kPGothic, 11}, {"佐藤商事", 10, 20.5, kPGothic, 11}, {Blanks(20), 10, 21.5, kPGothic, 11}}},
           {"name 1 empty", {"a1", "a2", "a3", "", "佐藤花子"},
            {{"a3", 10, 19, kPGothic, 11}, {Blanks(12) + "佐藤花子", 10, 21, kPGothic, 11}}},
           {"name 1 blanks", {"a1", "a2", "a3", "   ", "佐藤花子"},
            {{"a3", 10, 19, kPGothic, 11}, {Blanks(12) + "佐藤花子", 10, 21, kPGothic, 11}}},
           {"both empty", {"a1", "a2", "a3", "", ""}, {{"a3", 10, 19, kPGothic, 11}, {Blanks(20), 10, 21, kPGothic, 11}}},
       }},
      {"Niigata sender",
       regional::kNiigata,
       3,
       {35, 35.1},
       17.7,
       21.3,
       {
           {"name 1 set", {"a1", "a2", "a3", "山田商店", name20},
            {{"a3", 35, 17.7, kPGothic, 11}, {"山田商店", 35.1, 20.3, kPGothic, 11}, {name20, 35.1, 21.3, kPGothic, 11}}},
           {"name 1 empty", {"a1", "a2", "a3", "", "山田太郎"},
            {{"a3", 35, 17.7, kPGothic, 11}, {Blanks(12) + "山田太郎", 35.1, 20.8, kPGothic, 11}}},
       }},
  };
  for (const Block& block : blocks) {
    for (const Case& c : block.cases) {
      SCOPED_TRACE(std::string(block.what) + ": " + c.what);
      // Boxes 1 to 15 are cleared so the other party prints nothing into the block's columns and
      // lines.
      for (int box = 1; box <= 15; ++box) Set(box, "");
      SetParty(block.first, c.party);
      // What the block printed where its names go, in order.
      std::vector<print::TextItem> names;
      for (const print::TextItem& item : Build(block.page)) {
        const bool column = std::any_of(block.columns.begin(), block.columns.end(),
                                        [&](double at) { return std::abs(item.x - X(at)) < 1e-6; });
        // 1e-6 of slack at both ends keeps texts exactly on the top or bottom line, such as 19.5
        // and 20.5, inside the range.
        if (column && item.y > Y(block.top) - 1e-6 && item.y < Y(block.bottom) + 1e-6) names.push_back(item);
      }
      ExpectPage(names, c.printed);
    }
  }
}

TEST_F(RegionalLayoutTest, GoodsShiftAndStickySmallFont) {
  struct Case {
    const char* what;
    std::span<const PlacedStep> page;
    std::vector<std::string> goods;
    std::vector<Expected> printed;
  };
  // Seventeen full-width characters stay at 11 points; eighteen is the shortest length shown
  // dropping to 10.
  const std::string line17 = Repeat("あ", 17);
  const std::string line18 = Repeat("あ", 18);
  const Case cases[] = {
      {"Chuetsu, line 5 empty: half a line down",
       regional::kChuetsu,
       {"g1", "g2", "g3", "g4", "", "g6"},
       {{"g1", 13, 5.5, kPGothic, 11},
        {"g2", 13, 6.5, kPGothic, 11},
        {"g3", 13, 7.5, kPGothic, 11},
        {"g4", 13, 8.5, kPGothic, 11},
        {"g6", 13, 10.5, kPGothic, 11}}},
      {"Chuetsu, line 5 blanks", regional::kChuetsu, {"g1", "", "", "", "  ", ""}, {{"g1", 13, 5.5, kPGothic, 11}}},
      {"Chuetsu, 17 then 18 characters",
       regional::kChuetsu,
       {"g1", line17, line18, "g4", "g5", "g6"},
       {{"g1", 13, 5, kPGothic, 11},
        {line17, 13, 6, kPGothic, 11},
        {line18, 13, 7, kPGothic, 10},
        {"g4", 13, 8, kPGothic, 10},
        {"g5", 13, 9, kPGothic, 10},
        {"g6", 13, 10, kPGothic, 10}}},
      {"Kangaroo, line 5 empty moves nothing",
       regional::kKangaroo,
       {line18, "g2", "", "", "", "g6"},
       {{line18, 10, 6, kPGothic, 10}, {"g2", 10, 7, kPGothic, 10}, {"g6", 10, 11, kPGothic, 10}}},
      {"Niigata, sticky",
       regional::kNiigata,
       {"g1", line18, "g3", "", "", ""},
       {{"g1", 11.5, 6, kPGothic, 11}, {line18, 11.5, 7, kPGothic, 10}, {"g3", 11.5, 8, kPGothic, 10}}},
      {"Daiichi, 10 points and no line 6",
       regional::kDaiichi,
       {line18, "g2", "", "", "g5", "g6"},
       {{line18, 56, 11, kPGothic, 10}, {"g2", 56, 12, kPGothic, 10}, {"g5", 56, 15, kPGothic, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k = 0; k < 6; ++k) Set(16 + k, c.goods[static_cast<std::size_t>(k)]);
    // The skip mark changes nothing.
    main_.Box(17).SetBackColor(forms::Rgb(255, 192, 203));
    ExpectPage(Visible(Build(c.page)), c.printed);
  }
  // The next build starts at 11 points again.
  for (int k = 0; k < 6; ++k) Set(16 + k, k == 0 ? "g1" : "");
  ExpectPage(Visible(Build(regional::kChuetsu)), {{"g1", 13, 5.5, kPGothic, 11}});
}

TEST_F(RegionalLayoutTest, PackagesAboveZeroWeightWhenNotZero) {
  struct Case {
    const char* typed;
    const char* shown;  // "" for nothing
    bool weightOnly = false;
  };
  // Packages print only above zero and weight whenever it is not zero, both full-width and
  // right-aligned in three characters. Longer input keeps its last three digits, so 1200 gives
  // ２００. -3 prints as weight only, with a full-width minus.
  const Case cases[] = {
      {"0", ""}, {"", ""}, {"5", "　　５"}, {"12", "　１２"}, {"120", "１２０"}, {"1200", "２００"}, {"-3", "　－３", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    main_.kzTovel2->SetText(c.typed);
    // Both fields get the same text, so one case covers packages and weight.
    main_.kzTovel3->SetText(c.typed);
    std::vector<Expected> expected;
    if (*c.shown != 0 && !c.weightOnly) expected.push_back({c.shown, Col(60, 80), 21, kGothic, 12});
    if (*c.shown != 0) expected.push_back({c.shown, Col(67, 20), Ln(19, 80), kGothic, 12});
    ExpectPage(Visible(Build(regional::kKangaroo)), expected);
  }
}

TEST_F(RegionalLayoutTest, CreationDateOnRequest) {
  struct Case {
    int check2, check3;
    const char* date;
    std::vector<Expected> chuetsu;
    std::vector<Expected> daiichi;
  };
  // With Check2 off, neither page prints a date. With Check2 on and Check3 off, the western year
  // prints: on Chuetsu at 10 points at 19.5/1.4, on Daiichi at 6 points. With Check3 on, the era
  // year prints: 2024 gives ６ behind a full-width blank, 1989-01-07 gives 64 and 1989-01-08 gives
  // 1, so the era changes on the day. Month and day are always two full-width digits.
  const Case cases[] = {
      {0, 1, "2010年03月25日", {}, {}},
      {1, 0, "2010年03月25日",
       {{"２０１０", 19.5, 1.4, kPGothic, 10}, {"０３", 26, 1.2, kPGothic, 14}, {"２５", 32, 1.2, kPGothic, 14}},
       {{"２０１０", 14.4, 4, kPGothic, 6}, {"０３", 19.5, 4, kPGothic, 12}, {"２５", 24.4, 4, kPGothic, 12}}},
      {1, 1, "2024年03月25日",
       {{"　６", 20, 1.2, kPGothic, 14}, {"０３", 26, 1.2, kPGothic, 14}, {"２５", 32, 1.2, kPGothic, 14}},
       {{"　６", 14.4, 4, kPGothic, 12}, {"０３", 19.5, 4, kPGothic, 12}, {"２５", 24.4, 4, kPGothic, 12}}},
      {1, 1, "1989年01月07日",
       {{"６４", 20, 1.2, kPGothic, 14}, {"０１", 26, 1.2, kPGothic, 14}, {"０７", 32, 1.2, kPGothic, 14}},
       {{"６４", 14.4, 4, kPGothic, 12}, {"０１", 19.5, 4, kPGothic, 12}, {"０７", 24.4, 4, kPGothic, 12}}},
      {1, 1, "1989年01月08日",
       {{"　１", 20, 1.2, kPGothic, 14}, {"０１", 26, 1.2, kPGothic, 14}, {"０８", 32, 1.2, kPGothic, 14}},
       {{"　１", 14.4, 4, kPGothic, 12}, {"０１", 19.5, 4, kPGothic, 12}, {"０８", 24.4, 4, kPGothic, 12}}},
      {1, 1, "1987年12月01日",
       {{"６２", 20, 1.2, kPGothic, 14}, {"１２", 26, 1.2, kPGothic, 14}, {"０１", 32, 1.2, kPGothic, 14}},
       {{"６２", 14.4, 4, kPGothic, 12}, {"１２", 19.5, 4, kPGothic, 12}, {"０１", 24.4, 4, kPGothic, 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + std::to_string(c.check2) + std::to_string(c.check3));
    main_.Check2->SetValue(c.check2);
    main_.Check3->SetValue(c.check3);
    main_.kzDate1->SetText(c.date);
    ExpectPage(Visible(Build(regional::kChuetsu)), c.chuetsu);
    ExpectPage(Visible(Build(regional::kDaiichi)), c.daiichi);
  }
}

// The amount prints whole with "代引", whatever it is; a wider amount ends where its field
// ends (half an em per character further left).
TEST_F(RegionalLayoutTest, AmountWithCashOnDelivery) {
  struct Case {
    const char* amount;
    const char* designation;
    std::vector<Expected> chuetsu;
    std::vector<Expected> daiichi;
  };
  // A designation without 代引 prints no amount; with 代引 anywhere, as in =帯12代引, zero and negative
  // amounts print too. Chuetsu right-aligns to 11 characters and Daiichi to 10. Each character
  // over the width moves the start half an em left. At 11 points an em is 220 twips, so Chuetsu's
  // 12 characters shift 110; at 10 points Daiichi shifts 100 for 11 characters and 200 for 12.
  const Case cases[] = {
      {"12345", "=2010年04月01日", {}, {}},
      {"0", "=代引", {{Blanks(9) + "\\0", Col(46, -50), 6, kGothic, 11}},
       {{Blanks(8) + "\\0", Col(31, -50), 6.5, kGothic, 10}}},
      {"-500", "=帯12代引", {{Blanks(6) + "\\-500", Col(46, -50), 6, kGothic, 11}},
       {{Blanks(5) + "\\-500", Col(31, -50), 6.5, kGothic, 10}}},
      {"9999999", "=代引", {{" \\9,999,999", Col(46, -50), 6, kGothic, 11}},
       {{"\\9,999,999", Col(31, -50), 6.5, kGothic, 10}}},
      {"99999999", "=代引", {{"\\99,999,999", Col(46, -50), 6, kGothic, 11}},
       {{"\\99,999,999", Col(31, -50 - 100), 6.5, kGothic, 10}}},
      {"123456789", "=代引", {{"\\123,456,789", Col(46, -50 - 110), 6, kGothic, 11}},
       {{"\\123,456,789", Col(31, -50 - 200), 6.5, kGothic, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    main_.kzTovel1->SetText(c.amount);
    Set(24, c.designation);
    ExpectPage(Visible(Build(regional::kChuetsu)), c.chuetsu);
    ExpectPage(Visible(Build(regional::kDaiichi)), c.daiichi);
    // Kangaroo's amount in 12 points; never one on the Niigata page.
    EXPECT_EQ(Visible(Build(regional::kKangaroo)).size(), c.chuetsu.size());
    // Nothing else is filled in this test, so an empty Niigata page also means no amount.
    EXPECT_TRUE(Visible(Build(regional::kNiigata)).empty());
  }
  main_.kzTovel1->SetText("100000000");
  Set(24, "=代引");
  // Twelve characters against Kangaroo's 11: one over at 12 points moves the start 240 / 2 = 120
  // twips left.
  ExpectPage(Visible(Build(regional::kKangaroo)), {{"\\100,000,000", Col(50, -50 - 120), 11.4, kGothic, 12}});
}

// Drawn, every field of a full waybill ends on its stock.
TEST_F(RegionalLayoutTest, FullWaybillsEndOnTheirStock) {
  struct Page {
    const char* name;
    std::span<const PlacedStep> steps;
    double width;
  };
  // At 1440 twips an inch, 15840 is 11 inches, 11520 is 8, and the shared height 5760 is 4.
  const Page pages[] = {{"chuetsu", regional::kChuetsu, 15840},
                        {"daiichi", regional::kDaiichi, 15840},
                        {"kangaroo", regional::kKangaroo, 15840},
                        {"niigata", regional::kNiigata, 11520}};
  FillShipment();
  // The longest amount that still fits Chuetsu's 11 characters without a shift.
  main_.kzTovel1->SetText("99999999");
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    Build(page.steps);
    // Draws the page from the Build just before it and reports how much ink fell and where.
    Ink ink = DrawPage(page.width, 5760, ScreenshotPath(std::string(page.name) + "-page.png"));
    EXPECT_GT(ink.pixels, 5000);
    EXPECT_LT(ink.right, page.width);
    EXPECT_LT(ink.bottom, 5760);
  }
}

}  // namespace
}  // namespace tarvex::carriers::testing
