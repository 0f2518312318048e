// Arbitrary bytes as a list file (\TOOKRIDD.vkr, \TOOKRIDD9.vkr).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "forms/main/main_data/list_files.h"
#include "fuzz/main_data/row_file_check.h"

namespace md = tarvex::main_data;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckRowFile(
      std::string_view(reinterpret_cast<const char*>(data), size), 1, 1, 50,
      [](tarvex::grid::Grid& grid) { md::SetUpBatchList(grid); },
      [](tarvex::grid::Grid& grid, std::string_view bytes) { md::AppendListRows(grid, bytes); },
      [](const tarvex::grid::Grid& grid) { return md::ListFileBytes(grid); });
  return 0;
}
