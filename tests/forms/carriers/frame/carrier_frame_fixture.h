#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "control/host/kz_tovel.h"
#include "control/host/numeric_control_loader.h"
#include "forms/carriers/frame/carrier_form.h"
#include "forms/services/main_window_services.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/files/paths.h"
#include "platform/forms/choice_controls.h"
#include "platform/forms/edit_box.h"
#include "platform/forms/form_mailbox.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/kz_number.h"
#include "platform/grid/grid_control.h"
#include "platform/print/device.h"
#include "platform/program/program.h"
#include "tests/support/file_bytes.h"
#include "tests/support/message_boxes.h"
#include "tests/support/test_data_folder.h"

namespace tarvex::carriers::testing {

namespace fs = std::filesystem;

// A printer that keeps what it was sent; its state can refuse documents.
class RecordingPrinter : public print::Device {
 public:
  // The name is fixed here; SetUp registers the printers as "PrinterA" and "PrinterB" and picks
  // the default by that name.
  explicit RecordingPrinter(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const override { return name_; }
  // Returned as set; tests set kStateUnavailable to make the device take no document.
  int State() const override { return state; }
  bool Print(const print::Document& document) override {
    // refuseFrom counts documents already kept: with refuseFrom = 2 the first two calls succeed,
    // the third returns false and stores nothing; unset means it never refuses.
    if (refuseFrom && printed.size() >= *refuseFrom) return false;
    printed.push_back(document);
    return true;
  }
  int state = print::kStateReady;
  std::optional<std::size_t> refuseFrom;  // takes this many documents, then refuses
  std::vector<print::Document> printed;

 private:
  std::string name_;
};

// Stands in for the main window: the controls the frame reads by name, and the print
// history service, which records each entry it is asked for.
class MainStandIn : public forms::Form, public services::MainWindowServices {
 public:
  // The form name must match the one SetUp registers and makes main. The loop creates kzText1 to
  // kzText29, kept in texts_ so kzText(n) can reach them by number.
  MainStandIn() : Form("OKURISagawa") {
    for (int n = 1; n <= 29; ++n)
      texts_.push_back(std::make_unique<forms::Slot<forms::KzText>>(this, "kzText" + std::to_string(n)));
  }

