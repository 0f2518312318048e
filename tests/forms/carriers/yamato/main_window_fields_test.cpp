// The layouts read the real main window: its boxes, number boxes, check boxes, labels and
// code tables by name, as the frame hands it to them.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "forms/carriers/fukuyama/fukuyama_layout.h"
#include "forms/carriers/sagawa/sagawa_layout.h"
#include "forms/carriers/yamato/yamato_layout.h"
#include "forms/carriers/yumeru/yumeru_layout.h"
#include "tests/forms/carriers/yamato/layout_fixture.h"
#include "tests/forms/main/window/main_window_fixture.h"

namespace tarvex::carriers {
namespace {

class LayoutOnMainWindowTest : public main_window::testing::MainWindowTest {
 protected:
  std::vector<print::TextItem> Build(const main_window::OKURISagawa& main, void (*layout)(CarrierPage&),
                                     const std::string& form, int openingAnswer) {
    print::AddDevice(std::make_shared<testing::SinkDevice>());
    auto texts = testing::TextsOf(testing::BuildPage(main, form, layout, 0, 0, openingAnswer, 0));
    print::RemoveDevice("Sink");
    return texts;
  }
  // The text printed with this content; an empty item (at -1, -1) when there is none.
  static print::TextItem Find(const std::vector<print::TextItem>& texts, const std::string& text) {
    for (const auto& item : texts) {
      if (item.text == text) return item;
    }
    ADD_FAILURE() << "not printed: \"" << text << "\"";
    return {.x = -1, .y = -1};
  }
};

TEST_F(LayoutOnMainWindowTest, CarrierLayoutsReadTheEntryPanel) {
  main_window::OKURISagawa& main = Start();
  main.kzText9->SetText("100-0001");
  main.kzText14->SetText("山田太郎");
  main.kzText16->SetText("りんご");
  main.kzText17->SetText("みかん");
  main.kzText17->SetBackColor(forms::Rgb(255, 192, 192));  // the item skip mark
  main.kzText24->SetText("=帯14種150A");
  main.kzTovel1->SetValue(1234567.0);  // the amount makes the designation a collect one
  main.kzTovel2->SetValue(12.0);
  main.kzTovel3->SetValue(7.0);
  main.Check1->SetValue(0);  // marks as marks, and the year in four digits
  main.Check2->SetValue(1);
  main.Check3->SetValue(0);
  main.kzDate1->SetText("2010年03月25日");
  main.Label9->SetTag("123");
  main.Label39->SetTag("456");
  ASSERT_EQ(main.kzText24->Text(), "=代引帯14種150A");

  auto yamato = Build(main, LayoutYamato, "OKURIyamato2", 7);
  const std::string amount = main.kzTovel1->Text();
  // Column 63.8 less the characters beyond six, 260 twips each at 26 points.
  print::TextItem printed = Find(yamato, amount);
  EXPECT_NEAR(printed.x + 260.0 * (static_cast<double>(amount.size()) - 6), 9187.2, 1e-6) << amount;
  EXPECT_EQ(printed.size, 26);
  EXPECT_NEAR(Find(yamato, "●⑭").y, 1488, 1e-9);
  EXPECT_NEAR(Find(yamato, "●凍").x, 9504, 1e-9);
  EXPECT_NEAR(Find(yamato, "●ﾜﾚ").x, 6192, 1e-9);
  EXPECT_NEAR(Find(yamato, "          山田太郎").y, 3216, 1e-9);
  EXPECT_NEAR(Find(yamato, "123").y, 4512, 1e-9);
  Find(yamato, "りんご");
  Find(yamato, "２０１０");
  for (const auto& item : yamato) EXPECT_NE(item.text, "みかん");

  auto fukuyama = Build(main, LayoutFukuyama, "ok_fukuyama", 0);
  EXPECT_NEAR(Find(fukuyama, "●⑭").x, 8769.6, 1e-9);
  EXPECT_NEAR(Find(fukuyama, "　１２").y, 5184, 1e-9);
  EXPECT_NEAR(Find(fukuyama, "4").x, 3196.8, 1e-9);
  for (const auto& item : fukuyama) EXPECT_NE(item.text, amount);

  // Sagawa: the pieces and weight at 63.8 columns + 80 twips, the collect amount whole,
  // its time band from the slot table's text.
  auto sagawa = Build(main, LayoutSagawa, "OKurijs", 7);
  EXPECT_NEAR(Find(sagawa, "　１２").x, 9267.2, 1e-9);
  EXPECT_NEAR(Find(sagawa, "　　７").y, 1920, 1e-9);
  EXPECT_NEAR(Find(sagawa, "14:00-16:00").x, 4032, 1e-9);
  EXPECT_NEAR(Find(sagawa, "●凍").y, 4200, 1e-9);
  EXPECT_NEAR(Find(sagawa, "●ﾜﾚ").x, 1440, 1e-9);

  // Yu-Mail: the amount box's value less 200 in row 1 (line 4.6), its text in row 2 (line
  // 6.3; the yen sign left of the boxes undrawn), each row printed from the right, and the tick.
  auto yumail = Build(main, LayoutYuMail, "OKyumeru", 0);
  std::string row1, row2;
  for (const auto& item : yumail) {
    if (std::abs(item.y - 1104) < 1e-6) row1 = item.text + row1;
    if (std::abs(item.y - 1512) < 1e-6) row2 = item.text + row2;
  }
  EXPECT_EQ(row1, "1234367");
  EXPECT_EQ(row2, amount);
  EXPECT_TRUE(Find(yumail, "\xEE\x80\x80").bold);
}

}  // namespace
}  // namespace tarvex::carriers
