/*
 * Tests LayoutYamato through the shared LayoutTest fixture. Each test fills numbered form fields,
 * party blocks, check boxes and dialog answers held by the fixture, then calls Build for a print
 * pass. It checks the text items produced by their text, column, line, face and point size.
 * Fixture state carries across Build calls within one test, so later builds see every field set
 * earlier, and Messages keeps the notices of all builds so far. Most positions are given in the
 * layout's columns and lines through X and Y, while a few tests assert raw twips to pin down the
 * offset and width arithmetic.
 */
#include "forms/carriers/yamato/yamato_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/forms/carriers/yamato/layout_fixture.h"

namespace tarvex::carriers::testing {
namespace {

// Fixture for the Yamato waybill; Build wraps the base Build with LayoutYamato, so each test only
// names the pass.
class YamatoLayoutTest : public LayoutTest {
 protected:
  YamatoLayoutTest() : LayoutTest("OKURIyamato2") {}

  // A normal waybill with every field filled, at offsets of 2 mm and -1 mm.
  void FillNormalWaybill() {
    // These offsets also shift the collect amount in the full-waybill test, where the 2 mm adds
    // 113.4 twips.
    offsetX_ = 2;
    offsetY_ = -1;
    Set(9, "100-0001");
    Set(15, "03-1234-5678");
    SetParty(10, {"東京都千代田区", "千代田一丁目", "１－１", "株式会社見本商事", "総務課"});
    Set(1, "530-0001");
    Set(8, "06-9876-5432");
    SetParty(3, {"大阪府大阪市北区", "梅田", "", "", "山田太郎"});
    Set(16, "りんご　１０kg");
    Set(17, "みかん");
    Set(18, "送料込み");
    Set(20, "梨");
    // Check2 turns on the creation date, printed from kzDate1 as western year, month and day in
    // full-width digits.
    main_.Check2->SetValue(1);
    main_.kzDate1->SetText("2010年03月25日");
    // Field 24 is the designation: its date supplies month 04 and day 01 at 5.5, 帯12 gives the 12
    // o'clock mark, 種030 gives 空 and A gives ﾜﾚ.
    Set(24, "=2010年04月01日帯12種030A");
    main_.Label9->SetTag("123");
    main_.Label10->SetTag("4567890");
  }
  // Pass 2 is the default; the notice tests pass 0 and 1 explicitly because some notices depend on
  // the pass.
  std::vector<print::TextItem> Build(int pass = 2) { return LayoutTest::Build(LayoutYamato, pass); }
};

// A normal waybill with every field: each text in its place, face and size, in the order
// printed, and nothing else.
TEST_F(YamatoLayoutTest, NormalWaybillPrintsEveryFieldInItsPlace) {
  FillNormalWaybill();
  auto texts = Build();
  ExpectPage(texts, {
                        {"1", 17, 2.4, kGothic, 22},
                        {"0", 20, 2.4, kGothic, 22},
                        {"0", 23, 2.4, kGothic, 22},
                        {"0", 27, 2.4, kGothic, 22},
                        {"0", 30, 2.4, kGothic, 22},
                        {"0", 33, 2.4, kGothic, 22},
                        {"1", 36, 2.4, kGothic, 22},
                        {"03-1234-5678", 17, 5, kGothic, 18},
                        {"東京都千代田区", 15, 7.5, kPGothic, 12},
                        {"     千代田一丁目", 15, 9.5, kPGothic, 12},
                        {"１－１", 15, 11.5, kPGothic, 12},
                        {"株式会社見本商事", 15, 13, kPGothic, 12},
                        {"総務課", 15, 14, kPGothic, 12},
                        {"5", 17, 15.3, kGothic, 22},
                        {"3", 20, 15.3, kGothic, 22},
                        {"0", 23, 15.3, kGothic, 22},
                        {"0", 27, 15.3, kGothic, 22},
                        {"0", 30, 15.3, kGothic, 22},
                        {"0", 33, 15.3, kGothic, 22},
                        {"1", 36, 15.3, kGothic, 22},
                        {"06-9876-5432", 17, 17.5, kGothic, 18},
                        {"大阪府大阪市北区梅田", 15, 19.8, kPGothic, 12},
                        {"          山田太郎", 14, 23.4, kPGothic, 17},
                        {"りんご　１０kg", 40, 8, kPGothic, 12},
                        {"みかん", 40, 9, kPGothic, 12},
                        {"２０１０", 39.2, 4.1, kPGothic, 10},
                        {"０３", 45.3, 4.1, kPGothic, 10},
                        {"２５", 49.3, 4.1, kPGothic, 10},
                        {"０４", 57, 5.5, kPGothic, 14},
                        {"０１", 63, 5.5, kPGothic, 14},
                        {"●⑫", 69, 4.2, kGothic, 22},
                        {"●空", 46, 12.2, kGothic, 18},
                        {"●ﾜﾚ", 43, 7, kGothic, 12},
                        {"123", 39, 18.8, kGothic, 13},
                        {"4567890", 39, 20.8, kGothic, 13},
                    });
  // No notice is raised for this waybill, since 帯12 is an even hour and there is no C code.
  EXPECT_TRUE(Messages().empty());
}

// The offsets in millimetres move every text, at 56.7 twips to the millimetre.
TEST_F(YamatoLayoutTest, OffsetsMoveThePostcodeRowInTwips) {
  struct Case {
    double offsetX, offsetY, x, y;
  };
  // Each offset moves the first box by offset × 56.7 twips: 2 mm gives 2448 + 113.4 = 2561.4, -1
  // mm gives 576 - 56.7 = 519.3, 10 mm adds 567 and 4 mm adds 226.8.
  for (const Case& c : {Case{0, 0, 2448, 576}, Case{2, -1, 2561.4, 519.3}, Case{10, 0, 3015, 576},
                        Case{-3, 4, 2277.9, 802.8}}) {
    offsetX_ = c.offsetX;
    offsetY_ = c.offsetY;
    Set(9, "987-6543");
    auto texts = Build();
    // Only the first postcode box is located, by its text "9".
    const print::TextItem* first = Find(texts, "9");
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->x, c.x, 1e-9) << c.offsetX;
    EXPECT_NEAR(first->y, c.y, 1e-9) << c.offsetY;
  }
}

TEST_F(YamatoLayoutTest, PostcodeBoxesTakeCharactersOneToThreeAndFiveToEight) {
  struct Case {
    std::string postcode;
    std::vector<std::string> boxes;  // "" leaves the box empty
  };
  // The gap between 23 and 27 is where the hyphen would sit.
  const double columns[] = {17, 20, 23, 27, 30, 33, 36};
  // Characters 1-3 and 5-8 fill the boxes, so "1234567" loses its 4 and leaves box 7 empty, and
  // "123" fills only three boxes.
  for (const Case& c :
       {Case{"123-4567", {"1", "2", "3", "4", "5", "6", "7"}},
        Case{"1234567", {"1", "2", "3", "5", "6", "7", ""}}, Case{"123", {"1", "2", "3", "", "", "", ""}}}) {
    Set(1, c.postcode);
    auto texts = Build();
    for (int box = 0; box < 7; ++box) {
      bool found = false;
      for (const auto& item : texts) {
        if (item.y == Y(15.3) && item.x == X(columns[box])) {
          EXPECT_EQ(item.text, c.boxes[box]) << c.postcode << " box " << box + 1;
          EXPECT_EQ(item.size, 22);
          found = true;
        }
      }
      // A box is drawn exactly when a character is expected, so an empty box produces no blank
      // item.
      EXPECT_EQ(found, !c.boxes[box].empty()) << c.postcode << " box " << box + 1;
    }
  }
}

TEST_F(YamatoLayoutTest, ConsigneeAddressJoinedOrLineByLineWithItsSizes) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<Expected> printed;
  };
  const std::string line22 = Repeat("港", 22);
  const std::string line24 = Repeat("港", 24);
  const std::string line26 = Repeat("港", 26);
  const Case cases[] = {
      // 5 + 3 + 3 characters: one line, run together.
      {{"東京都港区", "芝公園", "１－１"}, {{"東京都港区芝公園１－１", 15, 7.5, kPGothic, 12}}},
      // Leading blanks are dropped from the joined address, kept on a line of its own.
      {{"  東京都港区", "芝公園", "１－１"}, {{"東京都港区芝公園１－１", 15, 7.5, kPGothic, 12}}},
      {{"  東京都港区芝公園四丁目", "１２番地", "ビル"},
       {{"  東京都港区芝公園四丁目", 15, 7.5, kPGothic, 12},
        {"     １２番地", 15, 9.5, kPGothic, 12},
        {"ビル", 15, 11.5, kPGothic, 12}}},
      // Line 1 of 16 characters: 11 points, and line 2 keeps that size; line 3 is 12 again.
      {{Repeat("東", 16), Repeat("京", 12), "区"},
       {{Repeat("東", 16), 15, 7.5, kPGothic, 11},
        {Repeat("京", 12), 15, 9.5, kPGothic, 11},
        {"区", 15, 11.5, kPGothic, 12}}},
      {{Repeat("東", 17), "京", ""},
       {{Repeat("東", 17), 15, 7.5, kPGothic, 11}, {"     京", 15, 9.5, kPGothic, 11}}},
      {{Repeat("東", 18), Repeat("京", 10), ""},
       {{Repeat("東", 18), 15, 7.5, kPGothic, 10.5}, {Repeat("京", 10), 15, 9.5, kPGothic, 10.5}}},
      {{"東京都港区", Repeat("京", 9), "区"}, {{"     " + Repeat("京", 9), 15, 9.5, kPGothic, 12}}},
      {{"東京都港区", line22, ""}, {{line22, 13, 9.5, kPGothic, 12}}},
      {{"東京都港区", line24, ""}, {{line24, 13, 9.5, kPGothic, 11}}},
      {{"東京都港区", line26, "区"}, {{line26, 13, 9.5, kPGothic, 10}, {"区", 15, 11.5, kPGothic, 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0] + "|" + c.lines[1]);
    // Field 10 is the consignee block, whose address lines sit at 7.5, 9.5 and 11.5.
    SetParty(10, c.lines);
    auto texts = Build();
    ExpectPrinted(texts, c.printed);
    if (c.printed.size() == 1 && c.printed[0].line == 7.5) {
      for (const auto& item : texts) EXPECT_TRUE(item.y != Y(9.5) && item.y != Y(11.5)) << item.text;
    }
  }
}

