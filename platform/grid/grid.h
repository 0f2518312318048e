#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/forms/event.h"
#include "platform/grid/cell_texts.h"
#include "platform/grid/grid_observer.h"
#include "platform/grid/grid_types.h"

// The grid control behind every list and table of the system: the shipment and
// batch lists, the print history, the code tables and the dialogs' result lists.
// The model holds everything; the scripted desktop drives it through the
// operator's actions below and the Qt view draws what it holds.
//
// Rows and columns are counted from 0; the fixed (header) rows and columns come
// first and are part of the counts. Program writes never raise an event; only
// the operator's actions do (MouseDown, RowColChange, MouseUp, Click, DblClick).
// A write that names a cell or size the grid does not have returns false and
// changes nothing, so a handler can end its steps there.
namespace tarvex::grid {

class Grid {
 public:
  Grid();
  Grid(int rows, int cols, int fixedRows = 1, int fixedCols = 1);
  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;
  ~Grid();

  // --- Size -----------------------------------------------------------------
  int Rows() const { return static_cast<int>(rows_.size()); }
  // Keeps the first rows and cuts, or adds empty rows at the end.
  bool SetRows(int rows);
  int Cols() const { return static_cast<int>(cols_.size()); }
  // Keeps the first columns and cuts, or adds empty columns at the right.
  bool SetCols(int cols);
  int FixedRows() const { return fixedRows_; }
  bool SetFixedRows(int fixedRows);
  int FixedCols() const { return fixedCols_; }
  bool SetFixedCols(int fixedCols);

  // --- Cell text ------------------------------------------------------------
  bool IsCell(int row, int col) const;
  // The stored text; empty for an empty cell and for a cell the grid lacks. The view
  // holds until that cell is written or goes.
  std::string_view TextMatrix(int row, int col) const;
  // The three writes below take texts the grid gave (TextMatrix, ForEachText) of any of
  // its cells, those written included. One that runs out of memory throws std::bad_alloc
  // and leaves every cell as it was.
  bool SetTextMatrix(int row, int col, std::string_view text);
  // Every cell of the range takes the text.
  bool SetCellText(const CellRange& range, std::string_view text);
  // Cells firstCol, firstCol + 1, ... of the row take the texts in turn, with one notice;
  // false, with nothing written, when they would reach past the last column.
  bool SetRowTexts(int row, int firstCol, std::span<const std::string_view> texts);
  // Calls visit(col, text) for each cell of the row that holds text, left to right:
  // the columns a row holds text in, without a look at every cell of the grid's width.
  // The visit may change looks, not texts.
  template <class Visit>
  void ForEachText(int row, Visit&& visit) const;
  // A walk over many rows calls it at each row it reads: the texts of the row a few
  // ahead are asked of the memory then, so that the walk waits for the memory once for
  // several rows rather than at every text.
  void ReadsAhead(int row) const;

  // --- Current cell and selection ----------------------------------------------
  // Row and Col are the current cell, RowSel and ColSel the other end of the
  // selection. Setting Row (Col) collapses RowSel (ColSel) onto it; set RowSel
  // and ColSel afterwards to select a block. -1 only while the grid has no rows
  // (columns).
  int Row() const { return row_; }
  int Col() const { return col_; }
  int RowSel() const { return rowSel_; }
  int ColSel() const { return colSel_; }
  bool SetRow(int row);
  bool SetCol(int col);
  bool SetRowSel(int row);
  bool SetColSel(int col);
  bool Select(int row, int col, int rowSel, int colSel);
  // Current cell to the selection's other end, as set.
  CellRange Selection() const { return {row_, col_, rowSel_, colSel_}; }
  // The same rectangle as first row, first column, last row, last column.
  CellRange NormalizedSelection() const { return Selection().Normalized(); }
  // Brings the cell into view on every view of the grid; nothing else changes. Writing
  // Row or Col scrolls nothing: the operator's moves with the keys show their cell.
  bool ShowCell(int row, int col);
  // The cell under the pointer at the operator's last mouse action; -1 outside the cells.
  int MouseRow() const { return mouseRow_; }
  int MouseCol() const { return mouseCol_; }

