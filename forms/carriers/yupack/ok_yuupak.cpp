/*
 * Builds the specs of the two Yu-Pack batch forms from one shared row and gives YuPackForm its
 * delivery-notice options. The constructor creates the frame and the three options only when batch
 * printing is on. Design then sets their font and hooks each option's click to OptionClick, which
 * selects the main window's option of the same number. AfterLoadBatchRow reads the loaded row's
 * notice text and selects the matching main-window option, and during a row step also the form's
 * own option. Each form's Layout passes the page to its layout function.
 */
#include "forms/carriers/yupack/ok_yuupak.h"

#include <string>
#include <vector>

#include "forms/carriers/frame/main_window_access.h"
#include "forms/carriers/yupack/yupack_layout.h"
#include "platform/program/program.h"

namespace tarvex::carriers {

namespace {

// The batch list column holding each row's notice text, read by AfterLoadBatchRow.
constexpr int kNoticeColumn = 32;
// Design gives this size only to Frame4; the options take the face but keep their own size.
constexpr double kNoticeFontSize = 8.25;
constexpr std::string_view kNoticeFont = "ＭＳ Ｐゴシック";

// What both rows share: family, printer (the Yamato form's), font, zoom and label.
CarrierFormSpec YuPackRow() {
  return CarrierFormSpec{
      .family = CarrierFamily::BatchWaybill,
      .startUpPosition = forms::StartUpPosition::CenterScreen,
      .printerFile = "\\vkrkuromepr.vkr",
      .baseFace = "ＭＳ Ｐゴシック",
      .baseBold = BaseBold::Unchanged,
      .baseSize = 11,
      .zoom = 85,
      .questions = {},
      .history = {HistoryLabelKind::Fixed, "ゆうﾊﾟｯｸ", "", true, true},
      .clearsSurface = true,
  };
}

// The buttons, the copies box and the notice frame; the forms differ in the frame's left
// edge and in the tab order, given here as the indices of prp, prend and Option1 to
// Option3.
struct TabOrder {
  // The fixed controls take tab indices 2 to 8, so these five must share 0, 1, 9, 10 and 11
  // between them to keep every index distinct.
  int prp, prend, option1, option2, option3;
};
// Each entry gives name, left, top, width, height and tab index, then a caption and a container
// where needed; only the three options name Frame4 as their container.
std::vector<ControlPlace> YuPackControls(int frameLeft, const TabOrder& tab) {
  return {
      {"prp", 1110, 0, 972, 492, tab.prp},
      {"prend", 30, 0, 852, 492, tab.prend},
      {"VSPrinter1", 0, 540, 11655, 6855, 2},
      {"kzTovel1", 2190, 60, 945, 345, 3},
      {"Command1", 3990, 120, 1110, 390, 4},
      {"Command2", 5160, 120, 330, 390, 5},
      {"Command3", 5535, 120, 330, 390, 6},
      {"Label1", 3120, 195, 225, 315, 7, "部"},
      {"Frame4", frameLeft, 90, 1995, 405, 8, "お届け通知"},
      {"Option1", 90, 180, 735, 165, tab.option1, "必要", "Frame4"},
      {"Option2", 750, 180, 705, 165, tab.option2, "不用", "Frame4"},
      {"Option3", 1470, 180, 435, 195, tab.option3, "無", "Frame4"},
  };
}

// The notice a batch row asks for: 1 "必要" anywhere, else 2 "不要" anywhere, else 3.
int NoticeOption(const std::string& text) {
  // The first test wins, so a text holding both words gives 1; an empty cell gives 3.
  if (text.find("必要") != std::string::npos) return 1;
  if (text.find("不要") != std::string::npos) return 2;
  return 3;
}

}  // namespace

const CarrierFormSpec& OKyuupak1Spec() {
  // Built once, on the first call; the static keeps the reference that the form's constructor
  // takes valid.
  static const CarrierFormSpec formRow = [] {
    CarrierFormSpec row = YuPackRow();
    row.formName = "OKyuupak1";
    row.caption = "ゆうパック";
    row.clientWidth = 11745;
    row.clientHeight = 7470;
    // prp takes the first focus, and the options come in reverse, Option3 at 9 before Option1 at
    // 11.
    row.controls = YuPackControls(6240, {0, 1, 11, 10, 9});
    row.documentName = "ゆうパック";
    row.offsetXBox = "kzNumber29";
    row.offsetYBox = "kzNumber30";
    // 8.1 × 4.5 inches.
    row.stockWidth = 11664;
    row.stockHeight = 6480;
    row.pictures = {{PictureCondition::Always, "\\ゆうパック.bmp", -50, 0, 11800, 6390}};
    row.earlierPictures = {{PictureCondition::Always, "C:\\dvwinv5\\ゆうパック.bmp", -50, 0, 11800, 6390}};
    return row;
  }();
  return formRow;
}

const CarrierFormSpec& OKyuupak2Spec() {
  static const CarrierFormSpec formRow = [] {
    CarrierFormSpec row = YuPackRow();
    row.formName = "OKyuupak2";
    row.caption = "ゆうパック 着払";
    row.clientWidth = 11790;
    row.clientHeight = 7515;
    // 閉じる takes the first focus.
    row.controls = YuPackControls(6150, {1, 0, 9, 10, 11});
    row.documentName = "ゆうパック(着払)";
    row.offsetXBox = "kzNumber31";
    row.offsetYBox = "kzNumber32";
    // quilmar's main window has no kzNumber31 or kzNumber32.
    row.earlierOffsetXBox = "kzNumber29";
    row.earlierOffsetYBox = "kzNumber30";
    // 8.2 × 5 inches.
    row.stockWidth = 11808;
    row.stockHeight = 7200;
    row.pictures = {{PictureCondition::Always, "\\ゆうパック着払.bmp", -5, 50, 11900, 7080}};
    row.earlierPictures = {{PictureCondition::Always, "C:\\dvwinv5\\ゆうパック着払.bmp", -5, 50, 11900, 7080}};
    return row;
  }();
  return formRow;
}

// Without batch printing the optionals stay empty, and Own, Design and OptionClick find no
// options.
YuPackForm::YuPackForm(const CarrierFormSpec& formRow) : CarrierForm(formRow) {
  if (HasBatchPrinting()) {
    Frame4.emplace(this, "Frame4");
    Option1.emplace(this, "Option1");
    Option2.emplace(this, "Option2");
    Option3.emplace(this, "Option3");
  }
}

forms::OptionButton* YuPackForm::Own(int number) {
  // Any number other than 1 or 2 maps to Option3.
  auto& option = number == 1 ? Option1 : number == 2 ? Option2 : Option3;
  return option ? option->Pointer() : nullptr;
}

void YuPackForm::Design() {
  CarrierForm::Design();
  if (!Frame4) return;
  (*Frame4)->SetFontName(std::string(kNoticeFont));
  (*Frame4)->SetFontSize(kNoticeFontSize);
  for (int number = 1; number <= 3; ++number) {
    forms::OptionButton* option = Own(number);
    if (option == nullptr) continue;
    option->SetFontName(std::string(kNoticeFont));
    // number is captured by value, so each button reports its own number.
    option->Click = [this, number] { OptionClick(number); };
  }
}

void YuPackForm::OptionClick(int number) {
  forms::OptionButton* own = Own(number);
  // Only a button that is now selected acts, so a button being cleared leaves the main window
  // alone.
  if (own == nullptr || !own->Value()) return;
  // The main window's control is looked up by name, "Option1" to "Option3"; when it is absent
  // nothing is set.
  if (auto* main = mainwindow::Control<forms::OptionButton>("Option" + std::to_string(number))) main->SetValue(true);
}

void YuPackForm::AfterLoadBatchRow(int row) {
  grid::GridControl* list = mainwindow::BatchList();
  // Without a batch list neither the main window nor the form changes.
  if (list == nullptr) return;
  // For example, a cell holding "通知必要" gives 1 and selects the main window's "Option1".
  const int number = NoticeOption(std::string(list->TextMatrix(row, kNoticeColumn)));
  if (auto* main = mainwindow::Control<forms::OptionButton>("Option" + std::to_string(number))) main->SetValue(true);
  // A batch run leaves the form's own options as they are; a step brings them in line.
  if (RowStepping()) {
    if (forms::OptionButton* own = Own(number)) own->SetValue(true);
  }
}

void OKyuupak1::Layout(CarrierPage& page) {
  LayoutYuPack(page);
}

void OKyuupak2::Layout(CarrierPage& page) {
  LayoutYuPackCollect(page);
}

}  // namespace tarvex::carriers
