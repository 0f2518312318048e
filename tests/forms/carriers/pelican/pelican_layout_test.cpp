/*
 * Checks the two pages built from one shared shipment, the Pelican waybill (LayoutPelican) and the
 * JP Express one (LayoutJpExpress), through the shared LayoutTest fixture. The kPages table pairs
 * each layout with a form name, and most tests loop over it, so every field both pages share is
 * checked on each against the same places. Build sets the form name, builds on a pass (2 unless
 * given) and keeps only visible texts. Messages collects the confirmation dialogs the builds
 * raise, and pass 0 also reports letters a page cannot print. Places are columns of 144 twips and
 * lines of 240.
 */
#include "forms/carriers/pelican/pelican_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/forms/carriers/yamato/layout_fixture.h"

namespace tarvex::carriers::testing {
namespace {

// Both pages: what they share is tested on each, in one table.
struct Page {
  // The name given to the fixture as formName_ before each build.
  const char* name;
  // The layout under test; tests also compare it with LayoutPelican to tell the two pages apart.
  void (*layout)(CarrierPage&);
};
// kPages[0] is Build's default page and kPages[1] is JP Express, so the order matters.
const Page kPages[] = {{"OKUriperi", LayoutPelican}, {"OKUriperJP", LayoutJpExpress}};

class PelicanLayoutTest : public LayoutTest {
 protected:
  // The fixture starts under OKUriperi; Build switches formName_ to the page being built.
  PelicanLayoutTest() : LayoutTest("OKUriperi") { openingAnswer_ = 0; }

