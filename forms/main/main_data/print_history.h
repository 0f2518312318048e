#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "forms/main/main_data/file_result.h"
#include "platform/grid/grid.h"
#include "platform/program/memory_room.h"
#include "platform/program/program.h"

// The print history grid VSFlexGrid7 and its file \okridatast.vkr: 15 columns, three
// fixed header rows, then three rows (A, B, C) per entry, newest first; column 0 of
// row A holds the entry number.
namespace tarvex::main_data {

inline constexpr std::string_view kPrintHistoryFile = "\\okridatast.vkr";
std::filesystem::path PrintHistoryPath();  // the program folder's \okridatast.vkr

inline constexpr int kHistoryColumns = 15;
inline constexpr int kHistoryHeaderRows = 3;
// The back colour MarkHistoryEntries gives row A of every entry.
inline constexpr grid::Color kHistoryMark = grid::Rgb(210, 255, 240);

// The header text of the cell (row 0 to 2, column 0 to 14); quilmar's row 1 has no "届け".
std::string HistoryHeader(int row, int col, Edition edition = Program::Edition());

// 3 rows, 15 columns, one fixed column, the header texts.
void SetUpPrintHistory(grid::Grid& grid, Edition edition = Program::Edition());

// What a history takes at its most: its rows in the grid, counted high as three times its
// file (the rows of the entries the program writes take about 1.5 times it: names,
// addresses and telephones that differ from entry to entry; rows of shorter lines more),
// and the file's bytes beside them while it is read. The close rewrites it piece by piece
// (WriteRowLines) and holds no copy of it.
inline constexpr grid::FileWithRows kHistoryRows{3};
// The largest history that loads, and is written back at the close, where the process may
// take `room` bytes.
std::size_t MostHistoryBytes(std::size_t room);

// Sets the grid up, fills it from the file (one row per line, cells trimmed of leading
// and trailing blanks), completes the last entry to three rows, numbers and marks the
// entries and sizes the columns. A missing or unreadable file gives an empty history.
// The program writes the history and grows it itself, entry by entry, so its size alone
// never refuses it: it loads as far as the memory holds. Only a history larger than
// MostHistoryBytes of the memory the process may take (`room`, Program::MemoryRoom),
// judged from its size before it is read, is put aside; so is one whose rows take more
// than that memory leaves beside the file's bytes, or whose rows the memory cannot hold
// after all: each for want of memory (AsideCause::kShortOfMemory). One whose rows take
// more than 16 times its size (grid::ReadBudget: bare line ends or one-character fields,
// which the program never writes) is put aside as damaged, as is one that is not code page
// 932 text or cannot be read; where the memory left is less than what a file of its size
// may take, that memory is what its rows ran out of.
LoadResult LoadPrintHistory(grid::Grid& grid, const std::filesystem::path& path,
                            Edition edition = Program::Edition(), std::size_t room = Program::MemoryRoom());

// The file's bytes for rows 3 to the last, hidden rows included: per row, columns 1 to
// 14 each as NullTrim of the cell (TAB, CR and LF made blanks; empty as one blank) and
// a TAB, then " " CR LF; code page 932. `lossless` as RowLinesBytes gives it.
std::string PrintHistoryBytes(const grid::Grid& grid, bool* lossless = nullptr);
// Rows of a history file's bytes appended to the grid.
void AppendHistoryRows(grid::Grid& grid, std::string_view bytes);

// Rewrites the file atomically, an empty history as an empty file, its lines written piece
// by piece (WriteRowLines) and never held whole. A character code page 932 cannot hold
// fails the save (EILSEQ), and so does memory that runs out on the way (ENOMEM): the file
// stays as it was and nothing of the save is left.
SaveResult SavePrintHistory(const grid::Grid& grid, const std::filesystem::path& path);

// Column 0 of every row A gets its entry number "1", "2", ...
void NumberHistoryEntries(grid::Grid& grid);
// Row A of every entry: columns 1 to 14 in kHistoryMark, column 3 bold.
void MarkHistoryEntries(grid::Grid& grid);

}  // namespace tarvex::main_data