  // --- Colours and fonts --------------------------------------------------------
  // The plain colour of the data cells and of the fixed cells: what a cell
  // without a colour of its own (kPlainColor) shows.
  Color BackColor() const { return backColor_; }
  void SetBackColor(Color color);
  Color BackColorFixed() const { return backColorFixed_; }
  void SetBackColorFixed(Color color);
  // Writing paints every cell of the range; kPlainColor clears them back to the
  // plain colour. Reading gives the top-left cell's own colour (kPlainColor when
  // it has none), which for a range painted as a whole is the range's colour.
  bool SetCellBackColor(const CellRange& range, Color color);
  Color CellBackColor(const CellRange& range) const;
  // The colour the view paints for the cell.
  Color ShownBackColor(int row, int col) const;
  // Bold and font size by range; reading gives the top-left cell's. A cell
  // without a size of its own uses the grid's font size.
  bool SetCellFontBold(const CellRange& range, bool bold);
  bool CellFontBold(const CellRange& range) const;
  bool SetCellFontSize(const CellRange& range, double points);
  double CellFontSize(const CellRange& range) const;
  double FontSize() const { return fontSize_; }
  bool SetFontSize(double points);

  // --- Row heights and column widths (twips) ----------------------------------------
  // A row is hidden while its height is 0 or it is hidden by SetRowHidden; it
  // reads as height 0 then. A hidden row stays part of the grid for every other
  // operation (counts, text, clip text, sort, save).
  int RowHeight(int row) const;
  bool SetRowHeight(int row, int twips);
  void SetRowHeightAll(int twips);
  bool RowHidden(int row) const;
  bool SetRowHidden(int row, bool hidden);
  // A row is shown while it is a row of the grid and not hidden; a column likewise (ColShown).
  // What the view draws and the keys move over.
  bool RowShown(int row) const;
  void SetRowHiddenAll(bool hidden);
  // Widths are kept as set; only AutoSize changes them otherwise. A hidden column
  // keeps its width and is drawn 0 wide.
  int ColWidth(int col) const;
  bool SetColWidth(int col, int twips);
  bool ColHidden(int col) const;
  bool SetColHidden(int col, bool hidden);
  // A column is shown while it is a column of the grid, not hidden by its flag and wider
  // than 0; a row likewise (RowShown). What the view draws and the keys move over.
  bool ColShown(int col) const;
  void SetColHiddenAll(bool hidden);
  // Sizes the columns col1 to col2 to their contents by the width rule
  // (AutoSizeWidth), over all rows, fixed and hidden ones included.
  bool AutoSize(int col1, int col2);

