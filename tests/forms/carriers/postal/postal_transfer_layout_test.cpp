/*
 * Checks the postal transfer form layout. Each test fills the form's boxes through the LayoutTest
 * helpers, builds the page with LayoutPostalTransfer and compares the printed texts with expected
 * columns, lines, fonts and point sizes. openingAnswer_ decides which party is the payer.
 * kRecipientPays prints the party from box 10, with postcode box 9 and phone box 15. kSenderPays
 * prints the party from box 3, with boxes 1 and 8. The transfer part stands left of column 50, and
 * the receipt part to its right repeats the subscriber name, the payer's names and the amount.
 */
#include "forms/carriers/postal/postal_transfer_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/forms/carriers/yamato/layout_fixture.h"

namespace tarvex::carriers::testing {
namespace {

// Values handed to the layout as openingAnswer_. With kRecipientPays the payer block comes from
// box 10, with kSenderPays from box 3, the same choice PayerAddressesNamesAndPostcodes makes for
// SetParty.
constexpr int kRecipientPays = 6;
constexpr int kSenderPays = 7;

class PostalTransferLayoutTest : public LayoutTest {
 protected:
  // Every test starts with the recipient as payer; a test for the sender sets openingAnswer_ again
  // before it builds.
  PostalTransferLayoutTest() : LayoutTest("OKyuubinF") { openingAnswer_ = kRecipientPays; }

