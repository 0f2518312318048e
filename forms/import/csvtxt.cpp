/*
 * Builds the CSV/TXT import window: its buttons, the separation options, the check boxes, a frame
 * of 27 numbered field boxes with their labels, and the work grid. Box(k) and BoxLabel(k) reach
 * the k-th kzNumber and Label through member-pointer tables. DesignFieldBoxes uses those tables to
 * lay out each row of kFieldBoxes and to hook every box's Change to BoxChanged(k). Form_Load
 * places the window relative to the main window, then runs Command10_Click. MappedColumns reads
 * every box back into a column map indexed from 1.
 */
#include "forms/import/csvtxt.h"

#include <algorithm>
#include <string>

#include "platform/files/paths.h"
#include "platform/forms/form_registry.h"
#include "platform/program/program.h"
#include "platform/text/cp932.h"

namespace tarvex::import {

namespace {

using forms::Rgb;

constexpr int kClientWidth = 15000;
constexpr int kClientHeight = 9600;
constexpr int kGridTop = 2820;
// The window opens this far right of and below the main window's corner.
constexpr int kBelowMain = 3000;
constexpr int kRightOfMain = 1000;

// Each row of the frame, and how far a label's text reaches per code page 932 byte.
constexpr int kFrameRowTop = 300;
constexpr int kFrameRowStep = 420;
constexpr int kGroupLabelWidth = 1260;
constexpr int kLabelTwipsPerByte = 100;
constexpr int kBoxWidth = 600;
constexpr int kBoxHeight = 300;
constexpr int kGap = 90;

// Entry k-1 is member kzNumber<k>, so this order is what ties the box numbers in kFieldBoxes to
// controls. kLabelSlots keeps the same order for the labels.
const std::array<forms::Slot<forms::KzNumber> csvtxt::*, kFieldBoxCount> kBoxSlots = {
    &csvtxt::kzNumber1,  &csvtxt::kzNumber2,  &csvtxt::kzNumber3,  &csvtxt::kzNumber4,  &csvtxt::kzNumber5,
    &csvtxt::kzNumber6,  &csvtxt::kzNumber7,  &csvtxt::kzNumber8,  &csvtxt::kzNumber9,  &csvtxt::kzNumber10,
    &csvtxt::kzNumber11, &csvtxt::kzNumber12, &csvtxt::kzNumber13, &csvtxt::kzNumber14, &csvtxt::kzNumber15,
    &csvtxt::kzNumber16, &csvtxt::kzNumber17, &csvtxt::kzNumber18, &csvtxt::kzNumber19, &csvtxt::kzNumber20,
    &csvtxt::kzNumber21, &csvtxt::kzNumber22, &csvtxt::kzNumber23, &csvtxt::kzNumber24, &csvtxt::kzNumber25,
    &csvtxt::kzNumber26, &csvtxt::kzNumber27};
const std::array<forms::Slot<forms::Label> csvtxt::*, kFieldBoxCount> kLabelSlots = {
    &csvtxt::Label1,  &csvtxt::Label2,  &csvtxt::Label3,  &csvtxt::Label4,  &csvtxt::Label5,  &csvtxt::Label6,
    &csvtxt::Label7,  &csvtxt::Label8,  &csvtxt::Label9,  &csvtxt::Label10, &csvtxt::Label11, &csvtxt::Label12,
    &csvtxt::Label13, &csvtxt::Label14, &csvtxt::Label15, &csvtxt::Label16, &csvtxt::Label17, &csvtxt::Label18,
    &csvtxt::Label19, &csvtxt::Label20, &csvtxt::Label21, &csvtxt::Label22, &csvtxt::Label23, &csvtxt::Label24,
    &csvtxt::Label25, &csvtxt::Label26, &csvtxt::Label27};

constexpr char kDateTip[] =
    "データ形式　西暦対応　2020年1月1日、1月1日、2020/1/1、1/1　(1=01もOK)　　全角/半角共に可能　年が無い場合は9999年";
constexpr char kTimeTip[] =
    "データ形式　午前中、14時?\?\?\?、※(時?\?\?\?)は先頭のみ数値ならOK　全角/半角共に可能　00時は無効　1-24時まで";

}  // namespace

csvtxt::csvtxt() : Form("csvtxt") {}

// k is 1-based, and at() throws std::out_of_range for any k outside 1 to kFieldBoxCount. For
// example, Box(0) asks for index size_t(-1) and throws.
forms::KzNumber& csvtxt::Box(int k) const {
  return *(this->*kBoxSlots.at(static_cast<std::size_t>(k - 1)));
}

forms::Label& csvtxt::BoxLabel(int k) const {
  return *(this->*kLabelSlots.at(static_cast<std::size_t>(k - 1)));
}

void csvtxt::Design() {
  SetCaption("CSV、TXT処理");
  SetClientSize(kClientWidth, kClientHeight);
  // Form_Load places the window by the main window.
  SetStartUpPosition(forms::StartUpPosition::Manual);

  struct Button {
    forms::Slot<forms::CommandButton>& button;
    const char* caption;
    const char* tip;
    int left, top, width, height;
  };
  const Button buttons[] = {
      {Command1, "ファイル読込",
       "csv/txt　ファイル読込　ダブルクォーテーションカットやカンマ白紙処理も実行されます。", 120, 120, 1560, 480},
      {Command4, "両サイド余白ｶｯﾄ", "範囲又は1つのセル", 3360, 120, 1620, 420},
      {Command6, "文字内余白ｶｯﾄ", "範囲又は1つのセル", 5040, 120, 1500, 420},
      {Command5, "コピー", "範囲", 6600, 120, 900, 420},
      {Command8, "行削除", "範囲可能", 7560, 120, 900, 420},
      {Command7, "全抹消", "", 8520, 120, 900, 420},
      {Command3, "閉じる", "", 13680, 120, 1200, 480},
      {Command2, "セット", "一覧一括表にセットします 行範囲選択が無い場合は全てとなります", 13080, 780, 1800, 540},
      {Command9, "記憶", "", 13080, 1860, 840, 360},
      {Command10, "呼出", "", 14040, 1860, 840, 360},
  };
  for (const Button& b : buttons) {
    b.button->SetCaption(b.caption);
    b.button->SetToolTipText(b.tip);
    b.button->Move(b.left, b.top, b.width, b.height);
  }
  Option1->SetCaption("カンマ区切");
  Option1->Move(1800, 90, 1440, 255);
  Option2->SetCaption("区切自動");
  Option2->SetToolTipText("タブ区切りでない判定をした場合、カンマで処理をします");
  Option2->Move(1800, 360, 1440, 255);
  // Automatic, meaning tabs or commas, is the default separation; Command1_Click uses Comma only
  // when Option1 is chosen.
  Option2->SetValue(true);
  Check2->SetCaption("ソート並替移動");
  Check2->Move(9600, 180, 1800, 300);
  Check1->SetCaption("追記");
  Check1->SetToolTipText("一括一覧表に追記処理します");
  Check1->Move(13080, 1410, 840, 300);
  Check3->SetCaption("１枚");
  Check3->Move(14040, 1410, 840, 300);

  Frame1->SetCaption("一括受渡　各列番号を入力して下さい　 0は未使用");
  Frame1->Move(120, 660, 12840, 2040);
  DesignFieldBoxes();

  // There is one column more than kFieldColumns because fixed column 0 holds the row numbers,
  // headed "列" in fixed row 0.
  VSFlexGrid1->SetCols(kFieldColumns + 1);
  VSFlexGrid1->SetRows(2);
  VSFlexGrid1->SetFixedRows(1);
  VSFlexGrid1->SetFixedCols(1);
  VSFlexGrid1->SetTextMatrix(0, 0, "列");
  VSFlexGrid1->Move(120, kGridTop, kClientWidth - 240, kClientHeight - kGridTop - 120);

  Command1->Click = [this] { Command1_Click(); };
  Command2->Click = [this] { Command2_Click(); };
  Command3->Click = [this] { Command3_Click(); };
  Command4->Click = [this] { Command4_Click(); };
  Command5->Click = [this] { Command5_Click(); };
  Command6->Click = [this] { Command6_Click(); };
  Command7->Click = [this] { Command7_Click(); };
  Command8->Click = [this] { Command8_Click(); };
  Command9->Click = [this] { Command9_Click(); };
  Command10->Click = [this] { Command10_Click(); };
  Check2->Click = [this] { Check2_Click(); };
  Check3->Click = [this] { Check3_Click(); };
}

void csvtxt::DesignFieldBoxes() {
  Label28->SetCaption("送り元　 (元)");
  Label29->SetCaption("お届け先(先)");
  for (int row = 0; row < 2; ++row) {
    forms::Label& group = row == 0 ? *Label28 : *Label29;
    group.SetContainer(&*Frame1);
    group.Move(120, kFrameRowTop + row * kFrameRowStep + 30, kGroupLabelWidth, 255);
  }
  // Each row of the frame from the left, its boxes in their order of place.
  for (BoxRow row : {BoxRow::Sender, BoxRow::Recipient, BoxRow::Goods, BoxRow::Last}) {
    std::vector<const FieldBox*> inRow;
    for (const FieldBox& field : kFieldBoxes) {
      if (field.row == row) inRow.push_back(&field);
    }
    std::sort(inRow.begin(), inRow.end(), [](const FieldBox* a, const FieldBox* b) { return a->place < b->place; });
    // A row's top comes from its BoxRow value: value n sits at 300 + n × 420 twips, so the enum's
    // values fix the vertical order.
    const int top = kFrameRowTop + static_cast<int>(row) * kFrameRowStep;
    int left = 120 + kGroupLabelWidth;
    for (const FieldBox* field : inRow) {
      forms::Label& label = BoxLabel(field->box);
      forms::KzNumber& box = Box(field->box);
      // Label width follows the caption's code page 932 byte count. A two-character full-width
      // caption is 4 bytes, giving 4 × 100 + 60 = 460 twips, and its box starts right after.
      const int labelWidth = static_cast<int>(text::Cp932Length(field->label)) * kLabelTwipsPerByte + 60;
      label.SetContainer(&*Frame1);
      label.SetCaption(field->label);
      label.Move(left, top + 30, labelWidth, 255);
      left += labelWidth;
      box.SetContainer(&*Frame1);
      // 0 is allowed, and per the frame caption it means the field uses no column.
      box.SetRange(0, kMaxColumn);
      box.SetFormat("###0");
      box.SetBackColor(field->color);
      box.Move(left, top, kBoxWidth, kBoxHeight);
      left += kBoxWidth + kGap;
      // k is captured by value, so each Change handler keeps its own box number after the loop
      // moves on.
      const int k = field->box;
      box.Change = [this, k] { BoxChanged(k); };
    }
  }
  // Boxes 25 and 26, and their labels, carry the date-format and time-format tips.
  for (int k : {25, 26}) {
    const char* tip = k == 25 ? kDateTip : kTimeTip;
    Box(k).SetToolTipText(tip);
    BoxLabel(k).SetToolTipText(tip);
  }
}

void csvtxt::Form_Load() {
  forms::FormRegistry& registry = Program::Forms();
  if (registry.HasMain()) {
    const forms::Form& main = registry.Main();
    // Only the position is set, 1000 twips right of and 3000 below the main window's corner; with
    // no main window the window is not moved.
    Move(main.Left() + kRightOfMain, main.Top() + kBelowMain);
  }
  // Loading the saved column map here refills the field boxes each time the window opens.
  Command10_Click();
}

void csvtxt::Form_Resize() {
  // A window too small for the grid leaves it as it was.
  const int width = Width() - 300;
  // The grid keeps its left and top and takes the window's width less 300 and the height below its
  // top less 600. A 15300 by 10000 window with the grid at 2820 gives a 15000 by 6580 grid.
  const int height = Height() - VSFlexGrid1->Top() - 600;
  if (width > 0 && height > 0) VSFlexGrid1->Move(VSFlexGrid1->Left(), VSFlexGrid1->Top(), width, height);
}

void csvtxt::Command3_Click() {
  Unload();
}

std::array<int, kFieldBoxCount + 1> csvtxt::MappedColumns() const {
  // Index 0 stays 0 and unused, so columns[k] is field box k's value, truncated to int.
  std::array<int, kFieldBoxCount + 1> columns{};
  for (int k = 1; k <= kFieldBoxCount; ++k) columns[static_cast<std::size_t>(k)] = static_cast<int>(Box(k).Value());
  return columns;
}

}  // namespace tarvex::import
