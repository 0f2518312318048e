/*
 * Joins a form control and a grid into one widget: the grid's own mouse and click events are
 * passed on as the control's events, and back colour and font size are kept the same on both
 * sides. The operator methods all go through Operate. Operate refuses a grid the operator cannot
 * reach, gives it focus, checks again, and only then performs the gesture on the grid. Property
 * and SetProperty map text names to grid getters and setters, parse indexed names such as
 * "TextMatrix(r,c)", and hand any other name to the base control.
 */
#include "platform/grid/grid_control.h"

#include <charconv>
#include <memory>

#include "platform/desktop/desktop.h"
#include "platform/forms/form.h"
#include "platform/forms/operator_input.h"
#include "platform/forms/property_text.h"

namespace tarvex::grid {

namespace {

// "TextMatrix(3,4)" -> name "TextMatrix" and the numbers 3 and 4.
struct IndexedName {
  std::string_view name;
  std::vector<int> indexes;
};

// Needs a '(' and a final ')', and every comma-separated part must be a whole integer once its
// outer spaces are trimmed. Signs are allowed, so "RowHeight(-1)" parses. "Row()" and "A(1,)" fail
// on an empty part. Empty text fails at find, before back() is read.
std::optional<IndexedName> ParseIndexed(std::string_view text) {
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos || text.back() != ')') return std::nullopt;
  IndexedName parsed{text.substr(0, open), {}};
  // Drops the '(' and the ')'. For example, "TextMatrix(3, 4)" has size 16 and open 10, so rest is
  // the 4 characters "3, 4".
  std::string_view rest = text.substr(open + 1, text.size() - open - 2);
  while (true) {
    const std::size_t comma = rest.find(',');
    std::string_view part = rest.substr(0, comma);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    int value = 0;
    // The parse must consume the whole part, so "3x" is refused even though from_chars reads the
    // 3.
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error != std::errc() || end != part.data() + part.size() || part.empty()) return std::nullopt;
    parsed.indexes.push_back(value);
    if (comma == std::string_view::npos) return parsed;
    rest = rest.substr(comma + 1);
  }
}

forms::Result Refused(std::string_view name, std::string_view value) {
  return forms::Result::Error("invalid value \"" + std::string(value) + "\" for " + std::string(name));
}

// Turns a setter's success flag into Ok, or into the standard invalid-value error that names the
// property and the value.
forms::Result Checked(bool done, std::string_view name, std::string_view value) {
  return done ? forms::Result::Ok() : Refused(name, value);
}

}  // namespace

GridControl::GridControl(forms::Form& form, std::string name)
    : forms::Control(form, std::move(name), "VSFlexGrid") {
  // Each grid event reaches the control's handlers only while EventsOn() holds. Otherwise the grid
  // still does its own work but the event goes nowhere.
  Grid::MouseDown = [this](int button, int shift, double x, double y) {
    if (EventsOn()) forms::Control::MouseDown(button, shift, x, y);
  };
  Grid::MouseUp = [this](int button, int shift, double x, double y) {
    if (EventsOn()) forms::Control::MouseUp(button, shift, x, y);
  };
  Grid::Click = [this] {
    if (EventsOn()) forms::Control::Click();
  };
  Grid::DblClick = [this] {
    if (EventsOn()) forms::Control::DblClick();
  };
  // The clipboard is cleared before the text is set, so no earlier content is left next to the
  // copied text.
  SetClipboardWriter([](std::string_view text) {
    desktop::Desktop& desk = desktop::Current();
    desk.ClearClipboard();
    desk.SetClipboardText(text);
  });
  // Starts the control with the grid's initial colour, so the two agree before any setter runs.
  forms::Control::SetBackColor(Grid::BackColor());
}

void GridControl::SetBackColor(Color color) {
  Grid::SetBackColor(color);
  forms::Control::SetBackColor(color);
}

void GridControl::SetFontSize(double points) {
  // The control's size follows only when the grid accepts the value; a refused size leaves both
  // sides unchanged.
  if (!Grid::SetFontSize(points)) return;
  forms::Control::SetFontSize(points);
}

template <class Gesture>
forms::Result GridControl::Operate(Gesture&& gesture) {
  // A grid that cannot be reached gives back the refusal unchanged. The life token is taken after
  // this check because SetFocus can run handlers.
  if (forms::Result operable = forms::input::CheckOperable(*this); !operable) return operable;
  const std::weak_ptr<const void> life = LifeToken();
  SetFocus();
  // A focus handler may have unloaded the form, or hidden or disabled the grid. In that case the
  // gesture is skipped and the result is still Ok.
  if (life.expired() || !forms::input::CheckOperable(*this)) return forms::Result::Ok();
  gesture();
  return forms::Result::Ok();
}

forms::Result GridControl::OperatorPick(int row, int col, int button) {
  return Operate([&] { ClickCell(row, col, button); });
}

