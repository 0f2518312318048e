// The column map (the field boxes, their captions in the work grid and the file
// in外部.vkr) and the work-grid tools.
#include <string>
#include <vector>

#include "forms/import/csvtxt.h"
#include "platform/desktop/desktop.h"
#include "platform/files/atomic_file.h"
#include "platform/files/paths.h"
#include "platform/files/regular_file.h"
#include "platform/text/trim.h"

namespace tarvex::import {

namespace {

using desktop::Answer;
using desktop::Buttons;

constexpr char kNotSaved[] = "保存できませんでした";
constexpr char kOneCopy[] = "全ての枚数を１枚でセットします";
constexpr char kOneCopyTitle[] = "ご案内 　氏名か表書きが有る場合";
constexpr char kDeleteTitle[] = "削除";
constexpr forms::Color kToDelete = forms::Rgb(255, 50, 50);
// A map uses its first 27 lines, and one this window wrote is a few hundred bytes: only
// this many bytes of the file are read, so a file of something else (a flood of line
// ends) costs no more than a map.
constexpr std::size_t kColumnMapRead = 8192;

// Removes every occurrence of `blank`.
std::string WithoutAll(std::string text, std::string_view blank) {
  for (std::size_t at = text.find(blank); at != std::string::npos; at = text.find(blank, at)) {
    text.erase(at, blank.size());
  }
  return text;
}

std::string TrimmedBothEnds(std::string cell) {
  return text::TrimBlanks(text::NullTrim(cell));
}

}  // namespace

void csvtxt::RefreshColumnCaptions() {
  grid::GridControl& grid = *VSFlexGrid1;
  const int lastCol = grid.Cols() - 1;
  // The box that names each column; the higher-numbered box wins.
  std::vector<int> owner(static_cast<std::size_t>(lastCol) + 1, 0);
  for (int k = 1; k <= kFieldBoxCount; ++k) {
    const double column = Box(k).Value();
    if (column >= 1 && column <= lastCol) owner[static_cast<std::size_t>(column)] = k;
  }
  grid.SetTextMatrix(0, 0, "列");
  const forms::Color plain = grid.CellBackColor({0, 0, 0, 0});
  for (int col = 1; col <= lastCol; ++col) {
    const int k = owner[static_cast<std::size_t>(col)];
    std::string caption = std::to_string(col);
    if (k == 0) {
      grid.SetCellBackColor({0, col, 0, col}, plain);
    } else {
      const FieldBox& field = FieldBoxNumbered(k);
      caption += field.caption;
      grid.SetCellBackColor({0, col, 0, col}, field.color);
    }
    grid.SetTextMatrix(0, col, caption);
  }
}

void csvtxt::BoxChanged(int k) {
  RefreshColumnCaptions();
  const double column = Box(k).Value();
  // 500 is a column too, but the current column stops following at 499.
  if (column > 0 && column < kMaxColumn) VSFlexGrid1->SetCol(static_cast<int>(column));
}

void csvtxt::Command9_Click() {
  std::array<std::string, kFieldBoxCount> texts;
  for (int k = 1; k <= kFieldBoxCount; ++k) texts[static_cast<std::size_t>(k - 1)] = Box(k).Text();
  const std::filesystem::path path = files::ResolvePath(files::ProgramFolder() + kColumnMapFile);
  if (!files::WriteFileAtomic(path, ColumnMapBytes(texts))) {
    Tell(kNotSaved, path);
  }
}

void csvtxt::Command10_Click() {
  std::string bytes =
      files::ReadFile(files::ResolvePath(files::ProgramFolder() + kColumnMapFile), nullptr, kColumnMapRead)
          .value_or("");
  // A line the limit cut gives no number: what follows the last line end goes (all of
  // it when there is none).
  if (bytes.size() == kColumnMapRead) bytes.erase(bytes.find_last_of("\r\n") + 1);
  const std::array<int, kFieldBoxCount> columns = ParseColumnMap(bytes);
  for (int k = 1; k <= kFieldBoxCount; ++k) Box(k).SetValue(columns[static_cast<std::size_t>(k - 1)]);
  RefreshColumnCaptions();
}

template <class Clean>
void csvtxt::CleanSelection(Clean&& clean) {
  grid::GridControl& grid = *VSFlexGrid1;
  const grid::CellRange range = grid.NormalizedSelection();
  for (int row = range.row1; row <= range.row2; ++row) {
    for (int col = range.col1; col <= range.col2; ++col) {
      const std::string cell(grid.TextMatrix(row, col));
      if (cell.empty()) continue;
      grid.SetTextMatrix(row, col, clean(cell));
    }
  }
}

void csvtxt::Command4_Click() {
  CleanSelection(TrimmedBothEnds);
}

void csvtxt::Command6_Click() {
  CleanSelection([](const std::string& cell) { return WithoutAll(WithoutAll(TrimmedBothEnds(cell), "　"), " "); });
}

void csvtxt::Command5_Click() {
  VSFlexGrid1->CopyToClipboard();
}

void csvtxt::Command7_Click() {
  VSFlexGrid1->SetRows(1);
  VSFlexGrid1->SetRows(2);
}

void csvtxt::Command8_Click() {
  grid::GridControl& grid = *VSFlexGrid1;
  if (grid.Rows() <= 1 || grid.Row() == 0) return;
  const grid::CellRange range = grid.NormalizedSelection();
  const int first = std::max(range.row1, 1);
  const int last = std::max(range.row2, first);
  const int count = last - first + 1;
  const grid::CellRange numbers = count == 1 ? grid::CellRange{grid.Row(), 0, grid.Row(), 0}
                                             : grid::CellRange{first, 0, last, 0};
  grid.SetCellBackColor(numbers, kToDelete);
  const std::string question = "セル行(" + std::to_string(count) + "行)を削除してよろしいですか";
  const Answer answer = desktop::MsgBox(question, Buttons::YesNo, kDeleteTitle, 2);
  grid.SetCellBackColor(numbers, grid::kPlainColor);
  if (answer != Answer::Yes) {
    grid.SetFocus();
    return;
  }
  const int current = grid.Row();
  grid.SetRedraw(false);
  grid.RemoveRows(first, count);
  grid.SetRow(std::min(current, grid.Rows() - 1));
  grid.SetCol(grid.Col());
  grid.SetRedraw(true);
  if (grid.Rows() < 3) grid.SetRows(2);
  if (grid.Row() == 0) grid.SetRow(1);
  NumberRows();
}

void csvtxt::Check2_Click() {
  VSFlexGrid1->SetExplorerBar(Check2->Value() == 1 ? grid::ExplorerBar::SortAndMove : grid::ExplorerBar::None);
}

void csvtxt::Check3_Click() {
  if (Check3->Value() == 1) desktop::MsgBox(kOneCopy, Buttons::Ok, kOneCopyTitle);
}

}  // namespace tarvex::import
