#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/grid.h"
#include "platform/grid/grid_types.h"

// What the print history gives other programs: the copy of a marked range, the flat
// table of one row per entry, and the margins of the history report.
namespace tarvex::main_data {

// --- Copy of a range (the copy buffer VSFlexGrid8) -------------------------------------

// The columns of col1 to col2 that the operator sees: not hidden and wider than 100 twips.
std::vector<int> ShownHistoryColumns(const grid::Grid& history, int col1, int col2);

// Fills the copy buffer from the range of the history: buffer row 1 on holds the range's
// rows, buffer column 1 on its shown columns in order; rows lower than 100 twips (hidden
// ones) are left out. Row 0 and column 0 stay empty. Gives the shown columns.
std::vector<int> FillHistoryCopy(const grid::Grid& history, const grid::CellRange& range, grid::Grid& buffer);

// --- Flat history table (VSFlexGrid10) -------------------------------------------------

inline constexpr int kFlatTableColumns = 40;

// The table's header text of a column ("" where it has none).
std::string FlatTableHeader(int col);

// Rebuilds the table: the header row, then one row per entry of the history in its
// order, hidden entries included. Besides the columns of rows A and B, columns 20 to 25
// carry the item lines of row C under their headers "品名1" to "品名6".
void BuildFlatHistoryTable(const grid::Grid& history, grid::Grid& table);

// --- Report margins (\yousiic.vkr) -------------------------------------------------------

inline constexpr std::string_view kReportMarginsFile = "\\yousiic.vkr";
inline constexpr std::string_view kDefaultMargin = "18";
std::filesystem::path ReportMarginsPath();  // the program folder's \yousiic.vkr

// The margins in millimetres as the last report kept them: lines 1 and 2 of the file,
// each replaced by "18" where its value is 0 (a missing file or line included).
struct ReportMargins {
  std::string leftRight{kDefaultMargin};
  std::string topBottom{kDefaultMargin};
};
ReportMargins ReadReportMargins(const std::filesystem::path& path);

// Rewrites the file atomically: the two margins as lines 1 and 2, then 12 lines of one
// blank, each line ending CR LF.
bool WriteReportMargins(const std::filesystem::path& path, const ReportMargins& margins,
                        std::string* error = nullptr);

}  // namespace tarvex::main_data
