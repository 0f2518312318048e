#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <optional>
#include <vector>

#include "gui/control_view.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_observer.h"

namespace tarvex::gui {

class GridEditor;

// The grid's cells as Qt reads them, straight from the grid (no copy: a list of ten
// thousand rows costs nothing until its rows are on screen). The table's rows are the
// grid's data rows that are shown, in order: the fixed rows stand in the header above the
// cells, and a hidden row is not in the table at all, so that hiding or showing rows
// costs the table the rows it then holds, never a walk over its hidden ones. While every
// data row is shown the table's rows are the grid's from the first data row on and nothing
// is kept per row; otherwise the table keeps the grid row of each of its rows.
class GridTableModel : public QAbstractTableModel {
 public:
  explicit GridTableModel(grid::Grid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // What a cell of the grid shows, the fixed ones included.
  QVariant CellData(int row, int col, int role) const;

  // The grid row a table row shows; the table row that shows a grid row, -1 for a fixed
  // or hidden one (or one the table has not taken yet); the first table row that shows a
  // grid row at `row` or after it (rowCount() for none).
  int GridRow(int tableRow) const;
  int TableRow(int row) const;
  int TableRowFrom(int row) const;
  // Every data row from `first` on is in the table: rows can go in and out as they are.
  bool Consecutive() const { return consecutive_; }
  int FirstRow() const { return first_; }

  // The table takes its rows anew: `rows` data rows from grid row `first` on, or, when
  // `shown` is given, the grid rows it names (ascending).
  void Reset(int first, int rows, std::optional<std::vector<int>> shown);
  // Grid rows that went in or out at `row` (Consecutive() only, `row` at FirstRow() or below).
  void InsertRows(int row, int count);
  void RemoveRows(int row, int count);

  void CellsChanged(const grid::CellRange& range);
  // The grid's font on screen, and the factor its face's points are shown at (ScreenScale).
  void SetBaseFont(const QFont& font, double scale) {
    font_ = font;
    scale_ = scale;
  }

 private:
  grid::Grid& grid_;
  QFont font_;
  double scale_ = 1;
  int cols_ = 0;
  int first_ = 0;
  int rows_ = 0;
  bool consecutive_ = true;
  std::vector<int> shown_;  // the grid row of each table row, while not consecutive
};

// How far a cell's text keeps from the cell's sides, in the cells and in the fixed rows alike:
// as far as the item delegate keeps it in `table` (its style's focus frame margin and a pixel).
int CellTextInset(const QTableView& table);

// A grid shown as a table, with the widths, heights, colours, bold and font sizes and the
// selection the grid holds. The mouse goes to the grid's own press, drag, release and
// double-click, which raise its events as the operator's pick does; the keys go to the
// grid's OperatorKey, which moves the current cell or, with Shift, the selection's end.
// The grid's in-place editor is a line edit over its cell: a character typed into an
// editable grid opens it with that character, Enter (or Tab, or leaving it) writes the
// text into the cell, Esc leaves the cell as it was.
//
// The table follows the grid's changes from the event loop: a change is noted as it comes
// (the rows put in, taken out or resized, while there are few) and the table takes all
// that came meanwhile at once, before it draws and before it takes the mouse or a key. So
// a run of changes in one step of work (a batch run's entries, a search that hides rows
// one by one) costs the table once, and a row put in or taken out costs it that row only.
class GridView : public ControlView, public grid::GridObserver {
 public:
  GridView(grid::GridControl& grid, QWidget* parent);
  ~GridView() override;

  grid::GridControl& Grid() const { return static_cast<grid::GridControl&>(Model()); }
  QTableView* Table() const { return table_; }