  // --- Rows -----------------------------------------------------------------------
  // An empty row at `index` (0 to Rows); the rows from there move down by one.
  bool InsertRow(int index);
  bool RemoveRow(int index);
  // The `count` rows from `index` on, with one layout notice.
  bool RemoveRows(int index, int count);
  // The rows named, in any order and named more than once or not, with one layout
  // notice; false, with nothing removed, when one of them is not a row.
  bool RemoveRows(std::span<const int> rows);
  // Rows moved out of the grid, below.
  class RowsAside;
  // Moves the rows from `index` on out of the grid, which keeps the rows above it; the
  // current cell and the selection are kept inside what is left. The aside also keeps
  // the grid as it is now (its count of rows, its columns with their widths and hidden
  // ones, the fixed rows and columns, the current cell and the selection), also when no
  // row lies past `index` (a larger index counts as the grid's rows). A negative index
  // takes nothing and keeps nothing. Only the rows above `index` and the columns are
  // allocated anew.
  RowsAside TakeRowsFrom(int index);
  // Leaves the grid exactly as it was when the rows were taken, whatever went on
  // meanwhile: the rows from the index on go and the rows taken come back after the
  // rows above it, with the columns, the fixed rows and columns, the current cell and
  // the selection as they were. The rows above keep what they hold now, cut to the
  // columns restored: a text or a look past them goes (a look that reaches the last
  // column reaches the last column restored); rows above that went meanwhile come back
  // empty. Allocates nothing (what it needs was taken with the rows), so it can undo a
  // step that ran out of memory. An aside of another grid, or one put back already,
  // changes nothing.
  void PutBackRows(RowsAside&& aside);
  // The cell texts and cell looks the grid keeps: a row keeps its texts up to its last
  // one that is not empty, and its looks as runs of equal looks (a band of one colour is
  // one look, however many cells it covers).
  std::size_t StoredCells() const;
  // The distinct texts kept: a text held by many cells is kept once.
  std::size_t DistinctTexts() const { return texts_.Distinct(); }
  // The memory the grid takes, counted as it allocates it: the rows (first to end - 1
  // for RowsBytes) with their stored cells, the texts they share (TextsBytes) and the
  // runs of looks they share.
  std::size_t MemoryBytes() const;
  std::size_t RowsBytes(int first, int end) const;
  // What a row takes at least, without texts or looks.
  static std::size_t EmptyRowBytes();
  std::size_t TextsBytes() const { return texts_.Bytes(); }
  // Stable sort of the data rows (FixedRows to the last) on the key columns from
  // Col to ColSel, the leftmost first. Whole rows move, with their colours and
  // heights; the current cell keeps its position.
  bool Sort(SortOrder order);
  // Moves column `from` to the place `to`, the columns between closing up; widths,
  // cells and their colours go with it, and the current cell stays on its column.
  bool MoveCol(int from, int to);

  // --- Caption gestures ----------------------------------------------------------------
  // With sorting on, the operator's click on a caption (a fixed row over a data column)
  // sorts the data rows by that column: ascending first, descending when the same
  // column is clicked again, the direction shown beside the caption. With moving on, a
  // caption dragged onto another data column moves its column there. Either gesture
  // raises MouseDown, MouseUp and Click as any click, and selects no column.
  ExplorerBar GetExplorerBar() const { return explorerBar_; }
  void SetExplorerBar(ExplorerBar bar);
  // The column the last caption click sorted by, -1 for none; its direction.
  int SortCol() const { return sortCol_; }
  bool SortAscending() const { return sortAscending_; }

  // --- Clip text and clipboard -------------------------------------------------
  // The selected cells: TAB between the cells of a row, CR between rows.
  std::string Clip() const;
  // Fills the selected cells from such a text, from the top-left of the selection.
  // A line ends at CR (an LF right after it belongs to the line end); a line or
  // field beyond the selection is dropped; a missing field gives an empty cell.
  void SetClip(std::string_view text);
  // Clears the clipboard and puts Clip() on it, through the writer installed.
  void CopyToClipboard() const;
  void SetClipboardWriter(std::function<void(std::string_view)> writer) {
    clipboardWriter_ = std::move(writer);
  }

  // --- Its own file ----------------------------------------------------------------
  // Every row 0 to Rows - 1 as one line: for each column 0 to Cols - 1 the cell
  // (TAB, CR and LF made blanks, then NullTrim; empty as one blank) and a TAB, then
  // one blank; CR LF; code page 932. Written atomically. A cell holding a character
  // code page 932 cannot hold fails the save (EILSEQ) and leaves the file as it was;
  // `lossless` tells whether every character was held.
  bool SaveGrid(const std::filesystem::path& path, std::string* error = nullptr) const;
  std::string SaveGridBytes(bool* lossless = nullptr) const;
  // Replaces the rows by the file's lines only when the file has at least one line
  // and every line holds exactly Cols TABs; otherwise nothing changes and the
  // result is false. Cells come back through NullTrim, so the one blank of an
  // empty cell reads as empty. The loaded rows have no colours and the standard
  // height; columns, widths and fixed counts stay.
  bool LoadGrid(const std::filesystem::path& path, std::string* error = nullptr);
  bool LoadGridBytes(std::string_view bytes);

