// The Yu-Pack forms on the frame: their rows, their notice options and the notice a
// batch row asks for.
#include <variant>

#include "forms/carriers/yamato/okuri_yamato2.h"
#include "forms/carriers/yupack/ok_yuupak.h"
#include "platform/forms/operator_input.h"
#include "tests/forms/carriers/frame/carrier_frame_fixture.h"

namespace tarvex::carriers::testing {
namespace {

class YuPackFormTest : public CarrierFrameTest {
 protected:
  void SetUp() override {
    CarrierFrameTest::SetUp();
    Program::Forms().Register<OKyuupak1>("OKyuupak1");
    Program::Forms().Register<OKyuupak2>("OKyuupak2");
    Program::Forms().Register<OKURIyamato2>("OKURIyamato2");
    for (const char* picture : {"ゆうパック.bmp", "ゆうパック着払.bmp", "クロネコ.bmp"})
      std::ofstream(folder_ / picture) << "BM";
  }

  YuPackForm& OpenForm(const char* name) {
    forms::ShowModal(Program::Forms().Get(name));
    return dynamic_cast<YuPackForm&>(*Program::Forms().Get(name));
  }
  // Which of the main window's notice options is chosen (0: none).
  int MainNotice() {
    if (main().Option1->Value()) return 1;
    if (main().Option2->Value()) return 2;
    return main().Option3->Value() ? 3 : 0;
  }
  static int OwnNotice(YuPackForm& f) {
    if ((*f.Option1)->Value()) return 1;
    if ((*f.Option2)->Value()) return 2;
    return (*f.Option3)->Value() ? 3 : 0;
  }
};

// Both rows: window, places and tab order (the notice options inside their frame), page,
// picture with the form's own offset pair, one printer file shared with the Yamato form,
// the label with the notice.
TEST_F(YuPackFormTest, RowsOfBothFormsAndTheSharedPrinter) {
  main().kzNumber29->SetValue(1);
  main().kzNumber30->SetValue(-1);
  desktop_.QueuePrinter("PrinterB");
  YuPackForm& f = OpenForm("OKyuupak1");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(f.Caption(), "ゆうパック");
  EXPECT_EQ(f.ScaleWidth(), 11745);
  EXPECT_EQ(f.ScaleHeight(), 7470);
  EXPECT_EQ(f.ActiveControl(), &*f.prp);
  EXPECT_EQ(f.kzTovel1->Left(), 2190);
  EXPECT_EQ((*f.Label1)->Caption(), "部");
  EXPECT_EQ((*f.Frame4)->Caption(), "お届け通知");
  EXPECT_EQ((*f.Frame4)->Left(), 6240);
  EXPECT_EQ((*f.Frame4)->TabIndex(), 8);
  EXPECT_DOUBLE_EQ((*f.Frame4)->FontSize(), 8.25);
  EXPECT_EQ((*f.Option1)->Container(), &**f.Frame4);
  EXPECT_EQ((*f.Option2)->Left(), 750);
  EXPECT_EQ((*f.Option2)->Caption(), "不用");
  EXPECT_EQ((*f.Option3)->TabIndex(), 9);
  EXPECT_EQ((*f.Option1)->TabIndex(), 11);
  EXPECT_EQ(OwnNotice(f), 0);
  const print::Document* built = f.VSPrinter1->Built();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->name, "ゆうパック");
  EXPECT_DOUBLE_EQ(built->paperWidth, 11664);  // 8.1 × 4.5 inches
  EXPECT_DOUBLE_EQ(built->paperHeight, 6480);
  EXPECT_DOUBLE_EQ(f.VSPrinter1->Zoom(), 85);
  ExpectPicture(f, "ゆうパック.bmp", -50 + 56.7, 0 - 56.7, 11800 + 56.7, 6390 - 56.7);
  EXPECT_TRUE(fs::exists(folder_ / "vkrkuromepr.vkr"));
  f.prp_Click();
  ASSERT_EQ(main().entries.size(), 1u);
  EXPECT_EQ(main().entries[0].label, "ゆうﾊﾟｯｸ");
  EXPECT_TRUE(main().entries[0].noticeFlag);
  f.prend_Click();

