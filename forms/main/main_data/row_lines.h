#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files/atomic_file.h"
#include "platform/grid/grid.h"

// The line form the list files and the history file share: for each column of a
// range the field and a TAB, then one blank and CR LF, in code page 932.
namespace tarvex::main_data {

// The room the lines are gathered in before they are handed on: about 1 MiB.
inline constexpr std::size_t kRowLinesPieceBytes = std::size_t{1} << 20;

// Writes the lines of rows firstRow to the last, columns firstCol to lastCol, in code page
// 932, in one walk over the rows: they are gathered in room of `pieceBytes` (at least 8)
// taken once, which is handed to `put` each time it is full and at the end. A field is the
// cell with TAB, CR and LF made blanks, through NullTrim; an empty field is one blank. A
// character code page 932 cannot hold stops the write (false, EILSEQ) unless `lossless` is
// given: it is then written as "?" and `*lossless` tells whether every character was held.
// False, errno saying why, when `put` failed; what was put before stays put.
bool WriteRowLines(const grid::Grid& grid, int firstRow, int firstCol, int lastCol, const files::PutBytes& put,
                   bool* lossless = nullptr, std::size_t pieceBytes = kRowLinesPieceBytes);

// The bytes WriteRowLines writes, whole; a character code page 932 cannot hold is written
// as "?", and `lossless`, when given, tells whether there was none (so a writer fails the
// save instead).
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
