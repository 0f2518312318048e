#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/grid.h"

// The texts of a list's rows and the tabular text that a spreadsheet puts on the
// clipboard, as the main window's row commands, its paste and its online CSV read them.
namespace tarvex::main_window {

// Whether any cell of the row from `firstCol` to the last column holds something other
// than blanks.
bool RowHasText(const grid::Grid& list, int row, int firstCol = 1);

// The fields of one line between its separators (a line without one is one field).
std::vector<std::string> SplitFields(std::string_view line, char separator);

// TAB-separated text as spreadsheets exchange it. A line ends at CR LF, CR or LF; a last
// line without an ending counts, an ending at the very end adds no line. The block is as
// wide as the first line: a longer line's fields beyond that are not taken (they are
// counted, so the paste can say so), a shorter line's missing fields are empty texts.
struct PasteBlock {
  int fields = 0;                               // F: the fields of the first line
  std::vector<std::vector<std::string>> lines;  // L lines, each of F fields
  int beyondFirstLine = 0;                      // fields of longer lines not taken

  int Lines() const { return static_cast<int>(lines.size()); }
};
PasteBlock ParsePasteText(std::string_view text);

// A list column that pasted fields go into: more than 100 twips wide. The narrow spare
// columns are stepped over.
bool IsWideColumn(const grid::Grid& list, int col);

// The columns that the fields of one line go into, from `pasteCol` rightwards: the wide
// columns, at most `fields` of them. Fewer than `fields` when the list ends first.
std::vector<int> PasteColumns(const grid::Grid& list, int pasteCol, int fields);

}  // namespace tarvex::main_window
