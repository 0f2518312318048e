// ファイル読込: a file read whole, split into the work grid, its blank rows offered for
// deletion and its rows holding "?" shown to the operator.
#include <algorithm>
#include <cerrno>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "forms/import/csvtxt.h"
#include "platform/desktop/desktop.h"
#include "platform/files/paths.h"
#include "platform/files/regular_file.h"
#include "platform/program/within_memory.h"
#include "platform/text/foreign_text.h"
#include "platform/text/width.h"

namespace tarvex::import {

namespace {

using desktop::Answer;
using desktop::Buttons;

constexpr char kDialogTitle[] = "読込ファイルの読込";
constexpr char kFilter[] = "読込ファイル ＣＳＶ(*.csv)|*.csv|テキスト(*.txt)|*.txt|すべてのファイル (*.*)|*.*|";
constexpr char kNotRead[] = "読込できませんでした";
constexpr char kTooLarge[] = "ファイルが大きすぎます";
constexpr char kGuideTitle[] = "ご案内";
constexpr char kBlankRows[] = "空白行が有ります、空白行を削除しますか";
constexpr char kSuspect[] = "印字不可能なデータが存在している可能性が有ります、(?)赤色行をご確認下さい";
constexpr char kSuspectTitle[] = "重要なご案内";

constexpr forms::Color kSuspectRow = forms::Rgb(255, 200, 200);
constexpr forms::Color kSuspectCell = forms::Rgb(255, 100, 100);

// How a read of a file went.
enum class Read { kRead, kEmpty, kUnreadable, kBeyondBudget };

bool IsImportName(const std::string& name) {
  const std::string lower = text::LowerAscii(name);
  return lower.ends_with(".txt") || lower.ends_with(".csv");
}

}  // namespace

void csvtxt::Tell(std::string_view what, const std::filesystem::path& path) {
  std::string told(what);
  if (!path.empty()) told += "\r\r" + path.string();
  desktop::MsgBox(told, Buttons::Ok, kGuideTitle);
}

void csvtxt::Command1_Click() {
  const std::optional<std::string> chosen =
      desktop::Current().OpenFileDialog({kDialogTitle, kFilter, files::ProgramFolder(), ""});
  if (!chosen || !IsImportName(*chosen)) return;
  const std::filesystem::path path = files::ResolvePath(*chosen);
  // The file is read whole before the grid changes: a file that cannot be read, or that
  // would take more memory than a read may, leaves the grid as it was. A file larger
  // than the read budget is refused from its size, before it is read; and memory that
  // runs out while the rows go in, or while they are sized, cleaned and marked (the grid
  // is put back as it was as the exception passes), refuses the file as one too large.
  const Read read =
      Program::WithinMemory([&] {
        std::optional<std::string> bytes = files::ReadFileWithin(path, readBudget_.most);
        if (!bytes) return errno == EFBIG ? Read::kBeyondBudget : Read::kUnreadable;
        if (bytes->empty()) return Read::kEmpty;
        const Separation separation = Option1->Value() ? Separation::Comma : Separation::Automatic;
        const std::size_t budget = readBudget_.ForRows(bytes->size());
        return FillWorkGrid(std::move(*bytes), separation, budget) ? Read::kRead : Read::kBeyondBudget;
      }).value_or(Read::kBeyondBudget);
  if (read == Read::kUnreadable) Tell(kNotRead, path);
  if (read == Read::kBeyondBudget) Tell(kTooLarge, path);
  if (read == Read::kRead) readPath_ = path;
}

bool csvtxt::FillWorkGrid(std::string bytes, Separation separation, std::size_t budget) {
  grid::GridControl& grid = *VSFlexGrid1;
  // Until the read is done the grid's rows wait aside (moved, not copied), and the grid
  // comes back as it was when it is not (its rows, also when it had none past the caption
  // row, its widths, which the sizing changes, and its current cell): rows that would take
  // more than the budget, or an exception (memory that ran out) anywhere up to the captions.
  struct Replaced {
    grid::GridControl& grid;
    grid::Grid::RowsAside before{};
    bool kept = false;
    ~Replaced() {
      if (!kept) grid.PutBackRows(std::move(before));
      grid.SetRedraw(true);
    }
  } replaced{grid};
  grid.SetRedraw(false);
  replaced.before = grid.TakeRowsFrom(1);
  grid.SetCols(kFieldColumns + 1);
  // The rows read go in numbered, the memory they take counted as they go in.
  grid::GrowthMeter meter(grid);
  std::vector<bool> blank;
  std::vector<std::string_view> cells;
  std::string number;
  const bool fits = ReadImportRows(bytes, separation, [&](std::span<const std::string_view> fields, bool isBlank) {
    const int row = grid.Rows();
    blank.push_back(isBlank);
    number = std::to_string(blank.size());
    cells.assign(1, number);
    cells.insert(cells.end(), fields.begin(), fields.end());
    grid.SetRows(row + 1);
    grid.SetRowTexts(row, 0, cells);
    return meter.Bytes() <= budget;
  });
  if (!fits) return false;
  // The file's bytes go before the rows are sized and marked.
  std::string().swap(bytes);
  grid.Select(0, grid.Col(), 0, grid.ColSel());
  grid.AutoSize(0, kFieldColumns);
  grid.SetRedraw(true);

  // The blank-row question comes when a blank row was read, or no row at all.
  const bool anyBlank = std::find(blank.begin(), blank.end(), true) != blank.end();
  if ((anyBlank || blank.empty()) && desktop::MsgBox(kBlankRows, Buttons::YesNo, kGuideTitle) == Answer::Yes) {
    std::vector<int> rows;
    for (std::size_t i = 0; i < blank.size(); ++i) {
      if (blank[i]) rows.push_back(static_cast<int>(i) + 1);
    }
    grid.RemoveRows(rows);
    if (!rows.empty()) NumberRows(rows.front());
  }
  grid.SetTextMatrix(0, 0, "列");
  grid.AutoSize(0, 0);
  MarkSuspectRows();
  RefreshColumnCaptions();
  // The grid's rows before go now.
  replaced.kept = true;
  return true;
}

void csvtxt::NumberRows(int first) {
  grid::GridControl& grid = *VSFlexGrid1;
  for (int row = first; row < grid.Rows(); ++row) grid.SetTextMatrix(row, 0, std::to_string(row));
}

void csvtxt::MarkSuspectRows() {
  grid::GridControl& grid = *VSFlexGrid1;
  std::vector<int> marked;
  for (int row = 1; row < grid.Rows(); ++row) {
    bool rowMarked = false;
    // Only the columns the file filled hold text.
    grid.ForEachText(row, [&](int col, std::string_view cell) {
      if (col == 0 || cell.find('?') == std::string::npos) return;
      if (!rowMarked) grid.SetCellBackColor({row, 0, row, grid.Cols() - 1}, kSuspectRow);
      rowMarked = true;
      grid.SetCellBackColor({row, col, row, col}, kSuspectCell);
    });
    if (rowMarked) marked.push_back(row);
  }
  if (marked.empty()) return;
  // Only the marked rows stand on the screen while the operator reads the warning; every
  // row stands there again afterwards, also when the warning fails.
  struct Hidden {
    grid::GridControl& grid;
    ~Hidden() { grid.SetRowHiddenAll(false); }
  } hidden{grid};
  grid.SetRowHiddenAll(true);
  for (int row : marked) grid.SetRowHidden(row, false);
  desktop::MsgBox(kSuspect, Buttons::Ok, kSuspectTitle);
}

}  // namespace tarvex::import