  // Fills a complete shipment: both parties with postcodes and phones, two message lines, the
  // subscriber name in box 26, the reference in box 27 and the amount 1234. Box 17 gets a back
  // colour, its skip mark, so the tests can show that the line still prints.
  void FillShipment() {
    Set(9, "100-0005");
    Set(15, "03-3211-0001");
    SetParty(10, {"東京都千代田区丸の内", "一丁目９番１号", "丸の内ビル", "佐藤", "花子"});
    Set(1, "530-0001");
    Set(8, "06-6345-0002");
    SetParty(3, {"大阪府大阪市北区", "  梅田", "", "", "山田太郎"});
    Set(16, "書籍");
    Set(17, "送料込み");
    main_.Box(17).SetBackColor(forms::Rgb(255, 192, 192));
    Set(26, "見本商事");
    Set(27, "P-001");
    main_.kzTovel1->SetText("1234");
  }
  // Lays out one page from the boxes as they stand now; a test that changes boxes between calls
  // gets a fresh result each time.
  std::vector<print::TextItem> Build() { return LayoutTest::Build(LayoutPostalTransfer); }
  // The amount boxes of both parts for "1234": digits from the right, blanks to the left.
  static std::vector<Expected> Amount1234() {
    std::vector<Expected> boxes;
    const double transfer[] = {46.1, 44.1, 42.1, 40.2, 38.2, 36.2, 34.1, 32.1, 30.1};
    const double receipt[] = {68.4, 66.3, 64.2, 62.1, 60.1, 58.2, 56.1, 54, 52};
    const char* digits[] = {"4", "3", "2", "1", " ", " ", " ", " ", " "};
    for (int k = 0; k < 9; ++k) boxes.push_back({digits[k], transfer[k], 3.8, kGothic, 14});
    for (int k = 0; k < 9; ++k) boxes.push_back({digits[k], receipt[k], 11.5, kGothic, 14});
    return boxes;
  }
};

// The recipient pays: every field in its place and size, in the order printed; offsets
// of 2 mm and -1 mm move every text 113.4 twips right and 56.7 up. Message lines print
// whatever their skip mark, "送料" included.
TEST_F(PostalTransferLayoutTest, RecipientPaysEveryFieldInItsPlace) {
  FillShipment();
  offsetX_ = 2;
  offsetY_ = -1;
  auto texts = Build();
  // The payer's address lines print at 15.8, 16.8 and 17.8, with its two names at 18.6 and 19.6,
  // the second a column further right. On the receipt part each name gets one leading blank, since
  // both are under ten characters.
  ExpectPage(texts, With({
                             {"見本商事", 5, 6, kGothic, 9},
                             {"見本商事", 54, 9, kGothic, 9},
                             {"100-0005", 7, 15, kGothic, 8},
                             {"03-3211-0001", 12, 20.5, kGothic, 9},
                             {"東京都千代田区丸の内", 7, 15.8, kGothic, 9},
                             {"一丁目９番１号", 7, 16.8, kGothic, 9},
                             {"丸の内ビル", 7, 17.8, kGothic, 9},
                             {"佐藤", 7, 18.6, kGothic, 9},
                             {"花子", 8, 19.6, kGothic, 9},
                             {" 佐藤", 54, 16, kGothic, 9},
                             {" 花子", 54, 17, kGothic, 9},
                             {"P-001", 30, 20.5, kGothic, 8},
                             {"書籍", 6, 9, kGothic, 9},
                             {"送料込み", 6, 10, kGothic, 9},
                         },
                         Amount1234()));
  // The subscriber name at 720 + 113.4 and 1440 - 56.7 twips.
  EXPECT_NEAR(texts.at(0).x, 833.4, 1e-9);
  EXPECT_NEAR(texts.at(0).y, 1383.3, 1e-9);
}

// The sender pays: its address lines 1 and 2 on one line, a one-line name, the receipt
// names in 8 points; the recipient's boxes never reach the page.
TEST_F(PostalTransferLayoutTest, SenderPays) {
  FillShipment();
  openingAnswer_ = kSenderPays;
  ExpectPage(Build(), With({
                               {"見本商事", 5, 6, kGothic, 9},
                               {"見本商事", 54, 9, kGothic, 9},
                               {"530-0001", 7, 15, kGothic, 8},
                               {"06-6345-0002", 12, 20.5, kGothic, 9},
                               {"大阪府大阪市北区梅田", 7, 15.8, kGothic, 9},
                               {"山田太郎", 8, 19.5, kGothic, 9},
                               {" ", 54, 16, kGothic, 8},
                               {" 山田太郎", 54, 17, kGothic, 8},
                               {"P-001", 30, 20.5, kGothic, 8},
                               {"書籍", 6, 9, kGothic, 9},
                               {"送料込み", 6, 10, kGothic, 9},
                           },
                           Amount1234()));
}

// Drawn, every field of a full payment form ends on the 7.1 × 4.5 inch stock.
TEST_F(PostalTransferLayoutTest, EveryFieldOfAFullFormEndsOnTheStock) {
  FillShipment();
  Set(25, "00120-3-456789");
  // Nine digits fill all nine amount boxes on both parts.
  main_.kzTovel1->SetText("123456789");
  // Boxes 18 to 21 get 通信欄3 to 通信欄6, filling the message lines.
  for (int n = 18; n <= 21; ++n) Set(n, "通信欄" + std::to_string(n - 15));
  Build();
  // 10224 × 6480 twips is 7.1 × 4.5 inches at 1440 twips an inch.
  Ink ink = DrawPage(10224, 6480, ScreenshotPath("postal-transfer-page.png"));
  // Over 5000 inked pixels shows the page is not blank; right and bottom below the page size show
  // nothing runs off.
  EXPECT_GT(ink.pixels, 5000);
  EXPECT_LT(ink.right, 10224);
  EXPECT_LT(ink.bottom, 6480);
}

TEST_F(PostalTransferLayoutTest, PayerAddressesNamesAndPostcodes) {
  struct Case {
    const char* what;
    int answer;
    std::vector<std::string> lines;  // address 1-3, name 1-2 of the payer
    bool check4;
    std::vector<Expected> printed;
  };
  // In the case names one m counts as two bytes, so four make the "8 bytes" case and fifteen the
  // "30 bytes" case.
  const std::string m = "見";
  const Case cases[] = {
      {"sender line 3 set", kSenderPays, {" 大阪府", "  梅田", "ビル3F", "", ""}, false,
       {{" 大阪府梅田", 7, 16.8, kGothic, 9}, {"ビル3F", 7, 17.8, kGothic, 9}}},
      {"recipient, three lines", kRecipientPays, {"東京都", "", "ビル", "", ""}, false,
       {{"東京都", 7, 15.8, kGothic, 9}, {"ビル", 7, 17.8, kGothic, 9}}},
      {"sender two lines", kSenderPays, {"", "", "", "山田商店", "山田太郎"}, true,
       {{"山田商店", 8, 18.6, kGothic, 8}, {"山田太郎", 8, 19.6, kGothic, 8}}},
      {"Check4, 8 bytes", kRecipientPays, {"", "", "", "  ", Repeat(m, 4)}, true,
       {{Repeat(" ", 22) + Repeat(m, 4), 8, 19.5, kGothic, 9}}},
      {"Check4, 30 bytes", kSenderPays, {"", "", "", "", Repeat(m, 15)}, true,
       {{Repeat(m, 15), 8, 19.5, kGothic, 9}}},
      {"no Check4", kRecipientPays, {"", "", "", "", Repeat(m, 4)}, false, {{Repeat(m, 4), 8, 19.5, kGothic, 9}}},
      {"both names empty", kRecipientPays, {"", "", "", "", ""}, true, {{Repeat(" ", 30), 8, 19.5, kGothic, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openingAnswer_ = c.answer;
    // The payer's box follows the answer, so each case fills exactly the party that prints.
    SetParty(c.answer == kRecipientPays ? 10 : 3, c.lines);
    main_.Check4->SetValue(c.check4 ? 1 : 0);
    // The transfer part only: the receipt part repeats the names.
    std::vector<print::TextItem> transfer;
    for (const print::TextItem& item : Build()) {
      // Receipt texts start at column 52 or further right, so X(50) keeps the transfer part alone.
      if (item.x < X(50)) transfer.push_back(item);
    }
    ExpectPrinted(transfer, c.printed);
  }

  // Postcodes as typed, hyphen or not, trailing blanks kept.
  Set(9, "1000005 ");
  // Box 9 is the recipient's postcode, and the last case left the recipient as the payer.
  ExpectPrinted(Build(), {{"1000005 ", 7, 15, kGothic, 8}});
}

// On the receipt part a name shorter than 10 characters gets one blank, counted in
// characters; an empty one writes the blank alone.
TEST_F(PostalTransferLayoutTest, ReceiptNames) {
  struct Case {
    std::string name1, name2, receipt1, receipt2;
  };
  // Nine ﾐ and nine 見 both get the blank and ten ﾐ get none, although 見 takes more bytes, so the
  // count is in characters.
  const Case cases[] = {
      {Repeat("ﾐ", 9), Repeat("ﾐ", 10), " " + Repeat("ﾐ", 9), Repeat("ﾐ", 10)},
      {Repeat("見", 9), "", " " + Repeat("見", 9), " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name1);
    // Recipient pays, the fixture's default, so box 10's names are the payer's names.
    SetParty(10, {"", "", "", c.name1, c.name2});
    ExpectPrinted(Build(), {{c.receipt1, 54, 16, kGothic, 9}});
    bool found = false;
    for (const print::TextItem& item : Build()) {
      if (item.text == c.receipt2 && std::abs(item.y - Y(17)) < 1e-9) found = true;
    }
    EXPECT_TRUE(found) << c.receipt2;
  }
}

TEST_F(PostalTransferLayoutTest, AccountNumberBoxesAndTheSubscriberName) {
  struct Case {
    std::string account;
    std::vector<Expected> printed;
  };
  // An empty account and an all-zero account print no account characters. Otherwise characters go
  // one to a box in order, and the sixth box (13.1 on the transfer part, 65 on the receipt part)
  // takes whatever comes sixth, '-' or a digit. The receipt part puts six on its upper row at 3.9
  // and the rest from column 56 on the row at 6.4. Each part has thirteen boxes, so the fourteenth
  // character of a 14-character account is not printed.
  const Case cases[] = {
      {"", {}},
      {"0000000000000", {}},
      {"00120-34567",
       {{"0", 2.1, 3.9, kGothic, 14}, {"0", 4.1, 3.9, kGothic, 14}, {"1", 6.3, 3.9, kGothic, 14},
        {"2", 8.3, 3.9, kGothic, 14}, {"0", 10.1, 3.9, kGothic, 14}, {"-", 13.1, 3.9, kGothic, 14},
        {"3", 16.3, 3.9, kGothic, 14}, {"4", 18.2, 3.9, kGothic, 14}, {"5", 20.2, 3.9, kGothic, 14},
        {"6", 22.1, 3.9, kGothic, 14}, {"7", 24, 3.9, kGothic, 14},
        {"0", 54, 3.9, kGothic, 14}, {"0", 56, 3.9, kGothic, 14}, {"1", 58, 3.9, kGothic, 14},
        {"2", 60, 3.9, kGothic, 14}, {"0", 62, 3.9, kGothic, 14}, {"-", 65, 3.9, kGothic, 14},
        {"3", 56, 6.4, kGothic, 14}, {"4", 58, 6.4, kGothic, 14}, {"5", 60, 6.4, kGothic, 14},
        {"6", 62, 6.4, kGothic, 14}, {"7", 64, 6.4, kGothic, 14}}},
      {"12345678901234",
       {{"1", 2.1, 3.9, kGothic, 14}, {"2", 4.1, 3.9, kGothic, 14}, {"3", 6.3, 3.9, kGothic, 14},
        {"4", 8.3, 3.9, kGothic, 14}, {"5", 10.1, 3.9, kGothic, 14}, {"6", 13.1, 3.9, kGothic, 14},
        {"7", 16.3, 3.9, kGothic, 14}, {"8", 18.2, 3.9, kGothic, 14}, {"9", 20.2, 3.9, kGothic, 14},
        {"0", 22.1, 3.9, kGothic, 14}, {"1", 24, 3.9, kGothic, 14}, {"2", 26, 3.9, kGothic, 14},
        {"3", 28, 3.9, kGothic, 14},
        {"1", 54, 3.9, kGothic, 14}, {"2", 56, 3.9, kGothic, 14}, {"3", 58, 3.9, kGothic, 14},
        {"4", 60, 3.9, kGothic, 14}, {"5", 62, 3.9, kGothic, 14}, {"6", 65, 3.9, kGothic, 14},
        {"7", 56, 6.4, kGothic, 14}, {"8", 58, 6.4, kGothic, 14}, {"9", 60, 6.4, kGothic, 14},
        {"0", 62, 6.4, kGothic, 14}, {"1", 64, 6.4, kGothic, 14}, {"2", 66, 6.4, kGothic, 14},
        {"3", 68, 6.4, kGothic, 14}}},
  };
  const std::string subscriber = Repeat("見本", 12);  // longer than its box: printed whole
  Set(26, subscriber);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    Set(25, c.account);
    // The subscriber name prints at both places in every case, whatever the account.
    ExpectPage(Visible(Build()), With(c.printed, {{subscriber, 5, 6, kGothic, 9},
                                                  {subscriber, 54, 9, kGothic, 9}}));
  }
}

// Amounts above 0 only, from the right; one longer than the nine boxes goes on to the
// left two columns a character (transfer 28.1, receipt 50).
TEST_F(PostalTransferLayoutTest, AmountBoxes) {
  struct Case {
    std::string amount;
    std::vector<std::string> transfer;  // from the right
  };
  // Zero and negative amounts print no boxes. A tenth digit goes to 28.1 and 50, two columns left
  // of the ninth box at 30.1 and 52.
  const Case cases[] = {
      {"0", {}},
      {"-500", {}},
      {"123456789", {"9", "8", "7", "6", "5", "4", "3", "2", "1"}},
      {"1234567890", {"0", "9", "8", "7", "6", "5", "4", "3", "2", "1"}},
  };
  const double transfer[] = {46.1, 44.1, 42.1, 40.2, 38.2, 36.2, 34.1, 32.1, 30.1, 28.1};
  const double receipt[] = {68.4, 66.3, 64.2, 62.1, 60.1, 58.2, 56.1, 54, 52, 50};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    main_.kzTovel1->SetText(c.amount);
    std::vector<Expected> expected;
    for (std::size_t k = 0; k < c.transfer.size(); ++k) expected.push_back({c.transfer[k], transfer[k], 3.8, kGothic, 14});
    for (std::size_t k = 0; k < c.transfer.size(); ++k) expected.push_back({c.transfer[k], receipt[k], 11.5, kGothic, 14});
    std::vector<print::TextItem> amount;
    for (const print::TextItem& item : Build()) {
      // Amount and account boxes are the only 14-point texts, and no account is set here, so this
      // keeps the amount alone.
      if (item.size == 14) amount.push_back(item);
    }
    ExpectPage(amount, expected);
  }
}

}  // namespace
}  // namespace tarvex::carriers::testing