  // Fills both parties and three goods. Parties() gives the part both pages print alike, and each
  // test adds its page's own items.
  void FillShipment() {
    Set(9, "100-0005");
    Set(15, "03-3211-0001");
    SetParty(10, {"東京都千代田区丸の内", "一丁目９番１号", "", "", "佐藤花子"});
    Set(1, "530-0001");
    Set(8, "06-6345-0002");
    SetParty(3, {"大阪府大阪市北区梅田", "三丁目１番", "", "山田商店", "山田太郎"});
    Set(16, "書籍");
    Set(17, "文房具");
    Set(18, "衣類");
    main_.Check2->SetValue(1);
    main_.kzDate1->SetText("2010年03月05日");
    // kzTovel1 is the collect amount; only the Pelican page prints it, and only when box 24 asks
    // for 代引.
    main_.kzTovel1->SetText("12345");
  }
  // The parties' fields as both pages print them for FillShipment.
  static std::vector<Expected> Parties() {
    return {
        {"1", 16, 1.6, kGothic, 20},
        {"0", 19, 1.6, kGothic, 20},
        {"0", 22.5, 1.6, kGothic, 20},
        {"0", 26.7, 1.6, kGothic, 20},
        {"0", 29.7, 1.6, kGothic, 20},
        {"0", 32.7, 1.6, kGothic, 20},
        {"5", 36, 1.6, kGothic, 20},
        {"03-3211-0001", 15, 11.5, kGothic, 13},
        {"東京都千代田区丸の内", 14, 4, kGothic, 12},
        {"一丁目９番１号", 14, 6, kGothic, 12},
        {"佐藤花子", 14, 10, kGothic, 16, 0, -100},
        {"5", 16, 13, kGothic, 20},
        {"3", 19, 13, kGothic, 20},
        {"0", 22.5, 13, kGothic, 20},
        {"0", 26.7, 13, kGothic, 20},
        {"0", 29.7, 13, kGothic, 20},
        {"0", 32.7, 13, kGothic, 20},
        {"1", 36, 13, kGothic, 20},
        {"06-6345-0002", 15, 20.5, kGothic, 13},
        {"大阪府大阪市北区梅田", 14, 15, kGothic, 12},
        {"三丁目１番", 14, 17, kGothic, 12},
        {"山田商店", 14, 18.3, kGothic, 10},
        {"山田太郎", 15, 19.2, kGothic, 11},
    };
  }
  // Pass 2 by default; only the message tests pass 0 or 1.
  std::vector<print::TextItem> Build(const Page& page = kPages[0], int pass = 2) {
    // Set before each build so the fixture builds under this page's name.
    formName_ = page.name;
    return Visible(LayoutTest::Build(page.layout, pass));
  }
};

// Every field of a Pelican waybill in its place, face and size, in the order printed;
// offsets of -2 mm and 3 mm move every text 113.4 twips left and 170.1 twips down.
TEST_F(PelicanLayoutTest, PelicanWaybillPrintsEveryFieldInItsPlace) {
  FillShipment();
  offsetX_ = -2;
  offsetY_ = 3;
  // 代引 prints the amount as " 12345", right-aligned in six places. 種141 gives both 蔵 and 空. E
  // gives ゴルフ. A only raises a message, and not on pass 2.
  Set(24, "=代引2010年04月01日帯12種141AE");
  auto texts = Build();
  ExpectPage(texts, With(Parties(), {
                                        {"書籍", 56, 6, kGothic, 9},
                                        {"文房具", 56, 7, kGothic, 9},
                                        {"衣類", 56, 8, kGothic, 9},
                                        {"２０１０", 39.5, 2.5, kPGothic, 9},
                                        {"０３", 45, 2.5, kPGothic, 10},
                                        {"０５", 49, 2.5, kPGothic, 10},
                                        {" 12345", 56, 10.5, kGothic, 10},
                                        {"０４", 44.5, 4.5, kPGothic, 12},
                                        {"０１", 48.5, 4.5, kPGothic, 12},
                                        {"●⑫", 40, 8.2, kGothic, 18},
                                        {"●蔵", 45.5, 13.9, kGothic, 18},
                                        {"●空", 45.5, 11.9, kGothic, 18},
                                        {"●ｺﾞﾙﾌ", 45.5, 10, kGothic, 18},
                                    }));
  // The first postcode box at 2304 - 113.4 and 384 + 170.1 twips.
  EXPECT_NEAR(texts.at(0).x, 2190.6, 1e-9);
  EXPECT_NEAR(texts.at(0).y, 554.1, 1e-9);
  // The build ran on pass 2 and slot 12 is listed, so no message is raised.
  EXPECT_TRUE(Messages().empty());
}

// The JP Express page: items 0.9 lines apart, no amount, circles for A and B, the C
// message alone on the dialog pass.
TEST_F(PelicanLayoutTest, JpExpressWaybillPrintsEveryFieldInItsPlace) {
  FillShipment();
  offsetX_ = 1;
  offsetY_ = -2;
  Set(19, "食器");
  Set(20, "雑貨");
  Set(21, "玩具");
  Set(24, "=代引2010年04月01日帯18種150ABCF");
  auto texts = Build(kPages[1], 0);
  ExpectPage(texts, With(Parties(), {
                                        {"書籍", 56, 6, kGothic, 9},
                                        {"文房具", 56, 6.9, kGothic, 9},
                                        {"衣類", 56, 7.8, kGothic, 9},
                                        {"食器", 56, 8.7, kGothic, 9},
                                        {"雑貨", 56, 9.6, kGothic, 9},
                                        {"玩具", 56, 10.5, kGothic, 9},
                                        {"２０１０", 39.5, 2.5, kPGothic, 9},
                                        {"０３", 45, 2.5, kPGothic, 10},
                                        {"０５", 49, 2.5, kPGothic, 10},
                                        {"○", 56, 9, kGothic, 12},
                                        {"○", 60, 9, kGothic, 12},
                                        {"０４", 44.5, 4.5, kPGothic, 12},
                                        {"０１", 48.5, 4.5, kPGothic, 12},
                                        {"●⑱", 40, 12.7, kGothic, 18},
                                        {"●凍", 48.2, 13.9, kGothic, 18},
                                        {"●ｽｷｰ", 48.2, 10, kGothic, 18},
                                    }));
  // 1 mm right and 2 mm up: the first postcode box at 2304 + 56.7 and 384 - 113.4 twips.
  EXPECT_NEAR(texts.at(0).x, 2360.7, 1e-9);
  EXPECT_NEAR(texts.at(0).y, 270.6, 1e-9);
  // Only C's message: slot 18 is listed, and A and B print instead of asking.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"確認のご案内|「精密機器」の指定はペリカンでは見つかりませんでした"}));
}

// Drawn, every field of a full waybill ends on the 8 × 4 inch stock.
TEST_F(PelicanLayoutTest, EveryFieldOfAFullWaybillEndsOnTheStock) {
  for (const Page& page : kPages) {
    SCOPED_TRACE(page.name);
    FillShipment();
    Set(24, "=代引2010年04月01日帯20種151ABEF");
    Build(page);
    // 8 by 4 inches is 11520 by 5760 twips. Each page's drawing is saved under its own name, and
    // its ink must stay inside the stock.
    Ink ink = DrawPage(11520, 5760,
                       ScreenshotPath(page.layout == LayoutPelican ? "pelican-page.png" : "jpexpress-page.png"));
    EXPECT_GT(ink.pixels, 10000);
    EXPECT_LT(ink.right, 11520);
    EXPECT_LT(ink.bottom, 5760);
  }
}

TEST_F(PelicanLayoutTest, PostcodeBoxesSkipTheHyphen) {
  struct Case {
    std::string postcode;
    std::vector<std::string> boxes;  // "" : nothing printed
  };
  // Boxes take the postcode by position, the fourth character standing for the hyphen. "1000005"
  // loses its fourth 0 and leaves the seventh box empty, and "10" fills only two boxes.
  const Case cases[] = {
      {"100-0005", {"1", "0", "0", "0", "0", "0", "5"}},
      {"1000005", {"1", "0", "0", "0", "0", "5", ""}},  // the fourth digit is lost
      {"10", {"1", "0", "", "", "", "", ""}},
  };
  const double columns[] = {16, 19, 22.5, 26.7, 29.7, 32.7, 36};
  for (const Page& page : kPages) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(page.name) + " " + c.postcode);
      Set(9, c.postcode);
      std::vector<Expected> expected;
      for (int i = 0; i < 7; ++i) {
        if (!c.boxes[i].empty()) expected.push_back({c.boxes[i], columns[i], 1.6, kGothic, 20});
      }
      // ExpectPage checks the whole page, so an empty box prints nothing at all.
      ExpectPage(Build(page), expected);
    }
  }
}