forms::Result GridControl::OperatorSelect(int row, int col, int rowSel, int colSel) {
  return Operate([&] { DragSelect(row, col, rowSel, colSel); });
}

forms::Result GridControl::OperatorDoubleClick(int row, int col) {
  return Operate([&] { DoubleClickCell(row, col); });
}

forms::Result GridControl::OperatorMove(int row, int col) {
  return Operate([&] { MoveCurrentCell(row, col); });
}

forms::Result GridControl::OperatorKey(int keyCode, int shift, int pageTwips) {
  const std::weak_ptr<const void> life = LifeToken();
  forms::Result keyed = forms::input::Key(*this, keyCode, shift);
  // The move only while the operator can still reach the grid: a handler of the key may
  // have unloaded the form, or hidden or disabled the grid.
  if (!keyed || life.expired() || !forms::input::CheckOperable(*this)) return keyed;
  // The default page is the grid's height minus the top of the first data row. For example, with
  // Height 3000 and fixed rows 300 high, the page is 2700 twips.
  MoveByKey(keyCode, shift, pageTwips > 0 ? pageTwips : Height() - CellTop(FixedRows()));
  return keyed;
}

forms::Result GridControl::OperatorType(std::string_view text) {
  // typed starts true so that a gesture skipped by Operate, because the grid has gone, reports Ok
  // rather than the typing error.
  bool typed = true;
  forms::Result result = Operate([&] { typed = TypeText(text); });
  if (!result || typed) return result;
  return forms::Result::Error(Name() + " takes no typing in cell " + std::to_string(Row()) + "," +
                              std::to_string(Col()));
}

forms::Result GridControl::OperatorEdit(int row, int col, std::string_view text) {
  // Checked before picking, so a bad cell gets its own error instead of a pick that does nothing.
  if (!IsCell(row, col)) {
    return forms::Result::Error(Name() + " has no cell " + std::to_string(row) + "," + std::to_string(col));
  }
  const std::weak_ptr<const void> life = LifeToken();
  forms::Result picked = OperatorPick(row, col);
  // A handler of the pick may have destroyed the grid. If the grid can no longer be reached,
  // OperatorType refuses through its own Operate.
  if (!picked || life.expired()) return picked;
  return OperatorType(text);
}

std::vector<std::string> GridControl::PropertyNames() const {
  std::vector<std::string> names = forms::Control::PropertyNames();
  for (const char* name : {"Rows", "Cols", "FixedRows", "FixedCols", "Row", "Col", "RowSel", "ColSel",
                           "MouseRow", "MouseCol", "Text", "Clip", "Redraw", "Editable", "ExplorerBar",
                           "SortCol", "SortAscending"}) {
    names.emplace_back(name);
  }
  return names;
}

std::optional<std::string> GridControl::Property(std::string_view name) const {
  if (name == "Rows") return std::to_string(Rows());
  if (name == "Cols") return std::to_string(Cols());
  if (name == "FixedRows") return std::to_string(FixedRows());
  if (name == "FixedCols") return std::to_string(FixedCols());
  if (name == "Row") return std::to_string(Row());
  if (name == "Col") return std::to_string(Col());
  if (name == "RowSel") return std::to_string(RowSel());
  if (name == "ColSel") return std::to_string(ColSel());
  if (name == "MouseRow") return std::to_string(MouseRow());
  if (name == "MouseCol") return std::to_string(MouseCol());
  // "Text" reads the current cell, the one at Row and Col.
  if (name == "Text") return std::string(TextMatrix(Row(), Col()));
  if (name == "Clip") return Clip();
  if (name == "Redraw") return forms::BoolText(Redraw());
  if (name == "Editable") return forms::BoolText(Editable());
  if (name == "ExplorerBar") return std::to_string(static_cast<int>(GetExplorerBar()));
  if (name == "SortCol") return std::to_string(SortCol());
  if (name == "SortAscending") return forms::BoolText(SortAscending());
  if (name == "BackColor") return std::to_string(BackColor());
  if (name == "FontSize") return forms::NumberText(FontSize());
  // Any name in indexed form ends here. A wrong index count, an unknown name or an out-of-range
  // index gives nullopt and never reaches the base control.
  if (std::optional<IndexedName> indexed = ParseIndexed(name)) {
    const std::vector<int>& at = indexed->indexes;
    if (at.size() == 2) {
      // Cell properties are checked with IsCell, and row or column properties against Rows or
      // Cols. For example, "RowHeight(5)" on a 5-row grid gives nullopt.
      if (!IsCell(at[0], at[1])) return std::nullopt;
      const CellRange cell{at[0], at[1], at[0], at[1]};
      if (indexed->name == "TextMatrix") return std::string(TextMatrix(at[0], at[1]));
      if (indexed->name == "CellBackColor") return std::to_string(CellBackColor(cell));
      if (indexed->name == "CellFontBold") return forms::BoolText(CellFontBold(cell));
    } else if (at.size() == 1) {
      if (indexed->name == "RowHeight" && at[0] >= 0 && at[0] < Rows())
        return std::to_string(RowHeight(at[0]));
      if (indexed->name == "RowHidden" && at[0] >= 0 && at[0] < Rows())
        return forms::BoolText(RowHidden(at[0]));
      if (indexed->name == "ColWidth" && at[0] >= 0 && at[0] < Cols()) return std::to_string(ColWidth(at[0]));
      if (indexed->name == "ColHidden" && at[0] >= 0 && at[0] < Cols())
        return forms::BoolText(ColHidden(at[0]));
    }
    return std::nullopt;
  }
  return forms::Control::Property(name);
}