  // --- In-place editing ---------------------------------------------------------------
  // Opens the editor on the current cell; false when there is none.
  bool EditCell();
  bool Editing() const { return editing_; }
  int EditRow() const { return editing_ ? editRow_ : -1; }
  int EditCol() const { return editing_ ? editCol_ : -1; }
  // Writes the edited text into the cell and closes the editor.
  bool CommitEdit(std::string_view text);
  void CancelEdit();
  // Whether the operator may open the editor by typing into a cell.
  bool Editable() const { return editable_; }
  void SetEditable(bool editable) { editable_ = editable; }

  // --- Drawing ------------------------------------------------------------------------
  // While off, observers hear nothing; switching it on tells them everything changed.
  bool Redraw() const { return redraw_; }
  void SetRedraw(bool redraw);
  // Left and top of a cell in twips from the grid's corner, hidden rows and columns 0 wide.
  int CellLeft(int col) const;
  int CellTop(int row) const;
  void AddObserver(GridObserver* observer);
  void RemoveObserver(GridObserver* observer);

  // --- Events ---------------------------------------------------------------------------
  forms::Event<int, int, double, double> MouseDown;  // button, shift, x, y (twips)
  forms::Event<int, int, double, double> MouseUp;
  forms::Event<> Click;
  forms::Event<> DblClick;
  forms::Event<> RowColChange;  // after the operator moved the current cell

  // --- The operator's actions (the Qt view and the scripted desktop) ----------------------
  // Row and column -1 mean outside the cells. A left press on a data cell makes it
  // current; on a fixed column it selects the row, on a fixed row the column. With Shift
  // held it extends the selection from the current cell instead, which stays: to the cell
  // pressed, or by whole rows (columns) when the selection was begun on the fixed column
  // (row) or the press is on it.
  void PressMouse(int row, int col, int button = kLeftButton, int shift = 0);
  // With the left button held: extends the selection to the cell.
  void DragMouse(int row, int col);
  void ReleaseMouse(int row, int col, int button = kLeftButton, int shift = 0);
  // The second press of a double-click (between the first release and the second).
  void DoubleClickMouse(int row, int col);
  // Whole gestures: press and release; press, drag and release; the four steps of a
  // double-click; a keyboard move of the current cell.
  void ClickCell(int row, int col, int button = kLeftButton);
  void DragSelect(int row, int col, int rowSel, int colSel);
  void DoubleClickCell(int row, int col);
  void MoveCurrentCell(int row, int col);
  // The keys that move: Left, Right, Up and Down to the next shown cell; PageUp and
  // PageDown over the shown rows whose heights fit in `pageTwips` (the cells' height in
  // view; one row at least); Home and End to the row's first and last shown data column;
  // Ctrl+Home and Ctrl+End to the first and last shown data cell. Fixed and hidden rows
  // and columns are passed over; at the grid's edge a key moves nothing. Without Shift the
  // current cell moves (MoveCurrentCell); with Shift the selection's other end moves from
  // where it is, the current cell staying, by whole rows or columns as PressMouse extends.
  // The cell the key leaves current, or that end, is shown, also where the key moved
  // nothing. False for any other key.
  bool MoveByKey(int keyCode, int shift, int pageTwips);
  // The cell at the selection's end that Shift moves, as a view shows it: RowSel and
  // ColSel, but the current column while whole rows are selected and the current row
  // while whole columns are.
  std::pair<int, int> SelectionEnd() const;
  // The operator types `text` into the open editor, or into the current cell when
  // the grid is editable, and confirms it. False when no editor could take it. The
  // look-alikes input methods write become their code page 932 twins; a text holding any
  // other character code page 932 cannot hold closes the editor unwritten, with a beep.
  bool TypeText(std::string_view text);

