// Batch printing of the batch waybill forms: loading a batch-list row into the main
// window, the batch run over the blue rows, and the row stepping.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "forms/carriers/frame/carrier_form.h"
#include "forms/carriers/frame/main_window_access.h"
#include "forms/services/main_window_services.h"
#include "platform/desktop/desktop.h"
#include "platform/files/lookup_memory.h"
#include "platform/text/amount_cell.h"
#include "platform/text/text_value.h"
#include "platform/text/trim.h"

namespace tarvex::carriers {

namespace {

using desktop::Answer;
using desktop::Buttons;

// Batch-list columns and the main-window boxes they go to, in the order they are
// written: each block's postcode after its address lines, so the main window's
// postcode check sees the new address.
struct RowField {
  int column;
  const char* box;
};
constexpr RowField kRowFields[] = {
    {1, "kzText6"},   {2, "kzText7"},   {3, "kzText8"},   {4, "kzText2"},   {6, "kzText3"},
    {7, "kzText4"},   {8, "kzText5"},   {5, "kzText1"},   {21, "kzText13"}, {22, "kzText14"},
    {23, "kzText15"}, {24, "kzText29"}, {26, "kzText10"}, {27, "kzText11"}, {28, "kzText12"},
    {25, "kzText9"},  {41, "kzText16"}, {42, "kzText17"}, {43, "kzText18"}, {44, "kzText19"},
    {45, "kzText20"}, {46, "kzText21"},
};
constexpr int kAmountColumn = 47;
constexpr int kCopiesColumn = 48;
constexpr int kDesignationColumn = 30;
constexpr int kRecipientName1Column = 21;
constexpr int kRecipientName2Column = 22;
constexpr double kMostCopies = 100;

// Holds the history's numbering for a run printing without questions; the entries are
// numbered once when it ends, however it ends.
class HistoryNumberingHold {
 public:
  explicit HistoryNumberingHold(bool hold) : held_(hold && services::MainWindow() != nullptr) {
    if (held_) services::MainWindow()->HoldHistoryNumbering(true);
  }
  ~HistoryNumberingHold() {
    if (held_ && services::MainWindow() != nullptr) services::MainWindow()->HoldHistoryNumbering(false);
  }
  HistoryNumberingHold(const HistoryNumberingHold&) = delete;
  HistoryNumberingHold& operator=(const HistoryNumberingHold&) = delete;

