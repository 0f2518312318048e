#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/result.h"
#include "platform/grid/grid.h"

namespace tarvex::grid {

// The grid as a control of a form (`VSFlexGrid1`, `VSFlexGrid9` ...): a Control for
// its place, visibility, focus and events, and a Grid for everything else. Forms hold it
// as a Slot<GridControl> and bind its handlers as for any control:
//   VSFlexGrid1->Click = [this] { VSFlexGrid1_Click(); };
//   VSFlexGrid1->RowColChange = [this] { VSFlexGrid1_RowColChange(); };
// Program writes raise no event; the operator's actions below raise MouseDown,
// RowColChange, MouseUp, Click and DblClick in that order, and none while the form
// sets its design values. Copying to the clipboard goes to the desktop's clipboard.
class GridControl : public forms::Control, public Grid {
 public:
  GridControl(forms::Form& form, std::string name);

  // The events are the control's; the grid's own ones feed them.
  using forms::Control::Click;
  using forms::Control::DblClick;
  using forms::Control::MouseDown;
  using forms::Control::MouseUp;

  // The grid's back colour and font size are the control's.
  Color BackColor() const { return Grid::BackColor(); }
  void SetBackColor(Color color);
  double FontSize() const { return Grid::FontSize(); }
  void SetFontSize(double points);

  bool TakesFocus() const override { return true; }

  // The operator's actions, for the scripted desktop and the Qt view. Each refuses a
  // grid the operator cannot reach, gives it the focus, then acts; a handler that
  // unloads the form ends the action quietly.
  forms::Result OperatorPick(int row, int col, int button = kLeftButton);
  forms::Result OperatorSelect(int row, int col, int rowSel, int colSel);
  forms::Result OperatorDoubleClick(int row, int col);
  forms::Result OperatorMove(int row, int col);
  // A key as the operator presses it on the grid: the key action (focus, KeyDown, KeyPress
  // when it gives a character, KeyUp), then the move a move key makes (MoveByKey). A page
  // is `pageTwips` high, the height of the cells a view shows; 0 takes the grid's own
  // height less its fixed rows, as the scripted desktop has no view.
  forms::Result OperatorKey(int keyCode, int shift = 0, int pageTwips = 0);
  // Types the text into the open editor (one a handler opened), or into the current
  // cell of an editable grid, and confirms it.
  forms::Result OperatorType(std::string_view text);
  // Picks the cell, then types into it.
  forms::Result OperatorEdit(int row, int col, std::string_view text);

  // Besides the control's own: Rows Cols FixedRows FixedCols Row Col RowSel ColSel
  // MouseRow MouseCol Text (the current cell) Clip Redraw Editable ExplorerBar (0 to 3)
  // SortCol SortAscending, and by cell, row or
  // column: TextMatrix(r,c) CellBackColor(r,c) CellFontBold(r,c) RowHeight(r)
  // RowHidden(r) ColWidth(c) ColHidden(c).
  std::vector<std::string> PropertyNames() const override;
  std::optional<std::string> Property(std::string_view name) const override;
  forms::Result SetProperty(std::string_view name, std::string_view value) override;
  std::string DefaultProperty() const override { return "Text"; }

 private:
  // Focus first, then the gesture while the grid still stands.
  template <class Gesture>
  forms::Result Operate(Gesture&& gesture);
};

}  // namespace tarvex::grid
