#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "forms/main/main_data/file_result.h"
#include "platform/grid/grid.h"
#include "platform/grid/list_rows.h"
#include "platform/program/program.h"

// The shipment list (VSFlexGrid1) and the batch list (VSFlexGrid9): one grid row is
// one shipment of 51 text cells, and both lists live in list files from one run to
// the next, \TOOKRIDD.vkr and \TOOKRIDD9.vkr in the program folder.
namespace tarvex::main_data {

// The columns of a shipment row.
struct ShipmentRow {
  static constexpr int kColumns = 51;
  static constexpr int RowNumber = 0;
  static constexpr int SenderName1 = 1;
  static constexpr int SenderName2 = 2;
  static constexpr int SenderPhone = 3;
  static constexpr int SenderKana = 4;
  static constexpr int SenderPostcode = 5;
  static constexpr int SenderAddress1 = 6;
  static constexpr int SenderAddress2 = 7;
  static constexpr int SenderAddress3 = 8;
  static constexpr int RecipientName1 = 21;
  static constexpr int RecipientName2 = 22;
  static constexpr int RecipientPhone = 23;
  static constexpr int RecipientKana = 24;
  static constexpr int RecipientPostcode = 25;
  static constexpr int RecipientAddress1 = 26;
  static constexpr int RecipientAddress2 = 27;
  static constexpr int RecipientAddress3 = 28;
  static constexpr int Designation = 30;  // without the "=" of kzText24
  static constexpr int DeliveryNotice = 32;
  static constexpr int Item1 = 41;  // Item1 ... Item6: 41 ... 46
  static constexpr int CodAmount = 47;
  static constexpr int Copies = 48;
};

// The most a list row's line takes in a list file or a saved list on average: 51 fields
// of 36 bytes (18 full-width characters, more than a carrier's box prints of most of
// them), their TABs and the line end; the program's own rows take a few hundred bytes.
inline constexpr std::size_t kListLineBytes = 2048;
// The largest list file or saved list the program takes: a list's most rows
// (grid::kListRows) and the header of a saved list, some 400 MB. A larger one is refused
// from its size before it is read (a list file at the start is put aside as a damaged one).
inline constexpr std::size_t kMostListFileBytes = (std::size_t{grid::kListRows} + 1) * kListLineBytes;

// The system's names of the list files, for files::ResolvePath after the program folder.
inline constexpr std::string_view kShipmentListFile = "\\TOOKRIDD.vkr";
inline constexpr std::string_view kBatchListFile = "\\TOOKRIDD9.vkr";
std::filesystem::path ShipmentListPath();  // the program folder's \TOOKRIDD.vkr
std::filesystem::path BatchListPath();     // the program folder's \TOOKRIDD9.vkr

// Column bands of the shipment list's data rows.
inline constexpr grid::Color kBandSender = grid::Rgb(230, 245, 255);     // columns 0 to 20
inline constexpr grid::Color kBandRecipient = grid::Rgb(250, 234, 210);  // columns 21 to 29
inline constexpr grid::Color kBandRest = grid::Rgb(253, 247, 220);       // columns 30 to 50
// The batch list's top-left cell when it has rows.
inline constexpr grid::Color kBatchCorner = grid::Rgb(255, 230, 230);

// The header text of a column (empty for a column without one).
std::string ShipmentListHeader(int col, Edition edition = Program::Edition());
std::string BatchListHeader(int col);

// The set-up when the main window loads: 51 columns, the header row, widths (a
// column without a header 20 twips wide). The shipment list gets 2 rows and the
// current cell (1, 1); the batch list the header row alone and current row 0.
void SetUpShipmentList(grid::Grid& grid, Edition edition = Program::Edition());
void SetUpBatchList(grid::Grid& grid);

// Fill a list from its file: the file's rows (numbered in column 0), cells trimmed
// of leading and trailing blanks. A file of more than grid::kListRows rows or
// kMostListFileBytes bytes is put aside as damaged, whatever the memory, and one whose
// rows the memory cannot hold for want of memory (LoadOrPutAside). The shipment list is
// then padded to 9 shipment rows (tarvex), its current row set to 1, columns sized and
// its bands painted; the batch list gets current row 1 (0 when empty), its columns sized
// and its corner colour when it has rows. A missing file leaves no rows from the file.
LoadResult LoadShipmentList(grid::Grid& grid, const std::filesystem::path& path,
                            Edition edition = Program::Edition());
LoadResult LoadBatchList(grid::Grid& grid, const std::filesystem::path& path);

// The bands of the shipment list's rows 1 to the last (quilmar: columns 21 to 29 only).
void PaintShipmentBands(grid::Grid& grid, Edition edition = Program::Edition());

// The bytes of a list file for rows 1 to the last of the grid: per row, columns 1 to
// 50 each as NullTrim of the cell (TAB, CR and LF made blanks; empty as one blank)
// and a TAB, then " " CR LF; code page 932. `lossless` as RowLinesBytes gives it.
std::string ListFileBytes(const grid::Grid& grid, bool* lossless = nullptr);
// Rows of a list file's bytes into the grid's rows (appended after the existing rows).
void AppendListRows(grid::Grid& grid, std::string_view bytes);

// Writes the list file atomically, its lines piece by piece (WriteRowLines), never held
// whole; a character code page 932 cannot hold fails the save (EILSEQ) and leaves the file
// as it was. SaveShipmentList leaves the file as it is (ok, not written) when the list has
// no row besides the header; SaveBatchList always writes, an empty list as an empty file.
SaveResult SaveShipmentList(const grid::Grid& grid, const std::filesystem::path& path);
SaveResult SaveBatchList(const grid::Grid& grid, const std::filesystem::path& path);

}  // namespace tarvex::main_data
