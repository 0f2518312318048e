#include <algorithm>
#include <variant>

#include "platform/forms/operator_input.h"
#include "tests/forms/carriers/frame/carrier_frame_fixture.h"

namespace tarvex::carriers::testing {
namespace {

using desktop::Answer;

const print::TextItem* FirstText(const print::Document* document) {
  if (document == nullptr) return nullptr;
  for (const auto& item : document->pages.at(0).items) {
    if (const auto* text = std::get_if<print::TextItem>(&item)) return text;
  }
  return nullptr;
}

int CountBoxes(const std::vector<std::string>& boxes, const std::string& text) {
  return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [&](const std::string& box) {
    return box.find(" | " + text + " | ") != std::string::npos;
  }));
}

std::string Record(const std::string& device) {
  return device + std::string(200 - device.size(), ' ');
}

TEST_F(CarrierFrameTest, FormTakesItsRowsPlacesTabOrderAndCopiesBox) {
  TestCarrier& f = Open();
  EXPECT_EQ(f.Caption(), "試験運送");
  EXPECT_EQ(f.ScaleWidth(), 11820);
  EXPECT_EQ(f.ScaleHeight(), 7620);
  EXPECT_EQ(f.ActiveControl(), &*f.prend);  // the lowest tab index
  EXPECT_EQ(f.prp->Caption(), "印字実行");
  EXPECT_EQ(f.prend->BackColor(), forms::Rgb(255, 224, 192));
  EXPECT_TRUE(f.prend->FontBold());
  EXPECT_EQ((*f.Label1)->Caption(), "枚");
  EXPECT_EQ((*f.Command1)->Left(), 4035);
  EXPECT_EQ((*f.Command3)->TabIndex(), 4);
  EXPECT_EQ(f.kzTovel1->Value(), 1.0);
  EXPECT_EQ(f.VSPrinter1->Top(), 570);

  TestCarrier& tag = Open("TestTag");
  EXPECT_EQ(tag.ActiveControl(), &*tag.prp);
  EXPECT_EQ(tag.FindControl("Command1"), nullptr);  // no batch buttons on a tag form
  EXPECT_EQ(tag.Controls().size(), 4u);
}

TEST_F(CarrierFrameTest, EarlierEditionHasNoBatchControls) {
  Program::SetEdition(Edition::Quilmar);
  TestCarrier& f = Open();
  EXPECT_FALSE(f.HasBatchPrinting());
  EXPECT_EQ(f.FindControl("Command1"), nullptr);
  EXPECT_EQ(f.FindControl("Label1"), nullptr);
  // A form whose entries the earlier edition does not keep prints without one.
  f.prp_Click();
  EXPECT_EQ(printerA_->printed.size(), 1u);
  EXPECT_TRUE(main().entries.empty());
  // Nor does it know the printer re-setup request.
  f.prend_Click();
  main().Command55->SetTag("1");
  Open();
  EXPECT_EQ(PrinterDialogs(), 1);
  Program::SetEdition(Edition::Tarvex);
}

TEST_F(CarrierFrameTest, PrinterDialogAtFirstOpeningsUntilAPrintAndAfterResetupOnly) {
  TestCarrier& f = Open();
  EXPECT_EQ(PrinterDialogs(), 1);
  EXPECT_EQ(f.PassMode, 0);
  EXPECT_EQ(f.PageBuilt, 1);
  f.prend_Click();
  EXPECT_FALSE(f.IsLoaded());

  // Not printed yet: the next opening asks again.
  Open();
  EXPECT_EQ(PrinterDialogs(), 2);
  f.kzTovel1->SetValue(2.0);
  f.prp_Click();
  EXPECT_EQ(f.PassMode, 2);
  EXPECT_EQ(f.layoutPasses, (std::vector<int>{0, 0, 1, 2, 1, 2}));
  EXPECT_EQ(PrinterDialogs(), 2);  // never on the print and preview passes
  f.prend_Click();

  // After a print the openings preview at once; the copies box starts at 1 again.
  Open();
  EXPECT_EQ(PrinterDialogs(), 2);
  EXPECT_EQ(f.layoutPasses.back(), 2);
  EXPECT_EQ(f.kzTovel1->Value(), 1.0);
  f.prend_Click();

  // ﾌﾟﾘﾝﾀ再設定: the next build of any carrier form shows the dialog and clears the request.
  main().Command55->SetTag("1");
  Open();
  EXPECT_EQ(PrinterDialogs(), 3);
  EXPECT_EQ(main().Command55->Tag(), "");
  EXPECT_EQ(f.PassMode, 0);
  f.prp_Click();
  EXPECT_EQ(PrinterDialogs(), 3);
  Open("TestTag");
  EXPECT_EQ(PrinterDialogs(), 4);  // the tag form has never printed: its own first dialog
}