  main().kzNumber31->SetValue(-2);
  main().kzNumber32->SetValue(3);
  YuPackForm& collect = OpenForm("OKyuupak2");
  EXPECT_EQ(collect.VSPrinter1->Device(), "PrinterB");
  EXPECT_EQ(collect.Caption(), "ゆうパック 着払");
  EXPECT_EQ(collect.ScaleWidth(), 11790);
  EXPECT_EQ(collect.ScaleHeight(), 7515);
  EXPECT_EQ(collect.ActiveControl(), &*collect.prend);
  EXPECT_EQ((*collect.Frame4)->Left(), 6150);
  EXPECT_EQ((*collect.Option1)->TabIndex(), 9);
  built = collect.VSPrinter1->Built();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->name, "ゆうパック(着払)");
  EXPECT_DOUBLE_EQ(built->paperWidth, 11808);  // 8.2 × 5 inches
  EXPECT_DOUBLE_EQ(built->paperHeight, 7200);
  ExpectPicture(collect, "ゆうパック着払.bmp", -5 - 113.4, 50 + 170.1, 11900 - 113.4, 7080 + 170.1);
  collect.prp_Click();
  EXPECT_EQ(main().entries.back().label, "ゆうﾊﾟｯｸ");
  collect.prend_Click();

  // The Yamato form prints on the printer a Yu-Pack form stored.
  forms::ShowModal(Program::Forms().Get("OKURIyamato2"));
  EXPECT_EQ(dynamic_cast<CarrierForm&>(*Program::Forms().Get("OKURIyamato2")).VSPrinter1->Device(), "PrinterB");
}

// A cancelled first dialog closes the ordinary form at once; the collect form, whose first
// focus is 閉じる, stays until 印字実行 takes the focus.
TEST_F(YuPackFormTest, CancelledFirstDialog) {
  desktop_.QueuePrinter(std::nullopt);
  EXPECT_FALSE(OpenForm("OKyuupak1").IsLoaded());
  desktop_.QueuePrinter(std::nullopt);
  YuPackForm& collect = OpenForm("OKyuupak2");
  ASSERT_TRUE(collect.IsLoaded());
  forms::input::Click(*collect.prp);
  EXPECT_FALSE(collect.IsLoaded());
}

// A click on the form's own option chooses the main window's option of its number.
TEST_F(YuPackFormTest, OwnOptionsChooseTheMainWindowsNotice) {
  YuPackForm& f = OpenForm("OKyuupak1");
  for (int number : {2, 1, 3}) {
    auto& option = number == 1 ? *f.Option1 : number == 2 ? *f.Option2 : *f.Option3;
    forms::input::Click(*option);
    EXPECT_EQ(MainNotice(), number);
  }
}

// Column 32 of a batch row: "必要" anywhere, else "不要" anywhere, else 無. Loading (the
// batch run, the opening) leaves the form's own options; "↓" brings them in line.
TEST_F(YuPackFormTest, BatchRowNotice) {
  struct Case {
    const char* text;
    int option;
  };
  const Case cases[] = {{"必要", 1}, {"不要", 2}, {"不用", 3}, {"", 3}, {"不必要", 1}, {"不要必要", 1}};
  for (const Case& c : cases) main().VSFlexGrid9->SetTextMatrix(AddBatchRow(c.text), 32, c.text);
  YuPackForm& f = OpenForm("OKyuupak2");
  for (int row = 1; row <= 6; ++row) {
    ASSERT_TRUE(f.LoadBatchRow(row));
    EXPECT_EQ(MainNotice(), cases[row - 1].option) << cases[row - 1].text;
    EXPECT_EQ(OwnNotice(f), 0);
  }
  main().VSFlexGrid9->SetRow(1);
  for (int row = 2; row <= 6; ++row) {
    f.Command3_Click();
    EXPECT_EQ(MainNotice(), cases[row - 1].option) << cases[row - 1].text;
    EXPECT_EQ(OwnNotice(f), cases[row - 1].option) << cases[row - 1].text;
  }
}

// quilmar: no notice frame, no batch buttons; the collect form placed by kzNumber29 and
// kzNumber30 in twips; pictures from its fixed folder; no notice in the entry.
TEST_F(YuPackFormTest, EarlierEdition) {
  Program::SetEdition(Edition::Quilmar);
  fs::create_directories(folder_ / "dvwinv5");
  std::ofstream(folder_ / "dvwinv5" / "ゆうパック着払.bmp") << "BM";
  fs::remove(folder_ / "ゆうパック着払.bmp");
  main().kzNumber29->SetValue(10);
  main().kzNumber30->SetValue(-5);
  main().kzNumber31->SetValue(99);
  YuPackForm& f = OpenForm("OKyuupak2");
  EXPECT_FALSE(f.HasBatchPrinting());
  EXPECT_FALSE(f.Frame4.has_value());
  EXPECT_FALSE(f.Option1.has_value());
  ExpectPicture(f, "ゆうパック着払.bmp", -5 + 10, 50 - 5, 11900 + 10, 7080 - 5);
  f.prp_Click();
  ASSERT_EQ(main().entries.size(), 1u);
  EXPECT_FALSE(main().entries[0].noticeFlag);
  Program::SetEdition(Edition::Tarvex);
}

}  // namespace
}  // namespace tarvex::carriers::testing
