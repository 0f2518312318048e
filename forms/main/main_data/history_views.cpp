/*
 * Turns what the history grid shows into other grids: FillHistoryCopy copies the shown cells of a
 * range into a buffer, and BuildFlatHistoryTable flattens every three-row entry into one row of a
 * table under fixed captions. A column counts as shown only when it is not hidden and is wider
 * than 100 twips; a row only when it is at least 100 twips high. The report margins live in a file
 * of 14 lines beside the program, of which only the first two are read and written.
 */
#include "forms/main/main_data/history_views.h"

#include <array>
#include <cerrno>
#include <optional>

#include "forms/main/main_data/print_history.h"
#include "platform/files/file_error.h"
#include "platform/files/line_file.h"
#include "platform/files/paths.h"
#include "platform/files/regular_file.h"
#include "platform/text/cp932.h"
#include "platform/text/text_value.h"
#include "platform/text/trim.h"

namespace tarvex::main_data {

namespace {

// Columns use width > 100 and rows height >= 100, so a column exactly 100 wide is dropped while a
// row exactly 100 high is kept.
constexpr int kShownLimit = 100;  // twips: narrower columns and lower rows count as hidden

// Where a cell of an entry lands in the flat table.
struct FlatCell {
  int tableCol;
  int entryRow;  // 0 row A, 1 row B, 2 row C
  int historyCol;
};

// Each entry gives a table column, the row of the entry (0 A, 1 B, 2 C) and a history column: {30,
// 2, 1} puts row C column 1, the count text, under "荷数".
constexpr FlatCell kFlatCells[] = {
    {1, 0, 1},   {2, 0, 2},   {3, 0, 3},   {4, 0, 4},   {5, 0, 5},   {6, 0, 6},  {7, 0, 7},  {8, 0, 8},
    {11, 1, 2},  {12, 1, 3},  {13, 1, 4},  {14, 1, 5},  {15, 1, 6},  {16, 1, 7}, {17, 1, 8}, {18, 1, 9},
    {20, 2, 2},  {21, 2, 3},  {22, 2, 4},  {23, 2, 5},  {24, 2, 6},  {25, 2, 7}, {30, 2, 1}, {32, 2, 9},
    {33, 2, 10}, {35, 2, 11}, {36, 2, 12}, {37, 2, 13}, {38, 2, 14},
};
// Column 31: the designation, behind an ideographic blank so that a spreadsheet keeps
// its leading "=" as text.
constexpr int kDesignationCol = 31;

constexpr std::array<const char*, kFlatTableColumns> kFlatHeaders = {
    "行",    "印字日",      "ご依頼氏名0", "氏名1", "〒",    "住所1", "住所2", "住所3", "TEL",  "",
    "",      "お届先氏名0", "氏名1",       "〒",    "住所1", "住所2", "住所3", "TEL",   "",     "",
    "品名1", "品名2",       "品名3",       "品名4", "品名5", "品名6", "",      "",      "",     "",
    "荷数",  "指定",        "平成",        "重量",  "",      "○",     "代金",  "左寄",  "備考", ""};

}  // namespace

std::vector<int> ShownHistoryColumns(const grid::Grid& history, int col1, int col2) {
  std::vector<int> cols;
  for (int col = col1; col <= col2; ++col) {
    if (!history.ColHidden(col) && history.ColWidth(col) > kShownLimit) cols.push_back(col);
  }
  return cols;
}

std::vector<int> FillHistoryCopy(const grid::Grid& history, const grid::CellRange& range,
                                 grid::Grid& buffer) {
  const grid::CellRange r = range.Normalized();
  const std::vector<int> cols = ShownHistoryColumns(history, r.col1, r.col2);
  // One row and one column more than the copy, so that row 0 and column 0 of the buffer stay
  // blank.
  buffer.SetRows(r.row2 - r.row1 + 2);
  buffer.SetCols(static_cast<int>(cols.size()) + 1);
  // Every cell is blanked before the copy, row 0 and column 0 included.
  buffer.SetCellText({0, 0, buffer.Rows() - 1, buffer.Cols() - 1}, "");
  for (int row = r.row1; row <= r.row2; ++row) {
    for (std::size_t k = 0; k < cols.size(); ++k)
      buffer.SetTextMatrix(row - r.row1 + 1, static_cast<int>(k) + 1, history.TextMatrix(row, cols[k]));
  }
  for (int row = r.row2; row >= r.row1; --row) {
    // Buffer row = history row - row1 + 1; removing from the bottom up keeps the indices of the
    // rows still to check in place.
    if (history.RowHeight(row) < kShownLimit) buffer.RemoveRow(row - r.row1 + 1);
  }
  // Buffer column k + 1 holds history column cols[k].
  return cols;
}

std::string FlatTableHeader(int col) {
  // A column outside the table gives an empty caption.
  if (col < 0 || col >= kFlatTableColumns) return {};
  return kFlatHeaders[static_cast<std::size_t>(col)];
}

void BuildFlatHistoryTable(const grid::Grid& history, grid::Grid& table) {
  // Only the caption row is kept; the table then grows one row per entry.
  table.SetRows(1);
  table.SetCols(kFlatTableColumns);
  for (int col = 0; col < kFlatTableColumns; ++col) table.SetTextMatrix(0, col, FlatTableHeader(col));
  for (int rowA = kHistoryHeaderRows; rowA < history.Rows(); rowA += 3) {
    // Entries start at row 3 and step by three, so row A at 3 fills table row 1 and the table row
    // number is the entry's number.
    const int r = rowA / 3;
    table.SetRows(r + 1);
    table.SetTextMatrix(r, 0, std::to_string(r));
    for (const FlatCell& cell : kFlatCells)
      table.SetTextMatrix(r, cell.tableCol, history.TextMatrix(rowA + cell.entryRow, cell.historyCol));
    // Row C column 8 holds the designation.
    table.SetTextMatrix(r, kDesignationCol, "　" + std::string(history.TextMatrix(rowA + 2, 8)));
  }
}

std::filesystem::path ReportMarginsPath() {
  return files::ResolvePath(files::ProgramFolder() + std::string(kReportMarginsFile));
}

ReportMargins ReadReportMargins(const std::filesystem::path& path) {
  ReportMargins margins;
  // The program writes 14 short lines; a file of more than this is not read.
  constexpr std::size_t kMostMarginBytes = std::size_t{64} << 10;
  const std::optional<std::string> bytes = files::ReadFileWithin(path, kMostMarginBytes);
  // A missing file, or one over 64 KiB, leaves both margins at their defaults.
  if (!bytes) return margins;
  const std::vector<std::string> lines = files::SplitLines(*bytes);
  std::string* targets[] = {&margins.leftRight, &margins.topBottom};
  for (std::size_t i = 0; i < 2 && i < lines.size(); ++i) {
    const std::string line = text::TrimBlanks(text::DecodeCp932(lines[i]));
    // A line whose number value is 0 keeps the default margin.
    if (text::TextValue(line) != 0) *targets[i] = line;
  }
  return margins;
}

bool WriteReportMargins(const std::filesystem::path& path, const ReportMargins& margins, std::string* error) {
  const std::optional<std::string> leftRight = text::EncodeCp932Exact(margins.leftRight);
  const std::optional<std::string> topBottom = text::EncodeCp932Exact(margins.topBottom);
  // If either text has no exact code page 932 form, nothing is written and the error is EILSEQ.
  if (!leftRight || !topBottom) return files::SetError(error, path, EILSEQ);
  std::vector<std::string> lines = {*leftRight, *topBottom};
  // Pads with " " lines up to the 14 lines the file holds, of which only the first two are read
  // back.
  lines.resize(14, " ");
  return files::WriteLines(path, lines, error);
}

}  // namespace tarvex::main_data