TEST_F(CarrierFrameTest, CancelledDialogClosesTheFormWhenThePrintButtonGetsTheFocus) {
  desktop_.QueuePrinter(std::nullopt);
  TestCarrier& f = Open();
  ASSERT_TRUE(f.IsLoaded());  // the focus is on 閉じる
  EXPECT_EQ(f.DialogCancelled, 1);
  EXPECT_EQ(f.PageBuilt, 0);
  EXPECT_EQ(f.VSPrinter1->Built(), nullptr);
  EXPECT_TRUE(f.layoutPasses.empty());

  forms::input::Click(*f.prp);
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(f.DialogCancelled, 0);
  EXPECT_TRUE(printerA_->printed.empty());
  EXPECT_TRUE(main().entries.empty());

  // The print button first: the form closes the moment it is shown.
  desktop_.QueuePrinter(std::nullopt);
  TestCarrier& tag = Open("TestTag");
  EXPECT_FALSE(tag.IsLoaded());
  EXPECT_EQ(tag.PassMode, 0);  // so the next opening asks again
}

TEST_F(CarrierFrameTest, PrinterNameFileShortFileIsNeitherReadNorReported) {
  std::ofstream(folder_ / "vkrtest.vkr") << std::string(100, 'x');
  TestCarrier& f = Open();
  EXPECT_EQ(CountBoxes(Boxes(), "ﾌﾟﾘﾝﾀ選択ｴﾗｰ"), 0);
  EXPECT_EQ(f.VSPrinter1->Device(), "PrinterA");
  EXPECT_EQ(ReadBytes(folder_ / "vkrtest.vkr"), Record("PrinterA"));
}

// A printer-name file that cannot be written (read-only, as copied from Windows media) is
// reported once; the pages and the print go on.
TEST_F(CarrierFrameTest, PrinterNameFileThatCannotBeWrittenIsReportedOnce) {
  std::ofstream(folder_ / "vkrtest.vkr") << std::string(100, 'x');
  fs::permissions(folder_ / "vkrtest.vkr", fs::perms(0444));
  TestCarrier& f = Open();
  f.prp_Click();
  f.prp_Click();
  EXPECT_EQ(printerA_->printed.size(), 2u);
  const std::string message = "保存できませんでした\r\r" + (folder_ / "vkrtest.vkr").string();
  EXPECT_EQ(CountBoxes(Boxes(), message), 1);
  const std::vector<std::string> boxes = Boxes();
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), "tarvex | " + message + " | ok | ok | ok"), boxes.end());
  EXPECT_EQ(ReadBytes(folder_ / "vkrtest.vkr"), std::string(100, 'x'));
}

TEST_F(CarrierFrameTest, PrinterNameFileSelectsTheRememberedPrinterAndKeepsTheChosenOne) {
  std::ofstream(folder_ / "vkrtest.vkr") << Record("PrinterB");
  TestCarrier& f = Open();
  EXPECT_EQ(f.VSPrinter1->Device(), "PrinterB");
  f.prp_Click();
  EXPECT_EQ(printerB_->printed.size(), 1u);
  EXPECT_TRUE(printerA_->printed.empty());

  // A printer chosen in the dialog is the one remembered.
  f.prend_Click();
  main().Command55->SetTag("1");
  desktop_.QueuePrinter("PrinterA");
  Open();
  EXPECT_EQ(ReadBytes(folder_ / "vkrtest.vkr"), Record("PrinterA"));
  EXPECT_EQ(CountBoxes(Boxes(), "ﾌﾟﾘﾝﾀ選択ｴﾗｰ"), 0);
}

