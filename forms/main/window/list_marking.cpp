// What the operator does to the lists with the mouse and with 解除 and 白紙: blue rows
// in the batch list, the row filter, the shipment list's zones and its move to top,
// and the memo grid that grows while it has the focus. Colours, heights and the memo's
// size live in the grids only and are never saved.
#include <algorithm>
#include <string>

#include "forms/main/main_data/list_files.h"
#include "forms/main/window/okuri_sagawa.h"
#include "platform/desktop/desktop.h"
#include "platform/text/trim.h"

namespace tarvex::main_window {

namespace {

using desktop::Answer;
using desktop::Buttons;

constexpr forms::Color kWhite = forms::Rgb(255, 255, 255);
// The shipment list's zones as its click repaints them, and the current-row highlight.
constexpr forms::Color kZoneRecipient = forms::Rgb(250, 234, 200);
constexpr forms::Color kCurrentRow = forms::Rgb(200, 255, 200);

constexpr char kFilterPrompt[] = "「解除」で全てを表示します";
constexpr char kFilterTitle[] = "絞込の入力をして下さい";
constexpr char kBlankOneCell[] = "本当に白紙にしてよろしいですか";
constexpr char kBlankOneCellTitle[] = "ご確認(現在セルのみ)";
constexpr char kBlankRange[] = "本当に指定された範囲の行を白紙にしてよろしいですか";
constexpr char kConfirmTitle[] = "ご確認";
constexpr char kMoveToTop[] = "データを最上段に移動しますか";

// The memo grid's collapsed size and the margins of its expanded one.
constexpr int kMemoWidth = 1805;
constexpr int kMemoHeight = 705;
constexpr int kMemoRightMargin = 500;
constexpr int kMemoBottomMargin = 600;

// Columns 1 to the last of rows `first` to `last`.
grid::CellRange DataCells(const grid::Grid& list, int first, int last) {
  return {first, 1, last, list.Cols() - 1};
}

void ToggleBlue(grid::Grid& list, int row) {
  list.SetCellBackColor(DataCells(list, row, row),
                        OKURISagawa::IsBlueRow(list, row) ? kWhite : OKURISagawa::kBlueRow);
}

bool RowContains(const grid::Grid& list, int row, const std::string& text) {
  for (int col = 1; col < list.Cols(); ++col) {
    if (list.TextMatrix(row, col).find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

bool OKURISagawa::IsBlueRow(const grid::Grid& list, int row) {
  return list.CellBackColor({row, 1, row, 1}) == kBlueRow;
}

// The handlers of the list commands, batch mode (batch_mode.cpp), the saved lists
// (saved_lists.cpp) and the carrier codes (carrier_codes.cpp).
void OKURISagawa::BindListAndCodeHandlers() {
  VSFlexGrid9->MouseUp = [this](int button, int, double, double) {
    if (button == forms::kLeftButton) MarkBatchRows();
    if (button == forms::kRightButton) FilterRows(*VSFlexGrid9);
  };
  if (edition_->listGridEvents) {
    VSFlexGrid1->MouseUp = [this](int button, int, double, double) {
      if (button == forms::kRightButton) FilterRows(*VSFlexGrid1);
    };
    VSFlexGrid1->Click = [this] {
      if (VSFlexGrid1->Row() > 0) RepaintShipmentList();
    };
    VSFlexGrid1->RowColChange = [this] { RepaintShipmentList(); };
    VSFlexGrid1->DblClick = [this] { VSFlexGrid1_DblClick(); };
  }
  VSFlexGrid2->GotFocus = [this] {
    VSFlexGrid2->SetWidth(Width() - VSFlexGrid2->Left() - kMemoRightMargin);
    VSFlexGrid2->SetHeight(Height() - VSFlexGrid2->Top() - kMemoBottomMargin);
  };
  VSFlexGrid2->LostFocus = [this] {
    VSFlexGrid2->SetWidth(kMemoWidth);
    VSFlexGrid2->SetHeight(kMemoHeight);
  };
  Command19->Click = [this] { Command19_Click(); };
  Command7->Click = [this] { Command7_Click(); };

  Command57->Click = [this] { Command57_Click(); };
  Command58->Click = [this] { Command58_Click(); };
  Command56->Click = [this] { Command56_Click(); };
  Check5->Click = [this] { Check5_Click(); };
  // Shift (alone) with the right button hides the batch-mode switch for the run.
  Check5->MouseUp = [this](int button, int shift, double, double) {
    if (button != forms::kRightButton || shift != forms::kShiftMask) return;
    Check5->SetValue(0);
    Check5->SetVisible(false);
  };
  Command53->Click = [this] { Command53_Click(); };

  Label9->Click = [this] { Label9_Click(); };
  // Label10 is a caption only where the customer code is not kept.
  if (edition_->customerCode) Label10->Click = [this] { Label10_Click(); };
  Label39->Click = [this] { Label39_Click(); };
}

void OKURISagawa::MarkBatchRows() {
  grid::GridControl& list = *VSFlexGrid9;
  if (list.Rows() < 2) return;
  const int last = list.Rows() - 1;
  if (list.MouseCol() != 0) return;
  if (list.MouseRow() == 0) {
    // The top-left cell: every row takes the opposite of row 1's state.
    list.SetCellBackColor(DataCells(list, 1, last), IsBlueRow(list, 1) ? kWhite : kBlueRow);
    list.Select(1, 1, 1, 1);
  } else if (list.MouseRow() > 0) {
    // Each row of the range toggles by itself, whichever way the drag went.
    const grid::CellRange range = list.NormalizedSelection();
    for (int row = std::max(range.row1, 1); row <= range.row2; ++row) ToggleBlue(list, row);
    list.SetRow(list.RowSel());
  }
}

void OKURISagawa::FilterRows(grid::GridControl& list) {
  const std::string answer = desktop::InputBox(kFilterPrompt, kFilterTitle, "");
  if (text::NullTrimmed(answer).empty()) return;
  // The text as typed, trailing blanks included; a row hidden before stays hidden.
  for (int row = 1; row < list.Rows(); ++row) {
    if (!RowContains(list, row, answer)) list.SetRowHeight(row, 0);
  }
}

void OKURISagawa::Command19_Click() {
  if (Check5->Value() != 0) {
    grid::GridControl& list = *VSFlexGrid9;
    if (list.Rows() < 2) return;
    list.SetRowHeightAll(list.RowHeight(0));
    list.SetCellBackColor(DataCells(list, 1, list.Rows() - 1), kWhite);
  } else {
    VSFlexGrid1->SetRowHeightAll(VSFlexGrid1->RowHeight(0));
  }
}

void OKURISagawa::Command7_Click() {
  grid::GridControl& list = ShownList();
  if (&list == &*VSFlexGrid9 && list.Row() <= 0) return;
  const grid::CellRange range = list.NormalizedSelection();
  Answer answer;
  if (range.row1 == range.row2 && range.col1 == range.col2) {
    answer = desktop::MsgBox(kBlankOneCell, Buttons::YesNoCancel, kBlankOneCellTitle, 3);
  } else {
    const std::string question = std::to_string(range.row1) + " 行から " + std::to_string(range.row2) +
                                 "　行まで\r\r(" + std::string(list.TextMatrix(0, range.col1)) + ")  " +
                                 std::to_string(range.col1) + " 列から (" + std::string(list.TextMatrix(0, range.col2)) +
                                 ")  " + std::to_string(range.col2) + "　列まで\r\r" + kBlankRange;
    answer = desktop::MsgBox(question, Buttons::YesNoCancel, kConfirmTitle, 3);
  }
  if (answer == Answer::Yes && list.Row() >= 1) list.SetCellText(range, "");
}

void OKURISagawa::RepaintShipmentList() {
  grid::GridControl& list = *VSFlexGrid1;
  if (list.Rows() <= 1) return;
  const int last = list.Rows() - 1;
  list.SetCellBackColor({1, 0, last, 20}, main_data::kBandSender);
  list.SetCellBackColor({1, 21, last, 29}, kZoneRecipient);
  list.SetCellBackColor({1, 30, last, list.Cols() - 1}, main_data::kBandRest);
  if (list.Row() > 0) list.SetCellBackColor(DataCells(list, list.Row(), list.Row()), kCurrentRow);
}

void OKURISagawa::VSFlexGrid1_DblClick() {
  grid::GridControl& list = *VSFlexGrid1;
  if (list.MouseRow() <= 0 || list.Rows() <= 2 || list.Row() <= 1) return;
  if (desktop::MsgBox(kMoveToTop, Buttons::YesNoCancel, kConfirmTitle) != Answer::Yes) return;
  // Only the texts move; the new first row has no colours of its own.
  const int moved = list.Row() + 1;
  list.InsertRow(1);
  list.SetRow(moved);
  for (int col = 0; col < list.Cols(); ++col) list.SetTextMatrix(1, col, list.TextMatrix(moved, col));
  list.RemoveRow(moved);
  list.SetRow(1);
  RenumberLists();
}

}  // namespace tarvex::main_window