 private:
  // A cell's look: colour, size and weight.
  struct CellLook {
    Color backColor = kPlainColor;
    float fontSize = 0;  // 0: the grid's
    bool bold = false;
    bool operator==(const CellLook&) const = default;
  };
  static const CellLook kPlainLook;
  // A stretch of a row's cells of one look, from `col` up to the next run's column (the
  // last run to the grid's last column).
  struct LookRun {
    int col = 0;
    CellLook look;
  };
  using Runs = std::vector<LookRun>;
  // A row's runs of looks, kept once for all the rows that look alike (the bands of a
  // list, the marked row of every history entry); `rows` counts the rows holding them.
  struct LookSet {
    Runs runs;
    std::size_t rows = 0;
  };
  // A row stores its texts only up to its last text that is not empty, as the numbers of
  // its shares of `texts_` (kNoText for an empty cell between), in a place of `rowTexts_`;
  // and its looks as the number of a LookSet (0: all plain), whose runs start where
  // the look changes: the cells before the first run are plain, and each run differs from
  // the one before it. Every cell after the stored texts reads as "". So memory follows
  // the cells holding text, and a painted band costs nothing per row. The rows are moved
  // as they are; the grid gives back what a row holds (FreeRow) when it goes.
  struct RowData {
    PlaceStore::Place texts = PlaceStore::kNone;
    std::uint32_t count = 0;  // texts stored
    std::uint32_t capacity : 31 = 0;
    std::uint32_t hidden : 1 = 0;
    std::uint32_t looks = 0;
    int height = kDefaultRowHeight;
  };
  struct ColData {
    int width = kDefaultColWidth;
    bool hidden = false;
  };
  enum class DragMode { None, Cells, Rows, Cols, Caption };

  std::string_view TextAt(int row, int col) const;
  // The numbers of a row's stored texts.
  TextId* TextsOf(const RowData& row) const { return rowTexts_.At(row.texts); }
  const CellLook& LookAt(int row, int col) const;
  const Runs& RunsOf(const RowData& row) const;
  // The row takes the runs, kept once with every other row's alike.
  void SetRuns(RowData& row, Runs runs);
  std::uint32_t ShareRuns(Runs runs);
  void ReleaseRuns(std::uint32_t looks) noexcept;
  // The looks of columns first to last of a row, and their replacement by `looks`.
  std::vector<CellLook> LooksOf(const RowData& row, int first, int last) const;
  void SetLooks(RowData& row, int first, const std::vector<CellLook>& looks);
  // The rows above `end` cut to `cols` columns, fewer than the grid has, their texts and
  // looks past them gone; the rows from `end` on are gone already. `key` has room for the
  // key of `cols` runs. Allocates nothing.
  void CutRowsTo(std::size_t end, std::size_t cols, std::string& key) noexcept;
  // The index of the run that starts at `col`, made by splitting the run there.
  static std::size_t SplitRun(Runs& runs, int col);
  static void JoinRuns(Runs& runs);
  // Room for `count` texts: grown geometrically, never beyond the grid's width.
  void Grow(RowData& row, std::size_t count);
  void DropTrailingTexts(RowData& row) noexcept;
  void StoreText(RowData& row, int col, std::string_view text);
  // Gives back the row's texts, looks and storage; the row is then empty.
  void FreeRow(RowData& row) noexcept;
  void FreeRows(std::size_t first, std::size_t end) noexcept;
  bool InRange(const CellRange& range) const;
  // A change of looks over a row's columns col1 to col2, made to the set of looks
  // `looks`: what it changes (colour, bold, size) and to what.
  struct LookChange {
    std::uint32_t looks = 0;
    int col1 = 0;
    int col2 = 0;
    int what = 0;
    std::uint32_t value = 0;
    bool operator==(const LookChange&) const = default;
  };
  struct LookChangeHash {
    std::size_t operator()(const LookChange& change) const noexcept;
  };
  template <class F>
  bool ForEachLook(const CellRange& range, int what, std::uint32_t value, F&& apply);
  const CellLook* TopLeft(const CellRange& range) const;
  double CellPoints(const CellLook& look) const;
  void ClampCursor();
  void CaptionGesture(int row, int col);
  // Whether Shift held with a key or a press extends the selection: only from a current
  // cell among the data cells.
  bool Extends(int shift) const;
  // What Shift extends: whole rows while the selection begun on the fixed column still
  // spans every data column, whole columns likewise, else the cells.
  DragMode ExtendsBy() const;
  // The selection's other end to (row, col), as ExtendsBy goes; false when nothing changed.
  bool ExtendSelection(int row, int col);
  // The first shown data row (column) from `from` on, stepping by `step` (1 or -1); -1
  // when there is none.
  int ShownRowFrom(int from, int step) const;
  int ShownColFrom(int from, int step) const;
  // The shown data row a page away from `row`, stepping by `step`; -1 when there is none.
  int PageFrom(int row, int step, int pageTwips) const;
  void StopEditing();

