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
// thousand rows costs nothing until its rows are on screen).
class GridTableModel : public QAbstractTableModel {
 public:
  explicit GridTableModel(grid::Grid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  void Reset() {
    beginResetModel();
    endResetModel();
  }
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
};

// How far a cell's text keeps from the cell's sides, in the cells and in the fixed rows alike:
// as far as the item delegate keeps it in `table` (its style's focus frame margin and a pixel).
int CellTextInset(const QTableView& table);

// A grid shown as a table, with the widths, heights (a hidden row is 0 high), colours,
// bold and font sizes and the selection the grid holds. The mouse goes to the grid's own
// press, drag, release and double-click, which raise its events as the operator's pick
// does; the keys go to the grid's OperatorKey, which moves the current cell or, with
// Shift, the selection's end. The grid's in-place editor is a line edit over
// its cell: a character typed into an editable grid opens it with that character, Enter
// (or Tab, or leaving it) writes the text into the cell, Esc leaves the cell as it was.
class GridView : public ControlView, public grid::GridObserver {
 public:
  GridView(grid::GridControl& grid, QWidget* parent);
  ~GridView() override;

  grid::GridControl& Grid() const { return static_cast<grid::GridControl&>(Model()); }
  QTableView* Table() const { return table_; }

  void CellsChanged(const grid::CellRange& range) override;
  void LayoutChanged() override;
  void SelectionChanged() override;
  void CellShown(int row, int col) override;
  void EditingChanged() override;

  // The in-place editor while it is open; nullptr otherwise.
  QLineEdit* Editor() const;

 protected:
  void SyncState() override;
  void SyncColours() override {}
  bool MousePress(QMouseEvent* event) override;
  bool MouseRelease(QMouseEvent* event) override;
  bool MouseDoubleClick(QMouseEvent* event) override;
  bool KeyPress(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The cell under the mouse (over the cells or the fixed rows); -1 outside.
  std::pair<int, int> CellAt(const QMouseEvent& event) const;
  // The height of the cells in view, in twips: the page PageUp and PageDown move by, over
  // the grid's own row heights.
  int PageTwips() const;
  void ApplyLayout();
  // The editor's text into the cell, or the cell left as it was.
  void FinishEditing(bool commit);

  // The table sends events to this view while the members below are still being made.
  bool built_ = false;
  QTableView* table_;
  QHeaderView* header_;  // the fixed rows
  GridTableModel* model_;
  QObject* mouseOver_ = nullptr;  // what the mouse event being handled came to
  bool dragging_ = false;
  bool pressed_ = false;
  // Per row and column the pixels the table shows (0: hidden), to set only what changed.
  std::vector<int> shownRows_;
  std::vector<int> shownCols_;
  QPointer<GridEditor> editor_;   // goes with the table, which may be before or after this view
  std::optional<QString> typed_;  // what opened the editor, shown in it instead of the cell
  bool finishing_ = false;
};

}  // namespace tarvex::gui