// A one-line name: its size and lift by length, each party from its own start size;
// with Check4 ticked a name below 19 bytes gets blanks up to 19.
TEST_F(PelicanLayoutTest, OneLineNamesSizedLiftedAndAligned) {
  struct Case {
    int box;  // 14 recipient (line 10), 7 sender (line 19)
    std::string name;
    bool check4;
    std::string printed;
    double size, lift;
  };
  const std::string m = "見";
  // Size and lift follow the name's character count, not its bytes. Seven characters, or four,
  // print at 16 points lifted 100; 8 or 9 print at 14 lifted 40; 10 or 11 at 12; 12 at 9 points
  // for the recipient and 11 for the sender. So four 見 (8 bytes) print at 16 while eight ﾐ (8
  // bytes) print at 14. Check4's padding counts bytes up to 19: four 見 plus two blanks count 8 and
  // get 11 blanks in front.
  const Case cases[] = {
      {14, Repeat("ﾐ", 12), false, Repeat("ﾐ", 12), 9, 0},
      {14, Repeat("ﾐ", 11), false, Repeat("ﾐ", 11), 12, 0},
      {14, Repeat("ﾐ", 10), false, Repeat("ﾐ", 10), 12, 0},
      {14, Repeat("ﾐ", 9), false, Repeat("ﾐ", 9), 14, -40},
      {14, Repeat("ﾐ", 8), false, Repeat("ﾐ", 8), 14, -40},
      {14, Repeat("ﾐ", 7), false, Repeat("ﾐ", 7), 16, -100},
      {7, Repeat("ﾐ", 12), false, Repeat("ﾐ", 12), 11, 0},
      {7, Repeat("ﾐ", 11), false, Repeat("ﾐ", 11), 12, 0},
      {7, Repeat("ﾐ", 9), false, Repeat("ﾐ", 9), 14, -40},
      {7, Repeat("ﾐ", 7), false, Repeat("ﾐ", 7), 16, -100},
      // Check4: 8, 18, 19 and 20 bytes, trailing blanks not counted.
      {14, Repeat(m, 4) + "  ", true, Repeat(" ", 11) + Repeat(m, 4), 16, -100},
      {14, Repeat(m, 4), false, Repeat(m, 4), 16, -100},
      {7, Repeat(m, 9), true, " " + Repeat(m, 9), 14, -40},
      {7, Repeat(m, 9) + "ﾐ", true, Repeat(m, 9) + "ﾐ", 12, 0},
      {14, Repeat(m, 10), true, Repeat(m, 10), 12, 0},
  };
  for (const Page& page : kPages) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(page.name) + " " + c.name + (c.check4 ? " Check4" : ""));
      // Both name boxes are cleared, so only the case's box holds a name; the other, empty one
      // prints at most blanks, which Visible drops.
      Set(14, "");
      Set(7, "");
      Set(c.box, c.name);
      main_.Check4->SetValue(c.check4 ? 1 : 0);
      ExpectPage(Build(page), {{c.printed, 14, c.box == 14 ? 10.0 : 19.0, kGothic, c.size, 0, c.lift}});
    }
  }
  // Both name lines empty: 19 blanks in 16 points, 100 twips up, with Check4 only.
  Set(7, "");
  Set(14, "");
  main_.Check4->SetValue(1);
  // LayoutTest::Build is called directly because Build's Visible filter would drop these
  // blank-only texts; formName_ is therefore set by hand.
  formName_ = "OKUriperi";
  ExpectPage(LayoutTest::Build(LayoutPelican), {{Repeat(" ", 19), 14, 10, kGothic, 16, 0, -100},
                                                {Repeat(" ", 19), 14, 19, kGothic, 16, 0, -100}});
}

