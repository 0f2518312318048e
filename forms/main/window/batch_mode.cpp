// Batch mode: Check5 shows the batch list in place of the shipment list, with the import
// button CSV,TXT処理 and 総てｸﾘｱ; the import fills the batch list and repaints it.
#include <string>
#include <utility>

#include "forms/main/main_data/list_files.h"
#include "forms/main/window/okuri_sagawa.h"
#include "platform/desktop/desktop.h"

namespace tarvex::main_window {

namespace {

using desktop::Answer;
using desktop::Buttons;

constexpr char kOpenImport[] = "csv､txt処理を開きますか";
constexpr char kGuideTitle[] = "ご案内";

// A cell the import could not read holds "?"; it is shown in red.
constexpr forms::Color kUnreadCell = forms::Rgb(255, 100, 100);

// The batch-list columns fitted to their contents after an import.
constexpr std::pair<int, int> kFittedColumns[] = {{0, 3},   {5, 8},   {21, 23}, {25, 28},
                                                  {30, 30}, {41, 46}, {48, 48}};

}  // namespace

void OKURISagawa::Check5_Click() {
  const bool on = Check5->Value() != 0;
  VSFlexGrid1->SetVisible(!on);
  VSFlexGrid9->SetVisible(on);
  Command53->SetVisible(on);
  Command56->SetVisible(on);
  if (on && VSFlexGrid9->Rows() == 1 &&
      desktop::MsgBox(kOpenImport, Buttons::YesNo, kGuideTitle) == Answer::Yes) {
    Command53_Click();
  }
}

void OKURISagawa::Command53_Click() {
  grid::GridControl& list = *VSFlexGrid9;
  VSFlexGrid1->SetVisible(false);
  list.SetVisible(true);
  OpenForm("csvtxt");

  for (const auto& [first, last] : kFittedColumns) list.AutoSize(first, last);
  const int lastRow = list.Rows() - 1;
  const int lastCol = list.Cols() - 1;
  // The bands over every row, the header included: no row stays blue.
  if (list.Rows() >= 2) {
    list.SetCellBackColor({0, 0, lastRow, 20}, main_data::kBandSender);
    list.SetCellBackColor({0, 21, lastRow, 29}, main_data::kBandRecipient);
    list.SetCellBackColor({0, 30, lastRow, lastCol}, main_data::kBandRest);
    list.SetCellBackColor({0, 0, 0, 0}, main_data::kBatchCorner);
  }
  if (list.Rows() > 1 && list.Row() == 0) list.SetRow(1);
  RenumberLists();
  for (int row = 1; row <= lastRow; ++row) {
    list.ForEachText(row, [&](int col, std::string_view text) {
      if (col >= 1 && col <= lastCol && text.find('?') != std::string::npos)
        list.SetCellBackColor({row, col, row, col}, kUnreadCell);
    });
  }
}

}  // namespace tarvex::main_window