TEST_F(YamatoLayoutTest, SenderAddressLinesTwoAndThreeAndTheSizeTheyCarry) {
  struct Case {
    std::vector<std::string> lines;  // address 1-3, name 1-2
    std::vector<Expected> printed;
  };
  const std::string line17 = Repeat("大", 17);
  const Case cases[] = {
      // Line 1 of 17 characters: 11 points for lines 2 and 3 and a two-line name too.
      {{line17, "梅田", "", "株式会社", "発送係"},
       {{line17, 15, 19.8, kPGothic, 11},
        {"     梅田", 15, 21.8, kPGothic, 11},
        {"株式会社", 15, 23, kPGothic, 11},
        {"発送係", 15, 23.9, kPGothic, 11}}},
      // Line 3 set: line 2 at 21 without blanks, line 3 at 22.
      {{line17, "梅田", "ビル３階", "株式会社", "発送係"},
       {{"梅田", 15, 21, kPGothic, 11}, {"ビル３階", 15, 22, kPGothic, 11}}},
      {{Repeat("大", 18), Repeat("梅", 10), "", "株式会社", ""},
       {{Repeat("梅", 10), 15, 21.8, kPGothic, 10.5}, {"株式会社", 15, 23, kPGothic, 10.5}}},
      // A joined address leaves 12 points for the names; a long line 2 stays at column 15.
      {{"大阪府", "北区", "", "株式会社", "発送係"},
       {{"大阪府北区", 15, 19.8, kPGothic, 12}, {"株式会社", 15, 23, kPGothic, 12}}},
      {{"大阪府", Repeat("梅", 22), "", "", ""}, {{Repeat("梅", 22), 15, 21.8, kPGothic, 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0] + "|" + c.lines[1] + "|" + c.lines[2]);
    // Field 3 is the sender block, with lines at 19.8, 21.8 or 21 and 22, and names at 23 and
    // 23.9.
    SetParty(3, c.lines);
    ExpectPrinted(Build(), c.printed);
  }
}

TEST_F(YamatoLayoutTest, OneLineNamesAreSizedByLengthAndAlignedOnEighteenBytes) {
  struct Case {
    std::string name;  // name line 2 as typed; line 1 empty
    std::string printed;
    double column;
    double size;
  };
  // Padding fills to 18 bytes, with full-width characters counting two: 6 full-width characters
  // are 12 bytes and take 6 blanks, 16 half-width take 2. Half-width names of 12 to 17 characters
  // step the size down from 14 to 10 points.
  const Case cases[] = {
      {"山田太郎", "          山田太郎", 14, 17},          // 8 bytes: 10 blanks
      {"山田太郎商事", "      山田太郎商事", 14, 17},      // 6 characters
      {"見本商事株式会社", "  見本商事株式会社", 14, 16},  // 8 characters, 16 bytes
      {Repeat("見", 9), Repeat("見", 9), 15, 15},          // 18 bytes: plain column
      {Repeat("ﾐ", 16), "  " + Repeat("ﾐ", 16), 14, 10.5},
      {Repeat("ﾐ", 15), "   " + Repeat("ﾐ", 15), 14, 11},
      {Repeat("ﾐ", 14), "    " + Repeat("ﾐ", 14), 14, 12},
      {Repeat("ﾐ", 13), "     " + Repeat("ﾐ", 13), 14, 13},
      {Repeat("ﾐ", 12), "      " + Repeat("ﾐ", 12), 14, 14},
      {Repeat("ﾐ", 17), " " + Repeat("ﾐ", 17), 14, 10},
      {"", Repeat(" ", 18), 14, 17},                 // nothing visible
      {"山田  ", Repeat(" ", 12) + "山田", 14, 17},  // trailing blanks count as bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetParty(10, {"東京都", "港区", "", "", c.name});
    SetParty(3, {"大阪府", "北区", "", "", c.name});
    auto texts = Build();
    int found = 0;
    for (const auto& item : texts) {
      if (item.text != c.printed) continue;
      ++found;
      EXPECT_NEAR(item.x, X(c.column), 1e-9);
      EXPECT_TRUE(item.y == Y(13.4) || item.y == Y(23.4)) << item.y;
      EXPECT_EQ(item.size, c.size);
      EXPECT_EQ(item.face, kPGothic);
    }
    EXPECT_EQ(found, 2);  // consignee and sender
  }
}

TEST_F(YamatoLayoutTest, GoodsLinesFollowStockSkipMarkAndFeeAnswer) {
  // Fields 16 to 21 get 品1 to 品6; each field keeps its own line, 8 to 13, at column 40.
  for (int n = 16; n <= 21; ++n) Set(n, "品" + std::to_string(n - 15));
  Set(18, "送料");
  // The coloured back of box 17 is the skip mark, so 品2 never prints.
  main_.Box(17).SetBackColor(forms::Rgb(255, 192, 192));

  auto normal = Build();
  ExpectPrinted(normal, {{"品1", 40, 8, kPGothic, 12}, {"品4", 40, 11, kPGothic, 12}});
  EXPECT_FALSE(Printed(normal, "品2"));   // skip mark
  EXPECT_FALSE(Printed(normal, "送料"));  // fee question not answered Yes
  EXPECT_FALSE(Printed(normal, "品5"));
  EXPECT_FALSE(Printed(normal, "品6"));

  openingAnswer_ = 6;  // cool stock: lines 5 and 6 too
  feeLineAnswer_ = 6;
  auto cool = Build();
  ExpectPrinted(
      cool, {{"送料", 40, 10, kPGothic, 12}, {"品5", 40, 12, kPGothic, 12}, {"品6", 40, 13, kPGothic, 12}});
  EXPECT_FALSE(Printed(cool, "品2"));
}

TEST_F(YamatoLayoutTest, CreationDateInWesternOrEraYear) {
  struct Case {
    int check2, check3;
    std::string date;
    std::vector<Expected> printed;
  };
  // With Check3 set, only the era year prints at 41.1. 2010 is Heisei 22, 30 April 2019 is still
  // Heisei 31 and 7 January 1989 is Showa 64. A one-digit year is led by a full-width blank, and
  // Check3 at 2 gives the same form.
  const Case cases[] = {
      {1,
       0,
       "2010年03月25日",
       {{"２０１０", 39.2, 4.1, kPGothic, 10},
        {"０３", 45.3, 4.1, kPGothic, 10},
        {"２５", 49.3, 4.1, kPGothic, 10}}},
      {1, 1, "2010年03月25日", {{"２２", 41.1, 4.1, kPGothic, 10}}},
      // The era of the whole date: Reiwa from May 2019, Showa up to 7 January 1989.
      {1, 1, "2024年06月01日", {{"　６", 41.1, 4.1, kPGothic, 10}}},
      {1, 1, "2019年04月30日", {{"３１", 41.1, 4.1, kPGothic, 10}}},
      {1, 1, "1989年01月07日", {{"６４", 41.1, 4.1, kPGothic, 10}}},
      {1, 2, "1995年01月07日", {{"　７", 41.1, 4.1, kPGothic, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    main_.Check2->SetValue(c.check2);
    main_.Check3->SetValue(c.check3);
    main_.kzDate1->SetText(c.date);
    ExpectPrinted(Build(), c.printed);
  }
  main_.Check2->SetValue(0);
  // Nothing else is filled in, so with Check2 off the page has no visible text.
  EXPECT_TRUE(Visible(Build()).empty());  // no date at all, whatever Check3 says
}

TEST_F(YamatoLayoutTest, CollectAmountIsPrintedWholeExtendingLeft) {
  struct Case {
    std::string amount;
    std::string printed;
    double x;  // twips
  };
  // Column 63.8 is 9187.2 twips; a half-width character of the 26-point fixed-pitch face
  // is 260 twips wide.
  for (const Case& c : {Case{"12345", " 12345", 9187.2}, Case{"123456", "123456", 9187.2},
                        Case{"1234567", "1234567", 8927.2}, Case{"1,234,567", "1,234,567", 8407.2}}) {
    // 代引 in the designation enables the amount. Up to six characters it is right-aligned ending at
    // 9187.2; each further character starts it 260 twips left, so 7 digits start at 8927.2 and
    // "1,234,567" at 9187.2 - 3 × 260 = 8407.2.
    Set(24, "=代引");
    main_.kzTovel1->SetText(c.amount);
    auto texts = Build();
    const print::TextItem* amount = Find(texts, c.printed);
    ASSERT_NE(amount, nullptr);
    EXPECT_NEAR(amount->x, c.x, 1e-6);
    EXPECT_NEAR(amount->y, 4560, 1e-9);
    EXPECT_EQ(amount->face, kGothic);
    EXPECT_EQ(amount->size, 26);
  }
  openingAnswer_ = 6;  // never on cool stock
  EXPECT_FALSE(Printed(Build(), "1,234,567"));
  // Answer 7 is not cool stock, so here only the missing 代引 keeps the amount off.
  openingAnswer_ = 7;
  Set(24, "=2010年04月01日");  // no cash on delivery
  EXPECT_FALSE(Printed(Build(), "1,234,567"));
}

TEST_F(YamatoLayoutTest, TimeSlotMarksAndTheHoursThatOnlyWarn) {
  struct Case {
    std::string designation;
    std::string mark;  // "" : none
    double line;
  };
  const Case cases[] = {
      {"=帯01", "●午前", 2.2},
      {"=帯10", "●午前", 2.2},
      {"=帯11", "●午前", 2.2},
      {"=帯12", "●⑫", 4.2},
      {"=帯14", "●⑭", 6.2},
      {"=帯16", "●⑯", 8.2},
      {"=帯18", "●⑱", 10.2},
      {"=帯20", "●⑳", 12.2},
      {"=帯1種140", "●午前", 2.2},  // one digit reads as its number
      {"=帯00", "", 0},
      {"=帯06", "", 0},
      {"=帯22", "", 0},
      {"=帯9", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.designation);
    Set(24, c.designation);
    auto texts = Build();
    int marks = 0;
    // Every time-slot mark sits in column 69, so counting items there counts the marks.
    for (const auto& item : texts) marks += item.x == X(69) ? 1 : 0;
    EXPECT_EQ(marks, c.mark.empty() ? 0 : 1);
    if (!c.mark.empty()) ExpectPrinted(texts, {{c.mark, 69, c.line, kGothic, 22}});
  }
  EXPECT_TRUE(Messages().empty());

  // 13, 15, 17, 19 and 21 o'clock: a message on every pass, and no mark.
  for (int pass : {0, 1, 2}) {
    // The designation is set again on each pass, yet the notice is still raised every time.
    Set(24, "=帯21");
    auto texts = Build(pass);
    for (const auto& item : texts) EXPECT_NE(item.x, X(69)) << item.text;
  }
  // Messages is not cleared between builds, so the three 21 o'clock notices remain and 13 adds a
  // fourth.
  Set(24, "=帯13");
  Build();
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "確認のご案内|「21時～」の指定は見つかりませんでした　再確認が必要です",
                            "確認のご案内|「21時～」の指定は見つかりませんでした　再確認が必要です",
                            "確認のご案内|「21時～」の指定は見つかりませんでした　再確認が必要です",
                            "確認のご案内|「13時～」の指定は見つかりませんでした　再確認が必要です",
                        }));
}

TEST_F(YamatoLayoutTest, ServiceAndHandlingMarksByCodeStockAndCashOnDelivery) {
  struct Case {
    std::string designation;
    int openingAnswer;
    std::vector<Expected> printed;
  };
  // 種 followed by 150 or 140 prints 凍 at 66 or 蔵 at 70; a third digit of 1 adds 空, as do 030 and
  // 031, while 000 and 033 print nothing. A, B, E and F print ﾜﾚ, ﾅﾏ, ｺﾞﾙﾌ and ｽｷｰ, and D prints
  // nothing. 代引 drops 空 and the letter marks, and cool stock drops them all.
  const Case cases[] = {
      {"=種150", 7, {{"●凍", 66, 14.2, kGothic, 22}}},
      {"=種151", 7, {{"●凍", 66, 14.2, kGothic, 22}, {"●空", 46, 12.2, kGothic, 18}}},
      {"=種140", 7, {{"●蔵", 70, 14.2, kGothic, 22}}},
      {"=種141", 7, {{"●蔵", 70, 14.2, kGothic, 22}, {"●空", 46, 12.2, kGothic, 18}}},
      {"=種030", 7, {{"●空", 46, 12.2, kGothic, 18}}},
      {"=種031", 7, {{"●空", 46, 12.2, kGothic, 18}}},
      {"=代引種141", 7, {{"●蔵", 70, 14.2, kGothic, 22}}},
      {"=種000", 7, {}},
      {"=種033", 7, {}},
      {"=種150", 6, {}},  // cool stock
      {"=AB", 7, {{"●ﾜﾚ", 43, 7, kGothic, 12}, {"●ﾅﾏ", 47, 7, kGothic, 12}}},
      {"=EF", 7, {{"●ｺﾞﾙﾌ", 39, 12.3, kGothic, 18}, {"●ｽｷｰ", 42, 12.3, kGothic, 18}}},
      {"=代引EF", 7, {}},
      {"=AB", 6, {}},
      {"=D", 7, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.designation);
    Set(24, c.designation);
    openingAnswer_ = c.openingAnswer;
    auto texts = Visible(Build());
    ExpectPrinted(texts, c.printed);
    // Comparing counts ensures that no visible item beyond the listed marks is printed.
    EXPECT_EQ(texts.size(), c.printed.size());
  }
}

TEST_F(YamatoLayoutTest, PrecisionInstrumentNoticeOnTheDialogPassOnly) {
  EXPECT_TRUE(Messages().empty());

  // On cool stock, =C raises its notice on pass 0 only; passes 1 and 2 stay silent.
  Set(24, "=C");
  openingAnswer_ = 6;
  Build(1);
  Build(2);
  EXPECT_TRUE(Messages().empty());
  Build(0);  // the dialog pass only
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"確認のご案内|「精密機器」の指定はクロネコで見つかりませんでした"}));
}