// A press finds what its builds need of the files once; the next press looks again, so
// a stock picture copied in and a printer-name file changed in between are found.
TEST_F(CarrierFrameTest, APressFindsWhatChangedSinceThePressBefore) {
  fs::remove(folder_ / "試験.bmp");
  desktop_.QueueAnswer(Answer::No);  // not cool
  TestCarrier& f = Open();
  f.prp_Click();
  EXPECT_EQ(Picture(f.VSPrinter1->Built()), nullptr);
  EXPECT_EQ(printerA_->printed.size(), 1u);

  std::ofstream(folder_ / "試験.bmp") << "BM";
  std::ofstream(folder_ / "vkrtest.vkr") << Record("PrinterB");
  f.prp_Click();
  EXPECT_NE(Picture(f.VSPrinter1->Built()), nullptr);
  EXPECT_EQ(printerB_->printed.size(), 1u);
  EXPECT_EQ(printerA_->printed.size(), 1u);
}

TEST_F(CarrierFrameTest, VanishedPrinterIsReportedOnceAndRewritten) {
  std::ofstream(folder_ / "vkrtest.vkr") << Record("Gone");
  TestCarrier& f = Open();
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(CountBoxes(boxes, "ﾌﾟﾘﾝﾀ選択ｴﾗｰ"), 1);
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), "tarvex | ﾌﾟﾘﾝﾀ選択ｴﾗｰ | ok | ok | ok"), boxes.end());
  EXPECT_EQ(f.PageBuilt, 1);  // built on the printer in use
  EXPECT_EQ(ReadBytes(folder_ / "vkrtest.vkr"), Record("PrinterA"));
  f.prp_Click();
  EXPECT_EQ(CountBoxes(Boxes(), "ﾌﾟﾘﾝﾀ選択ｴﾗｰ"), 1);
}

TEST_F(CarrierFrameTest, PicturesOnTheDialogAndPreviewPassesOnly) {
  desktop_.QueueAnswer(Answer::No);  // not cool
  TestCarrier& f = Open();
  const print::PictureItem* dialogPicture = Picture(f.VSPrinter1->Built());
  ASSERT_NE(dialogPicture, nullptr);
  EXPECT_EQ(dialogPicture->file, "試験.bmp");

  f.prp_Click();
  ASSERT_EQ(printerA_->printed.size(), 1u);
  EXPECT_EQ(printerA_->printed[0].pass, 1);
  EXPECT_EQ(Picture(&printerA_->printed[0]), nullptr);
  ASSERT_NE(FirstText(&printerA_->printed[0]), nullptr);
  EXPECT_EQ(printerA_->printed[0].name, "試験運輸");
  EXPECT_DOUBLE_EQ(printerA_->printed[0].paperWidth, 11520);
  EXPECT_EQ(f.VSPrinter1->Built()->pass, 2);
  EXPECT_NE(Picture(f.VSPrinter1->Built()), nullptr);
  EXPECT_EQ(f.VSPrinter1->FontName(), "ＭＳ 明朝");
}

TEST_F(CarrierFrameTest, PictureRuleCoolThenCashOnDeliveryThenNormal) {
  main().kzText(24).SetText("=代引A");
  desktop_.QueueAnswer(Answer::No);
  TestCarrier& f = Open();
  const print::PictureItem* collect = Picture(f.VSPrinter1->Built());
  ASSERT_NE(collect, nullptr);
  EXPECT_EQ(collect->file, "試験代引.bmp");
  EXPECT_DOUBLE_EQ(collect->left, -200);
  EXPECT_DOUBLE_EQ(collect->top, -140);
  f.prend_Click();

  desktop_.QueueAnswer(Answer::Yes);  // cool wins over 代引
  Open();
  ASSERT_NE(Picture(f.VSPrinter1->Built()), nullptr);
  EXPECT_EQ(Picture(f.VSPrinter1->Built())->file, "試験クール.bmp");
}

