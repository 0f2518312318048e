#include "forms/carriers/yupack/yupack_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/forms/carriers/yamato/layout_fixture.h"

namespace tarvex::carriers::testing {
namespace {

using desktop::Answer;

constexpr const char* kQuestionD =
    "「その他」の指定　「はい」はビン類　「いいえ」は逆さま厳禁　になります　選択して下さい";
constexpr const char* kNoticeQuestion =
    "「お届け通知」　「はい」は必要、「いいえ」は不要、「キャンセル」は未記入で処理します";

// The two stocks: the layout and its form.
struct Stock {
  const char* form;
  void (*layout)(CarrierPage&);
};
const Stock kOrdinary{"OKyuupak1", LayoutYuPack};
const Stock kCollect{"OKyuupak2", LayoutYuPackCollect};

class YuPackLayoutTest : public LayoutTest {
 protected:
  YuPackLayoutTest() : LayoutTest("OKyuupak1") { openingAnswer_ = 0; }

  std::vector<print::TextItem> Build(const Stock& stock, int pass = 2) {
    formName_ = stock.form;
    return LayoutTest::Build(stock.layout, pass);
  }
  // A waybill with both parties, goods, the 不用 notice and a designation with a date, a
  // slot and the letters A and D.
  void FillWaybill() {
    Set(9, "100-0005");
    Set(15, "０３－３２１１－０００１");
    SetParty(10, {"東京都千代田区丸の内", "一丁目９番１号", "丸の内ビル３階", "佐藤商事", "花子"});
    Set(1, "530-0001");
    Set(8, "０６－６３４５－０００２");
    SetParty(3, {"大阪府大阪市北区梅田", "三丁目１番", "", "", "山田商店"});
    Set(16, "書籍");
    Set(17, "送料込み");
    Set(18, "衣類");
    Set(19, "食器");
    main_.Box(19).SetBackColor(forms::Rgb(255, 192, 192));
    Set(20, "雑貨");
    Set(21, "文具");
    main_.Option2->SetValue(true);
    Set(24, "=2010年04月01日帯12AD");
  }
  // Every box shown so far as "title|text|buttons|default".
  std::vector<std::string> Boxes() const {
    std::vector<std::string> boxes;
    for (const desktop::TranscriptRecord& record : desktop_.GetTranscript().Records()) {
      if (record.kind != "box") continue;
      boxes.push_back(record.fields.at(1) + "|" + record.fields.at(2) + "|" + record.fields.at(3) + "|" +
                      record.fields.at(4));
    }
    return boxes;
  }
};

// The ordinary waybill: every text in its place, face and size, never bold, in the order
// printed, and nothing else: the goods line with "送料", the marked one and lines 5 and 6
// stay off; telephones narrowed; line 2 of 7 characters indented by five blanks.
TEST_F(YuPackLayoutTest, OrdinaryWaybillPrintsEveryFieldInItsPlace) {
  FillWaybill();
  desktop_.QueueAnswer(Answer::Yes);
  auto texts = Build(kOrdinary);
  ExpectPage(texts, {
                        {"1", 23, 2.8, kGothic, 22},
                        {"0", 25.8, 2.8, kGothic, 22},
                        {"0", 28.6, 2.8, kGothic, 22},
                        {"0", 32, 2.8, kGothic, 22},
                        {"0", 34.9, 2.8, kGothic, 22},
                        {"0", 37.8, 2.8, kGothic, 22},
                        {"5", 40.7, 2.8, kGothic, 22},
                        {"03-3211-0001", 24, 13, kGothic, 17},
                        {"東京都千代田区丸の内", 22, 5.3, kPGothic, 12},
                        {"     一丁目９番１号", 21, 7.2, kPGothic, 12},
                        {"丸の内ビル３階", 21, 9.1, kPGothic, 12},
                        {"佐藤商事", 24, 10.5, kPGothic, 12},
                        {"花子", 21, 11.6, kPGothic, 12},
                        {"5", 23, 14.7, kGothic, 16},
                        {"3", 25.1, 14.7, kGothic, 16},
                        {"0", 27.4, 14.7, kGothic, 16},
                        {"0", 29.7, 14.7, kGothic, 16},
                        {"0", 31.9, 14.7, kGothic, 16},
                        {"0", 34.2, 14.7, kGothic, 16},
                        {"1", 36.4, 14.7, kGothic, 16},
                        {"06-6345-0002", 24, 22.6, kGothic, 16},
                        {"大阪府大阪市北区梅田", 23, 16.6, kGothic, 12},
                        {"     三丁目１番", 21, 18.4, kGothic, 12},
                        {std::string(10, ' ') + "山田商店", 22, 21.1, kGothic, 15},
                        {"書籍", 49, 13, kPGothic, 11},
                        {"衣類", 49, 14.8, kPGothic, 11},
                        {" 〇", 51, 3.8, kPGothic, 13},
                        {"０４", 49, 6.7, kPGothic, 12},
                        {"０１", 54, 6.7, kPGothic, 12},
                        {"●⑫", 52.2, 8.5, kGothic, 20},
                        {"●ﾜﾚ", 67.5, 12.5, kGothic, 12},
                        {"●", 67.5, 14.8, kGothic, 12},
                    });
  EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("確認のご案内|") + kQuestionD + "|yes-no-cancel|cancel"});
}