TEST_F(YamatoLayoutTest, Check1DrawsEveryMarkAsACircleInItsPlace) {
  // Five marks result here: 12 o'clock, 蔵, 空, ﾜﾚ and ｺﾞﾙﾌ. With Check1, each becomes " 〇" at the
  // mark's own place and size, while goods and the date print as usual.
  Set(24, "=2010年04月01日帯12種141AE");
  Set(16, "りんご");
  main_.Check1->SetValue(1);
  auto texts = Build();
  std::vector<Expected> circles = {
      {" 〇", 69, 4.2, kGothic, 22}, {" 〇", 70, 14.2, kGothic, 22}, {" 〇", 46, 12.2, kGothic, 18},
      {" 〇", 43, 7, kGothic, 12},   {" 〇", 39, 12.3, kGothic, 18},
  };
  std::vector<print::TextItem> drawn;
  for (const auto& item : texts) {
    if (item.text == " 〇") drawn.push_back(item);
  }
  ExpectPage(drawn, circles);
  ExpectPrinted(texts, {{"りんご", 40, 8, kPGothic, 12}, {"０４", 57, 5.5, kPGothic, 14}});
}

TEST_F(YamatoLayoutTest, CoolCollectWaybillDrawsOnlyItsTimeSlot) {
  openingAnswer_ = 6;
  // On cool stock with 代引, the amount, 凍 and ﾜﾚ are all dropped, leaving the time slot alone.
  Set(24, "=代引帯12種150A");
  main_.kzTovel1->SetText("5000");
  ExpectPage(Visible(Build()), {{"●⑫", 69, 4.2, kGothic, 22}});
}