TEST_F(PelicanLayoutTest, TwoLineNamesAndTheSendersAddressSqueeze) {
  struct Case {
    std::vector<std::string> recipient, sender;  // address 1-3, name 1-2
    std::vector<Expected> printed;
  };
  const Case cases[] = {
      {{"", "", "", "見本商事", "総務課"},
       {"東京都", "港区", "", "山田商店", ""},
       {{"見本商事", 14, 9, kGothic, 10},
        {"総務課", 14, 10, kGothic, 10},
        {"東京都", 14, 15, kGothic, 12},
        {"港区", 14, 17, kGothic, 12},
        {"山田商店", 14, 18.3, kGothic, 10}}},
      // Blanks only in line 3 are no line 3.
      {{"", "", "", "  ", "総務課"},
       {"東京都", "港区", "   ", "", "山田"},
       {{"総務課", 14, 10, kGothic, 16, 0, -100},
        {"東京都", 14, 15, kGothic, 12},
        {"港区", 14, 17, kGothic, 12},
        {"山田", 14, 19, kGothic, 16, 0, -100}}},
      {{"", "", "", "", ""},
       {"東京都", "港区", "芝ビル", "", ""},
       {{"東京都", 14, 15, kGothic, 12}, {"港区", 14, 16.5, kGothic, 11}, {"芝ビル", 14, 17.4, kGothic, 11}}},
  };
  for (const Page& page : kPages) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(page.name) + " " + c.sender[2]);
      SetParty(10, c.recipient);
      SetParty(3, c.sender);
      ExpectPage(Build(page), c.printed);
    }
  }
}