  forms::Slot<tovelhost::KzTovel> kzTovel1{this, "kzTovel1"};
  forms::Slot<tovelhost::KzTovel> kzTovel2{this, "kzTovel2"};
  forms::Slot<forms::KzNumber> kzNumber1{this, "kzNumber1"};
  forms::Slot<forms::KzNumber> kzNumber2{this, "kzNumber2"};
  forms::Slot<forms::KzNumber> kzNumber3{this, "kzNumber3"};
  forms::Slot<forms::KzNumber> kzNumber4{this, "kzNumber4"};
  forms::Slot<forms::KzNumber> kzNumber5{this, "kzNumber5"};
  forms::Slot<forms::KzNumber> kzNumber25{this, "kzNumber25"};
  forms::Slot<forms::KzNumber> kzNumber26{this, "kzNumber26"};
  forms::Slot<forms::KzNumber> kzNumber6{this, "kzNumber6"};
  forms::Slot<forms::KzNumber> kzNumber35{this, "kzNumber35"};
  forms::Slot<forms::KzNumber> kzNumber36{this, "kzNumber36"};
  forms::Slot<forms::KzNumber> kzNumber37{this, "kzNumber37"};
  forms::Slot<forms::KzNumber> kzNumber38{this, "kzNumber38"};
  forms::Slot<forms::KzNumber> kzNumber7{this, "kzNumber7"};
  forms::Slot<forms::KzNumber> kzNumber8{this, "kzNumber8"};
  forms::Slot<forms::KzNumber> kzNumber9{this, "kzNumber9"};
  forms::Slot<forms::KzNumber> kzNumber10{this, "kzNumber10"};
  forms::Slot<forms::KzNumber> kzNumber11{this, "kzNumber11"};
  forms::Slot<forms::KzNumber> kzNumber12{this, "kzNumber12"};
  forms::Slot<forms::KzNumber> kzNumber15{this, "kzNumber15"};
  forms::Slot<forms::KzNumber> kzNumber16{this, "kzNumber16"};
  forms::Slot<forms::KzNumber> kzNumber19{this, "kzNumber19"};
  forms::Slot<forms::KzNumber> kzNumber20{this, "kzNumber20"};
  forms::Slot<forms::KzNumber> kzNumber21{this, "kzNumber21"};
  forms::Slot<forms::KzNumber> kzNumber22{this, "kzNumber22"};
  forms::Slot<forms::KzNumber> kzNumber23{this, "kzNumber23"};
  forms::Slot<forms::KzNumber> kzNumber24{this, "kzNumber24"};
  forms::Slot<forms::KzNumber> kzNumber27{this, "kzNumber27"};
  forms::Slot<forms::KzNumber> kzNumber28{this, "kzNumber28"};
  forms::Slot<forms::KzNumber> kzNumber39{this, "kzNumber39"};
  forms::Slot<forms::KzNumber> kzNumber40{this, "kzNumber40"};
  forms::Slot<forms::KzNumber> kzNumber29{this, "kzNumber29"};
  forms::Slot<forms::KzNumber> kzNumber30{this, "kzNumber30"};
  forms::Slot<forms::KzNumber> kzNumber31{this, "kzNumber31"};
  forms::Slot<forms::KzNumber> kzNumber32{this, "kzNumber32"};
  forms::Slot<forms::KzNumber> kzNumber33{this, "kzNumber33"};
  forms::Slot<forms::KzNumber> kzNumber34{this, "kzNumber34"};
  forms::Slot<forms::CheckBox> Check5{this, "Check5"};
  // The delivery-notice choice: 必要, 不用, 無.
  forms::Slot<forms::OptionButton> Option1{this, "Option1"};
  forms::Slot<forms::OptionButton> Option2{this, "Option2"};
  forms::Slot<forms::OptionButton> Option3{this, "Option3"};
  // A tag of "1" asks for a printer re-setup; the tests expect the next carrier build to show the
  // dialog and leave the tag as "".
  forms::Slot<forms::CommandButton> Command55{this, "Command55"};
  // The batch list AddBatchRow fills; Design starts it with a single row 0, so the first added row
  // is 1.
  forms::Slot<grid::GridControl> VSFlexGrid9{this, "VSFlexGrid9"};

  // n is 1-based: kzText(13) reads texts_[12]; at() throws std::out_of_range for n outside 1 to
  // 29.
  forms::KzText& kzText(int n) { return **texts_.at(static_cast<std::size_t>(n - 1)); }

  struct Entry {
    std::string label;
    double copiesValue;
    std::string copiesText;
    bool noticeFlag;
    std::string recipient;  // kzText13 when the entry was made
  };
  // One entry per InsertPrintHistoryEntry call, in call order; the tests expect one per print
  // press, whatever the copies.
  std::vector<Entry> entries;

  void InsertPrintHistoryEntry(std::string_view label, double copiesValue, std::string_view copiesText,
                               bool noticeFlag) override {
    // The recipient is copied from kzText13 at the moment of the call, so later edits to that box
    // do not change the entry.
    entries.push_back(
        {std::string(label), copiesValue, std::string(copiesText), noticeFlag, kzText(13).Text()});
  }

 protected:
  // Gives kzTovel1 its design values and the grid 51 columns, so columns 0 to 50 written by
  // AddBatchRow exist.
  void Design() override {
    kzTovel1->SetDesign({-999999999999999.0, 999999999999999.0, 0, 1, 0.0});
    VSFlexGrid9->SetCols(51);
    VSFlexGrid9->SetRows(1);
  }

