// The operator's work on the print history: search, show all, copy, delete, fold,
// enlarge, recall into the entry panel and the flat table.
#include <algorithm>
#include <string>
#include <vector>

#include "forms/main/main_data/history_entry.h"
#include "forms/main/main_data/history_search.h"
#include "forms/main/main_data/history_views.h"
#include "forms/main/main_data/print_history.h"
#include "forms/main/window/okuri_sagawa.h"
#include "platform/desktop/desktop.h"
#include "platform/program/program.h"
#include "platform/text/amount_cell.h"
#include "platform/text/text_value.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"

namespace tarvex::main_window {

namespace {

using desktop::Answer;
using desktop::Buttons;

// The right edge of every whole-width range on the history: search, delete marking and the column
// loops all stop here.
constexpr int kLastColumn = main_data::kHistoryColumns - 1;
// Tints the show-all button while a pick-up leaves rows hidden. Command47_Click puts back the
// plain button face, and so does a search that finds nothing.
constexpr forms::Color kFilterColor = forms::Rgb(255, 192, 255);

constexpr char kPickUp[] = "ピックアップ = ";
constexpr char kWholeHistory[] = "全てのデータ検索(ピックアップ)になります";
constexpr char kColumnsQuestion[] = "の範囲列でよろしいですか 「いいえ」は全ての列";
constexpr char kFound[] = "元に戻す場合は右側の[解除]をクリックして下さい";
constexpr char kNotFound[] = "該当が見つかりません";
constexpr char kNotFoundTitle[] = "案内 (全てを表示します)";
constexpr char kMarkRange[] = "範囲指定をして下さい。";
constexpr char kImportantTitle[] = "重要な確認";
constexpr char kRecallTitle[] = "呼出のご案内 　データは上書処理";

// A one-cell selection counts as "no range marked": search then covers the whole history, and copy
// may refuse it.
bool SingleCell(const grid::CellRange& range) {
  return range.row1 == range.row2 && range.col1 == range.col2;
}

// A check box's value from a history cell: 1 and 2 as they are, anything else unticked.
int CheckValue(const std::string& cell) {
  // For example, "2" gives 2, while "3" or "1.5" give 0.
  const double value = text::TextValue(cell);
  return value == 1 || value == 2 ? static_cast<int>(value) : 0;
}

// A number box from a history cell: its value, or empty for 0 and for a value the box
// refuses, so that no earlier shipment's number stays behind. The boxes show amounts
// grouped ("12,000"), which read back whole rather than stopping at the comma.
void RecallNumber(tovelhost::KzTovel& box, const std::string& cell) {
  // For example, "12,000" is set as 12000. "0" is set and then blanked, and so is a value that
  // SetValue refuses.
  const double value = text::AmountCellValue(cell);
  if (!box.SetValue(value) || value == 0) box.SetText("");
}

}  // namespace

// Routes each button's Click and the history grid's DblClick, GotFocus and LostFocus events to the
// matching members; until this runs they do nothing.
void OKURISagawa::BindPrintHistoryHandlers() {
  Command44->Click = [this] { Command44_Click(); };
  Command47->Click = [this] { Command47_Click(); };
  Command45->Click = [this] { Command45_Click(); };
  Command46->Click = [this] { Command46_Click(); };
  Command50->Click = [this] { Command50_Click(); };
  Command48->Click = [this] { Command48_Click(); };
  Command43->Click = [this] { Command43_Click(); };
  Command54->Click = [this] { Command54_Click(); };
  VSFlexGrid7->DblClick = [this] { VSFlexGrid7_DblClick(); };
  VSFlexGrid7->GotFocus = [this] { VSFlexGrid7_GotFocus(); };
  VSFlexGrid7->LostFocus = [this] { VSFlexGrid7_LostFocus(); };
}

// --- Search and show all ------------------------------------------------------------------

void OKURISagawa::Command44_Click() {
  // Moves the current cell down to the first data row and off column 0 before anything else reads
  // it.
  grid::GridControl& history = *VSFlexGrid7;
  if (history.Row() < main_data::kHistoryHeaderRows) history.SetRow(main_data::kHistoryHeaderRows);
  if (history.Col() < 1) history.SetCol(1);
  const std::string typed = kzText28->Text();
  // The trimmed text is what is searched and what goes back into the box; blank input searches
  // nothing.
  const std::string searched = text::NullTrimmed(typed);
  if (searched.empty()) {
    history.SetFocus();
    return;
  }

  const int lastRow = history.Rows() - 1;
  grid::CellRange range = history.NormalizedSelection();
  Answer answer;
  // With no range marked, Yes and No both search every row from 0 and columns 1 to the last; only
  // Cancel stops the search.
  if (SingleCell(range)) {
    answer = desktop::MsgBox(kPickUp + typed + "\r\r" + kWholeHistory, Buttons::YesNoCancel, "確認");
    range = {0, 1, lastRow, kLastColumn};
  } else {
    // The question names the headers of the marked end columns. Yes keeps the marked rectangle as
    // it is. No keeps its columns but widens the rows to the whole history.
    answer = desktop::MsgBox(kPickUp + typed + "\r\r" + std::string(history.TextMatrix(0, range.col1)) + "～" +
                                 std::string(history.TextMatrix(0, range.col2)) + kColumnsQuestion,
                             Buttons::YesNoCancel, "列範囲の確認");
    if (answer == Answer::No) range = {0, range.col1, lastRow, range.col2};
  }
  Command47->SetBackColor(kFilterColor);
  if (answer == Answer::Cancel) {
    history.SetFocus();
    return;
  }

  // Row 0's height, or the grid default when it is not positive, is the height PickUpHistoryRows
  // uses and the one every row gets back if nothing matches.
  const int rowHeight = history.RowHeight(0) > 0 ? history.RowHeight(0) : grid::kDefaultRowHeight;
  // Redraw is off during the pick-up so the grid repaints once, after all rows are hidden or
  // shown.
  history.SetRedraw(false);
  kzText28->SetText(searched);
  const bool found = main_data::PickUpHistoryRows(history, range, main_data::SearchForm(searched), rowHeight);
  history.SetRedraw(true);

  if (found) {
    // If the current row was hidden, the nearest shown row below is tried first. Failing that, the
    // nearest shown row above is used, but only one with an empty column 9;
    // InsertPrintHistoryEntry fills column 9 only on row C.
    int row = history.Row();
    if (row >= 0 && history.RowHidden(row)) {
      int shown = -1;
      for (int below = row + 1; below < history.Rows() && shown < 0; ++below) {
        if (history.RowShown(below)) shown = below;
      }
      for (int above = row - 1; above >= 0 && shown < 0; --above) {
        if (history.RowShown(above) && text::TrimBlanks(history.TextMatrix(above, 9)).empty())
          shown = above;
      }
      if (shown >= 0) history.SetRow(shown);
    }
    history.SetFocus();
    desktop::MsgBox(kFound, Buttons::Ok, "案内");
  } else {
    history.SetFocus();
    desktop::MsgBox(kNotFound, Buttons::Ok, kNotFoundTitle);
    history.SetRowHiddenAll(false);
    history.SetRowHeightAll(rowHeight);
    Command47->SetBackColor(forms::kButtonFace);
  }
  history.SetFocus();
}

void OKURISagawa::Command47_Click() {
  Command47->SetBackColor(forms::kButtonFace);
  // Rows are unhidden only when the grid has more than its top row.
  if (VSFlexGrid7->Rows() > 1) {
    VSFlexGrid7->SetRowHiddenAll(false);
    VSFlexGrid7->SetFocus();
  }
}

// --- Copy -----------------------------------------------------------------------------------

void OKURISagawa::Command45_Click() {
  grid::GridControl& history = *VSFlexGrid7;
  const grid::CellRange range = history.NormalizedSelection();
  // In editions that mark ranges, a single cell is refused; otherwise even one cell goes to
  // FillHistoryCopy.
  if (SingleCell(range) && edition_->historyMarksRanges) {
    desktop::MsgBox(kMarkRange, Buttons::Ok, "ご案内");
    return;
  }
  grid::GridControl& buffer = *VSFlexGrid8;
  // The returned list gives, for each buffer column k+1, the history column it came from; the
  // header copy below relies on that order.
  const std::vector<int> cols = main_data::FillHistoryCopy(history, range, buffer);
  int firstRow = 1;
  // Default button 2 makes No, a copy without headers, the answer for Enter.
  const Answer answer = desktop::MsgBox(
      "項目(" + std::string(history.TextMatrix(0, history.Col())) + "等/タイトル)付きにしますか\r\r通常は「いいえ」",
      Buttons::YesNo, "確認", 2);
  // Yes writes the source headers into buffer row 0 and starts the clip there instead of at row 1.
  if (answer == Answer::Yes) {
    for (std::size_t k = 0; k < cols.size(); ++k)
      buffer.SetTextMatrix(0, static_cast<int>(k) + 1, history.TextMatrix(0, cols[k]));
    firstRow = 0;
  }
  // A range whose rows are all hidden, or whose columns all are, copies nothing.
  std::string clip;
  if (buffer.Select(firstRow, 1, buffer.Rows() - 1, buffer.Cols() - 1)) clip = buffer.Clip();
  // The clipboard is cleared and set even when the clip is empty, so an earlier copy never stays
  // behind.
  desktop::Desktop& desk = desktop::Current();
  desk.ClearClipboard();
  desk.SetClipboardText(clip);
}

// --- Delete ---------------------------------------------------------------------------------

void OKURISagawa::Command46_Click() {
  grid::GridControl& history = *VSFlexGrid7;
  const int row = history.Row();
  // Only row A of an entry carries its number.
  if (row < 1 || row % 3 != 0 || text::TextValue(history.TextMatrix(row, 0)) == 0) return;
  // The entry number is the row divided by 3; for example, row 9 is entry 3.
  const std::string n = std::to_string(row / 3);
  const MainWindowEdition& edition = *edition_;
  const bool mark = edition.historyMarksRanges;
  // Default button 3 (Cancel) keeps Enter from deleting.
  const Answer answer =
      desktop::MsgBox(n + std::string(edition.historyDeleteAll), Buttons::YesNoCancel, kImportantTitle, 3);
  // Yes deletes this entry and every one below it: SetRows(row) keeps only rows 0 to row-1, for
  // example rows 0-8 for row 9. When the edition marks ranges, the rows are highlighted before the
  // second question.
  if (answer == Answer::Yes) {
    if (mark) history.Select(row, 1, history.Rows() - 1, kLastColumn);
    const std::string sure = "本当に " + n + std::string(edition.historyDeleteAllSure);
    if (desktop::MsgBox(sure, Buttons::YesNoCancel, "重要な再確認", 3) == Answer::Yes) history.SetRows(row);
  } else if (answer == Answer::No) {
    if (mark) history.Select(row, 1, row + 2, kLastColumn);
    const std::string one = n + std::string(edition.historyDeleteOne);
    if (desktop::MsgBox(one, Buttons::YesNo, kImportantTitle, 2) == Answer::Yes) {
      history.RemoveRows(row, std::min(3, history.Rows() - row));
      main_data::NumberHistoryEntries(history);
    }
  }
}

// --- Fold, enlarge, focus ---------------------------------------------------------------------

void OKURISagawa::Command50_Click() {
  // The report calls the same fold with false.
  main_data::CollapseRepeatedEntries(*VSFlexGrid7, true);
}

void OKURISagawa::Command48_Click() {
  grid::GridControl& history = *VSFlexGrid7;
  // A left edge past 9000 means the grid is in its narrow docked place, so it is enlarged to
  // nearly fill the form; otherwise it goes back to left 12105 and height 4380.
  if (history.Left() > 9000) {
    history.SetLeft(30);
    history.SetHeight(Height() - history.Top() - 500);
    history.SetWidth(Width() - history.Left() - 200);
  } else {
    history.SetLeft(12105);
    history.SetHeight(4380);
    history.SetWidth(Width() - history.Left() - 250);
  }
}

void OKURISagawa::VSFlexGrid7_GotFocus() {
  grid::GridControl& history = *VSFlexGrid7;
  // Entries are marked only when the grid has more than 7 rows. The height then stretches to 700
  // twips above the form's bottom, until LostFocus sets it back to 4370.
  if (history.Rows() > 7) main_data::MarkHistoryEntries(history);
  history.SetHeight(Height() - history.Top() - 700);
}

void OKURISagawa::VSFlexGrid7_LostFocus() {
  VSFlexGrid7->SetHeight(4370);
}

// --- Recall ---------------------------------------------------------------------------------

void OKURISagawa::VSFlexGrid7_DblClick() {
  grid::GridControl& history = *VSFlexGrid7;
  const int a = history.Row();
  // Only a row A holds a print date "yyyy年mm月dd日" in column 1.
  if (a < main_data::kHistoryHeaderRows || text::Mid(history.TextMatrix(a, 1), 4, 1) != "年") return;
  // Rows B and C of the same entry follow row A directly.
  const int b = a + 1;
  const int c = a + 2;
  const auto cell = [&history](int row, int col) { return std::string(history.TextMatrix(row, col)); };
  // The question shows columns 2 and 3 of rows A and B and the entry number from row A's column 0.
  const std::string question = cell(a, 2) + cell(a, 3) + "\r\r→  " + cell(b, 2) + cell(b, 3) + "\r\r" +
                               cell(a, 0) + " 行目を呼出しますか";
  if (desktop::MsgBox(question, Buttons::YesNoCancel, kRecallTitle) != Answer::Yes) return;

  // Each block's postcode is written before its address lines; its check runs once the
  // lines are in, so that the mark compares the recalled address, not the one before.
  const auto recallBlock = [&](Block block, int row, forms::KzText* boxes[7]) {
    // newCode is read before any box is written. An unchanged postcode therefore skips
    // RunAddressCheck, and checkHeld_ stays true only while the postcode box (index 2) is set.
    forms::KzText& postcode = *boxes[2];
    const bool newCode = postcode.Text() != cell(row, 4);
    for (int i = 0; i < 7; ++i) {
      checkHeld_ = i == 2;
      boxes[i]->SetText(cell(row, i + 2));
    }
    checkHeld_ = false;
    if (newCode) RunAddressCheck(block);
  };
  // Box i receives column i+2, the same order in which InsertPrintHistoryEntry builds rowA and
  // rowB, so the postcode is column 4.
  forms::KzText* sender[7] = {&*kzText6, &*kzText7, &*kzText1, &*kzText3, &*kzText4, &*kzText5, &*kzText8};
  recallBlock(Block::kSender, a, sender);
  forms::KzText* recipient[7] = {&*kzText13, &*kzText14, &*kzText9, &*kzText10,
                                 &*kzText11, &*kzText12, &*kzText15};
  recallBlock(Block::kRecipient, b, recipient);
  // Text holding neither mark selects Option3.
  if (edition_->deliveryNotice) {
    const std::string notice = cell(b, 12);
    if (notice.find(main_data::kNoticeNeeded) != std::string::npos) {
      Option1->SetValue(true);
    } else if (notice.find(main_data::kNoticeNotNeeded) != std::string::npos) {
      Option2->SetValue(true);
    } else {
      Option3->SetValue(true);
    }
  }

  // Row C is read back in the order InsertPrintHistoryEntry wrote it: the count in column 1, items
  // in 2-7, kzText24 in 8, then alternating check values and numbers in 9-13.
  RecallNumber(*kzTovel2, cell(c, 1));
  forms::KzText* items[] = {&*kzText16, &*kzText17, &*kzText18, &*kzText19, &*kzText20, &*kzText21};
  for (int i = 0; i < 6; ++i) items[i]->SetText(cell(c, i + 2));
  kzText24->SetText(cell(c, 8));
  Check3->SetValue(CheckValue(cell(c, 9)));
  RecallNumber(*kzTovel3, cell(c, 10));
  Check1->SetValue(CheckValue(cell(c, 11)));
  RecallNumber(*kzTovel1, cell(c, 12));
  Check4->SetValue(CheckValue(cell(c, 13)));
  // Focus goes to the first item box, ready for editing.
  kzText16->SetFocus();
}

// --- Flat table -----------------------------------------------------------------------------

void OKURISagawa::Command54_Click() {
  grid::GridControl& history = *VSFlexGrid7;
  // The header rows are rewritten from HistoryHeader first, so the flat table takes fixed titles
  // whatever the grid showed.
  for (int row = 0; row < main_data::kHistoryHeaderRows; ++row) {
    for (int col = 0; col < main_data::kHistoryColumns; ++col)
      history.SetTextMatrix(row, col, main_data::HistoryHeader(row, col));
  }
  grid::GridControl& table = *VSFlexGrid10;
  main_data::BuildFlatHistoryTable(history, table);
  // The whole table, every row and all flat columns, goes onto the clipboard.
  table.Select(0, 0, table.Rows() - 1, main_data::kFlatTableColumns - 1);
  table.CopyToClipboard();
}

}  // namespace tarvex::main_window