TEST_F(PelicanLayoutTest, ItemsWithTheSkipMarkAndTheCreationDate) {
  for (int n = 16; n <= 21; ++n) Set(n, "品" + std::to_string(n - 15) + " 送料");
  // Box 18's pink back colour drops its item, 品3, on both pages, while "送料" inside an item does
  // not drop it.
  main_.Box(18).SetBackColor(forms::Rgb(255, 192, 192));
  main_.kzDate1->SetText("2010年03月05日");
  struct Case {
    int check2, check3;
    std::vector<Expected> date;
  };
  // Only a Check2 of 1 prints the date; a value of 2 prints none. Check3 turns the year into two
  // full-width places, "２２" for 2010, at column 40.8 and 10 points.
  const Case cases[] = {
      {0, 0, {}},
      {2, 1, {}},
      {1, 0, {{"２０１０", 39.5, 2.5, kPGothic, 9}, {"０３", 45, 2.5, kPGothic, 10}, {"０５", 49, 2.5, kPGothic, 10}}},
      {1, 1, {{"２２", 40.8, 2.5, kPGothic, 10}, {"０３", 45, 2.5, kPGothic, 10}, {"０５", 49, 2.5, kPGothic, 10}}},
  };
  for (const Page& page : kPages) {
    const double pitch = page.layout == LayoutPelican ? 1 : 0.9;
    std::vector<Expected> items;
    for (int n : {1, 2, 4, 5, 6}) items.push_back({"品" + std::to_string(n) + " 送料", 56, 6 + pitch * (n - 1), kGothic, 9});
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(page.name) + " Check2 " + std::to_string(c.check2) + " Check3 " +
                   std::to_string(c.check3));
      main_.Check2->SetValue(c.check2);
      main_.Check3->SetValue(c.check3);
      ExpectPage(Build(page), With(items, c.date));
    }
  }
}

// The Pelican amount right-aligned in six half-width places and never cut; JP Express
// prints none.
TEST_F(PelicanLayoutTest, CollectAmountOnThePelicanPageOnly) {
  struct Case {
    std::string amount, printed;
    double x;  // twips: column 56, less 100 twips (half an em at 10 points) per extra character
  };
  for (const Case& c : {Case{"12345", " 12345", 8064}, Case{"123456", "123456", 8064},
                        Case{"1234567", "1234567", 7964}}) {
    SCOPED_TRACE(c.amount);
    // Only 代引 in box 24 asks for the amount.
    main_.kzTovel1->SetText(c.amount);
    Set(24, "=代引");
    auto texts = Build();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, c.printed);
    EXPECT_NEAR(texts[0].x, c.x, 1e-9);
    EXPECT_NEAR(texts[0].y, 2520, 1e-9);
    EXPECT_EQ(texts[0].size, 10);
    // JP Express prints nothing for the same box 24.
    EXPECT_TRUE(Build(kPages[1]).empty());
  }
  // Without 代引 the amount is not printed, and slot 99 gives no mark.
  Set(24, "=帯99");
  EXPECT_TRUE(Build().empty());
}

