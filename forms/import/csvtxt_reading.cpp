// ファイル読込: a file read whole, split into the work grid, its blank rows offered for
// deletion and its rows holding "?" shown to the operator.
#include <optional>
#include <string>

#include "forms/import/csvtxt.h"
#include "platform/desktop/desktop.h"
#include "platform/files/atomic_file.h"
#include "platform/files/paths.h"
#include "platform/text/foreign_text.h"
#include "platform/text/width.h"

namespace tarvex::import {

namespace {

using desktop::Answer;
using desktop::Buttons;

constexpr char kDialogTitle[] = "読込ファイルの読込";
constexpr char kFilter[] = "読込ファイル ＣＳＶ(*.csv)|*.csv|テキスト(*.txt)|*.txt|すべてのファイル (*.*)|*.*|";
constexpr char kNotRead[] = "読込できませんでした";
constexpr char kGuideTitle[] = "ご案内";
constexpr char kBlankRows[] = "空白行が有ります、空白行を削除しますか";
constexpr char kSuspect[] = "印字不可能なデータが存在している可能性が有ります、(?)赤色行をご確認下さい";
constexpr char kSuspectTitle[] = "重要なご案内";

constexpr forms::Color kSuspectRow = forms::Rgb(255, 200, 200);
constexpr forms::Color kSuspectCell = forms::Rgb(255, 100, 100);

bool IsImportName(const std::string& name) {
  const std::string lower = text::LowerAscii(name);
  return lower.ends_with(".txt") || lower.ends_with(".csv");
}

}  // namespace

void csvtxt::Command1_Click() {
  const std::optional<std::string> chosen =
      desktop::Current().OpenFileDialog({kDialogTitle, kFilter, files::ProgramFolder(), ""});
  if (!chosen || !IsImportName(*chosen)) return;
  const std::filesystem::path path = files::ResolvePath(*chosen);
  // The file is read whole before the grid changes: a file that cannot be read leaves
  // the grid as it was.
  const std::optional<std::string> bytes = files::ReadFile(path);
  if (!bytes) {
    desktop::MsgBox(std::string(kNotRead) + "\r\r" + path.string(), Buttons::Ok, kGuideTitle);
    return;
  }
  if (bytes->empty()) return;
  const Separation separation = Option1->Value() ? Separation::Comma : Separation::Automatic;
  FillWorkGrid(ReadImportText(text::DecodeForeignText(*bytes), separation));
  MarkSuspectRows();
  RefreshColumnCaptions();
}

void csvtxt::FillWorkGrid(std::vector<ReadRow> rows) {
  grid::GridControl& grid = *VSFlexGrid1;
  grid.SetRedraw(false);
  grid.SetRows(1);
  grid.SetCols(kFieldColumns + 1);
  grid.SetRows(static_cast<int>(rows.size()) + 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    std::vector<std::string>& fields = rows[i].fields;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (!fields[f].empty()) grid.SetTextMatrix(row, static_cast<int>(f) + 1, fields[f]);
    }
    fields.clear();
    fields.shrink_to_fit();
  }
  grid.AutoSize(0, kFieldColumns);
  grid.SetRedraw(true);

  // The blank-row question comes when a blank row was read, or no row at all.
  const bool anyBlank = std::any_of(rows.begin(), rows.end(), [](const ReadRow& row) { return row.blank; });
  if ((anyBlank || rows.empty()) && desktop::MsgBox(kBlankRows, Buttons::YesNo, kGuideTitle) == Answer::Yes) {
    std::vector<int> blank;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].blank) blank.push_back(static_cast<int>(i) + 1);
    }
    grid.RemoveRows(blank);
  }
  grid.SetTextMatrix(0, 0, "列");
  NumberRows();
  grid.AutoSize(0, 0);
}

void csvtxt::NumberRows() {
  grid::GridControl& grid = *VSFlexGrid1;
  for (int row = 1; row < grid.Rows(); ++row) grid.SetTextMatrix(row, 0, std::to_string(row));
}

void csvtxt::MarkSuspectRows() {
  grid::GridControl& grid = *VSFlexGrid1;
  std::vector<int> marked;
  for (int row = 1; row < grid.Rows(); ++row) {
    bool rowMarked = false;
    for (int col = 1; col < grid.Cols(); ++col) {
      if (grid.TextMatrix(row, col).find('?') == std::string::npos) continue;
      if (!rowMarked) grid.SetCellBackColor({row, 0, row, grid.Cols() - 1}, kSuspectRow);
      rowMarked = true;
      grid.SetCellBackColor({row, col, row, col}, kSuspectCell);
    }
    if (rowMarked) marked.push_back(row);
  }
  if (marked.empty()) return;
  // Only the marked rows stand on the screen while the operator reads the warning.
  grid.SetRowHiddenAll(true);
  for (int row : marked) grid.SetRowHidden(row, false);
  desktop::MsgBox(kSuspect, Buttons::Ok, kSuspectTitle);
  grid.SetRowHiddenAll(false);
}

}  // namespace tarvex::import