 private:
  std::vector<std::unique_ptr<forms::Slot<forms::KzText>>> texts_;
};

// The row of the test form: a batch waybill form with prend first, three pictures and
// the three opening questions.
inline const CarrierFormSpec& TestBatchSpec() {
  using desktop::Buttons;
  // Built on the first call and shared by every TestCarrier made from it. Control rows hold name,
  // left, top, width, height, tab index and an optional caption. Picture rows are tried in order,
  // so a cool answer wins over cash on delivery. Question rows give the default button as 1 or 2,
  // which the transcript shows as yes or no.
  static const CarrierFormSpec formRow{
      .formName = "TestCarrier",
      .caption = "試験運送",
      .family = CarrierFamily::BatchWaybill,
      .clientWidth = 11820,
      .clientHeight = 7620,
      .controls = {{"prend", 30, 30, 852, 492, 0},
                   {"prp", 1110, 30, 972, 492, 1},
                   {"VSPrinter1", 0, 570, 11655, 6855, 2},
                   {"kzTovel1", 2190, 90, 945, 345, 3},
                   {"Command3", 5580, 90, 330, 390, 4},
                   {"Command2", 5205, 90, 330, 390, 5},
                   {"Command1", 4035, 90, 1110, 390, 6},
                   {"Label1", 3165, 165, 225, 315, 7, "枚"}},
      .printerFile = "\\vkrtest.vkr",
      .documentName = "試験運輸",
      .baseFace = "ＭＳ Ｐゴシック",
      .baseBold = BaseBold::Unchanged,
      .baseSize = 11,
      .zoom = 85,
      .offsetXBox = "kzNumber4",
      .offsetYBox = "kzNumber3",
      .stockWidth = 11520,
      .stockHeight = 6480,
      .pictures = {{PictureCondition::Cool, "\\試験クール.bmp", -280, -200, 12920, 6380},
                   {PictureCondition::CashOnDelivery, "\\試験代引.bmp", -200, -140, 12920, 6380},
                   {PictureCondition::Always, "\\試験.bmp", -280, -200, 12920, 6380}},
      .questions = {{"クール伝票ですか", "ご確認", Buttons::YesNo, 1, QuestionCondition::Always,
                     AnswerTarget::OpeningAnswer},
                    {"商品の５行と６行目は印字出来ません", "ご案内", Buttons::YesNo, 1,
                     QuestionCondition::NotCoolWithItemLines5And6, AnswerTarget::None},
                    {"「送料」を印字しますか", "確認(送料を含む行)", Buttons::YesNo, 2,
                     QuestionCondition::ItemLineHoldsFee, AnswerTarget::FeeLineAnswer}},
      .history = {HistoryLabelKind::CoolOrNormal, "試験", "試験ｸｰﾙ", false, false},
      .clearsSurface = false,
  };
  return formRow;
}

// A tag form with prp first that clears its surface and prints bold.
inline const CarrierFormSpec& TestTagSpec() {
  // With no questions and no history this form is never asked anything and writes no entry; its
  // four controls include no batch buttons.
  static const CarrierFormSpec formRow{
      .formName = "TestTag",
      .caption = "試験荷札",
      .family = CarrierFamily::Tag,
      .clientWidth = 8640,
      .clientHeight = 6615,
      .controls = {{"prp", 1140, 0, 972, 492, 0},
                   {"prend", 30, 0, 852, 492, 1},
                   {"VSPrinter1", 0, 570, 8500, 5000, 2},
                   {"kzTovel1", 2310, 90, 945, 345, 3}},
      .printerFile = "\\vkrtest_n.vkr",
      .documentName = "試験荷札",
      .baseFace = "ＭＳ Ｐゴシック",
      .baseBold = BaseBold::On,
      .baseSize = 12,
      .zoom = 110,
      .offsetXBox = "kzNumber4",
      .offsetYBox = "kzNumber3",
      .stockWidth = 11520,
      .stockHeight = 4320,
      .pictures = {{PictureCondition::Always, "\\試験.bmp", -260, 30, 7050, 4300}},
      .questions = {},
      .history = {},
      .clearsSurface = true,
  };
  return formRow;
}

// A carrier form whose layout prints one text at column 10, line 2, and notes the
// pass of every build that reached it.
class TestCarrier : public CarrierForm {
 public:
  explicit TestCarrier(const CarrierFormSpec& formRow) : CarrierForm(formRow) {}
  // PassMode of each Layout call: 0 for the build behind the printer dialog, then 1 (print) and 2
  // (preview) per copy, e.g. {0, 1, 2, 1, 2} for one opening and two copies.
  std::vector<int> layoutPasses;
  // Per build, whether its page held a stock picture when the layout began.
  std::vector<bool> pictured;
  std::vector<int> loadedRows;
  // Rows in the order the frame announced them, before any hook ran.
  std::vector<int> rowsBeforePrint;
  std::function<void(int row)> beforeRowPrint;  // what happens between two rows of a batch run

