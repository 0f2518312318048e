// Loads arbitrary bytes as the grid's own file: the first byte gives the column
// count. A refused load changes nothing; an accepted one saves to bytes that load
// back and save again unchanged (the first save may turn undecodable bytes into "?").
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/grid/grid.h"

namespace {

std::string Cells(const tarvex::grid::Grid& grid) {
  std::string cells;
  for (int row = 0; row < grid.Rows(); ++row) {
    for (int col = 0; col < grid.Cols(); ++col) {
      cells += grid.TextMatrix(row, col);
      cells += '\0';
    }
    cells += '\n';
  }
  return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int cols = data[0] % 16;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  tarvex::grid::Grid grid(3, cols);
  grid.SetTextMatrix(2, 0, "before");
  const std::string before = Cells(grid);
  if (!grid.LoadGridBytes(bytes)) {
    if (Cells(grid) != before || grid.Rows() != 3) std::abort();
    return 0;
  }
  if (grid.Cols() != cols || grid.Rows() < 1) std::abort();

  const std::string saved = grid.SaveGridBytes();
  tarvex::grid::Grid again(1, cols);
  if (!again.LoadGridBytes(saved)) std::abort();
  if (again.Rows() != grid.Rows() || again.SaveGridBytes() != saved) std::abort();
  return 0;
}
