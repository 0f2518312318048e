#pragma once

#include <array>
#include <string>
#include <string_view>

#include "forms/main/main_data/print_history.h"
#include "platform/grid/grid.h"

// One print-history entry: the three rows (A, B, C) that every press of a carrier
// form's print button puts on top of the history grid.
namespace tarvex::main_data {

using HistoryRow = std::array<std::string, kHistoryColumns>;

// The cells of rows A, B and C, columns 0 to 14; column 0 is left to the numbering.
struct PrintHistoryEntry {
  HistoryRow rowA;
  HistoryRow rowB;
  HistoryRow rowC;
};

// The delivery-notice text of row B column 12.
inline constexpr std::string_view kNoticeNeeded = "お届け通知必要";
inline constexpr std::string_view kNoticeNotNeeded = "お届け通知不要";

// Row C column 1: the pieces text alone when one copy was printed, else pieces "/" copies
// ("2" and copies 3 give "2/3").
std::string HistoryCountText(std::string_view piecesText, double copiesValue, std::string_view copiesText);

// Inserts three rows at row 3, fills them from the entry and, unless `renumber` is
// false, renumbers the entries. The older entries move down by three rows; the new
// rows are shown and not marked. False, with nothing changed, when the grid lacks its
// header rows.
bool InsertHistoryEntry(grid::Grid& grid, const PrintHistoryEntry& entry, bool renumber = true);

}  // namespace tarvex::main_data
