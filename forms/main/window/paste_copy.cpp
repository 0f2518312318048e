// The paste of TAB-separated clipboard text into the shown list (貼付) and the copy of its
// selection onto the clipboard (コピー).
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "forms/main/window/list_text.h"
#include "forms/main/window/okuri_sagawa.h"
#include "forms/services/row_limit.h"
#include "platform/desktop/desktop.h"
#include "platform/files/line_file.h"
#include "platform/text/cp932.h"
#include "platform/text/lookalikes.h"
#include "platform/text/trim.h"

namespace tarvex::main_window {

namespace {

using desktop::Answer;
using desktop::Buttons;

constexpr char kNoTextMessage[] =
    "貼付出来るデータではありません\r\rまた　貼付データが存在しません\r\r中止します";
constexpr char kRunQuestion[] = "処理を実行しますか";
constexpr char kClickFirst[] = "処理をする位置をクリックしてから再度処理をして下さい";
constexpr char kImportantTitle[] = "重要";
constexpr char kConfirmTitle[] = "ご確認";
constexpr char kLengthened[] = "現在の行数より、貼付データの行数が大きいため　強制的に現在行を拡張しました";
constexpr char kInsertQuestion[] = "行のデータです 行を挿入しますか 「いいえ」は上書になります";
constexpr char kAreaQuestion[] = "行のデータです そのエリアでコピーしますか";
constexpr char kAreaTitle[] = "最終行確認位置での表示です";
constexpr char kNoColumn[] = " 項目は貼付先の列がありませんでした";
constexpr char kUnheldCharacter[] = "貼付できない文字があります（";

// Where the first character that no list file can hold stands in the pasted text, as
// "N行目 M列目" (1-based; the column counted in characters of its line); nullopt when every
// character can be held.
std::optional<std::string> UnheldPlace(std::string_view text) {
  const std::vector<std::string> lines = files::SplitLines(text);
  for (std::size_t line = 0; line < lines.size(); ++line) {
    if (const std::optional<std::size_t> col = text::FirstUnencodable(lines[line]))
      return std::to_string(line + 1) + "行目 " + std::to_string(*col + 1) + "列目";
  }
  return std::nullopt;
}

// The clipboard text goes into the paste buffer: row 0 and column 0 hold nothing.
void FillPasteBuffer(grid::Grid& buffer, const PasteBlock& block) {
  buffer.SetRows(block.Lines() + 1);
  buffer.SetCols(block.fields + 1);
  for (int r = 1; r < buffer.Rows(); ++r) {
    for (int c = 1; c < buffer.Cols(); ++c) buffer.SetTextMatrix(r, c, "");
  }
  for (int line = 0; line < block.Lines(); ++line) {
    for (int field = 0; field < block.fields; ++field) {
      buffer.SetTextMatrix(line + 1, field + 1, block.lines[line][field]);
    }
  }
}

// One snapshot of the clipboard serves the whole paste. Where every field goes is
// settled before the questions, so the paste writes every line or none: the list keeps
// its columns, and fields that find no wide column are counted and reported.
void Paste(OKURISagawa& main, grid::GridControl& list) {
  desktop::Desktop& desk = desktop::Current();
  // The look-alikes other programs write come in as their code page 932 twins.
  const std::string text = text::MapLookalikes(desk.ClipboardText());
  if (text::NullTrimmed(text).empty()) return;
  if (!desk.ClipboardHasText()) {
    desktop::MsgBox(kNoTextMessage, Buttons::Ok, "案内");
    return;
  }
  // Any other character the lists cannot hold refuses the whole paste, before anything changed.
  if (const std::optional<std::string> place = UnheldPlace(text)) {
    desktop::MsgBox(kUnheldCharacter + *place + "）", Buttons::Ok, "ご案内");
    return;
  }

  const grid::CellRange selection = list.NormalizedSelection();
  const int pasteRow = selection.row1;
  const int pasteCol = selection.col1;
  // A paste starting on the header row or on the row numbers would overwrite them.
  if (selection.row2 != pasteRow || selection.col2 != pasteCol || pasteRow < 1 || pasteCol < 1) {
    desktop::MsgBox(kClickFirst, Buttons::YesNoCancel, kImportantTitle);
    return;
  }
  if (desktop::MsgBox(kRunQuestion, Buttons::YesNoCancel, kImportantTitle, 1) != Answer::Yes) return;

  const PasteBlock block = ParsePasteText(text);
  const int lines = block.Lines();
  const int lastRow = pasteRow + lines - 1;
  // A paste that would take the list past its row limit changes nothing and says only that.
  const int rowsBefore = list.Rows();
  if (!services::ListTakesRows(std::max<long long>(rowsBefore, static_cast<long long>(pasteRow) + lines) - 1)) return;
  // A block running past the last row lengthens the list, which the operator is told
  // before the insert question; but when inserting the block's rows too would pass the
  // limit, the lengthening waits for the answer, so that an insert refused for the limit
  // never follows word of a longer list.
  const bool lengthens = lastRow > rowsBefore - 1;
  const bool lengthenAfterAnswer = lengthens && !services::WithinRowLimit(static_cast<long long>(lastRow) + lines);
  const auto lengthen = [&] {
    list.SetRows(lastRow + 1);
    desktop::MsgBox(std::to_string(lines) + kLengthened, Buttons::Ok, kConfirmTitle);
  };
  if (lengthens && !lengthenAfterAnswer) lengthen();

  const std::vector<int> columns = PasteColumns(list, pasteCol, block.fields);
  const int endCol = columns.empty() ? pasteCol : std::max(pasteCol, columns.back());
  list.Select(pasteRow, pasteCol, std::min(lastRow, list.Rows() - 1), endCol);

  const int insertDefault = RowHasText(list, pasteRow) ? 1 : 2;
  const std::string lineCount = std::to_string(lines);
  const Answer insert =
      desktop::MsgBox(lineCount + kInsertQuestion, Buttons::YesNoCancel, kConfirmTitle, insertDefault);
  if (insert == Answer::Yes) {
    if (!services::ListTakesRows(std::max<long long>(lastRow, list.Rows() - 1) + lines)) {
      list.Select(pasteRow, pasteCol, pasteRow, pasteCol);
      return;
    }
    for (int n = 0; n < lines; ++n) list.InsertRow(pasteRow);
  } else if (lengthenAfterAnswer) {
    lengthen();
  }

  list.Select(lastRow, pasteCol, pasteRow, endCol);
  const Answer area = desktop::MsgBox(std::to_string(block.fields) + "列×" + lineCount + kAreaQuestion,
                                      Buttons::YesNoCancel, kAreaTitle, 1);
  list.Select(pasteRow, pasteCol, lastRow, endCol);
  if (area != Answer::Yes) return;

  FillPasteBuffer(*main.VSFlexGrid3, block);
  for (int line = 0; line < lines; ++line) {
    for (std::size_t field = 0; field < columns.size(); ++field) {
      list.SetTextMatrix(pasteRow + line, columns[field], block.lines[line][field]);
    }
  }
  main.RenumberLists();

  const int unplaced = lines * (block.fields - static_cast<int>(columns.size())) + block.beyondFirstLine;
  if (unplaced > 0) desktop::MsgBox(std::to_string(unplaced) + kNoColumn, Buttons::Ok, kConfirmTitle);
}

}  // namespace

void OKURISagawa::Command4_Click() {
  if (&ShownList() == &*VSFlexGrid9) {
    PasteIntoBatchList();
  } else {
    Paste(*this, *VSFlexGrid1);
  }
}

void OKURISagawa::PasteIntoBatchList() {
  if (&ShownList() != &*VSFlexGrid9) return;
  Paste(*this, *VSFlexGrid9);
}

// The grid clears the clipboard and puts the selection on it, TAB between cells and CR
// between rows: the form the paste reads.
void OKURISagawa::Command23_Click() {
  ShownList().CopyToClipboard();
}

}  // namespace tarvex::main_window