// The freight-collect waybill at offsets of 1 mm right and 1 mm up: its own places, no
// indent, "D" answered No.
TEST_F(YuPackLayoutTest, CollectWaybillPrintsEveryFieldInItsPlace) {
  FillWaybill();
  offsetX_ = 1;
  offsetY_ = -1;
  desktop_.QueueAnswer(Answer::No);
  auto texts = Build(kCollect);
  ExpectPage(texts, {
                        {"1", 21.3, 3.2, kGothic, 22},
                        {"0", 24.8, 3.2, kGothic, 22},
                        {"0", 28.4, 3.2, kGothic, 22},
                        {"0", 32.4, 3.2, kGothic, 22},
                        {"0", 35.9, 3.2, kGothic, 22},
                        {"0", 39.5, 3.2, kGothic, 22},
                        {"5", 43.2, 3.2, kGothic, 22},
                        {"03-3211-0001", 24, 12.9, kGothic, 17},
                        {"東京都千代田区丸の内", 21, 6.1, kPGothic, 12},
                        {"一丁目９番１号", 21, 7.9, kPGothic, 12},
                        {"丸の内ビル３階", 21, 9.1, kPGothic, 12},
                        {"佐藤商事", 24, 10.5, kPGothic, 12},
                        {"花子", 21, 11.6, kPGothic, 12},
                        {"5", 25.1, 14.7, kGothic, 16},
                        {"3", 26.6, 14.7, kGothic, 16},
                        {"0", 28.1, 14.7, kGothic, 16},
                        {"0", 31.8, 14.7, kGothic, 16},
                        {"0", 33.3, 14.7, kGothic, 16},
                        {"0", 34.8, 14.7, kGothic, 16},
                        {"1", 36.3, 14.7, kGothic, 16},
                        {"06-6345-0002", 24, 22.3, kGothic, 16},
                        {"大阪府大阪市北区梅田", 23, 16.4, kGothic, 12},
                        {"三丁目１番", 21, 18.2, kGothic, 12},
                        {std::string(10, ' ') + "山田商店", 22, 21.1, kGothic, 15},
                        {"書籍", 49, 12, kPGothic, 11},
                        {"衣類", 49, 14, kPGothic, 11},
                        {" 〇", 51, 3.8, kPGothic, 13},
                        {"０４", 48.8, 6.7, kPGothic, 12},
                        {"０１", 53.7, 6.7, kPGothic, 12},
                        {"●⑫", 51.9, 8.3, kGothic, 20},
                        {"●ﾜﾚ", 66, 12, kGothic, 12},
                        {"●", 68.8, 13.1, kGothic, 11},
                    });
  // Consignee box 1: 3067.2 + 56.7 across, 768 - 56.7 down.
  EXPECT_NEAR(texts.at(0).x, 3123.9, 1e-9);
  EXPECT_NEAR(texts.at(0).y, 711.3, 1e-9);
}

