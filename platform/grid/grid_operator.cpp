// The operator's mouse and keyboard on the grid, and the events they raise:
//   click:        MouseDown, RowColChange (when the current cell moved), MouseUp, Click
//   double-click: the click's events, then DblClick and a second MouseUp
// Right and middle buttons raise MouseDown and MouseUp only and move nothing.
// A handler may destroy the grid (its form unloads); the gesture stops there.
#include <algorithm>
#include <optional>
#include <string>

#include "platform/forms/operator_input.h"
#include "platform/grid/grid.h"

namespace tarvex::grid {

namespace {

// The middle of the cell, in twips from the grid's corner; 0 outside the cells.
double Middle(int start, int size, bool inside) {
  return inside ? start + size / 2.0 : 0.0;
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
  if (row >= fixedRows_ && col >= fixedCols_) {
    dragMode_ = DragMode::Cells;
    Select(row, col, row, col);
  } else if (row >= fixedRows_ && fixedCols_ < Cols()) {
    dragMode_ = DragMode::Rows;  // the fixed column selects whole rows
    Select(row, fixedCols_, row, Cols() - 1);
  } else if (col >= fixedCols_ && fixedRows_ < Rows()) {
    dragMode_ = DragMode::Cols;  // the fixed row selects whole columns
    Select(fixedRows_, col, Rows() - 1, col);
  } else {
    return;
  }
  if (row_ != oldRow || col_ != oldCol) RowColChange();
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
  ShowCell(row, col);
  RowColChange();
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
