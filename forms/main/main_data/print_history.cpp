#include "forms/main/main_data/print_history.h"

#include <array>
#include <cerrno>
#include <optional>

#include "forms/main/main_data/row_lines.h"
#include "platform/files/atomic_file.h"
#include "platform/files/file_error.h"
#include "platform/files/paths.h"
#include "platform/program/within_memory.h"

namespace tarvex::main_data {

namespace {

constexpr int kLastColumn = kHistoryColumns - 1;

// Header rows 0 to 2 by column; empty where a row has no text.
constexpr std::array<std::array<const char*, kHistoryColumns>, kHistoryHeaderRows> kHeaders{{
    {"行", "印字日", "ご依頼氏名0", "氏名1", "〒", "住所1", "住所2", "住所3", "TEL", "", "", "", "", "", ""},
    {"", "", "お届先氏名0", "氏名1", "〒", "住所1", "住所2", "住所3", "TEL", "", "", "", "届け", "", ""},
    {"", "荷数", "品名1", "品名2", "品名3", "品名4", "品名5", "品名6", "指定", "平成", "重量", "○", "代金",
     "左寄", "備考"},
}};

// Row A of every entry holds its number and is marked.
bool IsEntryRow(int row) {
  return row >= kHistoryHeaderRows && (row - kHistoryHeaderRows) % 3 == 0;
}

void NumberEntry(grid::Grid& grid, int row) {
  grid.SetTextMatrix(row, 0, std::to_string(row / 3));
}

void MarkEntry(grid::Grid& grid, int row) {
  grid.SetCellBackColor({row, 1, row, kLastColumn}, kHistoryMark);
  grid.SetCellFontBold({row, 3, row, 3}, true);
}

}  // namespace

std::filesystem::path PrintHistoryPath() {
  return files::ResolvePath(files::ProgramFolder() + std::string(kPrintHistoryFile));
}

std::string HistoryHeader(int row, int col, Edition edition) {
  if (row < 0 || row >= kHistoryHeaderRows || col < 0 || col >= kHistoryColumns) return {};
  if (edition == Edition::Quilmar && row == 1 && col == 12) return {};
  return kHeaders[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void SetUpPrintHistory(grid::Grid& grid, Edition edition) {
  grid.SetCols(kHistoryColumns);
  grid.SetRows(kHistoryHeaderRows);
  grid.SetFixedRows(kHistoryHeaderRows);
  grid.SetFixedCols(1);
  for (int row = 0; row < kHistoryHeaderRows; ++row) {
    for (int col = 0; col < kHistoryColumns; ++col)
      grid.SetTextMatrix(row, col, HistoryHeader(row, col, edition));
  }
}

std::size_t MostHistoryBytes(std::size_t room) {
  return kHistoryRows.MostFileBytes(room);
}

LoadResult LoadPrintHistory(grid::Grid& grid, const std::filesystem::path& path, Edition edition,
                            std::size_t room) {
  SetUpPrintHistory(grid, edition);
  const LoadResult result = LoadOrPutAside(path, grid, kHistoryHeaderRows, [&] {
    // The rows, numbered and marked, may take the memory there is beside the file's
    // copies, and no more than a read from a file may per byte of it.
    const grid::ReadBudget budget{room};
    std::string bytes;
    LoadResult read =
        ReadForLoad(path, bytes, kLastColumn, SIZE_MAX, MostHistoryBytes(room), AsideCause::kShortOfMemory);
    const auto finish = [](grid::Grid& history, int row) {
      if (!IsEntryRow(row)) return;
      NumberEntry(history, row);
      MarkEntry(history, row);
    };
    if (read.status != LoadStatus::kLoaded ||
        AppendRowLines(grid, bytes, 1, kLastColumn, finish, budget.ForRows(bytes.size())))
      return read;
    // Rows past what the memory leaves beside the file are for want of memory; rows past
    // what a file of its size may make are not the program's, whatever the memory.
    if (budget.HeldToMost(bytes.size()))
      return PutAside(path, path.string() + ": more rows than the memory holds", AsideCause::kShortOfMemory);
    return PutAside(path, path.string() + ": too many rows for its size");
  });
  // The last entry is completed to its three rows; those added are never its row A, which
  // the load numbered and marked with the others.
  while (grid.Rows() % 3 != 0) grid.SetRows(grid.Rows() + 1);
  grid.AutoSize(0, kLastColumn);
  return result;
}

std::string PrintHistoryBytes(const grid::Grid& grid, bool* lossless) {
  return RowLinesBytes(grid, kHistoryHeaderRows, 1, kLastColumn, lossless);
}

void AppendHistoryRows(grid::Grid& grid, std::string_view bytes) {
  AppendRowLines(grid, bytes, 1, kLastColumn);
}

SaveResult SavePrintHistory(const grid::Grid& grid, const std::filesystem::path& path) {
  SaveResult result;
  const std::optional<bool> saved = Program::WithinMemory([&] {
    return files::WriteFileAtomic(
        path, [&](const files::PutBytes& put) { return WriteRowLines(grid, kHistoryHeaderRows, 1, kLastColumn, put); },
        &result.error);
  });
  result.ok = saved ? *saved : files::SetError(&result.error, path, ENOMEM);
  result.written = result.ok;
  return result;
}

void NumberHistoryEntries(grid::Grid& grid) {
  for (int row = kHistoryHeaderRows; row < grid.Rows(); row += 3) NumberEntry(grid, row);
}

void MarkHistoryEntries(grid::Grid& grid) {
  for (int row = kHistoryHeaderRows; row < grid.Rows(); row += 3) MarkEntry(grid, row);
}

}  // namespace tarvex::main_data
