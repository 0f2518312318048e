// Arbitrary bytes as a list file (\TOOKRIDD.vkr, \TOOKRIDD9.vkr), in memory and as the file a
// start reads.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "forms/main/main_data/list_files.h"
#include "fuzz/main_data/row_file_check.h"

namespace md = tarvex::main_data;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckRowFile(
      bytes, 1, 1, 50,
      [](tarvex::grid::Grid& grid) { md::SetUpBatchList(grid); },
      [](tarvex::grid::Grid& grid, std::string_view bytes) { md::AppendListRows(grid, bytes); },
      [](const tarvex::grid::Grid& grid) { return md::ListFileBytes(grid); });
  CheckRowFileOnDisk(
      bytes, 1, 50, 1, [](tarvex::grid::Grid& grid, const auto& path) { return md::LoadBatchList(grid, path); },
      [](const tarvex::grid::Grid& grid) { return md::ListFileBytes(grid); });
  return 0;
}
