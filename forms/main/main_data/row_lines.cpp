#include "forms/main/main_data/row_lines.h"

#include <vector>

#include "platform/files/line_file.h"
#include "platform/text/cp932.h"
#include "platform/text/trim.h"

namespace tarvex::main_data {

namespace {

// The line of `row` as UTF-8.
void AppendRowLine(std::string& out, const grid::Grid& grid, int row, int firstCol, int lastCol) {
  std::string cleaned;
  for (int col = firstCol; col <= lastCol; ++col) {
    const std::string& cell = grid.TextMatrix(row, col);
    bool special = false;
    for (char c : cell) special = special || c == '\t' || c == '\r' || c == '\n' || c == '\0';
    std::string_view field = cell;
    if (special) {
      cleaned = cell;
      for (char& c : cleaned) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
      }
      cleaned = text::NullTrim(cleaned);
      field = cleaned;
    } else {
      field = field.substr(0, field.find_last_not_of(' ') + 1);  // all blanks: npos + 1 == 0
    }
    if (field.empty()) {
      out += ' ';
    } else {
      out += field;
    }
    out += '\t';
  }
  out += " \r\n";
}

}  // namespace

std::string RowLinesBytes(const grid::Grid& grid, int firstRow, int firstCol, int lastCol, bool* lossless) {
  std::size_t size = 0;
  for (int row = firstRow; row < grid.Rows(); ++row) {
    size += static_cast<std::size_t>(lastCol - firstCol + 1) * 2 + 3;
    for (int col = firstCol; col <= lastCol; ++col) size += grid.TextMatrix(row, col).size();
  }
  std::string lines;
  lines.reserve(size);
  for (int row = firstRow; row < grid.Rows(); ++row) AppendRowLine(lines, grid, row, firstCol, lastCol);
  // Encoded as a whole: every character converts on its own, and TAB, blank, CR and LF stay.
  return text::EncodeCp932(lines, lossless);
}

void ParseRowLine(std::string_view line, grid::Grid& grid, int row, int firstCol, int lastCol) {
  // The row's fields are decoded first and written at once.
  if (line.find('\t') == std::string_view::npos) return;
  std::vector<std::string> fields;
  for (int col = firstCol; col <= lastCol; ++col) {
    std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) break;
    std::string_view field = line.substr(0, tab);
    line.remove_prefix(tab + 1);
    std::size_t first = field.find_first_not_of(' ');
    fields.push_back(first == std::string_view::npos
                         ? std::string()
                         : text::DecodeCp932(field.substr(first, field.find_last_not_of(' ') - first + 1)));
  }
  grid.SetRowTexts(row, firstCol, std::vector<std::string_view>(fields.begin(), fields.end()));
}

bool AppendRowLines(grid::Grid& grid, std::string_view bytes, int firstCol, int lastCol, const FinishRow& finish,
                    std::size_t budget) {
  // Rows that would take more than the budget even empty are not begun.
  if (budget != SIZE_MAX && files::LineCount(bytes) > budget / grid::Grid::EmptyRowBytes()) return false;
  const int first = grid.Rows();
  grid::GrowthMeter meter(grid);
  bool fits = true;
  files::ForEachLine(bytes, [&](std::string_view line) {
    if (!fits) return;
    const int row = grid.Rows();
    grid.SetRows(row + 1);
    ParseRowLine(line, grid, row, firstCol, lastCol);
    if (finish) finish(grid, row);
    fits = meter.Bytes() <= budget;
  });
  if (!fits) grid.SetRows(first);
  return fits;
}

}  // namespace tarvex::main_data
