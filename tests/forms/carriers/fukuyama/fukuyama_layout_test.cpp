#include "forms/carriers/fukuyama/fukuyama_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/forms/carriers/yamato/layout_fixture.h"

namespace tarvex::carriers::testing {
namespace {

// Runs the shared layout fixture under the form name ok_fukuyama; Build hands it LayoutFukuyama,
// so every build lays out this one page.
class FukuyamaLayoutTest : public LayoutTest {
 protected:
  FukuyamaLayoutTest() : LayoutTest("ok_fukuyama") { openingAnswer_ = 0; }

  // A waybill with every field filled, at offsets of 1.5 mm and 0.5 mm.
  void FillWaybill() {
    // Offsets are in millimetres at 56.7 twips each, so 1.5 and 0.5 move every text 85.05 twips
    // right and 28.35 twips down, as the end of the first test checks.
    offsetX_ = 1.5;
    offsetY_ = 0.5;
    Set(9, "730-0001");
    Set(15, "082-123-4567");
    SetParty(10, {"広島県広島市中区", "紙屋町一丁目", "１－１", "株式会社見本商事", "総務課"});
    Set(1, "100-0001");
    Set(8, "03-1111-2222");
    SetParty(3, {"東京都港区", "芝1-1", "", "", "発送係"});
    Set(16, "りんご");
    Set(17, "送料込み");
    Set(18, "みかん");
    Set(21, "梨");
    Program::Mailbox().BillingPhone = "084-999-0000";
    Program::Mailbox().CompanyName = "見本商事";
    // Check2 prints the creation date from kzDate1; with Check3 also ticked, the year takes two
    // full-width places ("２２" here) at column 8 instead of "２０１０" at column 6.
    main_.Check2->SetValue(1);
    main_.Check3->SetValue(1);
    main_.kzDate1->SetText("2010年03月25日");
    // Box 24 is the designation: 04月01日 prints as "０４" and "０１", 帯12 as ●⑫, and 種140 as ●凍.
    Set(24, "=2010年04月01日帯12種140");
    main_.kzTovel2->SetText("7");
    main_.Label39->SetTag("12345");
  }
  std::vector<print::TextItem> Build() { return LayoutTest::Build(LayoutFukuyama); }
};

TEST_F(FukuyamaLayoutTest, WaybillPrintsEveryFieldInItsPlace) {
  FillWaybill();
  auto texts = Build();
  // The whole page in print order. The consignee's address lines join to 17 characters, 15 or
  // more, so they stay three lines. The sender's come to 15 bytes, so they join on one. The
  // sender's name, only in the last name box, prints on one line padded to 13 bytes.
  ExpectPage(texts, {
                        {"7", 14.5, 2.5, kGothic, 20},
                        {"3", 17.5, 2.5, kGothic, 20},
                        {"0", 20.4, 2.5, kGothic, 20},
                        {"0", 25.8, 2.5, kGothic, 20},
                        {"0", 28.7, 2.5, kGothic, 20},
                        {"0", 31.7, 2.5, kGothic, 20},
                        {"1", 34.6, 2.5, kGothic, 20},
                        {"082-123-4567", 17, 4.5, kGothic, 18},
                        {"広島県広島市中区", 10, 6.5, kPGothic, 12},
                        {"   紙屋町一丁目", 10, 8.5, kPGothic, 12},
                        {"１－１", 10, 10.5, kPGothic, 12},
                        {"株式会社見本商事", 10, 12, kPGothic, 12},
                        {"総務課", 10, 13, kPGothic, 12},
                        {"1", 14.5, 14.5, kGothic, 20},
                        {"0", 17.5, 14.5, kGothic, 20},
                        {"0", 20.4, 14.5, kGothic, 20},
                        {"0", 25.8, 14.5, kGothic, 20},
                        {"0", 28.7, 14.5, kGothic, 20},
                        {"0", 31.7, 14.5, kGothic, 20},
                        {"1", 34.6, 14.5, kGothic, 20},
                        {"03-1111-2222", 17, 16.5, kGothic, 18},
                        {"東京都港区芝1-1", 10, 18.5, kGothic, 12},
                        {"       発送係", 9, 20.8, kGothic, 15},
                        {"りんご", 40, 8, kPGothic, 12},
                        {"みかん", 40, 10, kPGothic, 12},
                        {"梨", 40, 13, kPGothic, 12},
                        {"084-999-0000", 42, 14.1, kPGothic, 9},
                        {"見本商事", 42, 15.1, kPGothic, 9},
                        {"２２", 8, 1, kPGothic, 12},
                        {"０３", 12.7, 1, kPGothic, 12},
                        {"２５", 17.6, 1, kPGothic, 12},
                        {"０４", 39.8, 4.5, kPGothic, 12},
                        {"０１", 44.8, 4.5, kPGothic, 12},
                        {"●⑫", 58.5, 4, kGothic, 18},
                        {"●凍", 34, 22.3, kGothic, 12},
                        {"　　７", 38, 21.6, kGothic, 12},
                        {"1", 22.2, 1, kGothic, 16},
                        {"2", 25, 1, kGothic, 16},
                        {"3", 27.6, 1, kGothic, 16},
                    });
  // 1.5 mm and 0.5 mm: the first postcode box at 2088 + 85.05 and 600 + 28.35 twips.
  EXPECT_NEAR(texts.at(0).x, 2173.05, 1e-9);
  EXPECT_NEAR(texts.at(0).y, 628.35, 1e-9);
  EXPECT_TRUE(Messages().empty());
}

// Drawn, every field of a full waybill ends on the stock.
TEST_F(FukuyamaLayoutTest, EveryFieldOfAFullWaybillEndsOnTheStock) {
  // A three-digit count fills all three package places, so the full width of the package column is
  // drawn.
  FillWaybill();
  Set(24, "=2010年04月01日帯18種150");
  main_.kzTovel2->SetText("125");
  Build();
  // The stock is 11400 by 6140 twips. The ink must stay inside it and cover more than 10000
  // pixels, so both an empty page and a page running off the stock fail.
  Ink ink = DrawPage(11400, 6140, ScreenshotPath("fukuyama-page.png"));
  EXPECT_GT(ink.pixels, 10000);
  EXPECT_LT(ink.right, 11400);
  EXPECT_LT(ink.bottom, 6140);
}

TEST_F(FukuyamaLayoutTest, ConsigneeAddressOnOneLineOrThree) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<Expected> printed;
  };
  const Case cases[] = {
      {{"東京都", "港区", "芝1-1"}, {{"東京都港区芝1-1", 10, 6.5, kPGothic, 12}}},
      // Exactly 15 characters joined: three lines.
      {{"東京都港区", "芝公園", "四丁目1-10"},
       {{"東京都港区", 10, 6.5, kPGothic, 12},
        {"   芝公園", 10, 8.5, kPGothic, 12},
        {"四丁目1-10", 10, 10.5, kPGothic, 12}}},
      {{"  東京都港区", Repeat("芝", 10), ""},
       {{"  東京都港区", 10, 6.5, kPGothic, 12}, {Repeat("芝", 10), 10, 8.5, kPGothic, 12}}},
      {{"東京都", Repeat("芝", 22), ""}, {{Repeat("芝", 22), 13, 8.5, kPGothic, 12}}},
      {{"東京都", Repeat("芝", 24), "区"},
       {{Repeat("芝", 24), 13, 8.5, kPGothic, 11}, {"区", 10, 10.5, kPGothic, 12}}},
      {{"東京都", Repeat("芝", 26), "区"},
       {{Repeat("芝", 26), 13, 8.5, kPGothic, 10}, {"区", 10, 10.5, kPGothic, 12}}},
  };
  // Each case gives all three address lines, so none is left over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0] + "|" + c.lines[1]);
    SetParty(10, c.lines);
    ExpectPrinted(Build(), c.printed);
  }
}