TEST_F(PelicanLayoutTest, TimeSlotServiceAndHandlingMarks) {
  struct Case {
    std::string designation;
    std::vector<Expected> printed;
  };
  const Case cases[] = {
      {"", {}},
      {"=", {}},
      {"=2010年04月01日", {{"０４", 44.5, 4.5, kPGothic, 12}, {"０１", 48.5, 4.5, kPGothic, 12}}},
      {"=帯01", {{"●午前", 40, 6.7, kGothic, 18}}},
      {"=帯10", {{"●午前", 40, 6.7, kGothic, 18}}},
      {"=帯11", {{"●午前", 40, 6.7, kGothic, 18}}},
      {"=帯12", {{"●⑫", 40, 8.2, kGothic, 18}}},
      {"=帯14", {{"●⑭", 40, 9.7, kGothic, 18}}},
      {"=帯16", {{"●⑯", 40, 11.2, kGothic, 18}}},
      {"=帯18", {{"●⑱", 40, 12.7, kGothic, 18}}},
      {"=帯20", {{"●⑳", 40, 14.2, kGothic, 18}}},
      {"=帯00", {}},
      {"=帯06", {}},
      {"=帯22", {}},
      {"=帯9", {}},
      {"=種000帯", {}},
      {"=種030", {{"●空", 45.5, 11.9, kGothic, 18}}},
      {"=種031", {{"●空", 45.5, 11.9, kGothic, 18}}},
      {"=種140", {{"●蔵", 45.5, 13.9, kGothic, 18}}},
      {"=種141", {{"●蔵", 45.5, 13.9, kGothic, 18}, {"●空", 45.5, 11.9, kGothic, 18}}},
      {"=種150", {{"●凍", 48.2, 13.9, kGothic, 18}}},
      {"=帯1種151", {{"●午前", 40, 6.7, kGothic, 18}, {"●凍", 48.2, 13.9, kGothic, 18}, {"●空", 45.5, 11.9, kGothic, 18}}},
      {"=EF", {{"●ｺﾞﾙﾌ", 45.5, 10, kGothic, 18}, {"●ｽｷｰ", 48.2, 10, kGothic, 18}}},
      {"=eＥDd", {}},
  };
  for (const Page& page : kPages) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(page.name) + " " + c.designation);
      Set(24, c.designation);
      ExpectPage(Build(page), c.printed);
    }
  }
  // All these builds ran on pass 2, and none of these slots raised the unlisted-slot message.
  EXPECT_TRUE(Messages().empty());
}

// The unlisted-slot message on every pass; the letters' messages on the dialog pass only,
// A and B on the Pelican page alone, where JP Express prints circles.
TEST_F(PelicanLayoutTest, MessagesByPass) {
  // The unlisted slot 13 raises its message on every pass; the A, B and C messages come only on
  // pass 0.
  const std::string slot = "確認のご案内|「13時～」の指定は見つかりませんでした　再確認が必要です";
  const std::string a = "確認のご案内|「ワレモノ」の指定はペリカンでは見つかりませんでした";
  const std::string b = "確認のご案内|「食品/なまもの」の指定はペリカンでは見つかりませんでした";
  const std::string c = "確認のご案内|「精密機器」の指定はペリカンでは見つかりませんでした";
  Set(24, "=帯13ABC");
  // Pelican prints nothing here: slot 13 has no mark, and A, B and C have no place on this page.
  EXPECT_TRUE(Build(kPages[0], 0).empty());
  Build(kPages[0], 1);
  Build(kPages[0], 2);
  // In call order, pass 0 gives the slot message and then A, B and C, while passes 1 and 2 give
  // one slot message each.
  EXPECT_EQ(Messages(), (std::vector<std::string>{slot, a, b, c, slot, slot}));
  // Cleared so the JP Express messages are checked on their own.
  desktop_.GetTranscript().Clear();
  // On JP Express, A and B print circles, so pass 0 asks only about C.
  ExpectPage(Build(kPages[1], 0), {{"○", 56, 9, kGothic, 12}, {"○", 60, 9, kGothic, 12}});
  Build(kPages[1], 2);
  EXPECT_EQ(Messages(), (std::vector<std::string>{slot, c, slot}));
}

// Check1 turns every mark into " 〇"; the circles stay circles.
TEST_F(PelicanLayoutTest, Check1DrawsMarksAsCirclesButLeavesTheWhiteCircles) {
  main_.Check1->SetValue(1);
  // The slot, 凍 and E marks become " 〇" in their own places; on JP Express the A and B circles
  // stay "○" and print first.
  Set(24, "=帯14種150ABE");
  ExpectPage(Build(), {{" 〇", 40, 9.7, kGothic, 18}, {" 〇", 48.2, 13.9, kGothic, 18}, {" 〇", 45.5, 10, kGothic, 18}});
  ExpectPage(Build(kPages[1]), {{"○", 56, 9, kGothic, 12},
                                {"○", 60, 9, kGothic, 12},
                                {" 〇", 40, 9.7, kGothic, 18},
                                {" 〇", 48.2, 13.9, kGothic, 18},
                                {" 〇", 45.5, 10, kGothic, 18}});
}

}  // namespace
}  // namespace tarvex::carriers::testing
