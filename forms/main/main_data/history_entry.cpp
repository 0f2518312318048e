/*
 * Builds the count text of row C and puts a new three-row entry directly below the header rows of
 * the history grid.
 */
#include "forms/main/main_data/history_entry.h"

namespace tarvex::main_data {

std::string HistoryCountText(std::string_view piecesText, double copiesValue, std::string_view copiesText) {
  std::string count(piecesText);
  if (copiesValue != 1) count += "/" + std::string(copiesText);
  return count;
}

bool InsertHistoryEntry(grid::Grid& grid, const PrintHistoryEntry& entry, bool renumber) {
  if (grid.Rows() < kHistoryHeaderRows || grid.Cols() < kHistoryColumns) return false;
  // All three rows go in at the same index, so they sit together below the header rows.
  for (int i = 0; i < 3; ++i) grid.InsertRow(kHistoryHeaderRows);
  const HistoryRow* rows[] = {&entry.rowA, &entry.rowB, &entry.rowC};
  for (int i = 0; i < 3; ++i) {
    // Column 0 is skipped; NumberHistoryEntries writes it.
    for (int col = 1; col < kHistoryColumns; ++col)
      grid.SetTextMatrix(kHistoryHeaderRows + i, col, (*rows[i])[static_cast<std::size_t>(col)]);
  }
  if (renumber) NumberHistoryEntries(grid);
  return true;
}

}  // namespace tarvex::main_data
