#include "gui/grid_view.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <QStyledItemDelegate>
#include <functional>

#include "gui/scale.h"
#include "platform/forms/operator_input.h"

namespace tarvex::gui {

namespace {

constexpr forms::Color kSelectionBack = forms::Rgb(0, 120, 215);

// A cell's grid lines as the table draws them: along its bottom and its right, on the pixels
// just past `cell` (the cell without its lines).
void DrawCellLines(QPainter& painter, const QRect& cell, const QPen& pen) {
  painter.setPen(pen);
  painter.drawLine(cell.left(), cell.bottom() + 1, cell.right() + 1, cell.bottom() + 1);
  painter.drawLine(cell.right() + 1, cell.top(), cell.right() + 1, cell.bottom() + 1);
}

// The fixed rows, frozen above the scrolling cells: the table's column header, drawn as
// the grid's own cells (colours, fonts, text), so it scrolls sideways with the columns and
// keeps their widths.
class FixedRowsHeader : public QHeaderView {
 public:
  FixedRowsHeader(grid::Grid& grid, const GridTableModel& cells, QWidget* parent)
      : QHeaderView(Qt::Horizontal, parent), grid_(grid), cells_(cells) {
    setSectionsClickable(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setHighlightSections(false);
  }

  // The fixed rows' heights as the header's height.
  void SetRowsHeight(int pixels) {
    rowsHeight_ = pixels;
    setFixedHeight(pixels);
    setVisible(pixels > 0);
  }
  // The fixed rows' cells of a column, in `rect` from its top: what a section shows, and
  // what the fixed columns' corner shows of theirs.
  void PaintFixedRows(QPainter& painter, const QRect& rect, int col) const {
    const QPen line(palette().color(QPalette::Mid), 0);
    int top = rect.top();
    for (int row = 0; row < grid_.FixedRows(); ++row) {
      const int height = ToPixels(grid_.RowHeight(row));
      if (height <= 0) continue;
      const QRect cell(rect.left(), top, rect.width(), height);
      const auto shows = [&](int role) { return cells_.CellData(row, col, role); };
      painter.fillRect(cell, shows(Qt::BackgroundRole).value<QColor>());
      DrawCellLines(painter, cell.adjusted(0, 0, -1, -1), line);
      const QVariant font = shows(Qt::FontRole);
      painter.setFont(font.isValid() ? font.value<QFont>() : this->font());
      painter.setPen(shows(Qt::ForegroundRole).value<QColor>());
      const int inset = CellTextInset(*static_cast<const QTableView*>(parentWidget()));
      painter.drawText(cell.adjusted(inset, 0, -inset, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       shows(Qt::DisplayRole).toString());
      // The direction of the caption sort beside its caption.
      if (col == grid_.SortCol() && row == grid_.FixedRows() - 1) {
        painter.drawText(cell.adjusted(inset, 0, -inset, 0), Qt::AlignRight | Qt::AlignVCenter,
                         grid_.SortAscending() ? QStringLiteral("▲") : QStringLiteral("▼"));
      }
      top += height;
    }
  }
  // The fixed row at a height of the header; -1 below them.
  int RowAt(int y) const {
    int top = 0;
    for (int row = 0; row < grid_.FixedRows(); ++row) {
      const int height = ToPixels(grid_.RowHeight(row));
      if (y >= top && y < top + height) return row;
      top += height;
    }
    return -1;
  }

 protected:
  QSize sizeHint() const override { return QSize(QHeaderView::sizeHint().width(), rowsHeight_); }

  void paintSection(QPainter* painter, const QRect& rect, int col) const override {
    if (model() != nullptr) PaintFixedRows(*painter, rect, col);
  }

 private:
  grid::Grid& grid_;
  const GridTableModel& cells_;
  int rowsHeight_ = 0;
};

}  // namespace

// The in-place editor: Enter and Tab write, Esc drops, leaving it writes. Its own handlers
// (not a filter) tell the view, so nothing reaches the view while the editor is being torn down.
class GridEditor : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  std::function<void(bool commit)> finish;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    if (finish && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab)) {
      finish(true);
    } else if (finish && key == Qt::Key_Escape) {
      finish(false);
    } else if (IsModifierKey(key)) {
      event->accept();  // held for the editor's next key (Shift, Ctrl+V): it never ends the editing
    } else {
      QLineEdit::keyPressEvent(event);
    }
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    if (finish && isVisible()) finish(true);
  }
};