TEST_F(FukuyamaLayoutTest, SenderAddressMeasuredInBytesOnAtMostTwoLines) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<Expected> printed;
  };
  const std::string line1 = "東京都港区芝公園";  // 16 bytes
  const std::string long1 = Repeat("東", 16);    // 32 bytes
  const Case cases[] = {
      {{line1, "１２３４５６７８９", ""},
       {{line1 + "１２３４５６７８９", 10, 18.5, kGothic, 12}}},  // 34 bytes
      {{line1, "１２３４５６７８９A", ""},
       {{line1, 10, 18, kGothic, 12}, {"１２３４５６７８９A", 10, 19, kGothic, 12}}},  // 35 bytes
      {{long1, "芝1-1", ""}, {{long1, 10, 18, kGothic, 12}, {"     芝1-1", 10, 19, kGothic, 12}}},
      {{long1, "芝1-1", "ビル3F"}, {{"芝1-1ビル3F", 10, 19, kGothic, 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0] + "|" + c.lines[1] + "|" + c.lines[2]);
    SetParty(3, c.lines);
    ExpectPrinted(Build(), c.printed);
  }
}

TEST_F(FukuyamaLayoutTest, OneLineNamesOfEachParty) {
  struct Case {
    int nameBox;  // 14 consignee, 7 sender
    std::string name;
    Expected printed;
  };
  // The last name box prints on one line. The consignee's (box 14) is padded in front to 18 bytes
  // and the sender's (box 7) to 13, trailing blanks counted. A name of 18 bytes or more moves to
  // column 10. The size falls with length and with the kind of character: 18 half-width bytes
  // print at 10 points, 18 full-width bytes at 15 for the consignee and 14 for the sender.
  const Case cases[] = {
      {14, "総務課", {Repeat(" ", 12) + "総務課", 9, 12.4, kPGothic, 17}},
      {14, "総務課  ", {Repeat(" ", 10) + "総務課", 9, 12.4, kPGothic, 17}},  // trailing blanks count
      {14, Repeat("見", 9), {Repeat("見", 9), 10, 12.4, kPGothic, 15}},
      {14, Repeat("ﾐ", 14), {"    " + Repeat("ﾐ", 14), 9, 12.4, kPGothic, 14}},
      {14, Repeat("ﾐ", 17), {" " + Repeat("ﾐ", 17), 9, 12.4, kPGothic, 11}},
      {14, Repeat("ﾐ", 18), {Repeat("ﾐ", 18), 10, 12.4, kPGothic, 10}},
      {7, "発送係", {"       発送係", 9, 20.8, kGothic, 15}},
      {7, "ﾐﾐﾐﾐﾐﾐﾐﾐ", {"     ﾐﾐﾐﾐﾐﾐﾐﾐ", 9, 20.8, kGothic, 14}},
      {7, Repeat("ﾐ", 13), {Repeat("ﾐ", 13), 9, 20.8, kGothic, 10}},
      // 14 to 17 bytes: the whole name at the aligned column, without blanks.
      {7, "見本商事株式会", {"見本商事株式会", 9, 20.8, kGothic, 15}},
      {7, Repeat("ﾐ", 17), {Repeat("ﾐ", 17), 9, 20.8, kGothic, 10}},
      {7, Repeat("見", 9), {Repeat("見", 9), 10, 20.8, kGothic, 14}},
      {7, Repeat("見", 10), {Repeat("見", 10), 10, 20.8, kGothic, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both name boxes are cleared first, so only the case's own box holds a name.
    Set(14, "");
    Set(7, "");
    Set(c.nameBox, c.name);
    ExpectPrinted(Build(), {c.printed});
  }
  // Both lines empty: only the blanks of the alignment.
  Set(7, "");
  // The last case left box 7 filled, so it is cleared again; box 14 is still empty from the loop,
  // and each empty name still prints its padding at its starting size.
  ExpectPrinted(Build(), {{Repeat(" ", 18), 9, 12.4, kPGothic, 17}, {Repeat(" ", 13), 9, 20.8, kGothic, 15}});
}

TEST_F(FukuyamaLayoutTest, TwoLineNamesAtTwelvePoints) {
  SetParty(10, {"東京都", "港区", "", "株式会社見本商事", "総務課"});
  SetParty(3, {Repeat("東", 18), "港区", "", "株式会社", ""});
  ExpectPrinted(Build(), {{"株式会社見本商事", 10, 12, kPGothic, 12},
                          {"総務課", 10, 13, kPGothic, 12},
                          {"株式会社", 10, 20.1, kGothic, 12}});
}

TEST_F(FukuyamaLayoutTest, GoodsBillingAndCreationDate) {
  for (int n = 16; n <= 21; ++n) Set(n, "品" + std::to_string(n - 15));
  Set(17, "送料込み");
  main_.Box(19).SetBackColor(forms::Rgb(255, 192, 192));
  main_.Check2->SetValue(1);
  main_.kzDate1->SetText("2010年03月25日");
  feeLineAnswer_ = 6;  // the Yamato answer plays no part here
  // Check2 alone prints the full year "２０１０" at column 6.
  auto texts = Visible(Build());
  ExpectPage(texts, {
                        {"品1", 40, 8, kPGothic, 12},
                        {"品3", 40, 10, kPGothic, 12},
                        {"品5", 40, 12, kPGothic, 12},
                        {"品6", 40, 13, kPGothic, 12},
                        {"２０１０", 6, 1, kPGothic, 12},
                        {"０３", 12.7, 1, kPGothic, 12},
                        {"２５", 17.6, 1, kPGothic, 12},
                    });

  // Check3 without Check2 drops the date and prints the billing telephone.
  main_.Check2->SetValue(0);
  main_.Check3->SetValue(1);
  Program::Mailbox().BillingPhone = "084-999-0000";
  auto billing = Visible(Build());
  ExpectPrinted(billing, {{"084-999-0000", 42, 14.1, kPGothic, 9}});
  EXPECT_EQ(billing.size(), 5u);  // four goods lines and the telephone

  main_.Check2->SetValue(1);
  main_.kzDate1->SetText("2024年06月01日");
  ExpectPrinted(Build(), {{"　６", 8, 1, kPGothic, 12}});
}

TEST_F(FukuyamaLayoutTest, TimeSlotAndServiceMarksWithoutMessages) {
  struct Case {
    std::string designation;
    std::vector<Expected> printed;
  };
  // 帯01 and 11 give 午前; 12 and 13 give ⑫; 15 gives ⑭; 16 and 17 give ⑯; 19 and 20 give ⑱, each 2.4
  // columns right of the one before. 21, 22, 06, 00 and a single 9 give no mark. 種140, 141 and 151
  // mark 凍, while 030 marks nothing.
  const Case cases[] = {
      {"=帯01", {{"●午前", 56, 4, kGothic, 18}}},
      {"=帯11", {{"●午前", 56, 4, kGothic, 18}}},
      {"=帯12", {{"●⑫", 58.5, 4, kGothic, 18}}},
      {"=帯13", {{"●⑫", 58.5, 4, kGothic, 18}}},
      {"=帯15", {{"●⑭", 60.9, 4, kGothic, 18}}},
      {"=帯16", {{"●⑯", 63.3, 4, kGothic, 18}}},
      {"=帯17", {{"●⑯", 63.3, 4, kGothic, 18}}},
      {"=帯19", {{"●⑱", 65.7, 4, kGothic, 18}}},
      {"=帯20", {{"●⑱", 65.7, 4, kGothic, 18}}},
      {"=帯21", {}},
      {"=帯22", {}},
      {"=帯06", {}},
      {"=帯00", {}},
      {"=帯9", {}},
      {"=帯1種140", {{"●午前", 56, 4, kGothic, 18}, {"●凍", 34, 22.3, kGothic, 12}}},
      {"=種141", {{"●凍", 34, 22.3, kGothic, 12}}},
      {"=種151", {{"●凍", 34, 22.3, kGothic, 12}}},
      {"=種030", {}},
      {"=代引ABEF", {}},  // no amount and no handling marks on this page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.designation);
    Set(24, c.designation);
    main_.kzTovel1->SetText("5000");
    auto texts = Visible(Build());
    ExpectPrinted(texts, c.printed);
    // The size check makes each table entry the whole visible page, not just a part of it.
    EXPECT_EQ(texts.size(), c.printed.size());
  }
  // Unlisted slots such as 21 or 9, and the letters, raise no message on this page.
  EXPECT_TRUE(Messages().empty());

  main_.Check1->SetValue(1);
  Set(24, "=帯14種150");
  ExpectPage(Visible(Build()), {{" 〇", 60.9, 4, kGothic, 18}, {" 〇", 34, 22.3, kGothic, 12}});
}

TEST_F(FukuyamaLayoutTest, PackagesInThreeFullWidthPlacesAndBranchCodeBoxes) {
  struct Case {
    std::string count;
    std::string printed;  // "" : nothing
    double x;             // twips
  };
  // Column 38 is 5472 twips; a full-width character of the 12-point face is 240 twips.
  for (const Case& c :
       {Case{"0", "", 0}, Case{"7", "　　７", 5472}, Case{"25", "　２５", 5472}, Case{"123", "１２３", 5472},
        Case{"999", "９９９", 5472}, Case{"1234", "１２３４", 5232}}) {
    SCOPED_TRACE(c.count);
    main_.kzTovel2->SetText(c.count);
    auto texts = Visible(Build());
    if (c.printed.empty()) {
      EXPECT_TRUE(texts.empty());
      continue;
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, c.printed);
    EXPECT_NEAR(texts[0].x, c.x, 1e-9);
    EXPECT_NEAR(texts[0].y, 5184, 1e-9);
    EXPECT_EQ(texts[0].face, kGothic);
    EXPECT_EQ(texts[0].size, 12);
  }

  main_.kzTovel2->SetText("0");
  // With no packages only the branch code prints, one 16-point box per character at columns 22.2
  // and 25. An empty tag then leaves the page empty.
  main_.Label39->SetTag("AB");
  ExpectPage(Visible(Build()), {{"A", 22.2, 1, kGothic, 16}, {"B", 25, 1, kGothic, 16}});
  main_.Label39->SetTag("");
  EXPECT_TRUE(Visible(Build()).empty());
}

}  // namespace
}  // namespace tarvex::carriers::testing