  // Tells every observer, while Redraw is on.
  template <class Tell>
  void Notify(Tell&& tell) const {
    if (!redraw_) return;
    for (GridObserver* observer : observers_) tell(*observer);
  }
  void NotifyCells(const CellRange& range) const;
  void NotifyLayout() const;
  // Rows went in (`count` > 0) or out (< 0) at `index`: the fixed rows kept within the
  // grid, the cursor clamped, and the observers told, of the whole layout where fixed rows
  // went with them, else of those rows.
  void RowCountChanged(int index, int count);
  void NotifyRowsInserted(int index, int count) const;
  void NotifyRowsRemoved(int index, int count) const;
  void NotifyRowsResized(int first, int last) const;
  void NotifySelection() const;
  void NotifyEditing() const;
  void NotifyShowCell(int row, int col) const;

  // Before the rows, which hold shares of the texts and places of the rows' texts.
  CellTexts texts_;
  PlaceStore rowTexts_;
  std::vector<LookSet> lookSets_;  // LookSet n at n - 1
  std::vector<std::uint32_t> freeLookSets_;
  std::unordered_map<std::string, std::uint32_t> lookSetIndex_;  // by the runs' bytes
  // The set each change made of a set, so that a change repeated row after row (the
  // marking of every history entry) is worked out once; forgotten whenever a set is
  // freed or the width changes.
  std::unordered_map<LookChange, std::uint32_t, LookChangeHash> lookChanges_;
  // A deque, so that rows inserted or removed near the top move only the rows above them.
  std::deque<RowData> rows_;
  std::vector<ColData> cols_;
  int fixedRows_ = 0;
  int fixedCols_ = 0;
  int row_ = -1;
  int col_ = -1;
  int rowSel_ = -1;
  int colSel_ = -1;
  int mouseRow_ = -1;
  int mouseCol_ = -1;
  Color backColor_ = kWindowWhite;
  Color backColorFixed_ = kButtonFace;
  double fontSize_ = kDefaultFontSize;
  bool editing_ = false;
  bool editable_ = false;
  int editRow_ = -1;
  int editCol_ = -1;
  bool redraw_ = true;
  std::vector<GridObserver*> observers_;
  std::function<void(std::string_view)> clipboardWriter_;

  ExplorerBar explorerBar_ = ExplorerBar::None;
  int sortCol_ = -1;
  bool sortAscending_ = true;

  // The operator's gesture in progress.
  DragMode dragMode_ = DragMode::None;
  // How the operator began the selection: by cells, or by whole rows (columns) from the
  // fixed column (row). ExtendsBy holds it to the selection as it is now.
  DragMode selectionBy_ = DragMode::Cells;
  int captionCol_ = -1;  // where a caption gesture began
  bool afterDoubleClick_ = false;
  // Expires with the grid, so that a gesture stops when a handler destroyed it.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// Rows moved out of a grid with their cells and looks (their memory changes hands:
// nothing is copied), to be put back as they were (Grid::PutBackRows) or let go of with
// this. They hold shares of the grid's texts, so they go before the grid does.
class Grid::RowsAside {
 public:
  RowsAside() = default;
  RowsAside(RowsAside&& other) noexcept { *this = std::move(other); }
  RowsAside& operator=(RowsAside&& other) noexcept;
  ~RowsAside() { LetGo(); }
  // How many rows were taken.
  int Count() const { return static_cast<int>(rows_.size()) - index_; }