TEST_F(CarrierFrameTest, OffsetsMoveEveryPositionAndThePicture) {
  struct Case {
    double x, y;
    double textX, textY;
    double left, top, right, bottom;
  };
  const Case cases[] = {
      {0, 0, 1440, 480, -280, -200, 12920, 6380},
      {10, 10, 2007, 1047, 287, 367, 13487, 6947},
      {2, -1, 1553.4, 423.3, -166.6, -256.7, 13033.4, 6323.3},
  };
  desktop_.QueueAnswer(Answer::No);
  TestCarrier& f = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    main().kzNumber4->SetValue(c.x);
    main().kzNumber3->SetValue(c.y);
    f.BuildPage();
    const print::TextItem* text = FirstText(f.VSPrinter1->Built());
    const print::PictureItem* picture = Picture(f.VSPrinter1->Built());
    ASSERT_NE(text, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_DOUBLE_EQ(text->x, c.textX);
    EXPECT_DOUBLE_EQ(text->y, c.textY);
    EXPECT_DOUBLE_EQ(picture->left, c.left);
    EXPECT_DOUBLE_EQ(picture->top, c.top);
    EXPECT_DOUBLE_EQ(picture->right, c.right);
    EXPECT_DOUBLE_EQ(picture->bottom, c.bottom);
  }
  // An empty offset box counts as 0.
  main().kzNumber4->Clear();
  main().kzNumber3->Clear();
  f.BuildPage();
  EXPECT_DOUBLE_EQ(FirstText(f.VSPrinter1->Built())->x, 1440);
}

TEST_F(CarrierFrameTest, CopiesLoopAndOneHistoryEntryPerPress) {
  desktop_.QueueAnswer(Answer::No);
  TestCarrier& f = Open();
  f.kzTovel1->SetValue(3.0);
  f.prp_Click();
  ASSERT_EQ(printerA_->printed.size(), 3u);
  for (const auto& document : printerA_->printed) EXPECT_EQ(document.pass, 1);
  EXPECT_EQ(f.layoutPasses, (std::vector<int>{0, 1, 2, 1, 2, 1, 2}));
  ASSERT_EQ(main().entries.size(), 1u);
  EXPECT_EQ(main().entries[0].label, "試験");
  EXPECT_EQ(main().entries[0].copiesValue, 3);
  EXPECT_EQ(main().entries[0].copiesText, "3");
  EXPECT_FALSE(main().entries[0].noticeFlag);

  f.kzTovel1->SetValue(1.0);
  f.prp_Click();
  EXPECT_EQ(main().entries.size(), 2u);
  EXPECT_EQ(printerA_->printed.size(), 4u);
}

TEST_F(CarrierFrameTest, CoolAnswerLabelsTheEntry) {
  desktop_.QueueAnswer(Answer::Yes);
  TestCarrier& f = Open();
  EXPECT_EQ(f.OpeningAnswer, 6);
  f.prp_Click();
  ASSERT_EQ(main().entries.size(), 1u);
  EXPECT_EQ(main().entries[0].label, "試験ｸｰﾙ");
}

TEST_F(CarrierFrameTest, APressThatSendsNothingPrintsNoStalePageAndWritesNoEntry) {
  TestCarrier& f = Open();
  // A device that takes no document: the print failed, and the operator is told.
  printerA_->state = print::kStateUnavailable;
  ForgetTranscript();
  const int beeps = desktop_.Beeps();
  f.kzTovel1->SetValue(3.0);
  f.prp_Click();
  EXPECT_EQ(desktop_.Beeps(), beeps + 2);  // the print pass and the preview pass of the first copy
  EXPECT_EQ(Boxes(), std::vector<std::string>{"tarvex | 印字できませんでした\r\rPrinterA | ok | ok | ok"});
  EXPECT_TRUE(printerA_->printed.empty());
  EXPECT_TRUE(main().entries.empty());
  EXPECT_EQ(f.PageBuilt, 0);
  forms::input::Focus(*f.prp);
  EXPECT_FALSE(f.IsLoaded());

  // A re-setup request met by the print pass, its dialog cancelled: the page built
  // before (with the stock picture) stays in the control and must not be sent.
  printerA_->state = print::kStateReady;
  TestCarrier& again = Open();
  main().Command55->SetTag("1");
  desktop_.QueuePrinter(std::nullopt);
  ForgetTranscript();
  again.prp_Click();
  EXPECT_TRUE(printerA_->printed.empty());
  EXPECT_TRUE(main().entries.empty());
  EXPECT_TRUE(Boxes().empty());  // the operator's own cancel: nothing failed
}

