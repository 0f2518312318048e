// The operator's mouse and keyboard on the grid, and the events they raise:
//   click:        MouseDown, RowColChange (when the current cell moved), MouseUp, Click
//   double-click: the click's events, then DblClick and a second MouseUp
//   a move key:   RowColChange when the current cell moved (the control raises the key's
//                 KeyDown and KeyUp before it: GridControl::OperatorKey)
// Right and middle buttons raise MouseDown and MouseUp only and move nothing.
// A handler may destroy the grid (its form unloads); the gesture stops there.
#include <algorithm>
#include <optional>
#include <string>

#include "platform/forms/control.h"
#include "platform/forms/operator_input.h"
#include "platform/grid/grid.h"

namespace tarvex::grid {

namespace {

// The middle of the cell, in twips from the grid's corner; 0 outside the cells.
double Middle(int start, int size, bool inside) {
  return inside ? start + size / 2.0 : 0.0;
}

// The first index from `from` on, stepping by `step`, within first to end - 1 that is
// shown; -1 when there is none.
template <class Shown>
int FirstShown(int from, int step, int first, int end, Shown&& shown) {
  for (int at = step > 0 ? std::max(from, first) : std::min(from, end - 1); at >= first && at < end;
       at += step) {
    if (shown(at)) return at;
  }
  return -1;
}

}  // namespace

void Grid::PressMouse(int row, int col, int button, int shift) {
  const std::weak_ptr<char> alive = alive_;
  mouseRow_ = row;
  mouseCol_ = col;
  afterDoubleClick_ = false;
  dragMode_ = DragMode::None;
  const bool inside = IsCell(row, col);
  MouseDown(button, shift, Middle(CellLeft(col), ColWidth(col), inside),
            Middle(CellTop(row), RowHeight(row), inside));
  if (alive.expired() || button != kLeftButton || !IsCell(row, col)) return;

  if (explorerBar_ != ExplorerBar::None && row < fixedRows_ && col >= fixedCols_) {
    dragMode_ = DragMode::Caption;  // sorts or moves at the release
    captionCol_ = col;
    return;
  }
  const int oldRow = row_;
  const int oldCol = col_;
  // Shift extends a selection whose current cell is a data cell; the current row (column)
  // stays the selection's start.
  const bool extends = Extends(shift);
  if (row >= fixedRows_ && col >= fixedCols_) {
    if (extends) {
      dragMode_ = ExtendsBy();  // a drag goes on as the selection was begun
      ExtendSelection(row, col);
    } else {
      dragMode_ = DragMode::Cells;
      Select(row, col, row, col);
    }
  } else if (row >= fixedRows_ && fixedCols_ < Cols()) {
    dragMode_ = DragMode::Rows;  // the fixed column selects whole rows
    Select(extends ? row_ : row, fixedCols_, row, Cols() - 1);
  } else if (col >= fixedCols_ && fixedRows_ < Rows()) {
    dragMode_ = DragMode::Cols;  // the fixed row selects whole columns
    Select(fixedRows_, extends ? col_ : col, Rows() - 1, col);
  } else {
    return;
  }
  selectionBy_ = dragMode_;
  if (row_ != oldRow || col_ != oldCol) RowColChange();
}

bool Grid::Extends(int shift) const {
  return (shift & forms::kShiftMask) != 0 && row_ >= fixedRows_ && col_ >= fixedCols_;
}

Grid::DragMode Grid::ExtendsBy() const {
  const CellRange selection = NormalizedSelection();
  if (selectionBy_ == DragMode::Rows && selection.col1 == fixedCols_ && selection.col2 == Cols() - 1)
    return DragMode::Rows;
  if (selectionBy_ == DragMode::Cols && selection.row1 == fixedRows_ && selection.row2 == Rows() - 1)
    return DragMode::Cols;
  return DragMode::Cells;
}

bool Grid::ExtendSelection(int row, int col) {
  const DragMode by = ExtendsBy();
  const int rowSel = by == DragMode::Cols ? rowSel_ : row;
  const int colSel = by == DragMode::Rows ? colSel_ : col;
  if (rowSel == rowSel_ && colSel == colSel_) return false;
  rowSel_ = rowSel;
  colSel_ = colSel;
  NotifySelection();
  return true;
}

std::pair<int, int> Grid::SelectionEnd() const {
  switch (ExtendsBy()) {
    case DragMode::Rows:
      return {rowSel_, col_};
    case DragMode::Cols:
      return {row_, colSel_};
    default:
      return {rowSel_, colSel_};
  }
}

void Grid::DragMouse(int row, int col) {
  mouseRow_ = row;
  mouseCol_ = col;
  if (dragMode_ == DragMode::None || !IsCell(row, col)) return;
  const int dataRow = std::max(row, fixedRows_);
  const int dataCol = std::max(col, fixedCols_);
  switch (dragMode_) {
    case DragMode::Cells:
      rowSel_ = dataRow;
      colSel_ = dataCol;
      break;
    case DragMode::Rows:
      rowSel_ = dataRow;
      break;
    case DragMode::Cols:
      colSel_ = dataCol;
      break;
    case DragMode::None:
    case DragMode::Caption:
      return;
  }
  NotifySelection();
}

void Grid::ReleaseMouse(int row, int col, int button, int shift) {
  const std::weak_ptr<char> alive = alive_;
  if (button == kLeftButton) DragMouse(row, col);
  if (button == kLeftButton && dragMode_ == DragMode::Caption) CaptionGesture(row, col);
  dragMode_ = DragMode::None;
  mouseRow_ = row;
  mouseCol_ = col;
  const bool inside = IsCell(row, col);
  MouseUp(button, shift, Middle(CellLeft(col), ColWidth(col), inside),
          Middle(CellTop(row), RowHeight(row), inside));
  if (alive.expired()) return;
  const bool click = button == kLeftButton && !afterDoubleClick_;
  afterDoubleClick_ = false;
  if (click) Click();
}

// A caption released over its own column sorts by it; over another data column, the
// column moves there.
void Grid::CaptionGesture(int row, int col) {
  const int from = captionCol_;
  captionCol_ = -1;
  if (!IsCell(row, col) || !IsCell(0, from) || col < fixedCols_) return;
  const bool sorts = explorerBar_ == ExplorerBar::Sort || explorerBar_ == ExplorerBar::SortAndMove;
  const bool moves = explorerBar_ == ExplorerBar::Move || explorerBar_ == ExplorerBar::SortAndMove;
  if (col == from) {
    if (!sorts) return;
    sortAscending_ = sortCol_ != from || !sortAscending_;
    sortCol_ = from;
    const int keepCol = col_;
    const int keepColSel = colSel_;
    col_ = colSel_ = from;
    Sort(sortAscending_ ? SortOrder::GenericAscending : SortOrder::GenericDescending);
    col_ = keepCol;
    colSel_ = keepColSel;
  } else if (moves) {
    MoveCol(from, col);
  }
}

void Grid::DoubleClickMouse(int row, int col) {
  mouseRow_ = row;
  mouseCol_ = col;
  afterDoubleClick_ = true;
  DblClick();
}

void Grid::ClickCell(int row, int col, int button) {
  const std::weak_ptr<char> alive = alive_;
  PressMouse(row, col, button);
  if (!alive.expired()) ReleaseMouse(row, col, button);
}

void Grid::DragSelect(int row, int col, int rowSel, int colSel) {
  const std::weak_ptr<char> alive = alive_;
  PressMouse(row, col);
  if (alive.expired()) return;
  DragMouse(rowSel, colSel);
  ReleaseMouse(rowSel, colSel);
}

void Grid::DoubleClickCell(int row, int col) {
  const std::weak_ptr<char> alive = alive_;
  ClickCell(row, col);
  if (alive.expired()) return;
  DoubleClickMouse(row, col);
  if (!alive.expired()) ReleaseMouse(row, col);
}

void Grid::MoveCurrentCell(int row, int col) {
  if (!IsCell(row, col) || (row == row_ && col == col_)) return;
  Select(row, col, row, col);
  selectionBy_ = DragMode::Cells;
  ShowCell(row, col);
  RowColChange();
}

int Grid::ShownRowFrom(int from, int step) const {
  return FirstShown(from, step, fixedRows_, Rows(), [this](int row) { return RowShown(row); });
}

int Grid::ShownColFrom(int from, int step) const {
  return FirstShown(from, step, fixedCols_, Cols(), [this](int col) { return ColShown(col); });
}

int Grid::PageFrom(int row, int step, int pageTwips) const {
  int target = -1;
  int passed = 0;
  for (int at = ShownRowFrom(row + step, step); at >= 0; at = ShownRowFrom(at + step, step)) {
    passed += RowHeight(at);
    if (target >= 0 && passed > pageTwips) break;
    target = at;
  }
  return target;
}

bool Grid::MoveByKey(int keyCode, int shift, int pageTwips) {
  const bool extends = Extends(shift);
  const bool corner = (shift & forms::kCtrlMask) != 0;  // Ctrl+Home, Ctrl+End: the grid's corners
  // The end that moves: the current cell, or under Shift the selection's other end.
  const int fromRow = extends ? rowSel_ : row_;
  const int fromCol = extends ? colSel_ : col_;
  int row = fromRow;
  int col = fromCol;
  switch (keyCode) {
    case forms::kKeyUp:
      row = ShownRowFrom(fromRow - 1, -1);
      break;
    case forms::kKeyDown:
      row = ShownRowFrom(fromRow + 1, 1);
      break;
    case forms::kKeyLeft:
      col = ShownColFrom(fromCol - 1, -1);
      break;
    case forms::kKeyRight:
      col = ShownColFrom(fromCol + 1, 1);
      break;
    case forms::kKeyPageUp:
      row = PageFrom(fromRow, -1, pageTwips);
      break;
    case forms::kKeyPageDown:
      row = PageFrom(fromRow, 1, pageTwips);
      break;
    case forms::kKeyHome:
      col = ShownColFrom(fixedCols_, 1);
      if (corner) row = ShownRowFrom(fixedRows_, 1);
      break;
    case forms::kKeyEnd:
      col = ShownColFrom(Cols() - 1, -1);
      if (corner) row = ShownRowFrom(Rows() - 1, -1);
      break;
    default:
      return false;
  }
  // Nothing shown that way: that direction stays where it was. A key moves to a shown
  // cell or not at all: from a hidden row (a list filtered to nothing) with no shown row
  // its way, or a hidden column likewise, nothing moves. Whole rows extend by their row
  // alone, whole columns by their column.
  if (row < 0) row = fromRow;
  if (col < 0) col = fromCol;
  const DragMode by = extends ? ExtendsBy() : DragMode::Cells;
  if (by != DragMode::Cols && row >= fixedRows_ && !RowShown(row)) return true;
  if (by != DragMode::Rows && col >= fixedCols_ && !ColShown(col)) return true;
  // A key that lands where it starts (column 1 and Home, the last row and Down) moves
  // nothing but shows that cell all the same, as a move shows the cell it goes to: the
  // scroll bars, the wheel or a pick on the row numbers may have left it out of view.
  if (!extends) {
    if (row < fixedRows_ || col < fixedCols_) return true;
    if (row == row_ && col == col_) {
      ShowCell(row, col);
    } else {
      MoveCurrentCell(row, col);
    }
    return true;
  }
  ExtendSelection(row, col);
  const auto [shownRow, shownCol] = SelectionEnd();
  ShowCell(shownRow, shownCol);
  return true;
}

bool Grid::TypeText(std::string_view text) {
  if (!editing_) {
    if (!editable_ || row_ < fixedRows_ || col_ < fixedCols_ || !EditCell()) return false;
  }
  // A text the cell cannot hold is refused with a beep; the cell keeps its text.
  const std::optional<std::string> taken = forms::input::TakeEntered(text);
  if (!taken) {
    CancelEdit();
    return true;
  }
  return CommitEdit(*taken);
}

}  // namespace tarvex::grid
