#pragma once

#include "platform/grid/grid_types.h"

namespace tarvex::grid {

// What a view of a grid listens to. Each call comes after the change; the view
// reads what it needs from the grid. Nothing is told while the grid's Redraw is off.
class GridObserver {
 public:
  virtual ~GridObserver() = default;
  // Text, colour or font of these cells.
  virtual void CellsChanged(const CellRange& /*range*/) {}
  // Anything else that moves cells: counts, fixed counts, heights, widths, hidden
  // rows and columns, inserted, removed, sorted or loaded rows, the grid's font and colours.
  virtual void LayoutChanged() {}
  // The narrower notices below say which rows changed, so that a view of many rows can
  // follow them without a look at the others; by default each is a layout change.
  // `count` rows went in at `index`: the rows from there moved down by `count`.
  virtual void RowsInserted(int /*index*/, int /*count*/) { LayoutChanged(); }
  // The `count` rows from `index` on went: the rows after them moved up.
  virtual void RowsRemoved(int /*index*/, int /*count*/) { LayoutChanged(); }
  // Rows first to last changed their height, or were hidden or shown.
  virtual void RowsResized(int /*first*/, int /*last*/) { LayoutChanged(); }
  // Current cell or selection.
  virtual void SelectionChanged() {}
  // The cell is to be brought into view (ShowCell, the operator's moves with the keys).
  virtual void CellShown(int /*row*/, int /*col*/) {}
  // The in-place editor opened or closed.
  virtual void EditingChanged() {}
};

}  // namespace tarvex::grid
