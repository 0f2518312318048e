// The Yu-Mail form on the frame: its row, its page on every pass, and its first focus in
// the copies box.
#include <variant>

#include "forms/carriers/yumeru/ok_yumeru.h"
#include "platform/forms/operator_input.h"
#include "tests/forms/carriers/frame/carrier_frame_fixture.h"

namespace tarvex::carriers::testing {
namespace {

constexpr int kTab = 9;

class YuMailFormTest : public CarrierFrameTest {
 protected:
  void SetUp() override {
    CarrierFrameTest::SetUp();
    Program::Forms().Register<OKyumeru>("OKyumeru");
    std::ofstream(folder_ / "ゆうメールＣ.bmp") << "BM";
  }

  OKyumeru& OpenForm() {
    forms::ShowModal(Program::Forms().Get("OKyumeru"));
    return dynamic_cast<OKyumeru&>(*Program::Forms().Get("OKyumeru"));
  }

  // The texts of a page, in the order printed.
  static std::vector<print::TextItem> Texts(const print::Document& document) {
    std::vector<print::TextItem> texts;
    for (const auto& item : document.pages.at(0).items) {
      if (const auto* text = std::get_if<print::TextItem>(&item)) texts.push_back(*text);
    }
    return texts;
  }
};

// The row: no question, window, places and tab order with the copies box first, page,
// picture with the offsets kzNumber38 / kzNumber37 (3 mm right, 2 mm up) on every pass
// but the print pass, its own printer file, the label "ゆうﾒｰﾙ" without a notice. The tick
// of 30000 yen is the page's only bold text: bold is off again when the page is built.
TEST_F(YuMailFormTest, RowPageAndHistoryLabel) {
  main().kzNumber38->SetValue(3);
  main().kzNumber37->SetValue(-2);
  main().kzTovel1->SetValue(30000.0);
  OKyumeru& f = OpenForm();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(PrinterDialogs(), 1);
  EXPECT_EQ(f.Caption(), "ゆうメール");
  EXPECT_EQ(f.ScaleWidth(), 10470);
  EXPECT_EQ(f.ScaleHeight(), 7440);
  EXPECT_EQ(f.ActiveControl(), &*f.kzTovel1);
  struct Place {
    forms::Control* control;
    int left, top, width, height, tab;
  };
  const Place places[] = {
      {&*f.kzTovel1, 2190, 75, 945, 345, 0},   {&*f.prend, 30, 0, 852, 492, 1},
      {&*f.prp, 1110, 0, 972, 492, 2},         {&**f.Command1, 4020, 90, 1110, 390, 4},
      {&**f.Command2, 5190, 90, 330, 390, 5}, {&**f.Command3, 5565, 90, 330, 390, 6},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.control->Name());
    EXPECT_EQ(p.control->Left(), p.left);
    EXPECT_EQ(p.control->Top(), p.top);
    EXPECT_EQ(p.control->Width(), p.width);
    EXPECT_EQ(p.control->Height(), p.height);
    EXPECT_EQ(p.control->TabIndex(), p.tab);
  }
  // The preview's size is the resize rule's (the frame's tests); its place is the row's.
  EXPECT_EQ(f.VSPrinter1->Left(), 0);
  EXPECT_EQ(f.VSPrinter1->Top(), 540);
  EXPECT_EQ(f.VSPrinter1->TabIndex(), 3);
  EXPECT_EQ((*f.Command1)->Caption(), "一括印字");
  // "枚" just right of the copies box.
  EXPECT_EQ((*f.Label1)->Caption(), "枚");
  EXPECT_EQ((*f.Label1)->Left(), 3150);

  const print::Document* built = f.VSPrinter1->Built();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->name, "ゆうﾒｰﾙ");
  EXPECT_DOUBLE_EQ(built->paperWidth, 12096);  // 8.4 × 4 2/3 inches
  EXPECT_DOUBLE_EQ(built->paperHeight, 6720);
  EXPECT_DOUBLE_EQ(f.VSPrinter1->Zoom(), 85);
  ExpectPicture(f, "ゆうメールＣ.bmp", -200 + 170.1, -40 - 113.4, 11900 + 170.1, 6750 - 113.4);
  EXPECT_TRUE(fs::exists(folder_ / "vkryumerupr.vkr"));
  const std::vector<print::TextItem> texts = Texts(*built);
  ASSERT_FALSE(texts.empty());
  for (const print::TextItem& item : texts) EXPECT_EQ(item.bold, item.text == "\xEE\x80\x80") << item.text;
  EXPECT_TRUE(texts.back().bold);
  EXPECT_FALSE(f.VSPrinter1->FontBold());
  EXPECT_EQ(f.VSPrinter1->FontName(), "ＭＳ 明朝");

  f.kzTovel1->SetValue(2.0);
  f.prp_Click();
  ASSERT_EQ(printerA_->printed.size(), 2u);
  EXPECT_EQ(Picture(&printerA_->printed[0]), nullptr);
  EXPECT_EQ(Texts(printerA_->printed[0]).size(), texts.size());
  ExpectPicture(f, "ゆうメールＣ.bmp", -200 + 170.1, -40 - 113.4, 11900 + 170.1, 6750 - 113.4);
  ASSERT_EQ(main().entries.size(), 1u);
  EXPECT_EQ(main().entries[0].label, "ゆうﾒｰﾙ");
  EXPECT_EQ(main().entries[0].copiesText, "2");
  EXPECT_FALSE(main().entries[0].noticeFlag);
}

// A cancelled first dialog leaves the form open on an empty preview, the focus in the
// copies box; Tab to 閉じる keeps it, Tab on to 印字実行 closes it without a print or an
// entry. The next opening shows the dialog again.
TEST_F(YuMailFormTest, CancelledFirstDialogClosesWhenThePrintButtonTakesTheFocus) {
  desktop_.QueuePrinter(std::nullopt);
  OKyumeru& f = OpenForm();
  ASSERT_TRUE(f.IsLoaded());
  EXPECT_EQ(f.ActiveControl(), &*f.kzTovel1);
  EXPECT_EQ(f.VSPrinter1->Built(), nullptr);
  ASSERT_TRUE(forms::input::Key(*f.kzTovel1, kTab));
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_EQ(f.ActiveControl(), &*f.prend);
  ASSERT_TRUE(forms::input::Key(*f.prend, kTab));
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_TRUE(printerA_->printed.empty());
  EXPECT_TRUE(main().entries.empty());

  OpenForm();
  EXPECT_EQ(PrinterDialogs(), 2);
  EXPECT_NE(f.VSPrinter1->Built(), nullptr);
}

}  // namespace
}  // namespace tarvex::carriers::testing
