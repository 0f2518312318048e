/*
 * Turns spreadsheet clipboard text into a rectangular block of fields, finds the wide list columns
 * those fields go into, and tests list rows for non-blank text.
 */
#include "forms/main/window/list_text.h"

#include "platform/files/line_file.h"
#include "platform/text/trim.h"

namespace tarvex::main_window {

namespace {

constexpr int kWideColumn = 100;  // twips

}  // namespace

std::vector<std::string> SplitFields(std::string_view line, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  // Each separator ends one field and the search restarts just past it, so adjacent separators
  // give empty fields: "a\t\tb" splits into "a", "", "b".
  for (std::size_t at = line.find(separator); at != std::string_view::npos; at = line.find(separator, start)) {
    fields.emplace_back(line.substr(start, at - start));
    start = at + 1;
  }
  // The text after the last separator is always added, so an empty line gives one empty field and
  // a trailing separator gives a last empty field.
  fields.emplace_back(line.substr(start));
  return fields;
}

bool RowHasText(const grid::Grid& list, int row, int firstCol) {
  for (int col = firstCol; col < list.Cols(); ++col) {
    if (!text::NullTrimmed(list.TextMatrix(row, col)).empty()) return true;
  }
  return false;
}

PasteBlock ParsePasteText(std::string_view text) {
  PasteBlock block;
  for (const std::string& line : files::SplitLines(text)) {
    std::vector<std::string> fields = SplitFields(line, '\t');
    if (block.lines.empty()) block.fields = static_cast<int>(fields.size());
    // With a first line of 3 fields, a 5-field line adds 2 here and resize drops them; a 1-field
    // line adds 0 and is padded with two empty texts.
    block.beyondFirstLine += std::max(0, static_cast<int>(fields.size()) - block.fields);
    fields.resize(block.fields);
    block.lines.push_back(std::move(fields));
  }
  return block;
}

bool IsWideColumn(const grid::Grid& list, int col) {
  return list.ColWidth(col) > kWideColumn;
}

std::vector<int> PasteColumns(const grid::Grid& list, int pasteCol, int fields) {
  std::vector<int> columns;
  // The loop ends at whichever comes first: `fields` wide columns collected or the last list
  // column.
  for (int col = pasteCol; col < list.Cols() && static_cast<int>(columns.size()) < fields; ++col) {
    if (IsWideColumn(list, col)) columns.push_back(col);
  }
  return columns;
}

}  // namespace tarvex::main_window
