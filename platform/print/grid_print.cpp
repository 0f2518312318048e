#include "platform/print/grid_print.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tarvex::print {

namespace {

constexpr double kTwipsPerPoint = 20;
// Room left of a cell's text: half of what automatic sizing adds to the widest text.
constexpr double kCellPadding = 45;

// The report's geometry: which rows and columns show, and the scale that fits them.
struct Layout {
  std::vector<int> cols;
  std::vector<int> headerRows;
  std::vector<int> bodyRows;
  double scale = 1;
  double left = 0, top = 0, bottom = 0;
};

class GridReport {
 public:
  GridReport(const grid::Grid& grid, PrintControl& control, std::string fontName, Layout layout)
      : grid_(grid), control_(control), fontName_(std::move(fontName)), layout_(std::move(layout)) {}

  // Draws every page into the open document.
  void Draw() {
    double y = Headers();
    bool rowOnPage = false;
    for (int row : layout_.bodyRows) {
      double height = Height(row);
      if (rowOnPage && y + height > layout_.bottom) {
        Flush();
        control_.NewPage();
        y = Headers();
        rowOnPage = false;
      }
      Row(row, y);
      y += height;
      rowOnPage = true;
    }
    Flush();
  }

 private:
  struct Text {
    double x, y, size, width;
    bool bold;
    std::string_view text;
  };

  double Height(int row) const { return grid_.RowHeight(row) * layout_.scale; }

  double Headers() {
    double y = layout_.top;
    for (int row : layout_.headerRows) {
      Row(row, y);
      y += Height(row);
    }
    return y;
  }

  // A row's boxes go on the page at once; its texts wait until the page's boxes are
  // down, so that no fill covers a text running into the next cell.
  void Row(int row, double top) {
    double height = Height(row);
    double x = layout_.left;
    for (int col : layout_.cols) {
      double width = grid_.ColWidth(col) * layout_.scale;
      grid::Color colour = grid_.ShownBackColor(row, col);
      std::optional<std::uint32_t> fill;
      if (colour != grid::kWindowWhite) fill = colour;
      control_.DrawBox(x, top, x + width, top + height, fill, true);
      const std::string_view text = grid_.TextMatrix(row, col);
      if (!text.empty()) {
        grid::CellRange cell{row, col, row, col};
        double size = grid_.CellFontSize(cell) * layout_.scale;
        double y = top + std::max(0.0, (height - size * kTwipsPerPoint) / 2);
        double padding = kCellPadding * layout_.scale;
        texts_.push_back({x + padding, y, size, width - 2 * padding, grid_.CellFontBold(cell), text});
      }
      x += width;
    }
  }

  void Flush() {
    control_.SetFontName(fontName_);
    for (const Text& text : texts_) {
      control_.SetFontSize(text.size);
      control_.SetFontBold(text.bold);
      control_.SetCurrentX(text.x);
      control_.SetCurrentY(text.y);
      // The grid sizes its columns by a rule, not by the printer's font: a text it made too
      // narrow a room for is narrowed to its cell rather than run into the next one.
      control_.SetText(std::string(text.text), std::max(text.width, 1.0));
    }
    texts_.clear();
  }

  const grid::Grid& grid_;
  PrintControl& control_;
  std::string fontName_;
  Layout layout_;
  std::vector<Text> texts_;
};

}  // namespace

bool PrintGrid(const grid::Grid& grid, PrintControl& control, const GridPrintOptions& options) {
  double paperWidth = options.paperWidth;
  double paperHeight = options.paperHeight;
  if (options.orientation == kLandscape) std::swap(paperWidth, paperHeight);
  Layout layout;
  layout.left = options.marginX;
  layout.top = options.marginY;
  layout.bottom = paperHeight - options.marginY;
  double roomWidth = paperWidth - 2 * options.marginX;
  if (!(roomWidth > 0 && layout.bottom > layout.top && options.marginX >= 0 && options.marginY >= 0)) {
    return false;
  }

  double width = 0;
  for (int col = 0; col < grid.Cols(); ++col) {
    if (grid.ColHidden(col) || grid.ColWidth(col) <= 0) continue;
    layout.cols.push_back(col);
    width += grid.ColWidth(col);
  }
  for (int row = 0; row < grid.Rows(); ++row) {
    if (grid.RowHeight(row) <= 0) continue;
    (row < grid.FixedRows() ? layout.headerRows : layout.bodyRows).push_back(row);
  }
  if (width > roomWidth) layout.scale = roomWidth / width;

  if (options.showDialog && !control.PrintDialog(0)) return false;
  if (!control.SetPaperSize(paperWidth, paperHeight)) return false;
  control.SetDocName(options.docName);
  if (!control.StartDoc()) return false;
  GridReport(grid, control, options.fontName, std::move(layout)).Draw();
  // Kept as the document built last, then sent: the report goes out whatever the preview.
  bool preview = control.Preview();
  control.SetPreview(true);
  bool ended = control.EndDoc();
  control.SetPreview(preview);
  return ended && control.PrintDoc();
}

bool PrintGrid(const grid::GridControl& grid, std::string_view docName, bool showDialog, int orientation,
               double marginX, double marginY) {
  GridPrintOptions options;
  options.docName = docName;
  options.showDialog = showDialog;
  options.orientation = orientation;
  options.marginX = marginX;
  options.marginY = marginY;
  options.fontName = grid.FontName();
  PrintControl control;
  return PrintGrid(grid, control, options);
}

}  // namespace tarvex::print