TEST_F(YamatoLayoutTest, CodesPrintInTheFaceTheDesignationLeft) {
  // With the designation empty, the codes print in PGothic with their leading and trailing blanks
  // kept.
  main_.Label9->SetTag("012");
  main_.Label10->SetTag(" 34 ");
  ExpectPage(Visible(Build()), {{"012", 39, 18.8, kPGothic, 13}, {" 34 ", 39, 20.8, kPGothic, 13}});

  Set(24, "=");  // not empty: the marks' face is set even with nothing to mark
  ExpectPage(Visible(Build()), {{"012", 39, 18.8, kGothic, 13}, {" 34 ", 39, 20.8, kGothic, 13}});
}

// Drawn, every field of a full collect waybill ends on the stock.
TEST_F(YamatoLayoutTest, EveryFieldOfAFullCollectWaybillEndsOnTheStock) {
  FillNormalWaybill();
  // 帯14 and 種150 give their marks; 代引 drops the AB letter marks.
  Set(24, "=代引2010年04月01日帯14種150AB");
  main_.kzTovel1->SetText("123,456");
  main_.Check3->SetValue(1);
  auto texts = Build();
  ExpectPrinted(texts, {{"●⑭", 69, 6.2, kGothic, 22}, {"●凍", 66, 14.2, kGothic, 22}});
  const print::TextItem* amount = Find(texts, "123,456");  // a character wider than the boxes
  ASSERT_NE(amount, nullptr);
  // 113.4 twips is the 2 mm offset, and the seven characters of "123,456" start one 260-twip
  // character left of the six-box start.
  EXPECT_NEAR(amount->x, 9187.2 + 113.4 - 260, 1e-6);
  // DrawPage renders the items on a 12920 by 6380 twip page and saves a screenshot; the checks
  // require ink and keep it inside the page.
  Ink ink = DrawPage(12920, 6380, ScreenshotPath("yamato-page.png"));
  EXPECT_GT(ink.pixels, 10000);
  EXPECT_LT(ink.right, 12920);
  EXPECT_LT(ink.bottom, 6380);
}

