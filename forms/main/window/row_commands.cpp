// Row addition, insertion and deletion on the shown list; each change that goes through
// ends with the lists renumbered.
#include <algorithm>
#include <string>

#include "forms/main/main_data/list_files.h"
#include "forms/main/window/list_text.h"
#include "forms/main/window/okuri_sagawa.h"
#include "forms/services/row_limit.h"
#include "platform/desktop/desktop.h"

namespace tarvex::main_window {

namespace {

using desktop::Answer;
using desktop::Buttons;

constexpr char kDeleteQuestion[] = "本当に削除してよろしいですか";
constexpr char kDeleteRangeQuestion[] = "本当に指定された範囲の行を削除してよろしいですか";

// The data rows of the selection, first and last. A selection reaching into the header
// row starts at row 1: the header is never inserted before or deleted.
std::pair<int, int> SelectedRows(const grid::Grid& list) {
  const grid::CellRange selection = list.NormalizedSelection();
  return {std::max(selection.row1, 1), selection.row2};
}

// Each command that adds rows first asks whether the list takes them; if not, nothing changes.
bool InsertSelectedRows(grid::Grid& list) {
  const auto [top, bottom] = SelectedRows(list);
  if (!services::ListTakesRows(static_cast<long long>(list.Rows()) - 1 + std::max(bottom - top + 1, 0))) return false;
  for (int row = top; row <= bottom; ++row) list.InsertRow(top);
  return true;
}

bool AppendRow(grid::Grid& list) {
  if (!services::ListTakesRows(list.Rows())) return false;
  list.SetRows(list.Rows() + 1);
  list.SetRow(list.Rows() - 1);
  return true;
}

}  // namespace

// Without the selection rules (the earlier edition) the row commands act on the current
// row alone, at once, and leave the row numbers as they are.
void OKURISagawa::Command15_Click() {
  grid::GridControl& list = ShownList();
  if (!AppendRow(list)) return;
  main_data::PaintShipmentBands(list, edition_->edition);
  if (edition_->rowCommandsOnSelection) RenumberLists();
  list.SetFocus();
}

void OKURISagawa::Command16_Click() {
  if (VSFlexGrid1->Row() < 1) return;
  grid::GridControl& list = ShownList();
  if (!edition_->rowCommandsOnSelection) {
    if (services::ListTakesRows(list.Rows())) list.InsertRow(list.Row());
    return;
  }
  if (&list == &*VSFlexGrid9 && list.Row() < 1) {
    // A batch list without a current data row gets one row at its end, numbered later.
    AppendRow(list);
    return;
  }
  if (InsertSelectedRows(list)) RenumberLists();
}

void OKURISagawa::Command17_Click() {
  grid::GridControl& list = ShownList();
  if (list.Row() < 1) return;
  if (!edition_->rowCommandsOnSelection) {
    list.RemoveRow(list.Row());
    return;
  }
  const int row = list.Row();
  const int col = list.Col();
  const auto [top, bottom] = SelectedRows(list);
  list.Select(top, 0, bottom, list.Cols() - 1);

  bool content = false;
  for (int r = top; r <= bottom && !content; ++r) content = RowHasText(list, r);
  if (content) {
    const std::string question = top == bottom ? std::string(kDeleteQuestion)
                                               : std::to_string(top) + " 行から " + std::to_string(bottom) +
                                                     "　行まで\r\r" + kDeleteRangeQuestion;
    if (desktop::MsgBox(question, Buttons::YesNoCancel, "ご確認", 3) != Answer::Yes) return;
  }

  list.RemoveRows(top, bottom - top + 1);
  if (list.Rows() < 2) list.SetRows(2);
  // A remembered place the list no longer has is dropped; the grid keeps its own.
  list.SetRow(row);
  list.SetCol(col);
  RenumberLists();
}

}  // namespace tarvex::main_window
