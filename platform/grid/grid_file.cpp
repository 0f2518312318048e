// The grid's own file, in which the operator keeps copies of a list: one line
// per row in the list-file form, every column written.
#include <algorithm>
#include <cerrno>

#include "platform/files/atomic_file.h"
#include "platform/files/file_error.h"
#include "platform/files/line_file.h"
#include "platform/files/regular_file.h"
#include "platform/grid/grid.h"
#include "platform/text/cp932.h"
#include "platform/text/trim.h"

namespace tarvex::grid {

std::string Grid::SaveGridBytes(bool* lossless) const {
  std::string bytes;
  bool held = true;
  bool lineHeld = true;
  std::string line;
  std::string field;
  for (const RowData& row : rows_) {
    line.clear();
    for (std::size_t col = 0; col < row.count; ++col) {
      const std::string_view text = texts_.Text(TextsOf(row)[col]);
      // A TAB, CR or LF inside a cell would split the line, and the file would no
      // longer load; it is kept as a blank.
      field.assign(text);
      std::replace_if(
          field.begin(), field.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
      const std::string trimmed = text::NullTrim(field);
      line += trimmed.empty() ? " " : trimmed;
      line += '\t';
    }
    // The cells not stored hold no text.
    for (std::size_t col = row.count; col < cols_.size(); ++col) line += " \t";
    line += ' ';
    bytes += text::EncodeCp932(line, &lineHeld);
    bytes += "\r\n";
    held = held && lineHeld;
  }
  if (lossless != nullptr) *lossless = held;
  return bytes;
}

bool Grid::SaveGrid(const std::filesystem::path& path, std::string* error) const {
  bool lossless = true;
  const std::string bytes = SaveGridBytes(&lossless);
  if (!lossless) return files::SetError(error, path, EILSEQ);
  return files::WriteFileAtomic(path, bytes, error);
}

bool Grid::LoadGridBytes(std::string_view bytes) {
  const std::vector<std::string> lines = files::SplitLines(bytes);
  if (lines.empty()) return false;
  // A TAB byte never occurs inside a double-byte character, so the bytes can be
  // counted before decoding.
  const std::size_t cols = cols_.size();
  for (const std::string& line : lines) {
    if (static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) != cols) return false;
  }

  std::deque<RowData> rows(lines.size());
  try {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      RowData& row = rows[i];
      const std::string decoded = text::DecodeCp932(lines[i]);
      std::size_t pos = 0;
      for (std::size_t col = 0; col < cols; ++col) {
        const std::size_t tab = decoded.find('\t', pos);
        std::string field = decoded.substr(pos, tab - pos);
        std::string trimmed = text::NullTrim(field);
        StoreText(row, static_cast<int>(col), trimmed);
        pos = tab + 1;
      }
    }
  } catch (...) {
    for (RowData& row : rows) FreeRow(row);
    throw;
  }

  StopEditing();
  FreeRows(0, rows_.size());
  rows_ = std::move(rows);
  fixedRows_ = std::min(fixedRows_, Rows());
  ClampCursor();
  NotifyLayout();
  return true;
}

bool Grid::LoadGrid(const std::filesystem::path& path, std::string* error) {
  const std::optional<std::string> bytes = files::ReadFile(path, error);
  if (!bytes) return false;
  if (!LoadGridBytes(*bytes)) {
    if (error != nullptr) *error = "not a grid file of " + std::to_string(cols_.size()) + " columns";
    return false;
  }
  return true;
}

}  // namespace tarvex::grid