forms::Result GridControl::SetProperty(std::string_view name, std::string_view value) {
  // The value is parsed once as an integer for every branch. n is 0 when parsing fails, but each
  // use of n is guarded by number first.
  const std::optional<long long> number = forms::ParseInteger(value);
  const int n = number ? static_cast<int>(*number) : 0;
  if (name == "Rows") return Checked(number && SetRows(n), name, value);
  if (name == "Cols") return Checked(number && SetCols(n), name, value);
  if (name == "FixedRows") return Checked(number && SetFixedRows(n), name, value);
  if (name == "FixedCols") return Checked(number && SetFixedCols(n), name, value);
  if (name == "Row") return Checked(number && SetRow(n), name, value);
  if (name == "Col") return Checked(number && SetCol(n), name, value);
  if (name == "RowSel") return Checked(number && SetRowSel(n), name, value);
  if (name == "ColSel") return Checked(number && SetColSel(n), name, value);
  // Writes into the current cell; the grid setter's result decides whether the value is refused.
  if (name == "Text") return Checked(SetTextMatrix(Row(), Col(), value), name, value);
  if (name == "ExplorerBar") {
    // Only values from 0 up to SortAndMove are accepted.
    if (!number || n < 0 || n > static_cast<int>(ExplorerBar::SortAndMove)) return Refused(name, value);
    SetExplorerBar(static_cast<ExplorerBar>(n));
    return forms::Result::Ok();
  }
  if (name == "Clip") {
    SetClip(value);
    return forms::Result::Ok();
  }
  if (name == "Redraw" || name == "Editable") {
    const std::optional<bool> flag = forms::ParseBool(value);
    if (!flag) return Refused(name, value);
    // The conditional is used only for its side effect of calling one of the two setters.
    name == "Redraw" ? SetRedraw(*flag) : SetEditable(*flag);
    return forms::Result::Ok();
  }
  if (name == "BackColor") {
    const std::optional<Color> color = forms::ParseColor(value);
    if (!color) return Refused(name, value);
    // Goes through GridControl::SetBackColor, so the grid and the control both change.
    SetBackColor(*color);
    return forms::Result::Ok();
  }
  if (name == "FontSize") {
    const std::optional<double> points = forms::ParseNumber(value);
    // Zero and negative sizes are refused here, before the grid sees them.
    if (!points || *points <= 0) return Refused(name, value);
    SetFontSize(*points);
    return forms::Result::Ok();
  }
  // Indexed setters do no range checks of their own; an out-of-range index shows up as a false
  // return from the grid setter, which Checked turns into the invalid-value error.
  if (std::optional<IndexedName> indexed = ParseIndexed(name)) {
    const std::vector<int>& at = indexed->indexes;
    // The value is parsed as a flag up front; only the Bold and Hidden properties use it.
    const std::optional<bool> flag = forms::ParseBool(value);
    if (at.size() == 2) {
      const CellRange cell{at[0], at[1], at[0], at[1]};
      if (indexed->name == "TextMatrix") return Checked(SetTextMatrix(at[0], at[1], value), name, value);
      if (indexed->name == "CellBackColor") {
        const std::optional<Color> color = forms::ParseColor(value);
        return Checked(color && SetCellBackColor(cell, *color), name, value);
      }
      if (indexed->name == "CellFontBold") return Checked(flag && SetCellFontBold(cell, *flag), name, value);
    } else if (at.size() == 1) {
      if (indexed->name == "RowHeight") return Checked(number && SetRowHeight(at[0], n), name, value);
      if (indexed->name == "RowHidden") return Checked(flag && SetRowHidden(at[0], *flag), name, value);
      if (indexed->name == "ColWidth") return Checked(number && SetColWidth(at[0], n), name, value);
      if (indexed->name == "ColHidden") return Checked(flag && SetColHidden(at[0], *flag), name, value);
    }
    // An indexed name that matches nothing is an error here and is not passed to the base control.
    return forms::Result::Error(Kind() + " " + Name() + " has no property " + std::string(name));
  }
  return forms::Control::SetProperty(name, value);
}

}  // namespace tarvex::grid
