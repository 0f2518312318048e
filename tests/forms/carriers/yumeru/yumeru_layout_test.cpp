#include "forms/carriers/yumeru/yumeru_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/forms/carriers/yamato/layout_fixture.h"

namespace tarvex::carriers::testing {
namespace {

constexpr const char* kTick = "\xEE\x80\x80";  // U+E000

class YuMailLayoutTest : public LayoutTest {
 protected:
  YuMailLayoutTest() : LayoutTest("OKyumeru") { openingAnswer_ = 0; }

  std::vector<print::TextItem> Build(int pass = 2) { return LayoutTest::Build(LayoutYuMail, pass); }

  // A label with both parties and their kana, goods (one holding "送料", one marked, lines
  // 5 and 6 filled) and an amount of 30000 yen.
  void FillLabel() {
    Set(9, "100-0005");
    Set(15, "０３－３２１１－０００１");
    SetParty(10, {"東京都千代田区丸の内", "一丁目９番１号", "丸の内ビル３階", "佐藤商事", "花子"});
    Set(29, "ｻﾄｳｼｮｳｼﾞ");
    Set(1, "530-0001");
    Set(8, "０６－６３４５－０００２");
    SetParty(3, {"大阪府大阪市北区梅田", "三丁目１番", "", "", "山田商店"});
    Set(2, "ﾔﾏﾀﾞｼｮｳﾃﾝ");
    Set(16, "書籍");
    Set(17, "送料込み");
    Set(18, "衣類");
    Set(19, "食器");
    main_.Box(19).SetBackColor(forms::Rgb(255, 192, 192));
    Set(20, "雑貨");
    Set(21, "文具");
    SetAmount(30000, "30000");
  }
  void SetAmount(std::optional<double> value, const std::string& shown) {
    main_.kzTovel1->SetValue(value);
    main_.kzTovel1->SetText(shown);
  }
};

// The whole label at offsets of 3 mm right and 2 mm up: every text in its place, face and
// size, in the order printed, and nothing else: telephones narrowed, the consignee's
// short line 2 and the sender's last line indented, the goods line with "送料", the marked
// one and lines 5 and 6 left off; 30000 yen shows 29800 and 30000 and the bold tick.
TEST_F(YuMailLayoutTest, LabelPrintsEveryFieldInItsPlace) {
  FillLabel();
  offsetX_ = 3;
  offsetY_ = -2;
  auto texts = Build();
  ASSERT_FALSE(texts.empty());
  const print::TextItem tick = texts.back();
  texts.pop_back();
  ExpectPage(texts, {
                        {"1", 11.2, 12, kGothic, 17},
                        {"0", 14.2, 12, kGothic, 17},
                        {"0", 17.2, 12, kGothic, 17},
                        {"0", 21.2, 12, kGothic, 17},
                        {"0", 24.1, 12, kGothic, 17},
                        {"0", 27.05, 12, kGothic, 17},
                        {"5", 30, 12, kGothic, 17},
                        {"03-3211-0001", 12, 21.3, kGothic, 11},
                        {"東京都千代田区丸の内", 10, 15, kPGothic, 11},
                        {"     一丁目９番１号", 10, 16, kPGothic, 11},
                        {"丸の内ビル３階", 10, 17, kPGothic, 11},
                        {"ｻﾄｳｼｮｳｼﾞ", 13, 18.3, kPGothic, 9},
                        {"佐藤商事", 13, 19.4, kPGothic, 10},
                        {"花子", 13, 20.3, kPGothic, 10},
                        {"530", 46, 11.5, kGothic, 10},
                        {"0001", 51, 11.5, kGothic, 10},
                        {"06-6345-0002", 40, 21.3, kGothic, 11},
                        {"大阪府大阪市北区梅田", 37, 14, kGothic, 11},
                        {"     三丁目１番", 37, 16.8, kGothic, 11},
                        {"ﾔﾏﾀﾞｼｮｳﾃﾝ", 40, 18.3, kGothic, 9},
                        {std::string(12, ' ') + "山田商店", 36, 19.61, kGothic, 14},
                        {"書籍", 60, 11.5, kPGothic, 10},
                        {"衣類", 60, 13.1, kPGothic, 10},
                        {"0", 56.4, 4.6, kPGothic, 16},
                        {"0", 54.42, 4.6, kPGothic, 16},
                        {"8", 52.44, 4.6, kPGothic, 16},
                        {"9", 50.46, 4.6, kPGothic, 16},
                        {"2", 48.48, 4.6, kPGothic, 16},
                        {"\\", 46.5, 4.6, kPGothic, 16},
                        {" ", 44.52, 4.6, kPGothic, 16},
                        {"0", 56.4, 6.3, kPGothic, 16},
                        {"0", 54.42, 6.3, kPGothic, 16},
                        {"0", 52.44, 6.3, kPGothic, 16},
                        {"0", 50.46, 6.3, kPGothic, 16},
                        {"3", 48.48, 6.3, kPGothic, 16},
                        {"\\", 46.5, 6.3, kPGothic, 16},
                        {" ", 44.52, 6.3, kPGothic, 16},
                    });
  EXPECT_EQ(tick.text, kTick);
  EXPECT_NEAR(tick.x, X(52.2), 1e-6);
  EXPECT_NEAR(tick.y, Y(9.9), 1e-6);
  EXPECT_EQ(tick.face, kPGothic);
  EXPECT_EQ(tick.size, 9);
  EXPECT_TRUE(tick.bold);
  // Consignee box 1: 1612.8 + 170.1 across, 2880 - 113.4 down.
  EXPECT_NEAR(texts.at(0).x, 1782.9, 1e-9);
  EXPECT_NEAR(texts.at(0).y, 2766.6, 1e-9);
}

// Postcodes as typed: the consignee's characters 1-3 and 5-8 one per box, the sender's as
// two groups. Without the hyphen the fourth digit is lost; a short one leaves boxes
// empty; full-width digits stay full-width.
TEST_F(YuMailLayoutTest, PostcodesAsTyped) {
  struct Case {
    std::string postcode;
    std::vector<std::string> boxes;
    std::string first, second;
  };
  const Case cases[] = {
      {"100-0005", {"1", "0", "0", "0", "0", "0", "5"}, "100", "0005"},
      {"1000005", {"1", "0", "0", "0", "0", "5"}, "100", "005"},
      {"10", {"1", "0"}, "10", ""},
      {"１００－０００５", {"１", "０", "０", "０", "０", "０", "５"}, "１００", "０００５"},
  };
  const double columns[] = {11.2, 14.2, 17.2, 21.2, 24.1, 27.05, 30};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.postcode);
    Set(9, c.postcode);
    Set(1, c.postcode);
    auto texts = Build();
    const auto boxes = AtLine(texts, 12);
    ASSERT_EQ(boxes.size(), c.boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) ExpectAt(boxes[i], {c.boxes[i], columns[i], 12, kGothic, 17});
    std::vector<Expected> groups = {{c.first, 46, 11.5, kGothic, 10}};
    if (!c.second.empty()) groups.push_back({c.second, 51, 11.5, kGothic, 10});
    ExpectPage(AtLine(texts, 11.5), groups);
  }
}