// Postcodes: with the hyphen all seven boxes; without it the fourth digit is lost and
// box 7 stays empty; a short one fills the first boxes only.
TEST_F(YuPackLayoutTest, PostcodeBoxesSkipCharacterFour) {
  struct Case {
    std::string postcode;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"100-0005", {"1", "0", "0", "0", "0", "0", "5"}},
      {"1000005", {"1", "0", "0", "0", "0", "5"}},
      {"10", {"1", "0"}},
  };
  for (const Case& c : cases) {
    Set(9, c.postcode);
    Set(1, c.postcode);
    auto texts = Build(kOrdinary);
    for (double line : {2.8, 14.7}) {
      std::vector<std::string> printed;
      for (const auto& item : AtLine(texts, line)) printed.push_back(item.text);
      EXPECT_EQ(printed, c.boxes) << c.postcode << " at line " << line;
    }
  }
}

// The consignee address: one joined line below 15 characters; line 2 by its length,
// indented on the ordinary stock only; line 3 back at 12 points.
TEST_F(YuPackLayoutTest, ConsigneeAddressLines) {
  // Joined 14 characters: one line; 15: three.
  SetParty(10, {"東京都", "千代田区丸の内", "一丁目９"});
  ExpectPage(Visible(Build(kOrdinary)), {{"東京都千代田区丸の内一丁目９", 22, 5.3, kPGothic, 12}});
  SetParty(10, {"東京都", "千代田区丸の内", "一丁目９番"});
  ExpectPage(Visible(Build(kCollect)), {{"東京都", 21, 6.1, kPGothic, 12},
                                        {"千代田区丸の内", 21, 7.9, kPGothic, 12},
                                        {"一丁目９番", 21, 9.1, kPGothic, 12}});

  struct Case {
    int length;
    const Stock* stock;
    int blanks;
    double column;
    double size;
  };
  const Case cases[] = {
      {9, &kOrdinary, 5, 21, 12}, {9, &kCollect, 0, 21, 12},   {10, &kOrdinary, 0, 21, 12},
      {10, &kCollect, 0, 21, 12}, {22, &kOrdinary, 0, 13, 12}, {22, &kCollect, 0, 13, 12},
      {24, &kOrdinary, 0, 13, 11}, {24, &kCollect, 0, 13, 11}, {26, &kOrdinary, 0, 13, 10},
      {26, &kCollect, 0, 13, 10},
  };
  for (const Case& c : cases) {
    const std::string line2 = Repeat("丁", c.length);
    SetParty(10, {"東京都千代田区丸の内", line2, "ビル"});
    auto texts = Build(*c.stock);
    const double line2Line = c.stock == &kOrdinary ? 7.2 : 7.9;
    ExpectPrinted(texts, {{std::string(c.blanks, ' ') + line2, c.column, line2Line, kPGothic, c.size},
                          {"ビル", 21, 9.1, kPGothic, 12}});
  }
}

// The consignee's one-line name: sized by its length, right-aligned to 18 bytes of the
// box as typed; name 1 of blanks counts as empty, "　" does not.
TEST_F(YuPackLayoutTest, ConsigneeNames) {
  struct Case {
    std::string name1, name2;
    std::string printed;
    double size;
  };
  const Case cases[] = {
      {"", std::string(18, 'M'), std::string(18, 'M'), 10},
      {"", std::string(17, 'M'), " " + std::string(17, 'M'), 11},
      {"", std::string(16, 'M'), "  " + std::string(16, 'M'), 12},
      {"", std::string(15, 'M'), "   " + std::string(15, 'M'), 13},
      {"", std::string(14, 'M'), "    " + std::string(14, 'M'), 14},
      {"", std::string(9, 'M'), std::string(9, ' ') + std::string(9, 'M'), 15},
      {"", std::string(7, 'M'), std::string(11, ' ') + std::string(7, 'M'), 16},
      {"", "山田花子商店", std::string(6, ' ') + "山田花子商店", 17},
      {"", "", std::string(18, ' '), 17},
      {"   ", "花子", std::string(14, ' ') + "花子", 17},
  };
  Set(7, "山田");  // the sender's name, so that only the consignee's may be blanks
  for (const Case& c : cases) {
    SetParty(10, {"", "", "", c.name1, c.name2});
    ExpectPrinted(Build(kCollect), {{c.printed, 21, 11, kPGothic, c.size}});
  }
  SetParty(10, {"", "", "", "　", "花子"});
  ExpectPrinted(Build(kOrdinary), {{"　", 24, 10.5, kPGothic, 12}, {"花子", 21, 11.6, kPGothic, 12}});
}