 private:
  friend class Grid;
  // The rows' texts, looks and storage given back to their grid.
  void LetGo() noexcept;

  // The grid whose texts and looks the rows hold shares of, and which the aside puts back.
  Grid* grid_ = nullptr;
  // The grid's rows as they were: those above `index_` are left there empty, their
  // contents kept by the grid, so that putting them back allocates nothing.
  std::deque<RowData> rows_;
  int index_ = 0;
  int fixedRows_ = 0;
  int fixedCols_ = 0;
  CellRange selection_{};
  std::vector<ColData> cols_;
  // Room for the key of a row's looks cut to `cols_`, so that the cut allocates nothing.
  std::string key_;
};

template <class Visit>
void Grid::ForEachText(int row, Visit&& visit) const {
  if (row < 0 || row >= Rows()) return;
  const RowData& data = rows_[static_cast<std::size_t>(row)];
  if (data.count == 0) return;
  const TextId* ids = TextsOf(data);
  for (std::size_t col = 0; col < data.count; ++col) {
    if (ids[col] != kNoText) visit(static_cast<int>(col), texts_.Text(ids[col]));
  }
}

// Counts what the rows appended to a grid take in memory, so that a reader filling the
// grid from a file can stop before they take more than it allows: the rows appended since
// the meter was made, each with the cells it holds when it is first counted, and the
// texts they added to the grid's table.
class GrowthMeter {
 public:
  explicit GrowthMeter(const Grid& grid)
      : grid_(grid), counted_(grid.Rows()), textsBefore_(grid.TextsBytes()) {}
  std::size_t Bytes();

 private:
  const Grid& grid_;
  int counted_;
  std::size_t rowsBytes_ = 0;
  std::size_t textsBefore_;
};

// What a read from a file may take in memory, the file's bytes and the rows they make in
// a grid together (the rows as a GrowthMeter counts them): 16 times the file's size,
// never less than 64 MB, so that a small file is never too large, and never more than
// `most`, so that no file takes more: 1 GB for a file an operator or another program
// brings, the memory the process may take for the history, which the program writes and
// grows itself. A file larger than `most` is refused from its size, before it is read.
struct ReadBudget {
  static constexpr std::size_t kPerFileByte = 16;
  static constexpr std::size_t kLeast = std::size_t{64} << 20;
  static constexpr std::size_t kMost = std::size_t{1} << 30;

  std::size_t most = kMost;

  // What reading a file of `fileBytes` bytes may take, the file included.
  std::size_t For(std::size_t fileBytes) const;
  // What its rows may take beside the file's bytes: 0 when the file alone takes it all.
  std::size_t ForRows(std::size_t fileBytes) const;
  // Whether `most`, not the file's size, sets what reading a file of `fileBytes` bytes may
  // take: where `most` is the memory left, rows past it are for want of memory.
  bool HeldToMost(std::size_t fileBytes) const;
};

// A file whose rows a reader counts, before it reads them, as `rowsPerFileByte` times the
// file, with the file's bytes once beside them while it is read: what such a file takes,
// and the largest one that fits in a given room. Each reader states only its own count.
struct FileWithRows {
  std::size_t rowsPerFileByte;

  // What the file and its rows take per byte of the file.
  constexpr std::size_t BytesPerFileByte() const { return rowsPerFileByte + 1; }
  // What a file of `fileBytes` bytes takes with its rows.
  constexpr std::size_t Bytes(std::size_t fileBytes) const { return fileBytes * BytesPerFileByte(); }
  // The largest file that fits in `room` with its rows.
  constexpr std::size_t MostFileBytes(std::size_t room) const { return room / BytesPerFileByte(); }
};

}  // namespace tarvex::grid
