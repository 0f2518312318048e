#include "forms/main/main_data/row_lines.h"

#include <vector>

#include "platform/files/line_file.h"
#include "platform/text/cp932.h"
#include "platform/text/trim.h"

namespace tarvex::main_data {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD, what a byte that does not decode reads as

// The field of one cell: TAB, CR and LF made blanks, then NullTrim; "" when it holds
// nothing. `cleaned` holds it when it had to be changed.
std::string_view Field(std::string_view cell, std::string& cleaned) {
  bool special = false;
  for (char c : cell) special = special || c == '\t' || c == '\r' || c == '\n' || c == '\0';
  if (!special) return cell.substr(0, cell.find_last_not_of(' ') + 1);  // all blanks: npos + 1 == 0
  cleaned.assign(cell);
  for (char& c : cleaned) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  cleaned = text::NullTrim(cleaned);
  return cleaned;
}

// The line of `row`, appended in code page 932; false when a character could not be held.
bool AppendRowLine(std::string& out, const grid::Grid& grid, int row, int firstCol, int lastCol,
                   std::string& cleaned) {
  bool held = true;
  for (int col = firstCol; col <= lastCol; ++col) {
    const std::string_view field = Field(grid.TextMatrix(row, col), cleaned);
    if (field.empty()) {
      out += ' ';
    } else {
      held = text::AppendEncodedCp932(field, out) && held;
    }
    out += '\t';
  }
  out += " \r\n";
  return held;
}

// Fills the row from the line's fields, decoded into `decoded`, the row in one write.
void ParseInto(std::string_view line, grid::Grid& grid, int row, int firstCol, int lastCol, std::string& decoded,
               std::vector<std::size_t>& ends, std::vector<std::string_view>& fields) {
  if (line.find('\t') == std::string_view::npos) return;
  decoded.clear();
  ends.clear();
  for (int col = firstCol; col <= lastCol; ++col) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) break;
    const std::string_view field = line.substr(0, tab);
    line.remove_prefix(tab + 1);
    const std::size_t first = field.find_first_not_of(' ');
    if (first != std::string_view::npos)
      text::AppendDecodedCp932(field.substr(first, field.find_last_not_of(' ') - first + 1), kReplacement, decoded);
    ends.push_back(decoded.size());
  }
  fields.clear();
  std::size_t start = 0;
  for (const std::size_t end : ends) {
    fields.emplace_back(decoded.data() + start, end - start);
    start = end;
  }
  grid.SetRowTexts(row, firstCol, fields);
}

}  // namespace

std::string RowLinesBytes(const grid::Grid& grid, int firstRow, int firstCol, int lastCol, bool* lossless) {
  // No character takes more bytes in code page 932 than in UTF-8.
  std::size_t size = 0;
  for (int row = firstRow; row < grid.Rows(); ++row) {
    size += static_cast<std::size_t>(lastCol - firstCol + 1) * 2 + 3;
    grid.ForEachText(row, [&](int col, std::string_view text) {
      if (col >= firstCol && col <= lastCol) size += text.size();
    });
  }
  std::string lines;
  lines.reserve(size);
  std::string cleaned;
  bool held = true;
  for (int row = firstRow; row < grid.Rows(); ++row)
    held = AppendRowLine(lines, grid, row, firstCol, lastCol, cleaned) && held;
  if (lossless != nullptr) *lossless = held;
  return lines;
}

void ParseRowLine(std::string_view line, grid::Grid& grid, int row, int firstCol, int lastCol) {
  std::string decoded;
  std::vector<std::size_t> ends;
  std::vector<std::string_view> fields;
  ParseInto(line, grid, row, firstCol, lastCol, decoded, ends, fields);
}

bool AppendRowLines(grid::Grid& grid, std::string_view bytes, int firstCol, int lastCol, const FinishRow& finish,
                    std::size_t budget) {
  // Rows that would take more than the budget even empty are not begun.
  if (budget != SIZE_MAX && files::LineCount(bytes) > budget / grid::Grid::EmptyRowBytes()) return false;
  const int first = grid.Rows();
  grid::GrowthMeter meter(grid);
  bool fits = true;
  std::string decoded;
  std::vector<std::size_t> ends;
  std::vector<std::string_view> fields;
  files::ForEachLine(bytes, [&](std::string_view line) {
    if (!fits) return;
    const int row = grid.Rows();
    grid.SetRows(row + 1);
    ParseInto(line, grid, row, firstCol, lastCol, decoded, ends, fields);
    if (finish) finish(grid, row);
    fits = meter.Bytes() <= budget;
  });
  if (!fits) grid.SetRows(first);
  return fits;
}

}  // namespace tarvex::main_data
