#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/grid/grid.h"

// What every load of a list or history file must give, whatever the bytes: no cell that
// could split a line or carries the blanks a load trims; and a file that, saved and
// loaded twice, stays the same (the first rounds turn undecodable bytes into "?" and
// NULs into trimmed blanks).
template <class Setup, class Append, class Bytes>
void CheckRowFile(std::string_view bytes, int firstRow, int firstCol, int lastCol, Setup setup, Append append,
                  Bytes save) {
  auto load = [&](std::string_view from, tarvex::grid::Grid& grid) {
    setup(grid);
    append(grid, from);
    for (int row = firstRow; row < grid.Rows(); ++row) {
      for (int col = firstCol; col <= lastCol; ++col) {
        const std::string& cell = grid.TextMatrix(row, col);
        if (cell.find_first_of("\t\r\n") != std::string::npos) std::abort();
        if (!cell.empty() && (cell.front() == ' ' || cell.back() == ' ')) std::abort();
      }
    }
  };
  tarvex::grid::Grid grid;
  load(bytes, grid);
  std::string first = save(grid);
  load(first, grid);
  int rows = grid.Rows();
  std::string second = save(grid);
  load(second, grid);
  if (grid.Rows() != rows || save(grid) != second) std::abort();
}