// The sender's one-line name: sizes 15, 14, 12, 10 by length, aligned to 18 bytes from
// column 22, a name of 18 bytes or more from column 21.
TEST_F(YuPackLayoutTest, SenderOneLineNames) {
  struct Case {
    std::string name;
    std::string printed;
    double column;
    double size;
  };
  const Case cases[] = {
      {std::string(7, 'M'), std::string(11, ' ') + std::string(7, 'M'), 22, 15},
      {std::string(8, 'M'), std::string(10, ' ') + std::string(8, 'M'), 22, 14},
      {std::string(10, 'M'), std::string(8, ' ') + std::string(10, 'M'), 22, 12},
      {std::string(12, 'M'), std::string(6, ' ') + std::string(12, 'M'), 22, 10},
      {Repeat("山", 8), "  " + Repeat("山", 8), 22, 14},
      {Repeat("山", 9), Repeat("山", 9), 21, 14},
  };
  for (const Case& c : cases) {
    SetParty(3, {"", "", "", "", c.name});
    ExpectPrinted(Build(kOrdinary), {{c.printed, c.column, 21.1, kGothic, c.size}});
  }
}

// A sender's address line 3 sets 11 points before line 2, which then loses its indent,
// and the two name lines follow in that size; without it they print in 12.
TEST_F(YuPackLayoutTest, SenderAddressLinesAndTwoLineNames) {
  SetParty(3, {"大阪府大阪市北区梅田", "三丁目１番", "ビル２階", "山田商店", "山田太郎"});
  ExpectPage(Visible(Build(kOrdinary)), {{"大阪府大阪市北区梅田", 23, 16.6, kGothic, 12},
                                         {"三丁目１番", 21, 17.9, kGothic, 11},
                                         {"ビル２階", 21, 18.8, kGothic, 11},
                                         {"山田商店", 21, 20.2, kGothic, 11},
                                         {"山田太郎", 21, 21.3, kGothic, 11}});
  ExpectPage(Visible(Build(kCollect)), {{"大阪府大阪市北区梅田", 23, 16.4, kGothic, 12},
                                        {"三丁目１番", 21, 17.7, kGothic, 11},
                                        {"ビル２階", 21, 18.6, kGothic, 11},
                                        {"山田商店", 21, 20.2, kGothic, 11},
                                        {"山田太郎", 21, 21.3, kGothic, 11}});
  SetParty(3, {"大阪府大阪市北区梅田", "三丁目１番地", "", "山田商店", "山田太郎"});
  ExpectPage(Visible(Build(kCollect)), {{"大阪府大阪市北区梅田", 23, 16.4, kGothic, 12},
                                        {"三丁目１番地", 21, 18.2, kGothic, 12},
                                        {"山田商店", 21, 20.2, kGothic, 12},
                                        {"山田太郎", 21, 21.3, kGothic, 12}});
  SetParty(3, {"大阪府", "北区", "", "", ""});
  ExpectPrinted(Build(kOrdinary), {{"大阪府北区", 23, 16.6, kGothic, 12}});
}

