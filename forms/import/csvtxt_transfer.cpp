// セット: the work grid's rows written into the main window's batch list through the
// column map, and the offer to do so when the window closes.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "forms/import/csvtxt.h"
#include "forms/import/transfer_rules.h"
#include "forms/services/row_limit.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/form_registry.h"
#include "platform/program/program.h"
#include "platform/program/within_memory.h"
#include "platform/text/trim.h"
#include "platform/text/width.h"

namespace tarvex::import {

namespace {

using desktop::Answer;
using desktop::Buttons;

constexpr char kConfirm[] = "一括一覧にセットを実行してよろしいですか";
constexpr char kConfirmTitle[] = "確認";
constexpr char kSkipHeader[] = "１行目を除いて、２行目からセットを実行してよろしいですか";
constexpr char kSkipHeaderTitle[] = "ご案内　項目の不要確認";
constexpr char kOfferTransfer[] = "データをセットしますか";
constexpr char kOfferTitle[] = "ご確認";
constexpr char kNoMemory[] = "メモリが足りません";

// The main window's batch list; nullptr while there is none.
grid::GridControl* BatchList() {
  forms::FormRegistry& registry = Program::Forms();
  if (!registry.HasMain() || !registry.Main().IsLoaded()) return nullptr;
  return dynamic_cast<grid::GridControl*>(registry.Main().FindControl("VSFlexGrid9"));
}

bool RowHasHeaderWord(const grid::Grid& grid, int row) {
  bool found = false;
  grid.ForEachText(row, [&found](int col, std::string_view cell) { found = found || (col >= 1 && IsHeaderWord(cell)); });
  return found;
}

}  // namespace

void csvtxt::Form_QueryUnload(bool& /*cancel*/, forms::UnloadMode mode) {
  sessionEnds_ = mode == forms::UnloadMode::WindowsSession;
}

void csvtxt::Form_Unload(bool& /*cancel*/) {
  const grid::GridControl* batch = BatchList();
  if (!sessionEnds_ && VSFlexGrid1->Rows() > 2 && batch != nullptr && batch->Rows() < 3 &&
      desktop::MsgBox(kOfferTransfer, Buttons::YesNo, kOfferTitle, 2) == Answer::Yes) {
    closing_ = true;
    Command2_Click();
    closing_ = false;
  }
}

void csvtxt::TransferRows(grid::GridControl& work, grid::GridControl& batch,
                          const std::array<int, kFieldBoxCount + 1>& columns, int first, int last,
                          bool append) {
  // Until every row is in, the list comes back as it was: the rows from where the new
  // ones go wait aside and come back in place of what went in. Appending, that is the
  // empty tail after the list's rows; replacing, the list's rows, moved aside (not copied),
  // so that a replacing transfer takes no more memory than the rows it writes.
  struct Undo {
    grid::GridControl& batch;
    grid::Grid::RowsAside old{};
    bool done = false;
    ~Undo() {
      if (!done) batch.PutBackRows(std::move(old));
    }
  } undo{batch};
  const int before = batch.Rows();
  const int count = std::max(last - first + 1, 0);
  int target = 0;
  undo.old = batch.TakeRowsFrom(append ? before : 1);
  if (append) {
    batch.SetRows(before + 1);
    target = before;
  }
  const bool oneCopy = Check3->Value() == 1;
  if (count > 0) batch.SetRows(std::max(batch.Rows(), target + count + 1));
  // Each batch row is made whole and written at once: the rows written are new, so the
  // columns no field names stay empty.
  std::vector<std::string> texts(static_cast<std::size_t>(batch.Cols()));
  std::vector<std::string_view> cells(texts.size());
  for (int row = first; row <= last; ++row) {
    ++target;
    for (std::string& text : texts) text.clear();
    for (const FieldBox& field : kFieldBoxes) {
      const int col = columns[static_cast<std::size_t>(field.box)];
      if ((col <= 0 && field.rule != FieldRule::Copies) || static_cast<std::size_t>(field.batchColumn) >= texts.size())
        continue;
      const std::string_view cell = col > 0 ? std::string_view(work.TextMatrix(row, col)) : std::string_view();
      std::string& written = texts[static_cast<std::size_t>(field.batchColumn)];
      switch (field.rule) {
        case FieldRule::Trimmed:
          written = text::NullTrimmed(cell);
          break;
        case FieldRule::Narrowed:
          written = text::NullTrimmed(text::Narrow(cell));
          break;
        case FieldRule::Postcode:
          written = PostcodeText(cell);
          break;
        case FieldRule::Copies:
          written = CopiesText(cell, col > 0, oneCopy);
          break;
        // The amount, date and time cells are rewritten in the work grid; `cell` is not
        // read after that.
        case FieldRule::Amount: {
          const std::string cleaned = CleanAmountCell(cell);
          work.SetTextMatrix(row, col, cleaned);
          written = AmountText(cleaned);
          break;
        }
        case FieldRule::Date: {
          const std::string narrowed = text::Narrow(cell);
          work.SetTextMatrix(row, col, narrowed);
          written = DateToken(narrowed);
          break;
        }
        case FieldRule::TimeSlot: {
          const std::string narrowed = text::Narrow(cell);
          work.SetTextMatrix(row, col, narrowed);
          written += TimeSlotToken(narrowed);
          break;
        }
      }
    }
    std::copy(texts.begin(), texts.end(), cells.begin());
    batch.SetRowTexts(target, 0, cells);
  }
  // The list's rows before go now. A replacing transfer starts the list at its first row:
  // the current cell and the selection on the caption row, where an emptied list has
  // them, from which the main window makes row 1 current.
  undo.done = true;
  if (!append) batch.Select(0, batch.Col(), 0, batch.ColSel());
}

void csvtxt::Command2_Click() {
  grid::GridControl* batchList = BatchList();
  if (batchList == nullptr) return;
  grid::GridControl& batch = *batchList;
  grid::GridControl& work = *VSFlexGrid1;
  const std::array<int, kFieldBoxCount + 1> columns = MappedColumns();
  int mappedSum = 0;
  for (int k = 1; k <= kFieldBoxCount; ++k) {
    if (k != kCopiesBox && k != kNoticeBox) mappedSum += columns[static_cast<std::size_t>(k)];
  }
  if (mappedSum == 0) return;
  // A work grid without a row (emptied, or back at its caption row after a file was
  // refused) has nothing to set: the batch list stays as it is, not replaced by nothing.
  if (work.Rows() < 2) return;

  // The operator confirms while only the row numbers and the mapped columns show.
  work.SetColHiddenAll(true);
  work.SetColHidden(0, false);
  for (int k = 1; k <= kFieldBoxCount; ++k) {
    if (columns[static_cast<std::size_t>(k)] > 0)
      work.SetColHidden(columns[static_cast<std::size_t>(k)], false);
  }
  const Answer answer = desktop::MsgBox(kConfirm, Buttons::OkCancel, kConfirmTitle);
  work.SetColHiddenAll(false);
  if (answer != Answer::Ok) return;

  const grid::CellRange selection = work.NormalizedSelection();
  int first = std::max(selection.row1, 1);
  int last = std::max(selection.row2, 1);
  if (first == last) {
    first = 1;
    last = work.Rows() - 1;
    if (last >= 2 && RowHasHeaderWord(work, 1) &&
        desktop::MsgBox(kSkipHeader, Buttons::YesNo, kSkipHeaderTitle) == Answer::Yes) {
      first = 2;
    }
  }

  // Appending keeps the batch list's rows and one empty row before the new ones. A
  // transfer that would take the list past its row limit changes nothing.
  const bool append = Check1->Value() == 1;
  const int count = std::max(last - first + 1, 0);
  if (!services::ListTakesRows((append ? static_cast<long long>(batch.Rows()) : 0) + count)) return;
  // Memory that runs out on the way leaves the list as it was (the amounts, dates and
  // time slots cleaned in the work grid stay cleaned); the file was read whole, so it is
  // the memory left that is too small, not the file too large.
  if (!Program::WithinMemory([&] { TransferRows(work, batch, columns, first, last, append); })) {
    Tell(kNoMemory, readPath_);
    return;
  }

  Command9_Click();
  batch.AutoSize(0, 0);
  if (last == work.Rows() - 1 && (first == 1 || first == 2) && !closing_) Unload();
}

}  // namespace tarvex::import