namespace {

// A light focus rectangle along the inside of a cell, as the grid control draws its
// current cell's by default: a dotted line of every other pixel, dark over a light cell
// and light over a dark one, over the cell's own colours.
void DrawFocusMark(QPainter& painter, const QRect& cell, const QColor& back) {
  if (cell.width() < 2 || cell.height() < 2) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(back.lightness() < 128 ? Qt::white : Qt::black);
  const QRect r = cell.adjusted(0, 0, -1, -1);
  for (int x = r.left(); x <= r.right(); x += 2) {
    painter.drawPoint(x, r.top());
    painter.drawPoint(x, r.bottom());
  }
  for (int y = r.top(); y <= r.bottom(); y += 2) {
    painter.drawPoint(r.left(), y);
    painter.drawPoint(r.right(), y);
  }
  painter.restore();
}

// Cells as the grid marks them: its selection in its colours, not the view's, and its
// current cell, while the grid has the focus, by a light focus rectangle.
class CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(std::function<bool(const QModelIndex&)> current, QObject* parent)
      : QStyledItemDelegate(parent), current_(std::move(current)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    if (current_(index)) DrawFocusMark(*painter, option.rect, index.data(Qt::BackgroundRole).value<QColor>());
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
  }

 private:
  std::function<bool(const QModelIndex&)> current_;
};

// The grid's table. A data cell scrolled into view comes beside the fixed columns, which
// stand over the table's left edge (FixedColumnsPane), never under them; a cell of a fixed
// column scrolls the rows only. Its cells can be drawn elsewhere as it draws them.
class FixedColumnsPane;
class GridTable : public QTableView {
 public:
  using QTableView::QTableView;

  // The fixed columns standing over the left edge.
  void SetFixedColumns(const FixedColumnsPane& pane) { fixed_ = &pane; }

  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  // A cell as the table draws it in `rect` (the cell without its grid lines), and the pen
  // of its grid lines.
  void PaintCell(QPainter& painter, const QModelIndex& index, const QRect& rect) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = rect;
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
    itemDelegateForIndex(index)->paint(&painter, option, index);
  }
  QPen GridPen() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int hint = style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this);
    return QPen(QColor::fromRgba(static_cast<QRgb>(hint)), 0, gridStyle());
  }

 private:
  const FixedColumnsPane* fixed_ = nullptr;
};

// The fixed columns, standing still at the left of the cells while the data columns scroll
// sideways, as the fixed rows stand above them: over the table's own fixed columns, the
// cells of the table's rows in view, drawn as the table draws them, and above them the
// corner of the fixed rows, drawn as the header draws them.
//
// They are painted with the table, never on their own: they are not opaque, so whatever
// repaints the cells or the header under them (a scroll, rows put in, taken out or resized,
// the table placing its rows anew at the bottom without its scroll bar's value changing)
// repaints them in the same pass, from the rows where the table stands then. An opaque
// widget would be left out of that pass and keep rows the table has moved.
class FixedColumnsPane : public QWidget {
 public:
  FixedColumnsPane(GridTable& table, const FixedRowsHeader& header) : QWidget(&table), table_(table), header_(header) {
    setObjectName(QStringLiteral("fixedColumns"));
    hide();
    table.SetFixedColumns(*this);
  }

  // How many they are, and the pixels they stand over at the left of the cells.
  int Cols() const { return static_cast<int>(widths_.size()); }
  int Pixels() const { return isHidden() ? 0 : width(); }

  // The fixed columns' widths in pixels (0 for a hidden one), and where they stand: over
  // the left of the table's cells and its header, no wider than the cells. The header
  // counts as the table shows it, also while the table itself is hidden or being shown.
  void Place(std::vector<int> widths) {
    widths_ = std::move(widths);
    int width = 0;
    for (const int pixels : widths_) width += pixels;
    const QRect cells = table_.viewport()->geometry();
    const int top = header_.isVisibleTo(&table_) ? header_.geometry().top() : cells.top();
    width = std::min(width, cells.width());
    if (width <= 0) {
      hide();
      return;
    }
    setGeometry(cells.left(), top, width, cells.bottom() + 1 - top);
    raise();
    show();
    update();
  }