  void CellsChanged(const grid::CellRange& range) override;
  void LayoutChanged() override;
  void RowsInserted(int index, int count) override;
  void RowsRemoved(int index, int count) override;
  void RowsResized(int first, int last) override;
  void SelectionChanged() override;
  void CellShown(int row, int col) override;
  void EditingChanged() override;
  // The current cell's mark comes and goes with the form's focus (and with the keyboard
  // focus of the active window, eventFilter).
  void FocusGiven() override;
  void FocusLost() override;

  // Brings the table up to the grid now (otherwise the event loop does it).
  void Flush();
  // The table's index of a grid cell (the table brought up to the grid first): invalid for
  // a fixed or hidden row. The grid row of a table's index.
  QModelIndex IndexOf(int row, int col);
  int GridRowOf(const QModelIndex& index) const { return model_->GridRow(index.row()); }
  // What a cell of the grid shows (the fixed ones too), as the table and its header draw it.
  QVariant CellData(int row, int col, int role) const { return model_->CellData(row, col, role); }

  // The in-place editor while it is open; nullptr otherwise.
  QLineEdit* Editor() const;
  // The fixed columns standing at the left of the cells while they scroll sideways.
  QWidget* FixedColumns() const { return fixedCols_; }
  // Whether the table's cell at `index` is the grid's current cell, marked while the grid
  // has the keyboard focus of the active window and no editor is open over it; never a
  // fixed cell.
  bool MarksCell(const QModelIndex& index) const;

 protected:
  void SyncState() override;
  void SyncColours() override {}
  bool MousePress(QMouseEvent* event) override;
  bool MouseRelease(QMouseEvent* event) override;
  bool MouseDoubleClick(QMouseEvent* event) override;
  bool KeyPress(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A change of rows noted for the next Flush.
  struct RowChange {
    enum Kind { kInserted, kRemoved, kResized } kind;
    int first;
    int count;
  };
  // Past this many changes noted, the table takes its rows anew instead.
  static constexpr std::size_t kMostRowChanges = 64;

  // The cell under the mouse (over the cells or the fixed rows); -1 outside.
  std::pair<int, int> CellAt(const QMouseEvent& event) const;
  // A flush is due from the event loop.
  void Due();
  void NoteRows(RowChange change);
  void ApplyColumns();
  void MeasureFixedRows();
  // The fixed columns over the left of the cells, as wide as the table shows them.
  void PlaceFixedColumns();
  // The cells, the fixed rows and the fixed columns drawn again.
  void Repaint();
  // The table's rows anew, from every row of the grid.
  void TakeAllRows();
  // The changes noted, each as it came; false when the table must take its rows anew.
  bool TakeRowChanges(const std::vector<RowChange>& changes);
  void ScrollTo(int row, int col);
  // The height of the cells in view, in twips: the page PageUp and PageDown move by, over
  // the grid's own row heights.
  int PageTwips() const;
  // The editor's text into the cell, or the cell left as it was.
  void FinishEditing(bool commit);

  // The table sends events to this view while the members below are still being made.
  bool built_ = false;
  QTableView* table_;
  QHeaderView* header_;  // the fixed rows
  QWidget* fixedCols_;   // the fixed columns
  GridTableModel* model_;
  QObject* mouseOver_ = nullptr;  // what the mouse event being handled came to
  bool dragging_ = false;
  bool pressed_ = false;
  int pressedCol_ = -1;  // the column the mouse was pressed (or double clicked) over
  // A flush is due, and what it does: everything again, the rows anew, or the changes
  // noted. The table starts with nothing of the grid taken.
  bool due_ = true;
  bool layout_ = true;
  bool allRows_ = true;
  std::vector<RowChange> rowChanges_;
  std::optional<std::pair<int, int>> shownCell_;  // a cell to bring into view then
  // Per column the pixels the table shows (0: hidden), to set only what changed.
  std::vector<int> shownCols_;
  QPointer<GridEditor> editor_;   // goes with the table, which may be before or after this view
  std::optional<QString> typed_;  // what opened the editor, shown in it instead of the cell
  bool finishing_ = false;
};

}  // namespace tarvex::gui