 protected:
  void Layout(CarrierPage& page) override {
    layoutPasses.push_back(PassMode);
    // Page 0 is read before this layout adds anything, so pictured tells whether the frame placed
    // the stock picture first; at(0) throws if the page has none.
    const auto& items = page.printer.Open()->pages.at(0).items;
    pictured.push_back(std::any_of(items.begin(), items.end(), [](const print::PageItem& item) {
      return std::holds_alternative<print::PictureItem>(item);
    }));
    // X and Y include the offset boxes. With zero offsets the text lands at 1440, 480. Per the
    // tests an offset of 10 adds 567 to each, and 2 and -1 give 1553.4 and 423.3.
    page.printer.SetCurrentX(page.X(10));
    page.printer.SetCurrentY(page.Y(2));
    page.printer.SetText("試験");
  }
  void AfterLoadBatchRow(int row) override { loadedRows.push_back(row); }
  void BeforeBatchRowPrint(int row) override {
    // Recorded before the hook, so a hook already sees its own row in rowsBeforePrint.
    rowsBeforePrint.push_back(row);
    if (beforeRowPrint) beforeRowPrint(row);
  }
};

using test_support::ReadBytes;

// The stock picture of a page; nullptr without a page or a picture.
inline const print::PictureItem* Picture(const print::Document* document) {
  if (document == nullptr) return nullptr;
  // Only page 0 is searched, and the first picture item found is returned.
  for (const auto& item : document->pages.at(0).items) {
    if (const auto* picture = std::get_if<print::PictureItem>(&item)) return picture;
  }
  return nullptr;
}

class CarrierFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder comes first so the files written at the end of SetUp land in it.
    folder_ = test_support::FreshTestDataFolder("carrier_frame_");
    // A fatal failure here ends SetUp and gtest skips the test body.
    ASSERT_TRUE(tovelhost::EnsureNumericControlRegistered().ok);
    Program::SetEdition(Edition::Tarvex);
    Program::Forms().Reset();
    Program::Mailbox() = {};
    // Only the two recording printers remain, so no other device can be chosen or printed to.
    print::RemoveAllDevices();
    print::AddDevice(printerA_);
    print::AddDevice(printerB_);
    print::SetDefaultDevice("PrinterA");
    forms::FormRegistry& forms = Program::Forms();
    // Registered before SetMain, which names it; main().Show() then loads it so the frame can read
    // its controls.
    forms.Register<MainStandIn>("OKURISagawa");
    forms.SetMain("OKURISagawa");
    forms.Register("TestCarrier", [] { return std::make_unique<TestCarrier>(TestBatchSpec()); });
    forms.Register("TestTag", [] { return std::make_unique<TestCarrier>(TestTagSpec()); });
    main().Show();
    // The three stock pictures the specs name; tests delete one to see a page built without its
    // picture.
    for (const char* picture : {"試験.bmp", "試験クール.bmp", "試験代引.bmp"})
      std::ofstream(folder_ / picture) << "BM";
  }

