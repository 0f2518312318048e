// Arbitrary bytes as the history file (\okridatast.vkr), in memory and as the file a start
// reads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/main/main_data/print_history.h"
#include "fuzz/main_data/row_file_check.h"

namespace md = tarvex::main_data;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // First the in-memory check: rows from md::kHistoryHeaderRows on, columns 1 to 14, must meet the
  // cell rules and save stably.
  CheckRowFile(
      bytes, md::kHistoryHeaderRows, 1, 14,
      [](tarvex::grid::Grid& grid) { md::SetUpPrintHistory(grid, tarvex::Edition::Tarvex); },
      [](tarvex::grid::Grid& grid, std::string_view bytes) {
        md::AppendHistoryRows(grid, bytes);
        while (grid.Rows() % 3 != 0) grid.SetRows(grid.Rows() + 1);
        md::NumberHistoryEntries(grid);
        // The last entry's first row must hold its number; with 9 rows, row 6 column 0 reads "2".
        // Only one entry's rows skips this.
        if (grid.Rows() > 3 && grid.TextMatrix(grid.Rows() - 3, 0) != std::to_string(grid.Rows() / 3 - 1)) {
          std::abort();
        }
      },
      [](const tarvex::grid::Grid& grid) { return md::PrintHistoryBytes(grid); });
  // Then as a file on disk: 14 columns, three lines per entry for the writer's-form check.
  CheckRowFileOnDisk(
      bytes, md::kHistoryHeaderRows, 14, 3,
      [](tarvex::grid::Grid& grid, const auto& path) { return md::LoadPrintHistory(grid, path, tarvex::Edition::Tarvex); },
      [](const tarvex::grid::Grid& grid) { return md::PrintHistoryBytes(grid); });
  return 0;
}
