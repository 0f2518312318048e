/*
 * Tests for the Sagawa waybill layout. The fixture fills the form's boxes and its main_ controls,
 * then builds the page with LayoutSagawa. Each test compares the printed text items (text, column,
 * line, face, size and extra offsets) with what it expects. Every Build reads the current state,
 * so a test sets its fields first and can rebuild after changing one. Marks() drops texts made
 * only of blanks, so a test on an otherwise empty form sees just its marks. openingAnswer_ takes
 * kCool or kNotCool, and that choice picks the cool or the normal stock.
 */
#include "forms/carriers/sagawa/sagawa_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/forms/carriers/yamato/layout_fixture.h"

namespace tarvex::carriers::testing {
namespace {

// The two answers a test can give the form's opening question through openingAnswer_. kCool
// selects the cool stock, whose columns and marks differ in several tests below.
constexpr int kCool = 6;
constexpr int kNotCool = 7;

class SagawaLayoutTest : public LayoutTest {
 protected:
  // bold_ makes the shared expectations require bold text, since every text of this layout prints
  // bold.
  SagawaLayoutTest() : LayoutTest("OKurijs") { bold_ = true; }

  // A collect waybill with every field filled, at offsets of 1 mm and -2 mm, as the
  // 佐川 button leaves it: postcodes half-width, telephones full-width.
  void FillCollectWaybill() {
    // Offsets are in millimetres, and one millimetre is 56.7 twips. So these shift every text by
    // +56.7 twips across and -113.4 twips down, as the first test checks.
    offsetX_ = 1;
    offsetY_ = -2;
    Set(1, "530-0001");
    Set(8, "０６－６３４５－０００２");
    SetParty(3, {"大阪府大阪市北区梅田", "三丁目１番", "", "山田商店", "山田太郎"});
    Set(9, "100-0005");
    Set(15, "０３－３２１１－０００１");
    SetParty(10, {"東京都千代田区丸の内", "一丁目９番１号", "丸の内ビル３階", "佐藤", "花子"});
    Set(16, "書籍");
    Set(17, "文房具");
    Set(18, "衣類");
    main_.kzTovel2->SetText("3");
    main_.kzTovel3->SetText("7");
    main_.Check2->SetValue(1);
    main_.kzDate1->SetText("2010年03月25日");
    main_.kzTovel1->SetText("12345");
    Set(24, "=代引2010年04月01日帯12種150A");
  }
  // Every test here builds with pass 2, the default.
  std::vector<print::TextItem> Build(int pass = 2) { return LayoutTest::Build(LayoutSagawa, pass); }
  // What a page whose parties and goods are empty shows: the texts that are not only
  // blanks (the empty names' alignment, an empty amount's places).
  std::vector<print::TextItem> Marks() {
    std::vector<print::TextItem> shown;
    for (const print::TextItem& item : Build()) {
      std::string rest = item.text;
      // Each pass removes one full-width blank, which is three bytes in UTF-8, and searches again
      // from the start. What remains is then tested for anything other than half-width blanks.
      for (std::size_t at; (at = rest.find("　")) != std::string::npos;) rest.erase(at, 3);
      if (rest.find_first_not_of(' ') != std::string::npos) shown.push_back(item);
    }
    return shown;
  }
};

// A collect waybill with every field: each text in its place, face and size, bold, in
// the order printed, and nothing else.
TEST_F(SagawaLayoutTest, CollectWaybillPrintsEveryFieldInItsPlace) {
  FillCollectWaybill();
  // The texts come back in print order, so the indexes used below (6, the recipient postcode; 15,
  // the pieces) depend on that order.
  auto texts = Build();
  ExpectPage(texts, {
                        {"530-0001", 14, 4, kPGothic, 11},
                        {"０６－６３４５－０００２", 9, 9.6, kPGothic, 11},
                        {"大阪府大阪市北区梅田", 8, 5, kPGothic, 11},
                        {"三丁目１番", 8, 6, kPGothic, 11},
                        {"山田商店", 8, 7, kPGothic, 11},
                        {std::string(17, ' ') + "山田太郎", 8, 8, kPGothic, 11},
                        {"100-0005", 36, 4, kPGothic, 11},
                        {"０３－３２１１－０００１", 40, 9.6, kPGothic, 11},
                        {"東京都千代田区丸の内", 36, 5, kPGothic, 11},
                        {"一丁目９番１号", 36, 6, kPGothic, 11},
                        {"丸の内ビル３階", 36, 7, kPGothic, 11},
                        {std::string(17, ' ') + "佐藤花子", 36, 8, kPGothic, 11},
                        // Goods line 5 is empty: every line half a line lower.
                        {"書籍", 8, 15.5, kPGothic, 11},
                        {"文房具", 8, 16.5, kPGothic, 11},
                        {"衣類", 8, 17.5, kPGothic, 11},
                        {"　　３", 63.8, 4.2, kGothic, 12, 80},
                        {"　　７", 63.8, 8, kGothic, 12, 80},
                        {"２０１０", 56, 2.8, kPGothic, 10},
                        {"０３", 62.3, 2.8, kPGothic, 10},
                        {"２５", 66.2, 2.8, kPGothic, 10},
                        {"　１２３４５", 37.8, 11, kGothic, 14, -50},
                        {"04", 40, 16, kPGothic, 11, 0, -40},
                        {"01", 43, 16, kPGothic, 11, 0, -40},
                        {"12:00-14:00", 28, 15, kPGothic, 11},
                        {"●凍", 41, 17.5, kGothic, 16},
                        {"●凍", 64, 9.6, kGothic, 16},
                        {"●ﾜﾚ", 10, 19.7, kGothic, 10},
                    });
  // 1 mm right and 2 mm up: the recipient postcode at 5184 + 56.7 and 960 - 113.4 twips,
  // the pieces at 9187.2 + 80 + 56.7.
  EXPECT_NEAR(texts.at(6).x, 5240.7, 1e-9);
  EXPECT_NEAR(texts.at(6).y, 846.6, 1e-9);
  // Column 63.8 is 9187.2 twips, plus the item's own 80-twip shift and the 1 mm offset.
  EXPECT_NEAR(texts.at(15).x, 9323.9, 1e-9);
  // A complete waybill raises no message box.
  EXPECT_TRUE(Messages().empty());
}

// Drawn, every field of a full waybill ends on the 8 × 4 inch stock.
TEST_F(SagawaLayoutTest, EveryFieldOfAFullWaybillEndsOnTheStock) {
  FillCollectWaybill();
  Set(19, "食器");
  Set(20, "雑貨");
  main_.kzTovel1->SetText("1234567");
  main_.kzTovel2->SetText("12");
  Set(24, "=代引2010年04月01日帯18種140ABCD");
  Build();
  // 11520 × 5760 twips is 8 × 4 inches at 1440 twips an inch. The inked area must end inside it,
  // and more than 10000 pixels must show ink.
  Ink ink = DrawPage(11520, 5760, ScreenshotPath("sagawa-page.png"));
  EXPECT_GT(ink.pixels, 10000);
  EXPECT_LT(ink.right, 11520);
  EXPECT_LT(ink.bottom, 5760);
}

// Lines 7 and 8 of each block: both names under an empty address line 3, else address
// line 3 and the names run together, line 8 right-aligned to 25 bytes.
TEST_F(SagawaLayoutTest, NamesUnderAddressLineThree) {
  struct Case {
    int first;  // 3 sender (column 8), 10 recipient (column 36)
    std::vector<std::string> lines;  // address 1-3, name 1-2
    std::string line7;                // "" : nothing visible
    std::string line8;
  };
  // 12 bytes, so 13 blanks plus this name also make 25.
  const std::string name = "株式会社見本";  // 12 bytes
  const Case cases[] = {
      {10, {"", "", "", name, "総務課"}, name, std::string(19, ' ') + "総務課"},
      {3, {"", "", "", name, "総務課"}, name, std::string(19, ' ') + "総務課"},
      {10, {"", "", "ビル３階", name, "総務課"}, "ビル３階", std::string(7, ' ') + name + "総務課"},
      // Blanks alone count as an empty line 3 for both names ...
      {10, {"", "", "   ", name, "総務課"}, name, std::string(19, ' ') + "総務課"},
      // ... and print as they stand when a name is missing.
      {10, {"", "", "   ", name, ""}, "   ", std::string(13, ' ') + name},
      {3, {"", "", "", "", "総務課"}, "", std::string(19, ' ') + "総務課"},
      {3, {"", "", "", name, ""}, "", std::string(13, ' ') + name},
      {3, {"", "", "ビル", "", "総務課"}, "ビル", std::string(19, ' ') + "総務課"},
      // 24 and 25 half-width bytes: one blank, then none.
      {10, {"", "", "", "", std::string(24, 'M')}, "", " " + std::string(24, 'M')},
      {10, {"", "", "", "", std::string(25, 'M')}, "", std::string(25, 'M')},
      {3, {"", "", "", std::string(13, 'M'), std::string(13, 'N')}, std::string(13, 'M'), std::string(12, ' ') + std::string(13, 'N')},
      {3, {"", "", "ビル", std::string(13, 'M'), std::string(13, 'N')}, "ビル", std::string(13, 'M') + std::string(13, 'N')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[2] + "|" + c.lines[3] + "|" + c.lines[4]);
    SetParty(3, {"", "", "", "", ""});
    SetParty(10, {"", "", "", "", ""});
    SetParty(c.first, c.lines);
    const double column = c.first == 3 ? 8 : 36;
    auto texts = Build();
    std::vector<Expected> printed{{c.line8, column, 8, kPGothic, 11}};
    if (!c.line7.empty()) printed.push_back({c.line7, column, 7, kPGothic, 11});
    ExpectPrinted(texts, printed);
    // Besides the other block's 25 blanks, nothing else.
    EXPECT_EQ(texts.size(), printed.size() + 1);
  }
}

// The sender's name line 2 is measured as typed, trailing blanks counting; the
// recipient's as printed.
TEST_F(SagawaLayoutTest, TrailingBlanksOfNameLineTwoCountOnlyForTheSender) {
  // The sender's "総務課  " counts 8 bytes, so it gets 17 blanks. The recipient's 営業課 counts 6 bytes
  // once its blanks are gone, so it gets 19.
  SetParty(3, {"", "", "", "見本商事", "総務課  "});
  SetParty(10, {"", "", "", "見本物産", "営業課  "});
  ExpectPrinted(Build(), {{std::string(17, ' ') + "総務課", 8, 8, kPGothic, 11},
                          {std::string(19, ' ') + "営業課", 36, 8, kPGothic, 11}});
}

// Postcodes, telephones and address lines print exactly as the boxes hold them.
TEST_F(SagawaLayoutTest, PartyTextsPrintAsTyped) {
  // Full-width digits, trailing blanks and leading blanks all survive unchanged, unlike the names'
  // alignment.
  Set(1, "５３０－０００１");
  Set(8, "06-6345-0002 ");
  SetParty(3, {" 大阪府 ", "梅田  ", "", "", ""});
  ExpectPrinted(Build(), {{"５３０－０００１", 14, 4, kPGothic, 11},
                          {"06-6345-0002 ", 9, 9.6, kPGothic, 11},
                          {" 大阪府 ", 8, 5, kPGothic, 11},
                          {"梅田  ", 8, 6, kPGothic, 11}});
}

TEST_F(SagawaLayoutTest, GoodsLines) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;  // goods lines 1-6
    std::vector<Expected> printed;
  };
  // l17 and l18 straddle the length at which the goods text drops to 10 points for that line and
  // every later one.
  const std::string l17(17, 'x');
  const std::string l18 = std::string(17, 'x') + "y";
  const Case cases[] = {
      {"five lines",
       {"品1", "品2", "品3", "品4", "品5", ""},
       {{"品1", 8, 15, kPGothic, 11},
        {"品2", 8, 16, kPGothic, 11},
        {"品3", 8, 17, kPGothic, 11},
        {"品4", 8, 18, kPGothic, 11},
        {"品5", 8, 19, kPGothic, 11}}},
      {"line 5 blank: half a line lower",
       {"品1", "品2", "", "品4", "  ", ""},
       {{"品1", 8, 15.5, kPGothic, 11}, {"品2", 8, 16.5, kPGothic, 11}, {"品4", 8, 18.5, kPGothic, 11}}},
      {"18 characters: 10 points from there on",
       {"品1", l17, l18, "品4", "品5", ""},
       {{"品1", 8, 15, kPGothic, 11},
        {l17, 8, 16, kPGothic, 11},
        {l18, 8, 17, kPGothic, 10},
        {"品4", 8, 18, kPGothic, 10},
        {"品5", 8, 19, kPGothic, 10}}},
      {"six lines",
       {"品1", "品2", "品3", "品4", "品5", "品6"},
       {{"品1", 8, 15, kPGothic, 10},
        {"品2", 8, 15.9, kPGothic, 10},
        {"品3", 8, 16.8, kPGothic, 10},
        {"品4", 8, 17.7, kPGothic, 10},
        {"品5", 8, 18.6, kPGothic, 10},
        {"品6", 8, 19.5, kPGothic, 10}}},
      {"six lines, line 5 empty",
       {"品1", "", "品3", "品4", "", "品6"},
       {{"品1", 8, 15.5, kPGothic, 10},
        {"品3", 8, 17.3, kPGothic, 10},
        {"品4", 8, 18.2, kPGothic, 10},
        {"品6", 8, 20, kPGothic, 10}}},
      {"as typed, fee lines too",
       {" 送料込み ", "品2", "", "", "品5", ""},
       {{" 送料込み ", 8, 15, kPGothic, 11}, {"品2", 8, 16, kPGothic, 11}, {"品5", 8, 19, kPGothic, 11}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int n = 0; n < 6; ++n) Set(16 + n, c.lines[static_cast<std::size_t>(n)]);
    // Visible keeps only texts that show something, so blank goods lines are not expected.
    auto texts = Visible(Build());
    ExpectPage(texts, c.printed);
  }

  // A marked line leaves its place empty; the lines after it keep theirs.
  for (int n = 0; n < 6; ++n) Set(16 + n, "品" + std::to_string(n + 1));
  Set(21, "");
  // A coloured background drops that box's line. Even a colour one step from white does so, as box
  // 19 shows.
  main_.Box(17).SetBackColor(forms::Rgb(255, 192, 192));
  main_.Box(19).SetBackColor(forms::Rgb(254, 255, 255));
  ExpectPage(Visible(Build()), {{"品1", 8, 15, kPGothic, 11}, {"品3", 8, 17, kPGothic, 11}, {"品5", 8, 19, kPGothic, 11}});
}

TEST_F(SagawaLayoutTest, PiecesAndWeightInThreeFullWidthPlaces) {
  struct Case {
    std::string pieces, weight;
    int answer;
    std::vector<Expected> printed;
  };
  // Zero pieces with no weight prints nothing, and so do zero pieces with zero weight. On the cool
  // stock, 12 pieces push the weight a further 130 twips left.
  const Case cases[] = {
      {"0", "", kNotCool, {}},
      {"5", "7", kNotCool, {{"　　５", 63.8, 4.2, kGothic, 12, 80}, {"　　７", 63.8, 8, kGothic, 12, 80}}},
      {"12", "7", kCool, {{"　１２", 63.8, 4.2, kGothic, 12, 80}, {"　　７", 63.8, 8, kGothic, 12, 80, -130}}},
      {"0", "0", kCool, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pieces + "|" + c.weight);
    main_.kzTovel2->SetText(c.pieces);
    main_.kzTovel3->SetText(c.weight);
    openingAnswer_ = c.answer;
    // The parties and goods are empty here, so Marks() leaves only the pieces and weight.
    ExpectPage(Marks(), c.printed);
  }
}

TEST_F(SagawaLayoutTest, CreationDateInFourDigitsOrTheEraYear) {
  // Without Check2 the creation date prints nothing.
  main_.kzDate1->SetText("2010年03月20日");
  EXPECT_TRUE(Marks().empty());
  main_.Check2->SetValue(1);
  ExpectPage(Marks(), {{"２０１０", 56, 2.8, kPGothic, 10},
                       {"０３", 62.3, 2.8, kPGothic, 10},
                       {"２０", 66.2, 2.8, kPGothic, 10}});
  // Check3 replaces the four-digit year with the era year: 2010 prints as ２２, and 2024 as ６ behind
  // a full-width blank.
  main_.Check3->SetValue(1);
  ExpectPrinted(Marks(), {{"２２", 58, 2.8, kPGothic, 10}});
  main_.kzDate1->SetText("2024年06月01日");
  ExpectPrinted(Marks(), {{"　６", 58, 2.8, kPGothic, 10}});
}

// With "代引" the amount prints whole on every stock, 0 included; a seven-digit one starts
// a full-width cell (280 twips at 14 points) further left.
TEST_F(SagawaLayoutTest, CollectAmountRightAlignedInSixPlaces) {
  struct Case {
    std::string amount, designation;
    int answer;
    std::string printed;  // "" : nothing
    double x;             // twips: 37.8 columns - 50
  };
  // Each x is column 37.8 (5443.2 twips) less 50. The seven-digit amount starts 280 twips further
  // left, at 5113.2.
  const Case cases[] = {
      {"12345", "=代引", kNotCool, "　１２３４５", 5393.2},
      {"1234567", "=代引", kNotCool, "１２３４５６７", 5113.2},
      {"0", "=代引", kCool, "　　　　　０", 5393.2},
      {"12345", "=帯12", kNotCool, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount + c.designation);
    main_.kzTovel1->SetText(c.amount);
    Set(24, c.designation);
    openingAnswer_ = c.answer;
    auto texts = Marks();
    const bool shown = !c.printed.empty();
    if (!shown) {
      // Without 代引 no text may hold the amount's first digits.
      for (const auto& item : texts) EXPECT_EQ(item.text.find("１２３"), std::string::npos);
      continue;
    }
    const print::TextItem* item = Find(texts, c.printed);
    ASSERT_NE(item, nullptr);
    EXPECT_NEAR(item->x, c.x, 1e-9);
    EXPECT_NEAR(item->y, 2640, 1e-9);
    EXPECT_EQ(item->face, kGothic);
    EXPECT_EQ(item->size, 14);
  }
}

TEST_F(SagawaLayoutTest, DeliveryDateAsWrittenOnEachStock) {
  // The delivery date is taken from the designation's 年月日 form. Only the month and the day print,
  // each in its own place.
  Set(24, "=2010年03月25日");
  ExpectPage(Marks(), {{"03", 40, 16, kPGothic, 11, 0, -40}, {"25", 43, 16, kPGothic, 11, 0, -40}});
  // The cool stock moves the month and day to columns 33 and 36 and adds a -20 shift.
  openingAnswer_ = kCool;
  ExpectPage(Marks(), {{"03", 33, 16, kPGothic, 11, -20, -40}, {"25", 36, 16, kPGothic, 11, -20, -40}});
  // Single digits padded with blanks print without the blanks.
  Set(24, "=2010年 3月 5日");
  ExpectPage(Marks(), {{"3", 33, 16, kPGothic, 11, -20, -40}, {"5", 36, 16, kPGothic, 11, -20, -40}});
}

TEST_F(SagawaLayoutTest, TimeBandsOnTheNormalStockOnly) {
  struct Case {
    std::string designation;
    std::string band;  // "" : nothing
  };
  // The table maps 帯 tokens to bands. 帯00 prints nothing. 帯9 prints a bare "-". 帯1 followed by 種
  // reads like 帯01.
  const Case cases[] = {
      {"=帯12", "12:00-14:00"}, {"=帯00", ""}, {"=帯01", "午前中-"}, {"=帯06", " 0:00-10:00"},
      {"=帯9", "-"},            {"=帯1種150", "午前中-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.designation);
    Set(24, c.designation);
    openingAnswer_ = kNotCool;
    auto texts = Marks();
    if (c.band.empty()) {
      EXPECT_TRUE(texts.empty());
    } else {
      ExpectPage(texts, {{c.band, 28, 15, kPGothic, 11}});
    }
    // On the cool stock a band never prints, even one the normal stock shows.
    openingAnswer_ = kCool;
    if (!c.band.empty()) {
      EXPECT_FALSE(Printed(Marks(), c.band));
    }
  }
}

TEST_F(SagawaLayoutTest, ServiceMarksTwiceWithCollectOnceOnCool) {
  struct Case {
    std::string designation;
    int answer;
    std::vector<Expected> printed;
  };
  // 種15x gives 凍 and 種14x gives 蔵. On the normal stock the mark prints twice, and only with 代引. On
  // the cool stock it prints once whether or not 代引 is there. 種000 gives no mark on either stock.
  const Case cases[] = {
      {"=種150", kNotCool, {}},
      {"=種140", kNotCool, {}},
      {"=代引種150", kNotCool, {{"●凍", 41, 17.5, kGothic, 16}, {"●凍", 64, 9.6, kGothic, 16}}},
      {"=代引種151", kNotCool, {{"●凍", 41, 17.5, kGothic, 16}, {"●凍", 64, 9.6, kGothic, 16}}},
      {"=代引種140", kNotCool, {{"●蔵", 36.5, 17.5, kGothic, 16}, {"●蔵", 61, 9.6, kGothic, 16}}},
      {"=代引種000", kNotCool, {}},
      {"=種150", kCool, {{"●凍", 64.2, 9.6, kGothic, 16, -20}}},
      {"=種141", kCool, {{"●蔵", 61.2, 9.6, kGothic, 16, -20}}},
      {"=代引種140", kCool, {{"●蔵", 61.2, 9.6, kGothic, 16, -20}}},
      {"=種000", kCool, {}},
  };
  // An empty amount keeps the collect amount out of Marks(), leaving the service marks alone.
  main_.kzTovel1->SetText("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.designation + (c.answer == kCool ? " cool" : ""));
    Set(24, c.designation);
    openingAnswer_ = c.answer;
    ExpectPage(Marks(), c.printed);
  }
}

TEST_F(SagawaLayoutTest, HandlingMarksMoveWithCollectAndNeverPrintOnCool) {
  Set(24, "=ABCDEF");
  ExpectPage(Marks(), {{"●ﾜﾚ", 16, 20.7, kGothic, 10},
                       {"●食品", 26, 20.7, kGothic, 10},
                       {"●精密", 22, 20.7, kGothic, 10},
                       {"●他", 31, 20.7, kGothic, 10}});
  // With 代引 the marks move up a line to 19.7 and start at column 10.
  Set(24, "=代引AC");
  ExpectPage(Marks(), {{"●ﾜﾚ", 10, 19.7, kGothic, 10}, {"●精密", 16, 19.7, kGothic, 10}});
  openingAnswer_ = kCool;
  // On the cool stock the handling marks are never printed.
  Set(24, "=帯12ABCD");
  EXPECT_TRUE(Marks().empty());
}

// Check1 turns every mark into " 〇" in its place; the dates and band stay.
TEST_F(SagawaLayoutTest, Check1DrawsEveryMarkAsACircle) {
  // With Check1 the marks keep their places and sizes, but each is drawn as " 〇". The service mark
  // still prints twice.
  main_.Check1->SetValue(1);
  main_.kzTovel1->SetText("");
  Set(24, "=代引2010年04月01日帯12種150B");
  ExpectPage(Marks(), {{"04", 40, 16, kPGothic, 11, 0, -40},
                       {"01", 43, 16, kPGothic, 11, 0, -40},
                       {"12:00-14:00", 28, 15, kPGothic, 11},
                       {" 〇", 41, 17.5, kGothic, 16},
                       {" 〇", 64, 9.6, kGothic, 16},
                       {" 〇", 20, 19.7, kGothic, 10}});
}

// An empty designation prints neither the amount nor any mark; "=" alone holds no token.
TEST_F(SagawaLayoutTest, EmptyDesignationsPrintNothing) {
  main_.kzTovel1->SetText("5000");
  // Neither an empty box nor "=" alone prints the 5000 amount or any mark.
  for (const char* designation : {"", "="}) {
    SCOPED_TRACE(designation);
    Set(24, designation);
    EXPECT_TRUE(Marks().empty());
  }
}

}  // namespace
}  // namespace tarvex::carriers::testing