// The notice circle follows the main window's choice: 必要, 不用, or none for 無 and for
// no choice.
TEST_F(YuPackLayoutTest, NoticeCircleForEachChoice) {
  struct Case {
    int option;  // 0: none chosen
    double column;
  };
  for (const Case& c : {Case{1, 48.2}, Case{2, 51}, Case{3, 0}, Case{0, 0}}) {
    main_.Option1->SetValue(c.option == 1);
    main_.Option2->SetValue(c.option == 2);
    main_.Option3->SetValue(c.option == 3);
    for (const Stock* stock : {&kOrdinary, &kCollect}) {
      auto texts = Build(*stock);
      if (c.column == 0) {
        EXPECT_FALSE(Printed(texts, " 〇")) << c.option;
      } else {
        ExpectPrinted(texts, {{" 〇", c.column, 3.8, kPGothic, 13}});
      }
    }
  }
}

// quilmar asks for the notice at every build: Yes the 必要 circle, No the 不用 one,
// Cancel none.
TEST_F(YuPackLayoutTest, EarlierEditionAsksForTheNotice) {
  Program::SetEdition(Edition::Quilmar);
  main_.Option1->SetValue(true);  // not read
  struct Case {
    Answer answer;
    double column;
  };
  for (const Case& c : {Case{Answer::Yes, 48.2}, Case{Answer::No, 51}, Case{Answer::Cancel, 0}}) {
    desktop_.QueueAnswer(c.answer, "「お届け通知」");
    auto texts = Build(kCollect);
    if (c.column == 0) {
      EXPECT_FALSE(Printed(texts, " 〇"));
    } else {
      ExpectPrinted(texts, {{" 〇", c.column, 3.8, kPGothic, 13}});
    }
  }
  const std::string box = std::string("確認のご案内|") + kNoticeQuestion + "|yes-no-cancel|yes";
  EXPECT_EQ(Boxes(), (std::vector<std::string>{box, box, box}));
}

// Every slot code: the band marks, "00", "06" and unknown codes without a band, the odd
// afternoon hours reported on every pass; one-digit codes read by their value.
TEST_F(YuPackLayoutTest, TimeBandForEverySlotCode) {
  struct Case {
    std::string code;
    std::string mark;  // "" none
    double column1, line1, column2, line2;
  };
  const Case cases[] = {
      {"01", "●午前", 47.5, 8.5, 47.2, 8.3},  {"10", "●午前", 47.5, 8.5, 47.2, 8.3},
      {"11", "●午前", 47.5, 8.5, 47.2, 8.3},  {"1", "●午前", 47.5, 8.5, 47.2, 8.3},
      {"12", "●⑫", 52.2, 8.5, 51.9, 8.3},   {"14", "●⑭", 56.8, 8.5, 56.5, 8.3},
      {"16", "●⑯", 47.5, 10.5, 47.2, 10.3},  {"18", "●⑱", 52.2, 10.5, 51.9, 10.3},
      {"20", "●⑳", 56.8, 10.5, 56.5, 10.3},  {"22", "●⑳", 56.8, 10.5, 56.5, 10.3},
      {"00", ""}, {"06", ""}, {"6", ""}, {"9", ""}, {"8", ""}, {"", ""},
  };
  for (const Case& c : cases) {
    Set(24, "帯" + c.code);
    auto ordinary = Visible(Build(kOrdinary));
    auto collect = Visible(Build(kCollect));
    if (c.mark.empty()) {
      EXPECT_TRUE(ordinary.empty()) << c.code;
      EXPECT_TRUE(collect.empty()) << c.code;
    } else {
      ExpectPage(ordinary, {{c.mark, c.column1, c.line1, kGothic, 20}});
      ExpectPage(collect, {{c.mark, c.column2, c.line2, kGothic, 20}});
    }
  }
  EXPECT_TRUE(Boxes().empty());

  for (const char* code : {"13", "15", "17", "19", "21"}) {
    Set(24, std::string("帯") + code);
    EXPECT_TRUE(Visible(Build(kOrdinary, 1)).empty()) << code;
    const std::string box = std::string("確認のご案内|「") + code +
                            "時～」の指定は見つかりませんでした「時間指定なし」で処理します、又は　再確認が必要です|ok|ok";
    EXPECT_EQ(Boxes().back(), box);
  }
  EXPECT_EQ(Boxes().size(), 5u);
}

