#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/grid/grid.h"

// The line form the list files and the history file share: for each column of a
// range the field and a TAB, then one blank and CR LF, in code page 932.
namespace tarvex::main_data {

// The lines of rows firstRow to the last, columns firstCol to lastCol, in code page 932.
// A field is the cell with TAB, CR and LF made blanks, through NullTrim; an empty field
// is one blank. `lossless`, when given, tells whether code page 932 held every character
// (one it cannot hold is written as "?", so a writer fails the save instead).
std::string RowLinesBytes(const grid::Grid& grid, int firstRow, int firstCol, int lastCol,
                          bool* lossless = nullptr);

// Fills columns firstCol to lastCol of `row` from one line, in one write: each field up
// to the next TAB, trimmed of leading and trailing blanks (a blank field empties its
// cell). When no TAB is left the remaining columns are left as they are and the rest of
// the line is dropped.
void ParseRowLine(std::string_view line, grid::Grid& grid, int row, int firstCol, int lastCol);

// Appends one row per line of the bytes (a line ends at CR, LF or CR LF; a final line
// without an ending counts) and fills columns firstCol to lastCol from it; `finish`, when
// given, completes each row so filled (its number, its marks). The rows appended may take
// `budget` bytes of memory as the grid takes them, their texts included: when they would
// take more, even empty, none is appended, and at the first row past it those appended
// are removed again; the result is false then.
using FinishRow = std::function<void(grid::Grid& grid, int row)>;
bool AppendRowLines(grid::Grid& grid, std::string_view bytes, int firstCol, int lastCol,
                    const FinishRow& finish = {}, std::size_t budget = SIZE_MAX);

}  // namespace tarvex::main_data