TEST_F(YamatoLayoutTest, QuilmarKeepsItsOlderPositionsAndTables) {
  // The edition is switched before Build, so LayoutYamato follows Quilmar's positions and tables.
  Program::SetEdition(Edition::Quilmar);
  Set(9, "123-4567");
  SetParty(10, {Repeat("東", 18), "港区", "", "", Repeat("ﾐ", 17)});
  SetParty(3, {"大阪府", "北区", "", "", "発送係"});
  Set(24, "=代引帯12種141");
  main_.kzTovel1->SetText("800");
  openingAnswer_ = 6;
  main_.Label9->SetTag("123");
  main_.Label10->SetTag("456");
  auto texts = Build();
  ExpectPrinted(texts, {
                           {"1", 17, 2.5, kGothic, 22},
                           {Repeat("東", 18), 15, 7.5, kPGothic, 12},  // never resized
                           {"     港区", 15, 9.5, kPGothic, 12},
                           {" " + Repeat("ﾐ", 17), 14, 13.4, kPGothic, 11},
                           {"大阪府北区", 15, 20, kGothic, 12},
                           {"            発送係", 14, 23.4, kGothic, 15},
                           {"   800", 63.8, 19, kGothic, 26},  // on cool stock too
                           {"●⑫", 69, 4.3, kGothic, 22},
                           {"123", 39, 19, kGothic, 13},
                       });
  // Under Quilmar, Label10's code is not printed.
  EXPECT_FALSE(Printed(texts, "456"));
  EXPECT_FALSE(Printed(texts, "●蔵"));  // cool stock
}

}  // namespace
}  // namespace tarvex::carriers::testing