// Both parties' addresses: one joined line below 15 characters, line by line from 15.
TEST_F(YuMailLayoutTest, JoinedAddressBelowFifteenCharacters) {
  SetParty(10, {"東京都", "千代田区丸の内", " 一丁目９ "});
  SetParty(3, {"大阪府 ", "大阪市北区梅田", "三丁目"});
  ExpectPage(Visible(Build()), {{"東京都千代田区丸の内一丁目９", 10, 15, kPGothic, 11},
                                {"大阪府大阪市北区梅田三丁目", 37, 14, kGothic, 11}});
  SetParty(10, {"東京都", "千代田区丸の内", "一丁目９番"});
  SetParty(3, {"大阪府", "大阪市北区梅田", "三丁目１番"});
  ExpectPage(Visible(Build()), {{"東京都", 10, 15, kPGothic, 11},
                                {"     千代田区丸の内", 10, 16, kPGothic, 11},
                                {"一丁目９番", 10, 17, kPGothic, 11},
                                {"大阪府", 37, 14, kGothic, 11},
                                {"大阪市北区梅田", 37, 16.2, kGothic, 11},
                                {"三丁目１番", 37, 17.1, kGothic, 11}});
}

// The consignee's line 2 by its length: indented below 10 characters, from column 9
// beyond 21, in 10 points beyond 25; line 3 always back in 11.
TEST_F(YuMailLayoutTest, ConsigneeLineTwoByLength) {
  struct Case {
    int length;
    int blanks;
    double column;
    double size;
  };
  const Case cases[] = {{9, 5, 10, 11},  {10, 0, 10, 11}, {21, 0, 10, 11},
                        {22, 0, 9, 11}, {25, 0, 9, 11},  {26, 0, 9, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string line2 = Repeat("丁", c.length);
    SetParty(10, {"東京都千代田区丸の内", line2, "ビル"});
    ExpectPage(Visible(Build()), {{"東京都千代田区丸の内", 10, 15, kPGothic, 11},
                                  {std::string(c.blanks, ' ') + line2, c.column, 16, kPGothic, c.size},
                                  {"ビル", 10, 17, kPGothic, 11}});
  }
}

// The sender's line 2: the last line at 16.8, indented below 10 characters; with line 3,
// lines 2 and 3 at 16.2 and 17.1 without blanks, never moved or resized.
TEST_F(YuMailLayoutTest, SenderLineTwoWithAndWithoutLineThree) {
  struct Case {
    std::string line2, line3;
    std::vector<Expected> printed;
  };
  const std::string longLine = Repeat("丁", 26);
  const Case cases[] = {
      {"三丁目１番", "", {{"     三丁目１番", 37, 16.8, kGothic, 11}}},
      {"三丁目１番地の２号", "", {{"     三丁目１番地の２号", 37, 16.8, kGothic, 11}}},
      {"三丁目１番地の２号館", "", {{"三丁目１番地の２号館", 37, 16.8, kGothic, 11}}},
      {"三丁目１番", "ビル２階", {{"三丁目１番", 37, 16.2, kGothic, 11}, {"ビル２階", 37, 17.1, kGothic, 11}}},
      {longLine, "", {{longLine, 37, 16.8, kGothic, 11}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line2);
    SetParty(3, {"大阪府大阪市北区梅田", c.line2, c.line3});
    ExpectPage(Visible(Build()), With({{"大阪府大阪市北区梅田", 37, 14, kGothic, 11}}, c.printed));
  }
}

// Name line 2 alone: sized by the code page 932 bytes of the box as typed (trailing
// blanks counting) and aligned to 20 bytes. The consignee prints either form at (11,
// 19.6); the sender the aligned one at (36, 19.61), one of 20 bytes or more at (37, 19.6).
// Name line 1 of blanks counts as empty; both boxes empty print 20 blanks in 14 points.
TEST_F(YuMailLayoutTest, OneLineNamesBySize) {
  struct Case {
    std::string name1, name2;
    std::string printed;
    double size;
    bool aligned;
  };
  const std::string m = "M";
  const Case cases[] = {
      {"", Repeat(m, 13), std::string(7, ' ') + Repeat(m, 13), 14, true},
      {"", Repeat(m, 14), std::string(6, ' ') + Repeat(m, 14), 13, true},
      {"", Repeat(m, 16), std::string(4, ' ') + Repeat(m, 16), 12, true},
      {"", Repeat(m, 19), " " + Repeat(m, 19), 12, true},
      {"", Repeat(m, 20), Repeat(m, 20), 11, false},
      {"", Repeat(m, 23), Repeat(m, 23), 11, false},
      {"", Repeat(m, 24), Repeat(m, 24), 10, false},
      {"", Repeat("山", 7), std::string(6, ' ') + Repeat("山", 7), 13, true},
      {"", Repeat("山", 10), Repeat("山", 10), 11, false},
      {"", Repeat("山", 12), Repeat("山", 12), 10, false},
      {"", "山田" + std::string(6, ' '), std::string(10, ' ') + "山田", 14, true},
      {"", "山田商店" + std::string(12, ' '), "山田商店", 11, false},
      {"   ", "花子", std::string(16, ' ') + "花子", 14, true},
      {"", "", std::string(20, ' '), 14, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.name2 + "\"");
    SetParty(10, {"", "", "", c.name1, c.name2});
    SetParty(3, {"", "", "", "鈴木商店", "鈴木一郎"});
    ExpectPrinted(Build(), {{c.printed, 11, 19.6, kPGothic, c.size}});
    SetParty(10, {"", "", "", "佐藤商事", "佐藤花子"});
    SetParty(3, {"", "", "", c.name1, c.name2});
    ExpectPrinted(Build(), {c.aligned ? Expected{c.printed, 36, 19.61, kGothic, c.size}
                                      : Expected{c.printed, 37, 19.6, kGothic, c.size}});
  }
}

// Two name lines in 10 points: the consignee's at 19.4 and 20.3, the sender's at 19.4 and
// 20.2, name 2 printed even when empty.
TEST_F(YuMailLayoutTest, TwoLineNames) {
  SetParty(10, {"", "", "", "佐藤商事", "花子"});
  SetParty(3, {"", "", "", "山田商店", "山田太郎"});
  ExpectPage(Visible(Build()), {{"佐藤商事", 13, 19.4, kPGothic, 10},
                                {"花子", 13, 20.3, kPGothic, 10},
                                {"山田商店", 40, 19.4, kGothic, 10},
                                {"山田太郎", 40, 20.2, kGothic, 10}});
}

// The amount in the boxes 4 to 10 (and to the left where it is wider), the tick from
// 30000 yen. Each row: what boxes 2 to 10 show, "." where nothing is drawn.
TEST_F(YuMailLayoutTest, AmountRowsAndTick) {
  struct Case {
    std::optional<double> value;
    std::string shown;
    std::string row1, row2;  // "": no row
    bool tick;
  };
  const Case cases[] = {
      {std::nullopt, "", "", "", false},
      {0, "0", "", "", false},
      {-1, "-1", "", "", false},
      {12000, "12000", ".. \\12000", ".. \\12000", false},
      {29999, "29999", ".. \\29999", ".. \\29999", false},
      {30000, "30000", ".. \\29800", ".. \\30000", true},
      {1000199, "1000199", "..\\999999", "..1000199", true},
      {1000200, "1000200", "..1000000", "..1000200", true},
      // Wider than the boxes: the leading digit goes on to the left, the yen sign stays off.
      {12345678, "12345678", ".12345478", ".12345678", true},
  };
  const double columns[] = {40.56, 42.54, 44.52, 46.5, 48.48, 50.46, 52.44, 54.42, 56.4};
  const auto expectRow = [&](const std::vector<print::TextItem>& texts, double line, const std::string& row) {
    std::map<double, std::string> drawn;
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (row[k] != '.') drawn[columns[k]] = std::string(1, row[k]);
    }
    const auto items = AtLine(texts, line);
    ASSERT_EQ(items.size(), drawn.size()) << "line " << line;
    for (const auto& box : drawn) {
      const double column = box.first;
      const auto at = std::find_if(items.begin(), items.end(),
                                   [&](const print::TextItem& item) { return std::abs(item.x - X(column)) < 1e-6; });
      ASSERT_NE(at, items.end()) << "column " << column;
      ExpectAt(*at, {box.second, column, line, kPGothic, 16});
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    SetAmount(c.value, c.shown);
    auto texts = Build();
    expectRow(texts, 4.6, c.row1);
    expectRow(texts, c.tick ? 6.3 : 6.4, c.row2);
    EXPECT_TRUE(AtLine(texts, c.tick ? 6.4 : 6.3).empty());
    EXPECT_EQ(Printed(texts, kTick), c.tick);
    for (const print::TextItem& item : texts) EXPECT_EQ(item.bold, item.text == kTick) << item.text;
  }
}

// Drawn, a full label ends on its stock (8.4 × 4 2/3 inches).
TEST_F(YuMailLayoutTest, EveryFieldEndsOnTheStock) {
  FillLabel();
  SetParty(3, {"大阪府大阪市北区梅田", "三丁目１番", "梅田ビル２階", "山田商店", "山田太郎"});
  Build();
  Ink ink = DrawPage(12096, 6720, ScreenshotPath("yumail-page.png"));
  EXPECT_GT(ink.pixels, 5000);
  EXPECT_LT(ink.right, 12096);
  EXPECT_LT(ink.bottom, 6720);
}

}  // namespace
}  // namespace tarvex::carriers::testing