TEST_F(CarrierFrameTest, TagFormPrintsCopiesWithoutEntryClearsItsSurfaceAndSwitchesBoldOff) {
  TestCarrier& tag = Open("TestTag");
  ASSERT_TRUE(tag.IsLoaded());
  const print::TextItem* text = FirstText(tag.VSPrinter1->Built());
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->bold);
  EXPECT_DOUBLE_EQ(text->size, 12);
  EXPECT_FALSE(tag.VSPrinter1->FontBold());
  tag.kzTovel1->SetValue(2.0);
  tag.prp_Click();
  EXPECT_EQ(printerA_->printed.size(), 2u);
  EXPECT_TRUE(main().entries.empty());

  // A cancelled dialog leaves an empty preview on a form that clears its surface ...
  main().Command55->SetTag("1");
  desktop_.QueuePrinter(std::nullopt);
  tag.BuildPage();
  EXPECT_EQ(tag.VSPrinter1->Built(), nullptr);
  // ... and the last page on one that does not.
  desktop_.QueueAnswer(Answer::No);
  TestCarrier& f = Open();
  main().Command55->SetTag("1");
  desktop_.QueuePrinter(std::nullopt);
  f.BuildPage();
  EXPECT_NE(f.VSPrinter1->Built(), nullptr);
}

TEST_F(CarrierFrameTest, OpeningQuestionsTheirConditionsAndDefaults) {
  // Nothing in the item lines: only the cool question, Yes by default.
  TestCarrier& f = Open();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"ご確認 | クール伝票ですか | yes-no | yes | yes"}));
  EXPECT_EQ(f.OpeningAnswer, 6);
  EXPECT_EQ(f.FeeLineAnswer, 0);
  f.prend_Click();

  // Not cool, item line 6 filled and a fee line: the notice, then the fee question (No).
  ForgetTranscript();
  main().kzText(21).SetText("六行目");
  main().kzText(17).SetText("送料込み");
  desktop_.QueueAnswer(Answer::No);
  Open();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "ご確認 | クール伝票ですか | yes-no | yes | no",
                         "ご案内 | 商品の５行と６行目は印字出来ません | yes-no | yes | yes",
                         "確認(送料を含む行) | 「送料」を印字しますか | yes-no | no | no",
                     }));
  EXPECT_EQ(f.OpeningAnswer, 7);
  EXPECT_EQ(f.FeeLineAnswer, 7);
  f.prend_Click();

  // Answered Yes once, kept when a later opening does not ask.
  main().kzText(17).SetText("品物");
  desktop_.QueueAnswer(Answer::Yes);  // cool: no notice
  Open();
  EXPECT_EQ(f.FeeLineAnswer, 7);
}

TEST_F(CarrierFrameTest, ResizeFollowsTheWindowAndIgnoresATooSmallOne) {
  TestCarrier& f = Open();
  f.SetClientSize(10000, 7000);
  EXPECT_EQ(f.VSPrinter1->Width(), 10000 + forms::kWindowFrameWidth - 250);
  EXPECT_EQ(f.VSPrinter1->Height(), 7000 + forms::kWindowFrameHeight - 1300);
  f.SetClientSize(10, 10);
  EXPECT_EQ(f.VSPrinter1->Width(), 10000 + forms::kWindowFrameWidth - 250);
  EXPECT_EQ(f.VSPrinter1->Height(), 7000 + forms::kWindowFrameHeight - 1300);
}

TEST_F(CarrierFrameTest, EscapeOnThePrintButtonCloses) {
  TestCarrier& f = Open();
  forms::input::Key(*f.prp, 13);
  EXPECT_TRUE(f.IsLoaded());
  forms::input::Key(*f.prp, 27);
  EXPECT_FALSE(f.IsLoaded());
}

}  // namespace
}  // namespace tarvex::carriers::testing