 private:
  bool held_;
};

}  // namespace

bool CarrierForm::LoadBatchRow(int row) {
  grid::GridControl* list = mainwindow::BatchList();
  if (list == nullptr || row < 1 || row >= list->Rows()) return false;
  auto cell = [&](int col) { return std::string(list->TextMatrix(row, col)); };

  // An amount the amount box cannot hold refuses the whole row before anything is written.
  const std::optional<double> amount = text::AmountCell(cell(kAmountColumn));
  if (!amount) {
    desktop::MsgBox("金額が範囲外です（" + std::to_string(row) + "行目）", Buttons::Ok, "ご案内");
    return false;
  }

  for (const RowField& field : kRowFields) mainwindow::SetText(field.box, cell(field.column));

  // The amount first: the main window's reaction to it edits the designation box, which
  // is written afterwards.
  const bool cashOnDelivery = *amount != 0;
  if (auto* box = mainwindow::Control<tovelhost::KzTovel>("kzTovel1"))
    box->SetValue(cashOnDelivery ? *amount : 0.0);
  const std::string designation = cell(kDesignationColumn);
  if (cashOnDelivery) {
    mainwindow::SetText("kzText24", "=代引");
    mainwindow::SetText("kzText24", mainwindow::Text("kzText24") + designation);
  } else {
    // The designation box keeps its leading "=".
    mainwindow::SetText("kzText24", "");
    mainwindow::SetText("kzText24", designation.empty() ? std::string() : "=" + designation);
  }

  // Copies: the whole part of the row's copies, 2 or more as asked (at most the box's
  // 100), anything else one copy.
  const double copies = std::trunc(text::TextValue(cell(kCopiesColumn)));
  kzTovel1->SetValue(copies >= 2 ? std::min(copies, kMostCopies) : 1.0);

  AfterLoadBatchRow(row);
  return true;
}

bool CarrierForm::IsBlueRow(int row) const {
  grid::GridControl* list = mainwindow::BatchList();
  return list != nullptr && list->CellBackColor({row, 1, row, 1}) == kBlueRow;
}

void CarrierForm::Command1_Click() {
  // The batch run is one run of work: what its sheets look for is found once.
  const files::LookupRun run;
  PassMode = 2;
  grid::GridControl* list = mainwindow::BatchList();
  if (list == nullptr || list->Rows() < 2) return;
  if (list->Row() < 2) list->SetRow(1);
  if (list->Row() > 1) {
    const Answer start =
        desktop::MsgBox(std::to_string(list->Row()) +
                            "　行目からです。よろしいですか\r\r「いいえ」は先頭(1行目)からにセットします",
                        Buttons::YesNoCancel, "途中からの処理　確認のご案内", 3);
    if (start == Answer::Cancel) return;
    if (start == Answer::No) list->SetRow(1);
  }
  const int first = list->Row();
  const int last = list->Rows() - 1;
  const int lastCol = list->Cols() - 1;

  // With no blue row from the start row down, every row from there becomes blue.
  bool anyBlue = false;
  for (int r = first; r <= last && !anyBlue; ++r)
    anyBlue = list->CellBackColor({r, 1, r, lastCol}) == kBlueRow;
  if (!anyBlue) list->SetCellBackColor({first, 1, last, lastCol}, kBlueRow);

  // The first blue row the run can load is previewed. A refused row is reported once and
  // left out of the run.
  std::set<int> refused;
  for (int r = first; r <= last; ++r) {
    if (!IsBlueRow(r)) continue;
    if (LoadBatchRow(r)) {
      BuildPage();
      break;
    }
    refused.insert(r);
  }

  const Answer mode = desktop::MsgBox(
      "一括実行を実行してよろしいですか(青色行/現在セル位置より最終行まで)\r\r「いいえ」は逐次確認(青色行/"
      "現在セル位置より最終行まで)",
      Buttons::YesNoCancel, "ご案内", 1);
  if (mode == Answer::Cancel) return;
  const bool allAtOnce = mode == Answer::Yes;

  int sheets = 0;
  {
    const HistoryNumberingHold hold(allAtOnce);
    for (int r = first; r <= last; ++r) {
      if (!IsBlueRow(r) || refused.contains(r)) continue;
      if (!LoadBatchRow(r)) continue;
      BeforeBatchRowPrint(r);
      if (allAtOnce) {
        const Press press = PrintPress();
        sheets += press.sent;
        // A sheet that could not be printed ends the run there.
        if (press.failed) break;
        continue;
      }
      PassMode = 2;
      BuildPage();
      const std::string name = text::TrimBlanks(std::string(list->TextMatrix(r, kRecipientName1Column)) +
                                                std::string(list->TextMatrix(r, kRecipientName2Column)));
      const Answer print = desktop::MsgBox(name + "　様を 印字しますか", Buttons::YesNoCancel,
                                           "ご案内  " + std::to_string(r) + "行目", 1);
      if (print == Answer::Yes) {
        const Press press = PrintPress();
        sheets += press.sent;
        if (press.failed) break;
      }
      if (print == Answer::Cancel) break;
    }
  }
  desktop::MsgBox("一括印字処理を完了\r\r" + std::to_string(sheets) + "枚　印字しました", Buttons::Ok,
                  "ご案内");
}

void CarrierForm::StepTo(int row) {
  grid::GridControl* list = mainwindow::BatchList();
  list->SetRow(row);
  stepping_ = true;
  const bool loaded = LoadBatchRow(row);
  stepping_ = false;
  // A refused row leaves the fields, and so the page, as they were.
  if (!loaded) return;
  PassMode = 2;
  BuildPage();
}

void CarrierForm::Command2_Click() {
  grid::GridControl* list = mainwindow::BatchList();
  if (list == nullptr || list->Rows() < 2 || list->Row() <= 1) return;
  StepTo(list->Row() - 1);
}

void CarrierForm::Command3_Click() {
  grid::GridControl* list = mainwindow::BatchList();
  if (list == nullptr || list->Rows() < 2 || list->Row() + 1 >= list->Rows()) return;
  StepTo(list->Row() + 1);
}

}  // namespace tarvex::carriers
