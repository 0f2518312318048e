/*
 * Sets up, loads, paints and saves the shipment and batch list grids, each kept in its own list
 * file in the program folder. Both lists share one header table keyed by column, giving each
 * column a shipment text and a batch text, and SetUpList writes those headers and narrows any
 * column whose header is blank. A load cuts the grid back to its header row, reads the file
 * through LoadOrPutAside and ReadForLoad, appends numbered rows, then sizes columns per list and
 * edition. A save writes rows 1 onward, columns 1 to 50, atomically through WriteRowLines.
 */
#include "forms/main/main_data/list_files.h"

#include <array>
#include <functional>
#include <utility>

#include "forms/main/main_data/row_lines.h"
#include "platform/files/atomic_file.h"
#include "platform/files/paths.h"
#include "platform/text/trim.h"

namespace tarvex::main_data {

namespace {

// Column 50 bounds the header loops, the fields read and written per line, and the last band.
constexpr int kLastColumn = ShipmentRow::kColumns - 1;
// A column without a header is this narrow, practically invisible.
constexpr int kHiddenWidth = 20;
// The grid-wide colour the shipment list's set-up gives (the fixed cells here).
constexpr grid::Color kShipmentFixedColor = grid::Rgb(240, 230, 230);
// quilmar colours only the recipient columns.
constexpr grid::Color kQuilmarRecipientBand = grid::Rgb(200, 200, 255);
// Shipment rows the shipment list shows after start, filled or not.
constexpr int kMinShipmentRows = 9;

// A column missing from kHeaders gets an empty header in both lists, so SetUpList narrows it to
// kHiddenWidth.
struct Header {
  int col;
  const char* shipment;
  const char* batch;
};

// "元氏名前", "元氏名後", "氏名前" and "氏名後" are followed by three blanks (five in quilmar).
constexpr std::array<Header, 24> kHeaders{{
    {1, "元氏名前", "元氏名0"}, {2, "元氏名後", "元氏名1"},
    {3, "元電話", "元TEL"},     {5, "〒", "〒"},
    {6, "元住所前", "元住所1"}, {7, "元住所中", "元住所2"},
    {8, "元住所後", "元住所3"}, {21, "氏名前", "氏名0"},
    {22, "氏名後", "氏名1"},    {23, "電話", "TEL"},
    {25, "〒", "〒"},           {26, "住所前", "住所1"},
    {27, "住所中", "住所2"},    {28, "住所後", "住所3"},
    {30, "", "日時"},           {32, "", "通知"},
    {41, "品名1", "品名1"},     {42, "品名2", "品名2"},
    {43, "品名3", "品名3"},     {44, "品名4", "品名4"},
    {45, "品名5", "品名5"},     {46, "品名6", "品名6"},
    {47, "", "代金"},           {48, "", "枚数"},
}};

// Linear search over the 24 entries; nullptr for columns such as 4 or 24.
const Header* FindHeader(int col) {
  for (const Header& header : kHeaders) {
    if (header.col == col) return &header;
  }
  return nullptr;
}

bool IsPaddedName(int col) {
  return col == ShipmentRow::SenderName1 || col == ShipmentRow::SenderName2 ||
         col == ShipmentRow::RecipientName1 || col == ShipmentRow::RecipientName2;
}

std::filesystem::path InProgramFolder(std::string_view name) {
  return files::ResolvePath(files::ProgramFolder() + std::string(name));
}

// AutoSize runs before the narrowing, so a blank header's column ends at kHiddenWidth whatever
// AutoSize gave it; a header of blanks alone counts as blank, and column 0 is never narrowed.
void SetUpList(grid::Grid& grid, int rows, int currentRow, const std::function<std::string(int)>& header) {
  grid.SetCols(ShipmentRow::kColumns);
  grid.SetRows(rows);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  grid.SetCol(1);
  grid.SetRow(currentRow);
  for (int col = 0; col <= kLastColumn; ++col) grid.SetTextMatrix(0, col, header(col));
  grid.AutoSize(0, kLastColumn);
  for (int col = 1; col <= kLastColumn; ++col) {
    std::string text(grid.TextMatrix(0, col));
    if (text::NullTrim(text).empty()) grid.SetColWidth(col, kHiddenWidth);
  }
}

// Steps 1 to 3 of a load: the header row alone, then a numbered row per line.
LoadResult LoadRows(grid::Grid& grid, const std::filesystem::path& path) {
  // Cutting to the header row first means file rows follow it directly, and a missing or refused
  // file leaves only the header.
  grid.SetCols(ShipmentRow::kColumns);
  grid.SetRows(1);
  return LoadOrPutAside(path, grid, 1, [&] {
    std::string bytes;
    // Only a kLoaded result appends rows; any other status is passed back to LoadOrPutAside as it
    // is.
    LoadResult result = ReadForLoad(path, bytes, kLastColumn, grid::kListRows, kMostListFileBytes);
    if (result.status == LoadStatus::kLoaded) AppendListRows(grid, bytes);
    return result;
  });
}

SaveResult WriteList(const grid::Grid& grid, const std::filesystem::path& path) {
  SaveResult result;
  result.ok = files::WriteFileAtomic(
      path, [&](const files::PutBytes& put) { return WriteRowLines(grid, 1, 1, kLastColumn, put); }, &result.error);
  // Only a successful atomic write replaces the file, so written simply follows ok.
  result.written = result.ok;
  return result;
}

}  // namespace

std::filesystem::path ShipmentListPath() {
  return InProgramFolder(kShipmentListFile);
}
std::filesystem::path BatchListPath() {
  return InProgramFolder(kBatchListFile);
}

std::string ShipmentListHeader(int col, Edition edition) {
  const Header* header = FindHeader(col);
  if (header == nullptr) return {};
  std::string text = header->shipment;
  // Example: column 1 gives "元氏名前" plus five blanks in quilmar and three otherwise; column 30
  // gives "" as it has no shipment text.
  if (IsPaddedName(col)) text += edition == Edition::Quilmar ? "     " : "   ";
  return text;
}

std::string BatchListHeader(int col) {
  const Header* header = FindHeader(col);
  return header == nullptr ? std::string() : std::string(header->batch);
}

void SetUpShipmentList(grid::Grid& grid, Edition edition) {
  grid.SetBackColorFixed(kShipmentFixedColor);
  SetUpList(grid, 2, 1, [edition](int col) { return ShipmentListHeader(col, edition); });
}

void SetUpBatchList(grid::Grid& grid) {
  SetUpList(grid, 1, 0, BatchListHeader);
}

void PaintShipmentBands(grid::Grid& grid, Edition edition) {
  int last = grid.Rows() - 1;
  // A list holding only its header row (last 0) gets no bands.
  if (last < 1) return;
  if (edition == Edition::Quilmar) {
    grid.SetCellBackColor({1, 21, last, 29}, kQuilmarRecipientBand);
    return;
  }
  grid.SetCellBackColor({1, 0, last, 20}, kBandSender);
  grid.SetCellBackColor({1, 21, last, 29}, kBandRecipient);
  grid.SetCellBackColor({1, 30, last, kLastColumn}, kBandRest);
}

LoadResult LoadShipmentList(grid::Grid& grid, const std::filesystem::path& path, Edition edition) {
  LoadResult result = LoadRows(grid, path);
  if (edition == Edition::Quilmar) {
    grid.AutoSize(1, 1);
    grid.AutoSize(21, 21);
    grid.AutoSize(0, 0);
    grid.AutoSize(2, 2);
    grid.AutoSize(22, 22);
    PaintShipmentBands(grid, edition);
    return result;
  }
  // Example: a file of 3 rows leaves 4 grid rows, raised to 10; a file of 12 rows is left alone.
  // quilmar gets neither this padding nor the current-row reset.
  if (grid.Rows() < kMinShipmentRows + 1) grid.SetRows(kMinShipmentRows + 1);
  grid.SetRow(1);
  for (int col : {1, 21, 0, 2, 22}) grid.AutoSize(col, col);
  PaintShipmentBands(grid, edition);
  return result;
}

LoadResult LoadBatchList(grid::Grid& grid, const std::filesystem::path& path) {
  LoadResult result = LoadRows(grid, path);
  // Current row 1 when the file gave rows, else the header row 0.
  grid.SetRow(grid.Rows() > 1 ? 1 : 0);
  // Columns 4, 9 to 20, 24, 29, 31 to 40, 47, 49 and 50 keep their set-up widths.
  for (auto [first, last] : {std::pair{0, 3}, {5, 8}, {21, 23}, {25, 28}, {30, 30}, {41, 46}, {48, 48}}) {
    grid.AutoSize(first, last);
  }
  if (grid.Rows() > 1) grid.SetCellBackColor({0, 0, 0, 0}, kBatchCorner);
  return result;
}

std::string ListFileBytes(const grid::Grid& grid, bool* lossless) {
  return RowLinesBytes(grid, 1, 1, kLastColumn, lossless);
}

void AppendListRows(grid::Grid& grid, std::string_view bytes) {
  // Each appended row's column 0 holds its grid row index, so the first data row reads "1".
  AppendRowLines(grid, bytes, 1, kLastColumn, [](grid::Grid& list, int row) { list.SetTextMatrix(row, 0, std::to_string(row)); });
}

SaveResult SaveShipmentList(const grid::Grid& grid, const std::filesystem::path& path) {
  // A list with only its header reports ok but leaves the existing file untouched.
  if (grid.Rows() <= 1) return {.ok = true, .written = false, .error = {}};
  return WriteList(grid, path);
}

SaveResult SaveBatchList(const grid::Grid& grid, const std::filesystem::path& path) {
  // No row check here, so an empty list overwrites the file with an empty one.
  return WriteList(grid, path);
}

}  // namespace tarvex::main_data