  void TearDown() override {
    // Forms are reset before the devices go, and the folder is removed last, after the data folder
    // is reset.
    Program::Forms().Reset();
    Program::Mailbox() = {};
    print::RemoveAllDevices();
    files::ResetDataFolder();
    fs::remove_all(folder_);
  }

  // dynamic_cast on a reference throws std::bad_cast if the main form is not a MainStandIn.
  MainStandIn& main() { return dynamic_cast<MainStandIn&>(Program::Forms().Main()); }
  TestCarrier& form(const char* name = "TestCarrier") {
    return dynamic_cast<TestCarrier&>(*Program::Forms().Get(name));
  }
  // Shown as the main window shows it; the scripted desktop leaves it open.
  TestCarrier& Open(const char* name = "TestCarrier") {
    forms::ShowModal(Program::Forms().Get(name));
    return form(name);
  }

  // The message boxes shown, each as "title | text | buttons | default | answer".
  std::vector<std::string> Boxes() const { return test_support::ShownBoxes(desktop_); }
  int PrinterDialogs() const {
    int dialogs = 0;
    // A bool adds 1 or 0, so this counts the transcript records of kind "printer".
    for (const auto& record : desktop_.GetTranscript().Records()) dialogs += record.kind == "printer";
    return dialogs;
  }
  // Clears the transcript so Boxes and PrinterDialogs count only what happens afterwards.
  void ForgetTranscript() { desktop_.GetTranscript().Clear(); }

  // The stock picture of a form's page built last, its file and its rectangle.
  static void ExpectPicture(const CarrierForm& form, const std::string& file, double left, double top,
                            double right, double bottom) {
    // Built() is the page built last; ASSERT_NE here returns only from ExpectPicture, not from the
    // calling test.
    const print::PictureItem* picture = Picture(form.VSPrinter1->Built());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->file, file);
    // Tolerance, since offsets give fractional positions such as -166.6.
    EXPECT_NEAR(picture->left, left, 1e-9);
    EXPECT_NEAR(picture->top, top, 1e-9);
    EXPECT_NEAR(picture->right, right, 1e-9);
    EXPECT_NEAR(picture->bottom, bottom, 1e-9);
  }

  // A batch-list row: recipient names, amount, copies and designation; blue when asked.
  int AddBatchRow(const std::string& name1, const std::string& amount = "", const std::string& copies = "",
                  bool blue = false, const std::string& designation = "", const std::string& name2 = "") {
    grid::GridControl& list = *main().VSFlexGrid9;
    // Rows() is read before growing, so the returned index is the new row: a grid of 1 row gets
    // row 1.
    const int row = list.Rows();
    list.SetRows(row + 1);
    list.SetTextMatrix(row, 0, std::to_string(row));
    list.SetTextMatrix(row, 1, "依頼" + std::to_string(row));
    list.SetTextMatrix(row, 21, name1);
    list.SetTextMatrix(row, 22, name2);
    list.SetTextMatrix(row, 30, designation);
    list.SetTextMatrix(row, 47, amount);
    list.SetTextMatrix(row, 48, copies);
    // Only columns 1 to 50 are coloured; Blue checks column 1 alone.
    if (blue) list.SetCellBackColor({row, 1, row, 50}, kBlueRow);
    return row;
  }
  bool Blue(int row) { return main().VSFlexGrid9->CellBackColor({row, 1, row, 1}) == kBlueRow; }

  fs::path folder_;
  // Held by the fixture so tests can read printed and set state and refuseFrom after the frame has
  // sent documents.
  std::shared_ptr<RecordingPrinter> printerA_ = std::make_shared<RecordingPrinter>("PrinterA");
  std::shared_ptr<RecordingPrinter> printerB_ = std::make_shared<RecordingPrinter>("PrinterB");
  desktop::ScriptedDesktop desktop_;
  // Declared after desktop_, so it is built after the desktop it installs and destroyed before it.
  desktop::ScopedDesktop installed_{desktop_};
};

}  // namespace tarvex::carriers::testing