// C, E and F are reported on the dialog pass only, in that order, and print nothing; an
// empty designation or "=" alone prints and asks nothing.
TEST_F(YuPackLayoutTest, HandlingNoticesOnTheDialogPassOnly) {
  Set(24, "=FEC");
  EXPECT_TRUE(Visible(Build(kOrdinary, 2)).empty());
  EXPECT_TRUE(Visible(Build(kCollect, 1)).empty());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(Visible(Build(kOrdinary, 0)).empty());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "確認のご案内|「精密機器」の指定はゆうパックで見つかりませんでした|ok|ok",
                         "確認のご案内|「ゴルフ」の指定はゆうパックで見つかりませんでした|ok|ok",
                         "確認のご案内|「スキー」の指定はゆうパックで見つかりませんでした|ok|ok",
                     }));
  for (const char* designation : {"", "="}) {
    Set(24, designation);
    EXPECT_TRUE(Visible(Build(kOrdinary, 0)).empty());
  }
  EXPECT_EQ(Boxes().size(), 3u);
}

// "D" asks at every build: Yes the bottles mark, No this side up, Cancel nothing.
TEST_F(YuPackLayoutTest, QuestionDDecidesItsMark) {
  struct Case {
    Answer answer;
    Expected ordinary, collect;
  };
  const Case cases[] = {
      {Answer::Yes, {"●", 67.5, 14.8, kGothic, 12}, {"●", 68.8, 12, kGothic, 12}},
      {Answer::No, {"●", 67.8, 16, kGothic, 11}, {"●", 68.8, 13.1, kGothic, 11}},
  };
  Set(24, "D");
  for (const Case& c : cases) {
    desktop_.QueueAnswer(c.answer, "「その他」");
    ExpectPage(Visible(Build(kOrdinary, 1)), {c.ordinary});
    desktop_.QueueAnswer(c.answer, "「その他」");
    ExpectPage(Visible(Build(kCollect, 2)), {c.collect});
  }
  desktop_.QueueAnswer(Answer::Cancel, "「その他」");
  EXPECT_TRUE(Visible(Build(kOrdinary)).empty());
  // Unanswered, the box's default is Cancel.
  EXPECT_TRUE(Visible(Build(kCollect)).empty());
  EXPECT_EQ(Boxes().size(), 6u);
  EXPECT_EQ(desktop_.UnusedAnswers(), 0u);
}

// With Check1 ticked every mark of the designation prints as " 〇" in its place.
TEST_F(YuPackLayoutTest, Check1TurnsMarksIntoCircles) {
  main_.Check1->SetValue(1);
  Set(24, "帯16BD");
  desktop_.QueueAnswer(Answer::Yes);
  ExpectPage(Visible(Build(kOrdinary)), {{" 〇", 47.5, 10.5, kGothic, 20},
                                {" 〇", 67.5, 13.6, kGothic, 12},
                                {" 〇", 67.5, 14.8, kGothic, 12}});
}

// Drawn, a full waybill ends on each stock (8.1 × 4.5 and 8.2 × 5 inches).
TEST_F(YuPackLayoutTest, EveryFieldEndsOnTheStock) {
  FillWaybill();
  Set(24, "=2010年04月01日帯18ABD");
  for (const auto& [stock, width, height, png] :
       {std::tuple{&kOrdinary, 11664.0, 6480.0, "yupack-page.png"},
        std::tuple{&kCollect, 11808.0, 7200.0, "yupack-collect-page.png"}}) {
    desktop_.QueueAnswer(Answer::No);
    Build(*stock);
    Ink ink = DrawPage(width, height, ScreenshotPath(png));
    EXPECT_GT(ink.pixels, 5000);
    EXPECT_LT(ink.right, width);
    EXPECT_LT(ink.bottom, height);
  }
}

}  // namespace
}  // namespace tarvex::carriers::testing