  // The height of the corner above the cells.
  int CornerHeight() const { return table_.viewport()->y() - y(); }
  // The fixed cell at a point of this widget; -1, -1 where there is none.
  std::pair<int, int> CellAt(const QPoint& point, const GridTableModel& model) const {
    int col = 0;
    for (int left = 0; col < Cols(); left += Width(col), ++col) {
      if (point.x() >= left && point.x() < left + Width(col)) break;
    }
    if (col >= Cols()) return {-1, -1};
    if (point.y() < CornerHeight()) {
      const int row = header_.RowAt(point.y());
      return row < 0 ? std::pair{-1, -1} : std::pair{row, col};
    }
    const int tableRow = table_.rowAt(point.y() - CornerHeight());
    return tableRow < 0 ? std::pair{-1, -1} : std::pair{model.GridRow(tableRow), col};
  }

 protected:
  // The wheel over them scrolls the rows, as over the cells.
  void wheelEvent(QWheelEvent* event) override { QCoreApplication::sendEvent(table_.viewport(), event); }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int corner = CornerHeight();
    const QWidget& cells = *table_.viewport();
    painter.fillRect(rect(), cells.palette().color(QPalette::Base));
    int left = 0;
    for (int col = 0; col < Cols(); left += Width(col), ++col) {
      if (Width(col) > 0 && corner > 0) header_.PaintFixedRows(painter, QRect(left, 0, Width(col), corner), col);
    }
    painter.setClipRect(0, corner, width(), height() - corner);
    painter.translate(0, corner);
    const QAbstractItemModel& model = *table_.model();
    const int first = table_.rowAt(0);
    int last = table_.rowAt(cells.height() - 1);
    if (last < 0) last = model.rowCount() - 1;
    const int line = table_.showGrid() ? 1 : 0;
    const QPen gridPen = table_.GridPen();
    for (int row = std::max(first, 0); first >= 0 && row <= last; ++row) {
      const int top = table_.rowViewportPosition(row);
      const int height = table_.rowHeight(row);
      if (height <= 0) continue;
      left = 0;
      for (int col = 0; col < Cols(); left += Width(col), ++col) {
        if (Width(col) <= 0) continue;
        const QRect cell(left, top, Width(col) - line, height - line);
        table_.PaintCell(painter, model.index(row, col), cell);
        if (line != 0) DrawCellLines(painter, cell, gridPen);
      }
    }
  }

 private:
  int Width(int col) const { return widths_[static_cast<std::size_t>(col)]; }

  GridTable& table_;
  const FixedRowsHeader& header_;
  std::vector<int> widths_;
};

void GridTable::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QScrollBar& across = *horizontalScrollBar();
  const int before = across.value();
  QTableView::scrollTo(index, hint);
  if (!index.isValid() || fixed_ == nullptr) return;
  // A cell of a fixed column stands still sideways: only the rows scroll to it.
  if (index.column() < fixed_->Cols()) {
    across.setValue(before);
    return;
  }
  const int pixels = fixed_->Pixels();
  if (pixels <= 0) return;
  const int left = columnViewportPosition(index.column());
  if (left < pixels) across.setValue(across.value() - (pixels - left));
}

}  // namespace

int CellTextInset(const QTableView& table) {
  return table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1;
}

int GridTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : cols_;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_) return {};
  return CellData(GridRow(index.row()), index.column(), role);
}

