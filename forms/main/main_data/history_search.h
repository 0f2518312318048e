#pragma once

#include <string>
#include <string_view>

#include "platform/grid/grid.h"
#include "platform/grid/grid_types.h"

// Finding and folding entries of the print history grid.
namespace tarvex::main_data {

// The form in which the history search compares texts: full-width characters made
// half-width, hiragana made katakana (and so half-width katakana) and letters made lower
// case, so that ﾔﾏﾀﾞ, ヤマダ and やまだ, or ABC, ＡＢＣ and abc, read alike.
std::string SearchForm(std::string_view text);
// The same, appended to `out`.
void AppendSearchForm(std::string& out, std::string_view text);

// The search over the rows and columns of `range` for `key` (already in its search
// form, not empty): every row of the grid is hidden and given the height `rowHeight`;
// each row of the range with a cell that contains the key is shown; then rows 0 to 2
// are shown and every entry with a row shown is shown whole. True when a row of the
// range held the key.
bool PickUpHistoryRows(grid::Grid& grid, const grid::CellRange& range, std::string_view key, int rowHeight);

// Whether the entries with row A at `rowA` and `otherRowA` repeat each other: the same
// texts in columns 1 to 7 of their rows A and of their rows C (exact comparison).
bool RepeatedEntries(const grid::Grid& grid, int rowA, int otherRowA);

// Folds every run of repeated entries, newest first: the row C of an entry and the row A
// of the older entry that repeats it are hidden, so that a run shows the first row A,
// every row B and the last row C. With `bold`, column 3 of every row A becomes bold.
// Nothing hidden is shown again.
void CollapseRepeatedEntries(grid::Grid& grid, bool bold);

}  // namespace tarvex::main_data
