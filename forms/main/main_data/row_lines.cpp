#include "forms/main/main_data/row_lines.h"

#include <vector>

#include "platform/files/line_file.h"
#include "platform/text/cp932.h"
#include "platform/text/trim.h"

namespace tarvex::main_data {

namespace {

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

// The line of `row` written in code page 932 at `to`, which has room for the line in
// UTF-8 (no character takes more in code page 932); the end of the line.
char* WriteRowLine(char* to, const grid::Grid& grid, int row, int firstCol, int lastCol, std::string& cleaned,
                   bool& held) {
  for (int col = firstCol; col <= lastCol; ++col) {
    const std::string_view field = Field(grid.TextMatrix(row, col), cleaned);
    if (field.empty()) {
      *to++ = ' ';
    } else {
      to = text::EncodeCp932To(field, to, held);
    }
    *to++ = '\t';
  }
  for (const char c : {' ', '\r', '\n'}) *to++ = c;
  return to;
}

// Fills the row from the line's fields, decoded one after another into `decoded` (which
// only grows, so that a file's lines are decoded without clearing the room first), the
// row in one write.
void ParseInto(std::string_view line, grid::Grid& grid, int row, int firstCol, int lastCol, std::string& decoded,
               std::vector<std::size_t>& ends, std::vector<std::string_view>& fields) {
  if (line.find('\t') == std::string_view::npos) return;
  if (decoded.size() < 3 * line.size() + 4) decoded.resize(3 * line.size() + 4);
  char* const start = decoded.data();
  char* to = start;
  ends.clear();
  for (int col = firstCol; col <= lastCol; ++col) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) break;
    const std::string_view field = line.substr(0, tab);
    line.remove_prefix(tab + 1);
    const std::size_t first = field.find_first_not_of(' ');
    if (first != std::string_view::npos)
      to = text::DecodeCp932To(field.substr(first, field.find_last_not_of(' ') - first + 1), to);
    ends.push_back(static_cast<std::size_t>(to - start));
  }
  fields.clear();
  std::size_t from = 0;
  for (const std::size_t end : ends) {
    fields.emplace_back(start + from, end - from);
    from = end;
  }
  grid.SetRowTexts(row, firstCol, fields);
}

}  // namespace

std::string RowLinesBytes(const grid::Grid& grid, int firstRow, int firstCol, int lastCol, bool* lossless) {
  // Each line is written into room for it in UTF-8 (no character takes more in code page
  // 932), made at the end of the bytes and cut to what it took, so that no more of the
  // bytes is ever touched than the file will hold.
  const auto room = [&](int row) {
    std::size_t size = static_cast<std::size_t>(lastCol - firstCol + 1) * 2 + 3;
    grid.ForEachText(row, [&](int col, std::string_view text) {
      if (col >= firstCol && col <= lastCol) size += text.size();
    });
    return size;
  };
  std::size_t size = 0;
  for (int row = firstRow; row < grid.Rows(); ++row) size += room(row);
  std::string lines;
  lines.reserve(size);
  std::string cleaned;
  bool held = true;
  for (int row = firstRow; row < grid.Rows(); ++row) {
    const std::size_t start = lines.size();
    lines.resize(start + room(row));
    char* end = WriteRowLine(lines.data() + start, grid, row, firstCol, lastCol, cleaned, held);
    lines.resize(static_cast<std::size_t>(end - lines.data()));
  }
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