QVariant GridTableModel::CellData(int row, int col, int role) const {
  if (!grid_.IsCell(row, col)) return {};
  const bool fixed = row < grid_.FixedRows() || col < grid_.FixedCols();
  const grid::CellRange selection = grid_.NormalizedSelection();
  const bool selected = !fixed && row >= selection.row1 && row <= selection.row2 && col >= selection.col1 &&
                        col <= selection.col2 && !(row == grid_.Row() && col == grid_.Col());
  switch (role) {
    case Qt::DisplayRole: {
      const std::string_view text = grid_.TextMatrix(row, col);
      return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case Qt::BackgroundRole:
      return ToQColor(selected ? kSelectionBack : grid_.ShownBackColor(row, col));
    case Qt::ForegroundRole:
      return selected ? QColor(Qt::white) : QColor(Qt::black);
    case Qt::FontRole: {
      const grid::CellRange cell{row, col, row, col};
      const double size = grid_.CellFontSize(cell);
      const bool bold = grid_.CellFontBold(cell);
      if (!bold && size == grid_.FontSize()) return {};
      QFont font = font_;
      font.setPointSizeF(size * scale_);
      font.setBold(bold);
      return font;
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

int GridTableModel::GridRow(int tableRow) const {
  if (tableRow < 0 || tableRow >= rows_) return -1;
  return consecutive_ ? first_ + tableRow : shown_[static_cast<std::size_t>(tableRow)];
}

int GridTableModel::TableRowFrom(int row) const {
  if (consecutive_) return std::clamp(row - first_, 0, rows_);
  return static_cast<int>(std::lower_bound(shown_.begin(), shown_.end(), row) - shown_.begin());
}

int GridTableModel::TableRow(int row) const {
  const int tableRow = TableRowFrom(row);
  return GridRow(tableRow) == row ? tableRow : -1;
}

void GridTableModel::Reset(int first, int rows, std::optional<std::vector<int>> shown) {
  beginResetModel();
  cols_ = grid_.Cols();
  first_ = first;
  consecutive_ = !shown.has_value();
  shown_ = shown ? std::move(*shown) : std::vector<int>();
  rows_ = consecutive_ ? rows : static_cast<int>(shown_.size());
  endResetModel();
}

void GridTableModel::InsertRows(int row, int count) {
  const int at = row - first_;
  beginInsertRows({}, at, at + count - 1);
  rows_ += count;
  endInsertRows();
}

void GridTableModel::RemoveRows(int row, int count) {
  const int at = row - first_;
  beginRemoveRows({}, at, at + count - 1);
  rows_ -= count;
  endRemoveRows();
}

void GridTableModel::CellsChanged(const grid::CellRange& range) {
  const grid::CellRange cells = range.Normalized();
  // The fixed rows are drawn by the header, which repaints only when told.
  if (cells.row1 < grid_.FixedRows()) emit headerDataChanged(Qt::Horizontal, cells.col1, cells.col2);
  const int top = TableRowFrom(cells.row1);
  const int bottom = TableRowFrom(cells.row2 + 1) - 1;
  if (top > bottom || cols_ == 0) return;
  emit dataChanged(index(top, std::clamp(cells.col1, 0, cols_ - 1)),
                   index(bottom, std::clamp(cells.col2, 0, cols_ - 1)));
}

GridView::GridView(grid::GridControl& grid, QWidget* parent)
    : ControlView(grid, new GridTable(parent)),
      table_(static_cast<QTableView*>(Widget())),
      model_(new GridTableModel(grid, table_)) {
  auto* header = new FixedRowsHeader(grid, *model_, table_);
  header_ = header;
  table_->setHorizontalHeader(header_);
  table_->setModel(model_);
  table_->setItemDelegate(new CellDelegate([this](const QModelIndex& index) { return MarksCell(index); }, table_));
  fixedCols_ = new FixedColumnsPane(*static_cast<GridTable*>(table_), *header);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setMinimumSectionSize(1);
  table_->verticalHeader()->setDefaultSectionSize(ToPixels(grid::kDefaultRowHeight));
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  table_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  table_->setWordWrap(false);
  table_->setTextElideMode(Qt::ElideNone);  // a narrow cell cuts its text, as the grid does
  table_->viewport()->setFocusPolicy(Qt::NoFocus);
  Watch(table_->viewport());
  Watch(header_->viewport());
  Watch(header_);
  Watch(fixedCols_);
  grid.AddObserver(this);
  built_ = true;
  Flush();
}

GridView::~GridView() {
  // The editor goes with the table after this view: it must not write into the grid then.
  if (editor_ != nullptr) editor_->finish = nullptr;
  if (Alive()) Grid().RemoveObserver(this);
}

QLineEdit* GridView::Editor() const {
  return editor_ != nullptr && editor_->isVisible() ? editor_.data() : nullptr;
}

void GridView::EditingChanged() {
  grid::GridControl& grid = Grid();
  if (!grid.Editing()) {
    if (editor_ != nullptr) editor_->hide();
    Repaint();
    return;
  }
  if (editor_ == nullptr) {
    editor_ = new GridEditor(table_->viewport());
    editor_->setObjectName(QStringLiteral("editor"));
    editor_->setFrame(false);
    editor_->finish = [this](bool commit) { FinishEditing(commit); };
    TakeOnlyCodePage932(*editor_);
  }
  const QModelIndex cell = IndexOf(grid.EditRow(), grid.EditCol());
  table_->scrollTo(cell);
  editor_->setGeometry(table_->visualRect(cell));
  const QVariant font = model_->CellData(grid.EditRow(), grid.EditCol(), Qt::FontRole);
  editor_->setFont(font.isValid() ? font.value<QFont>() : table_->font());
  // The text it opens with is no one's entry: no beep for what the cell already holds.
  if (typed_) {
    const QSignalBlocker quiet(editor_.data());
    editor_->setText(*typed_);
    editor_->deselect();
    editor_->end(false);
  } else {
    const QSignalBlocker quiet(editor_.data());
    const std::string_view text = grid.TextMatrix(grid.EditRow(), grid.EditCol());
    editor_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    editor_->selectAll();
  }
  typed_.reset();
  editor_->show();
  editor_->setFocus(Qt::OtherFocusReason);
}

void GridView::FinishEditing(bool commit) {
  if (finishing_ || !Alive()) return;
  finishing_ = true;
  grid::GridControl& grid = Grid();
  if (grid.Editing()) {
    if (commit) {
      grid.CommitEdit(editor_->text().toStdString());
    } else {
      grid.CancelEdit();
    }
  }
  finishing_ = false;
  if (Alive() && Widget() != nullptr && Model().HasFocus()) Widget()->setFocus(Qt::OtherFocusReason);
}

void GridView::SyncState() {
  QPalette palette = table_->palette();
  palette.setColor(QPalette::Base, ToQColor(Grid().BackColor()));
  table_->setPalette(palette);
  const double scale = ScreenScale(Model().FontName());
  QFont font = FontOf(Model());
  font.setPointSizeF(Grid().FontSize() * scale);
  table_->setFont(font);
  model_->SetBaseFont(font, scale);
}

namespace {

// The pixels a row of the grid stands on screen: 0 while it is hidden, at least 1 otherwise;
// a column's likewise.
int ShownHeight(const grid::Grid& grid, int row) {
  return grid.RowShown(row) ? std::max(1, ToPixels(grid.RowHeight(row))) : 0;
}
int ShownWidth(const grid::Grid& grid, int col) {
  return grid.ColShown(col) ? std::max(1, ToPixels(grid.ColWidth(col))) : 0;
}

// The grid row the table's first row shows: the first data row, or the grid's end where it
// has only fixed rows.
int FirstDataRow(const grid::Grid& grid) {
  return std::min(grid.FixedRows(), grid.Rows());
}

}  // namespace

void GridView::Due() {
  if (due_) return;
  due_ = true;
  QMetaObject::invokeMethod(this, [this] { Flush(); }, Qt::QueuedConnection);
}

void GridView::NoteRows(RowChange change) {
  if (!allRows_) {
    if (rowChanges_.size() < kMostRowChanges && model_->Consecutive()) {
      rowChanges_.push_back(change);
    } else {
      allRows_ = true;
      rowChanges_.clear();
    }
  }
  Due();
}

void GridView::Flush() {
  if (!Alive() || !due_) return;
  due_ = false;
  if (std::exchange(layout_, false)) SyncState();
  const std::vector<RowChange> changes = std::exchange(rowChanges_, {});
  if (std::exchange(allRows_, false) || !TakeRowChanges(changes)) TakeAllRows();
  ApplyColumns();
  MeasureFixedRows();
  PlaceFixedColumns();
  // Rows moved, sorted or loaded in place: the cells are read again.
  Repaint();
  if (const auto cell = std::exchange(shownCell_, std::nullopt)) ScrollTo(cell->first, cell->second);
}

void GridView::MeasureFixedRows() {
  // The fixed rows stand still in the header above the cells.
  const grid::Grid& grid = Grid();
  int height = 0;
  for (int row = 0; row < grid.FixedRows(); ++row) height += ToPixels(grid.RowHeight(row));
  static_cast<FixedRowsHeader*>(header_)->SetRowsHeight(height);
}

void GridView::TakeAllRows() {
  const grid::Grid& grid = Grid();
  QHeaderView* rows = table_->verticalHeader();
  const int count = grid.Rows();
  const int first = FirstDataRow(grid);
  // The rows shown, listed only once a row is hidden, and the height most of them stand
  // (a majority vote over one walk): the table's rows take it, the others their own.
  std::optional<std::vector<int>> shown;
  int common = rows->defaultSectionSize();
  int votes = 0;
  int firstHeight = 0;
  bool alike = true;
  for (int row = first; row < count; ++row) {
    const int height = ShownHeight(grid, row);
    if (height == 0) {
      if (!shown) {
        shown.emplace();
        shown->reserve(static_cast<std::size_t>(row - first));
        for (int before = first; before < row; ++before) shown->push_back(before);
      }
      continue;
    }
    if (shown) shown->push_back(row);
    if (votes == 0) {
      common = height;
      votes = 1;
    } else {
      votes += height == common ? 1 : -1;
    }
    if (firstHeight == 0) firstHeight = height;
    alike = alike && height == firstHeight;
  }
  // The table's rows go first: a header keeps the sizes of the rows it held through a
  // reset, and tells of every row it resizes to a new standard height.
  model_->Reset(first, 0, std::nullopt);
  rows->setDefaultSectionSize(common);
  const int tableRows = shown ? static_cast<int>(shown->size()) : count - first;
  model_->Reset(first, tableRows, std::move(shown));
  shownCols_.assign(static_cast<std::size_t>(grid.Cols()), -1);
  if (alike) return;
  // The header places the rows once they are all sized, not at every row.
  rows->setUpdatesEnabled(false);
  for (int tableRow = 0; tableRow < tableRows; ++tableRow) {
    const int height = ShownHeight(grid, model_->GridRow(tableRow));
    if (height != common) rows->resizeSection(tableRow, height);
  }
  rows->setUpdatesEnabled(true);
}

bool GridView::TakeRowChanges(const std::vector<RowChange>& changes) {
  const grid::Grid& grid = Grid();
  if (!model_->Consecutive() || model_->FirstRow() != FirstDataRow(grid)) return false;
  const int first = model_->FirstRow();
  // The rows changed or put in, in the grid's rows of each moment: a row put in or taken
  // out later moves those below it.
  std::vector<std::pair<int, int>> touched;
  for (const RowChange& change : changes) {
    const int end = change.first + change.count;
    switch (change.kind) {
      case RowChange::kInserted:
        if (change.first < first) return false;
        model_->InsertRows(change.first, change.count);
        for (auto& [top, bottom] : touched) {
          if (top >= change.first) top += change.count;
          if (bottom >= change.first) bottom += change.count;
        }
        touched.emplace_back(change.first, end - 1);
        break;
      case RowChange::kRemoved:
        if (change.first < first) return false;
        model_->RemoveRows(change.first, change.count);
        // A touched row below the rows taken out moves up by their count; one among them
        // goes, so an end within them comes to the first row after them (a top) or the
        // last before them (a bottom). Rows 12-16 taken out (first 12, count 5, end 17):
        //   touched 10-14 -> 10-11 (12-14 went);  13-15 -> 12-11 (all went: empty);
        //   20-22 -> 15-17 (moved up);            8-20 -> 8-15 (8-11 kept, 17-20 moved up).
        for (auto& [top, bottom] : touched) {
          top = top >= end ? top - change.count : std::min(top, change.first);
          bottom = bottom >= end ? bottom - change.count : std::min(bottom, change.first - 1);
        }
        break;
      case RowChange::kResized:
        // The fixed rows are the header's, measured at every flush.
        if (end > first) touched.emplace_back(std::max(change.first, first), end - 1);
        break;
    }
  }
  // What those rows stand now: a row hidden takes the rows out of step, and the table
  // takes them anew.
  if (model_->rowCount({}) != grid.Rows() - first) return false;
  QHeaderView* rows = table_->verticalHeader();
  rows->setUpdatesEnabled(false);
  bool inStep = true;
  for (const auto& [top, bottom] : touched) {
    for (int row = top; row <= bottom && inStep; ++row) {
      const int height = ShownHeight(grid, row);
      inStep = height > 0;
      if (inStep && rows->sectionSize(row - first) != height) rows->resizeSection(row - first, height);
    }
  }
  rows->setUpdatesEnabled(true);
  return inStep;
}

void GridView::ApplyColumns() {
  const grid::Grid& grid = Grid();
  const auto colCount = static_cast<std::size_t>(grid.Cols());
  if (colCount != shownCols_.size()) shownCols_.assign(colCount, -1);
  for (std::size_t col = 0; col < colCount; ++col) {
    const int shown = ShownWidth(grid, static_cast<int>(col));
    if (shown == shownCols_[col]) continue;
    header_->setSectionHidden(static_cast<int>(col), shown == 0);
    if (shown > 0) header_->resizeSection(static_cast<int>(col), shown);
    shownCols_[col] = shown;
  }
}

void GridView::PlaceFixedColumns() {
  // As wide as the table shows them (a column narrower than the header's least section
  // stands at that least).
  std::vector<int> widths(static_cast<std::size_t>(std::clamp(Grid().FixedCols(), 0, header_->count())));
  for (std::size_t col = 0; col < widths.size(); ++col) {
    const int section = static_cast<int>(col);
    widths[col] = header_->isSectionHidden(section) ? 0 : header_->sectionSize(section);
  }
  static_cast<FixedColumnsPane*>(fixedCols_)->Place(std::move(widths));
}

bool GridView::MarksCell(const QModelIndex& index) const {
  // The keyboard focus of the active window: the form's focus on the grid, and the table
  // holding Qt's, which it loses while another window, of this program or another, is active.
  if (!Alive() || !Model().HasFocus() || !table_->hasFocus()) return false;
  const grid::Grid& grid = Grid();
  if (grid.Editing() || grid.Row() < grid.FixedRows() || grid.Col() < grid.FixedCols()) return false;
  return index.column() == grid.Col() && model_->GridRow(index.row()) == grid.Row();
}

void GridView::Repaint() {
  table_->viewport()->update();
  header_->viewport()->update();
  fixedCols_->update();
}

void GridView::FocusGiven() {
  ControlView::FocusGiven();
  Repaint();
}

void GridView::FocusLost() {
  Repaint();
}

QModelIndex GridView::IndexOf(int row, int col) {
  Flush();
  const int tableRow = model_->TableRow(row);
  return tableRow < 0 ? QModelIndex() : model_->index(tableRow, col);
}

void GridView::ScrollTo(int row, int col) {
  const QModelIndex index = IndexOf(row, col);
  if (index.isValid()) table_->scrollTo(index);
}

void GridView::CellsChanged(const grid::CellRange& range) {
  // Due to be read again whole: nothing to tell the table now.
  if (due_) return;
  model_->CellsChanged(range);
  // The table repaints a cell where it stands itself, which for a fixed column is under the
  // fixed columns, or out of view once the columns are scrolled: they repaint it.
  if (range.Normalized().col1 < static_cast<FixedColumnsPane*>(fixedCols_)->Cols()) fixedCols_->update();
}

void GridView::LayoutChanged() {
  // The font, the colours and the columns cost the table little: they follow at once
  // while the columns are the table's. The rows wait for the flush.
  if (Grid().Cols() == model_->columnCount({})) {
    SyncState();
    ApplyColumns();
    MeasureFixedRows();
    PlaceFixedColumns();
  } else {
    layout_ = true;
  }
  allRows_ = true;
  rowChanges_.clear();
  Due();
}

void GridView::RowsInserted(int index, int count) {
  NoteRows({RowChange::kInserted, index, count});
}

void GridView::RowsRemoved(int index, int count) {
  NoteRows({RowChange::kRemoved, index, count});
}

void GridView::RowsResized(int first, int last) {
  NoteRows({RowChange::kResized, first, last - first + 1});
}

void GridView::SelectionChanged() {
  Repaint();
}

void GridView::CellShown(int row, int col) {
  // Not under a pressed mouse: the release must find the cell it was pressed on.
  if (pressed_) return;
  if (due_) {
    shownCell_ = {row, col};
  } else {
    ScrollTo(row, col);
  }
}

std::pair<int, int> GridView::CellAt(const QMouseEvent& event) const {
  const QPoint point = event.position().toPoint();
  const auto* over = qobject_cast<const QWidget*>(mouseOver_);
  // The fixed columns stand over the cells and the header at their left: a point there
  // is theirs, whichever widget the mouse is held over.
  if (over != nullptr && fixedCols_->isVisible()) {
    const QPoint inFixed = over == fixedCols_ ? point : fixedCols_->mapFromGlobal(over->mapToGlobal(point));
    if (fixedCols_->rect().contains(inFixed)) return static_cast<FixedColumnsPane*>(fixedCols_)->CellAt(inFixed, *model_);
  }
  if (over == header_ || over == header_->viewport()) {
    if (const int row = static_cast<FixedRowsHeader*>(header_)->RowAt(point.y()); row >= 0) {
      const int col = header_->logicalIndexAt(point.x());
      if (col < 0) return {-1, -1};
      return {row, col};
    }
  }
  // A point off the widget the mouse is held over (a drag from the fixed rows into the
  // cells) reads from the cells.
  QPoint inCells = point;
  if (over != nullptr && over != table_->viewport())
    inCells = table_->viewport()->mapFromGlobal(over->mapToGlobal(point));
  const QModelIndex index = table_->indexAt(inCells);
  if (!index.isValid()) return {-1, -1};
  return {model_->GridRow(index.row()), index.column()};
}

bool GridView::MousePress(QMouseEvent* event) {
  grid::GridControl& grid = Grid();
  if (!forms::input::CheckOperable(grid)) return true;
  if (!forms::input::Focus(grid) || !Alive() || !forms::input::CheckOperable(grid)) return true;
  auto [row, col] = CellAt(*event);
  dragging_ = event->button() == Qt::LeftButton;
  pressed_ = true;
  pressedCol_ = col;
  grid.PressMouse(row, col, ButtonOf(event->button()), ShiftOf(event->modifiers()));
  return true;
}

bool GridView::MouseRelease(QMouseEvent* event) {
  grid::GridControl& grid = Grid();
  dragging_ = false;
  pressed_ = false;
  const int pressedCol = std::exchange(pressedCol_, -1);
  if (!forms::input::CheckOperable(grid)) return true;
  auto [row, col] = CellAt(*event);
  grid.ReleaseMouse(row, col, ButtonOf(event->button()), ShiftOf(event->modifiers()));
  if (!Alive()) return true;
  // The cell picked is shown whole: under Shift or at a drag's end the selection's end,
  // not the current cell it began at. Rows picked by their numbers are shown where the
  // columns stand sideways: the rows scroll only as far as the row needs.
  const auto [pickedRow, pickedCol] = grid.SelectionEnd();
  const bool byNumbers = pressedCol >= 0 && pressedCol < grid.FixedCols();
  if (grid.IsCell(pickedRow, pickedCol)) CellShown(pickedRow, byNumbers ? pressedCol : pickedCol);
  return true;
}

bool GridView::MouseDoubleClick(QMouseEvent* event) {
  grid::GridControl& grid = Grid();
  if (!forms::input::CheckOperable(grid)) return true;
  auto [row, col] = CellAt(*event);
  // The double click comes in place of its second press: the release after it shows the
  // pick as the first press's release did, by the row number where it was over one.
  pressedCol_ = col;
  if (event->button() == Qt::LeftButton) grid.DoubleClickMouse(row, col);
  return true;
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
  if (!built_) return false;
  // The table is brought up to the grid before it draws or takes the mouse or a key.
  switch (event->type()) {
    case QEvent::Paint:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
      if (Alive()) Flush();
      break;
    default:
      break;
  }
  // The cells or the fixed rows above them resized, moved, shown or hidden (a scroll bar came
  // or went, the fixed rows grew, the table shown): the fixed columns over them follow.
  const bool placed = event->type() == QEvent::Resize || event->type() == QEvent::Move ||
                      event->type() == QEvent::Show || event->type() == QEvent::Hide;
  if (placed && (watched == table_->viewport() || watched == header_)) PlaceFixedColumns();
  // The current cell's mark comes and goes with the keyboard focus, also when another window
  // is made active.
  if (watched == table_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut ||
                            event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate))
    Repaint();
  if (event->type() >= QEvent::MouseButtonPress && event->type() <= QEvent::MouseMove) mouseOver_ = watched;
  if (Alive() && event->type() == QEvent::MouseMove && dragging_) {
    auto [row, col] = CellAt(*static_cast<QMouseEvent*>(event));
    Grid().DragMouse(row, col);
    return true;
  }
  return ControlView::eventFilter(watched, event);
}

int GridView::PageTwips() const {
  return ToTwips(table_->viewport()->height());
}

bool GridView::KeyPress(QKeyEvent* event) {
  grid::GridControl& grid = Grid();
  // A key the editor left (an arrow) ends the editing first.
  if (grid.Editing() && Editor() != nullptr) {
    FinishEditing(true);
    if (!Alive()) return true;
  }
  const int code = KeyCodeOf(*event);
  const int shift = ShiftOf(event->modifiers());
  const QString text = event->text();
  // The key's events, then the move a move key makes; the grid pages by the cells in view.
  if (code != 0) grid.OperatorKey(code, shift, PageTwips());
  if (!Alive()) return true;
  // A move key gives no character, so only a character key reaches the editor.
  if (grid.Editable() && !grid.Editing() && TypesCharacter(text) && (shift & ~1) == 0 &&
      grid.Row() >= grid.FixedRows() && grid.Col() >= grid.FixedCols()) {
    // The character opens the editor and is its first; the rest is typed into the editor.
    // A character the cell cannot hold opens nothing (the box beeps).
    if (const std::optional<std::string> taken = forms::input::TakeEntered(text.toStdString())) {
      typed_ = QString::fromStdString(*taken);
      if (!grid.EditCell()) typed_.reset();
    }
  }
  return true;
}

}  // namespace tarvex::gui
