#include "platform/grid/grid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "platform/text/cp932.h"
#include "platform/text/text_value.h"

namespace tarvex::grid {

double AutoSizeTextWidth(std::string_view text, double points) {
  return AutoSizeWidth(text::Cp932Length(text), points);
}

Grid::Grid() : Grid(2, 2) {}

// The texts, the rows' places and the looks go with the grid.
Grid::~Grid() = default;

Grid::Grid(int rows, int cols, int fixedRows, int fixedCols) {
  SetCols(std::max(cols, 0));
  SetRows(std::max(rows, 0));
  SetFixedRows(std::clamp(fixedRows, 0, Rows()));
  SetFixedCols(std::clamp(fixedCols, 0, Cols()));
  Select(std::min(fixedRows_, Rows() - 1), std::min(fixedCols_, Cols() - 1), std::min(fixedRows_, Rows() - 1),
         std::min(fixedCols_, Cols() - 1));
}

// --- Size ------------------------------------------------------------------------

bool Grid::SetRows(int rows) {
  if (rows < 0) return false;
  if (rows == Rows()) return true;
  const int before = Rows();
  if (editing_ && editRow_ >= rows) StopEditing();
  FreeRows(static_cast<std::size_t>(rows), rows_.size());
  rows_.resize(static_cast<std::size_t>(rows));
  RowCountChanged(std::min(before, rows), rows - before);
  return true;
}

bool Grid::SetCols(int cols) {
  if (cols < 0) return false;
  if (cols == Cols()) return true;
  const std::size_t before = cols_.size();
  const std::size_t after = static_cast<std::size_t>(cols);
  cols_.resize(after);
  lookChanges_.clear();
  for (RowData& row : rows_) {
    if (after < before) {
      for (std::size_t col = after; col < row.count; ++col) texts_.Release(TextsOf(row)[col]);
      row.count = static_cast<std::uint32_t>(std::min<std::size_t>(row.count, after));
      DropTrailingTexts(row);
      Runs runs = RunsOf(row);
      while (!runs.empty() && static_cast<std::size_t>(runs.back().col) >= after) runs.pop_back();
      if (runs.size() != RunsOf(row).size()) SetRuns(row, std::move(runs));
    } else if (row.looks != 0 && RunsOf(row).back().look != CellLook{}) {
      // The new columns come plain: the row's last run ends at the old width.
      Runs runs = RunsOf(row);
      runs.push_back({static_cast<int>(before), CellLook{}});
      SetRuns(row, std::move(runs));
    }
  }
  fixedCols_ = std::min(fixedCols_, cols);
  if (editing_ && editCol_ >= cols) StopEditing();
  ClampCursor();
  NotifyLayout();
  return true;
}

bool Grid::SetFixedRows(int fixedRows) {
  if (fixedRows < 0 || fixedRows > Rows()) return false;
  fixedRows_ = fixedRows;
  NotifyLayout();
  return true;
}

bool Grid::SetFixedCols(int fixedCols) {
  if (fixedCols < 0 || fixedCols > Cols()) return false;
  fixedCols_ = fixedCols;
  NotifyLayout();
  return true;
}

// Keeps the current cell and the selection inside the grid after it shrank or grew
// from nothing.
void Grid::ClampCursor() {
  auto clamp = [](int value, int count) { return count == 0 ? -1 : std::clamp(value, 0, count - 1); };
  const int row = clamp(row_, Rows());
  const int col = clamp(col_, Cols());
  const int rowSel = clamp(rowSel_, Rows());
  const int colSel = clamp(colSel_, Cols());
  if (row != row_ || col != col_ || rowSel != rowSel_ || colSel != colSel_) {
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    NotifySelection();
  }
}

// --- Cell text ----------------------------------------------------------------------

bool Grid::IsCell(int row, int col) const {
  return row >= 0 && row < Rows() && col >= 0 && col < Cols();
}

// A cell's text and look, stored or not.
std::string_view Grid::TextAt(int row, int col) const {
  const RowData& data = rows_[static_cast<std::size_t>(row)];
  const std::size_t c = static_cast<std::size_t>(col);
  return c < data.count ? texts_.Text(TextsOf(data)[c]) : std::string_view();
}

const Grid::CellLook Grid::kPlainLook{};

const Grid::Runs& Grid::RunsOf(const RowData& row) const {
  static const Runs kNoRuns;
  return row.looks == 0 ? kNoRuns : lookSets_[row.looks - 1].runs;
}

namespace {

// The bytes of a run's key: its column, colour, size and weight.
constexpr std::size_t kRunKeyBytes = 13;

// The runs' bytes, field by field (a look's padding holds no value), as the key of their
// set, written over `key`; within the key's capacity nothing is allocated.
template <class Run>
void WriteRunsKey(std::string& key, std::span<const Run> runs) {
  key.clear();
  for (const Run& run : runs) {
    const float size = run.look.fontSize;
    key.append(reinterpret_cast<const char*>(&run.col), sizeof run.col);
    key.append(reinterpret_cast<const char*>(&run.look.backColor), sizeof run.look.backColor);
    key.append(reinterpret_cast<const char*>(&size), sizeof size);
    key += run.look.bold ? '\1' : '\0';
  }
}

template <class Runs>
std::string RunsKey(const Runs& runs) {
  std::string key;
  key.reserve(runs.size() * kRunKeyBytes);
  WriteRunsKey(key, std::span(runs));
  return key;
}

}  // namespace

std::uint32_t Grid::ShareRuns(Runs runs) {
  if (runs.empty()) return 0;
  std::string key = RunsKey(runs);
  if (auto found = lookSetIndex_.find(key); found != lookSetIndex_.end()) {
    ++lookSets_[found->second - 1].rows;
    return found->second;
  }
  // Sets no row holds any more are kept, so that a change made row after row through a
  // set that each row holds only for a moment (the marking of a history entry: its
  // colour, then its bold) finds its sets and the changes made of them again; they are
  // given back when the sets would otherwise grow.
  if (freeLookSets_.empty() && lookSets_.size() >= 16 && lookSets_.size() == lookSets_.capacity()) {
    for (std::size_t n = 0; n < lookSets_.size(); ++n) {
      LookSet& set = lookSets_[n];
      if (set.rows != 0 || set.runs.empty()) continue;
      lookSetIndex_.erase(RunsKey(set.runs));
      set = LookSet{};
      freeLookSets_.push_back(static_cast<std::uint32_t>(n + 1));
    }
    if (!freeLookSets_.empty()) lookChanges_.clear();
  }
  std::uint32_t id;
  if (!freeLookSets_.empty()) {
    id = freeLookSets_.back();
    freeLookSets_.pop_back();
  } else {
    lookSets_.emplace_back();
    id = static_cast<std::uint32_t>(lookSets_.size());
  }
  runs.shrink_to_fit();
  lookSets_[id - 1] = LookSet{std::move(runs), 1};
  lookSetIndex_.emplace(std::move(key), id);
  return id;
}

void Grid::ReleaseRuns(std::uint32_t looks) noexcept {
  if (looks != 0) --lookSets_[looks - 1].rows;
}

void Grid::SetRuns(RowData& row, Runs runs) {
  const std::uint32_t looks = ShareRuns(std::move(runs));
  ReleaseRuns(row.looks);
  row.looks = looks;
}

void Grid::FreeRow(RowData& row) noexcept {
  for (std::size_t col = 0; col < row.count; ++col) texts_.Release(TextsOf(row)[col]);
  rowTexts_.Give(std::exchange(row.texts, PlaceStore::kNone), row.capacity);
  row.count = 0;
  row.capacity = 0;
  ReleaseRuns(row.looks);
  row.looks = 0;
}

void Grid::FreeRows(std::size_t first, std::size_t end) noexcept {
  for (std::size_t row = first; row < std::min(end, rows_.size()); ++row) FreeRow(rows_[row]);
}

const Grid::CellLook& Grid::LookAt(int row, int col) const {
  const Runs& runs = RunsOf(rows_[static_cast<std::size_t>(row)]);
  // The last run that starts at or before the column.
  auto after = std::upper_bound(runs.begin(), runs.end(), col,
                                [](int c, const LookRun& run) { return c < run.col; });
  return after == runs.begin() ? kPlainLook : std::prev(after)->look;
}

std::size_t Grid::SplitRun(Runs& runs, int col) {
  auto after = std::upper_bound(runs.begin(), runs.end(), col,
                                [](int c, const LookRun& run) { return c < run.col; });
  if (after != runs.begin() && std::prev(after)->col == col) return static_cast<std::size_t>(after - runs.begin()) - 1;
  const CellLook look = after == runs.begin() ? CellLook{} : std::prev(after)->look;
  const auto made = runs.insert(after, LookRun{col, look});
  return static_cast<std::size_t>(made - runs.begin());
}

// Drops every run that looks as the cells before it.
void Grid::JoinRuns(Runs& runs) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const CellLook& before = kept == 0 ? kPlainLook : runs[kept - 1].look;
    if (runs[i].look == before) continue;
    runs[kept++] = runs[i];
  }
  runs.resize(kept);
}

std::vector<Grid::CellLook> Grid::LooksOf(const RowData& row, int first, int last) const {
  std::vector<CellLook> looks;
  looks.reserve(static_cast<std::size_t>(last - first + 1));
  std::size_t run = 0;
  const CellLook* look = &kPlainLook;
  const Runs& runs = RunsOf(row);
  for (int col = first; col <= last; ++col) {
    while (run < runs.size() && runs[run].col <= col) look = &runs[run++].look;
    looks.push_back(*look);
  }
  return looks;
}

void Grid::SetLooks(RowData& row, int first, const std::vector<CellLook>& looks) {
  if (looks.empty()) return;
  const int end = first + static_cast<int>(looks.size());
  Runs runs = RunsOf(row);
  // The runs of the span go; the run after it keeps its own start.
  if (static_cast<std::size_t>(end) < cols_.size()) SplitRun(runs, end);
  const std::size_t from = SplitRun(runs, first);
  std::size_t to = from;
  while (to < runs.size() && runs[to].col < end) ++to;
  std::vector<LookRun> span;
  for (std::size_t i = 0; i < looks.size(); ++i) {
    if (i == 0 || looks[i] != looks[i - 1]) span.push_back({first + static_cast<int>(i), looks[i]});
  }
  runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(from), runs.begin() + static_cast<std::ptrdiff_t>(to));
  runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(from), span.begin(), span.end());
  JoinRuns(runs);
  SetRuns(row, std::move(runs));
}

// Stores a row's texts up to `count`, the new ones empty; a failure leaves the row as it was.
void Grid::Grow(RowData& row, std::size_t count) {
  if (count <= row.count) return;
  if (count > row.capacity) {
    const std::size_t capacity =
        std::min(std::max<std::size_t>(count, 2 * std::size_t{row.capacity}), cols_.size());
    const PlaceStore::Place texts = rowTexts_.Take(capacity);
    if (row.count > 0) std::copy_n(TextsOf(row), row.count, rowTexts_.At(texts));
    rowTexts_.Give(row.texts, row.capacity);
    row.texts = texts;
    row.capacity = static_cast<std::uint32_t>(capacity);
  }
  std::fill_n(TextsOf(row) + row.count, count - row.count, kNoText);
  row.count = static_cast<std::uint32_t>(count);
}

void Grid::DropTrailingTexts(RowData& row) noexcept {
  while (row.count > 0 && TextsOf(row)[row.count - 1] == kNoText) --row.count;
  if (row.count == 0 && row.texts != PlaceStore::kNone) {
    rowTexts_.Give(std::exchange(row.texts, PlaceStore::kNone), row.capacity);
    row.capacity = 0;
  }
}

void Grid::StoreText(RowData& row, int col, std::string_view text) {
  const std::size_t c = static_cast<std::size_t>(col);
  if (text.empty()) {
    if (c >= row.count) return;
    texts_.Release(std::exchange(TextsOf(row)[c], kNoText));
    DropTrailingTexts(row);
  } else {
    // Shared before the old text goes: the new one may be read from it. A row that cannot
    // grow lets go of it again.
    const TextId id = texts_.Share(text);
    try {
      Grow(row, c + 1);
    } catch (...) {
      texts_.Release(id);
      throw;
    }
    texts_.Release(std::exchange(TextsOf(row)[c], id));
  }
}

void Grid::ReadsAhead(int row) const {
  constexpr int kRowsAhead = 4;
  row += kRowsAhead;
  if (row < 0 || row >= Rows()) return;
  const RowData& data = rows_[static_cast<std::size_t>(row)];
  if (data.count == 0) return;
  const TextId* ids = TextsOf(data);
  for (std::size_t col = 0; col < data.count; ++col) texts_.Prefetch(ids[col]);
}

std::string_view Grid::TextMatrix(int row, int col) const {
  if (!IsCell(row, col)) return {};
  return TextAt(row, col);
}

bool Grid::SetTextMatrix(int row, int col, std::string_view text) {
  if (!IsCell(row, col)) return false;
  StoreText(rows_[static_cast<std::size_t>(row)], col, text);
  if (!observers_.empty()) NotifyCells({row, col, row, col});
  return true;
}

bool Grid::SetRowTexts(int row, int firstCol, std::span<const std::string_view> texts) {
  if (row < 0 || row >= Rows() || firstCol < 0 || firstCol > Cols() ||
      texts.size() > static_cast<std::size_t>(Cols() - firstCol))
    return false;
  if (texts.empty()) return true;
  RowData& data = rows_[static_cast<std::size_t>(row)];
  const std::size_t first = static_cast<std::size_t>(firstCol);
  const std::size_t last = first + texts.size();
  const std::size_t held = data.count;
  // Stored up to the last text that is not empty.
  std::size_t end = last;
  while (end > first && texts[end - first - 1].empty()) --end;
  if (end > first) {
    // The new texts are shared into a place of the row's new size before any old text
    // goes, as a new one may be read from any of them; a failure gives back that place
    // and what was shared, and leaves the row as it was.
    const std::size_t count = std::max(held, end);
    const PlaceStore::Place place = rowTexts_.Take(count);
    TextId* const ids = rowTexts_.At(place);
    try {
      texts_.ShareAll(texts.first(end - first), ids + first);
    } catch (...) {
      rowTexts_.Give(place, count);
      throw;
    }
    const TextId* const old = held > 0 ? TextsOf(data) : nullptr;
    std::copy_n(old, std::min(held, first), ids);
    if (held < first) std::fill(ids + held, ids + first, kNoText);
    std::fill(ids + end, ids + std::min(last, count), kNoText);
    if (held > last) std::copy(old + last, old + held, ids + last);
    for (std::size_t col = first; col < std::min(held, last); ++col) texts_.Release(old[col]);
    rowTexts_.Give(std::exchange(data.texts, place), data.capacity);
    data.count = static_cast<std::uint32_t>(count);
    data.capacity = static_cast<std::uint32_t>(count);
  } else {
    for (std::size_t col = first; col < std::min(held, last); ++col)
      texts_.Release(std::exchange(TextsOf(data)[col], kNoText));
  }
  DropTrailingTexts(data);
  NotifyCells({row, firstCol, row, firstCol + static_cast<int>(texts.size()) - 1});
  return true;
}

bool Grid::InRange(const CellRange& range) const {
  const CellRange r = range.Normalized();
  return IsCell(r.row1, r.col1) && IsCell(r.row2, r.col2);
}

std::size_t Grid::LookChangeHash::operator()(const LookChange& change) const noexcept {
  std::size_t hash = change.looks;
  for (const std::size_t part : {static_cast<std::size_t>(change.col1), static_cast<std::size_t>(change.col2),
                                 static_cast<std::size_t>(change.what), static_cast<std::size_t>(change.value)})
    hash = hash * 0x9E3779B97F4A7C15ull + part;
  return hash ^ (hash >> 29);
}

template <class F>
bool Grid::ForEachLook(const CellRange& range, int what, std::uint32_t value, F&& apply) {
  if (!InRange(range)) return false;
  const CellRange r = range.Normalized();
  const bool toRightEnd = static_cast<std::size_t>(r.col2) + 1 == cols_.size();
  // Rows that looked alike look alike after the change: each set of looks is changed once.
  for (int row = r.row1; row <= r.row2; ++row) {
    RowData& data = rows_[static_cast<std::size_t>(row)];
    const LookChange change{data.looks, r.col1, r.col2, what, value};
    if (auto done = lookChanges_.find(change); done != lookChanges_.end()) {
      const std::uint32_t after = done->second;
      if (after == data.looks) continue;
      if (after != 0) ++lookSets_[after - 1].rows;
      ReleaseRuns(data.looks);
      data.looks = after;
      continue;
    }
    const std::uint32_t before = data.looks;
    Runs runs = RunsOf(data);
    // The runs are cut where the range begins and ends, and the runs between take the change.
    if (!toRightEnd) SplitRun(runs, r.col2 + 1);
    const std::size_t from = SplitRun(runs, r.col1);
    for (std::size_t run = from; run < runs.size() && runs[run].col <= r.col2; ++run) apply(runs[run].look);
    JoinRuns(runs);
    SetRuns(data, std::move(runs));
    // Kept only while the set it was made of stands (a given back set's number is taken again).
    if (before == 0 || !lookSets_[before - 1].runs.empty()) lookChanges_.emplace(change, data.looks);
  }
  NotifyCells(r);
  return true;
}

bool Grid::SetCellText(const CellRange& range, std::string_view text) {
  if (!InRange(range)) return false;
  const CellRange r = range.Normalized();
  const std::size_t first = static_cast<std::size_t>(r.col1);
  const std::size_t end = static_cast<std::size_t>(r.col2) + 1;
  if (text.empty()) {
    for (int row = r.row1; row <= r.row2; ++row) {
      RowData& data = rows_[static_cast<std::size_t>(row)];
      for (std::size_t col = first; col < std::min<std::size_t>(end, data.count); ++col)
        texts_.Release(std::exchange(TextsOf(data)[col], kNoText));
      DropTrailingTexts(data);
    }
  } else {
    // The text is shared once, and every row grown to hold the range, before a cell
    // changes: the text may be read from one of them, and a failure lets go of the share
    // and leaves the rows' texts as they were.
    const TextId id = texts_.Share(text);
    int grown = r.row1;
    try {
      for (; grown <= r.row2; ++grown) Grow(rows_[static_cast<std::size_t>(grown)], end);
    } catch (...) {
      for (int row = r.row1; row < grown; ++row) DropTrailingTexts(rows_[static_cast<std::size_t>(row)]);
      texts_.Release(id);
      throw;
    }
    for (int row = r.row1; row <= r.row2; ++row) {
      TextId* const ids = TextsOf(rows_[static_cast<std::size_t>(row)]);
      for (std::size_t col = first; col < end; ++col) {
        texts_.AddShare(id);
        texts_.Release(std::exchange(ids[col], id));
      }
    }
    texts_.Release(id);
  }
  NotifyCells(r);
  return true;
}

// --- Current cell and selection ----------------------------------------------------

bool Grid::SetRow(int row) {
  if (row < 0 || row >= Rows()) return false;
  row_ = rowSel_ = row;
  NotifySelection();
  return true;
}

bool Grid::SetCol(int col) {
  if (col < 0 || col >= Cols()) return false;
  col_ = colSel_ = col;
  NotifySelection();
  return true;
}

bool Grid::SetRowSel(int row) {
  if (row < 0 || row >= Rows()) return false;
  rowSel_ = row;
  NotifySelection();
  return true;
}

bool Grid::SetColSel(int col) {
  if (col < 0 || col >= Cols()) return false;
  colSel_ = col;
  NotifySelection();
  return true;
}

bool Grid::Select(int row, int col, int rowSel, int colSel) {
  if (!IsCell(row, col) || !IsCell(rowSel, colSel)) return false;
  row_ = row;
  col_ = col;
  rowSel_ = rowSel;
  colSel_ = colSel;
  NotifySelection();
  return true;
}

bool Grid::ShowCell(int row, int col) {
  if (!IsCell(row, col)) return false;
  NotifyShowCell(row, col);
  return true;
}

// --- Colours and fonts ---------------------------------------------------------------

void Grid::SetBackColor(Color color) {
  backColor_ = color;
  NotifyLayout();
}

void Grid::SetBackColorFixed(Color color) {
  backColorFixed_ = color;
  NotifyLayout();
}

const Grid::CellLook* Grid::TopLeft(const CellRange& range) const {
  if (!InRange(range)) return nullptr;
  const CellRange r = range.Normalized();
  return &LookAt(r.row1, r.col1);
}

bool Grid::SetCellBackColor(const CellRange& range, Color color) {
  return ForEachLook(range, 0, color, [&](CellLook& look) { look.backColor = color; });
}

Color Grid::CellBackColor(const CellRange& range) const {
  const CellLook* cell = TopLeft(range);
  return cell == nullptr ? kPlainColor : cell->backColor;
}

Color Grid::ShownBackColor(int row, int col) const {
  if (!IsCell(row, col)) return backColor_;
  const Color own = LookAt(row, col).backColor;
  if (own != kPlainColor) return own;
  return row < fixedRows_ || col < fixedCols_ ? backColorFixed_ : backColor_;
}

bool Grid::SetCellFontBold(const CellRange& range, bool bold) {
  return ForEachLook(range, 1, bold ? 1 : 0, [&](CellLook& look) { look.bold = bold; });
}

bool Grid::CellFontBold(const CellRange& range) const {
  const CellLook* cell = TopLeft(range);
  return cell != nullptr && cell->bold;
}

bool Grid::SetCellFontSize(const CellRange& range, double points) {
  if (!(points > 0)) return false;
  const float size = static_cast<float>(points);
  return ForEachLook(range, 2, std::bit_cast<std::uint32_t>(size), [&](CellLook& look) { look.fontSize = size; });
}

double Grid::CellPoints(const CellLook& look) const {
  return look.fontSize > 0 ? look.fontSize : fontSize_;
}

double Grid::CellFontSize(const CellRange& range) const {
  const CellLook* cell = TopLeft(range);
  return cell == nullptr ? fontSize_ : CellPoints(*cell);
}

bool Grid::SetFontSize(double points) {
  if (!(points > 0)) return false;
  fontSize_ = points;
  NotifyLayout();
  return true;
}

// --- Row heights and column widths ---------------------------------------------------

int Grid::RowHeight(int row) const {
  if (row < 0 || row >= Rows()) return 0;
  const RowData& data = rows_[static_cast<std::size_t>(row)];
  return data.hidden ? 0 : data.height;
}

bool Grid::SetRowHeight(int row, int twips) {
  if (row < 0 || row >= Rows() || twips < 0) return false;
  rows_[static_cast<std::size_t>(row)].height = twips;
  NotifyRowsResized(row, row);
  return true;
}

void Grid::SetRowHeightAll(int twips) {
  if (twips < 0) return;
  for (RowData& row : rows_) row.height = twips;
  NotifyLayout();
}

bool Grid::RowHidden(int row) const {
  return RowHeight(row) == 0;
}

bool Grid::RowShown(int row) const {
  return !RowHidden(row);
}

bool Grid::SetRowHidden(int row, bool hidden) {
  if (row < 0 || row >= Rows()) return false;
  rows_[static_cast<std::size_t>(row)].hidden = hidden ? 1 : 0;
  NotifyRowsResized(row, row);
  return true;
}

void Grid::SetRowHiddenAll(bool hidden) {
  for (RowData& row : rows_) row.hidden = hidden ? 1 : 0;
  NotifyLayout();
}

int Grid::ColWidth(int col) const {
  if (col < 0 || col >= Cols()) return 0;
  return cols_[static_cast<std::size_t>(col)].width;
}

bool Grid::SetColWidth(int col, int twips) {
  if (col < 0 || col >= Cols() || twips < 0) return false;
  cols_[static_cast<std::size_t>(col)].width = twips;
  NotifyLayout();
  return true;
}

bool Grid::ColHidden(int col) const {
  return col >= 0 && col < Cols() && cols_[static_cast<std::size_t>(col)].hidden;
}

bool Grid::ColShown(int col) const {
  return col >= 0 && col < Cols() && !ColHidden(col) && ColWidth(col) > 0;
}

bool Grid::SetColHidden(int col, bool hidden) {
  if (col < 0 || col >= Cols()) return false;
  cols_[static_cast<std::size_t>(col)].hidden = hidden;
  NotifyLayout();
  return true;
}

void Grid::SetColHiddenAll(bool hidden) {
  for (ColData& col : cols_) col.hidden = hidden;
  NotifyLayout();
}

bool Grid::AutoSize(int col1, int col2) {
  if (col1 > col2) std::swap(col1, col2);
  if (col1 < 0 || col2 >= Cols()) return false;
  // One pass over the stored cells; a cell not stored holds no text and so measures
  // the same in every row.
  std::vector<double> widest(static_cast<std::size_t>(col2 - col1 + 1), kMinAutoWidth);
  std::size_t fewestStored = cols_.size();
  for (std::size_t index = 0; index < rows_.size(); ++index) {
    const RowData& row = rows_[index];
    ReadsAhead(static_cast<int>(index));
    fewestStored = std::min<std::size_t>(fewestStored, row.count);
    const std::size_t end = std::min<std::size_t>(row.count, static_cast<std::size_t>(col2) + 1);
    std::size_t run = 0;
    const CellLook* look = &kPlainLook;
    const Runs& runs = RunsOf(row);
    const TextId* ids = row.count > 0 ? TextsOf(row) : nullptr;
    for (std::size_t col = static_cast<std::size_t>(col1); col < end; ++col) {
      while (run < runs.size() && static_cast<std::size_t>(runs[run].col) <= col) look = &runs[run++].look;
      if (ids[col] == kNoText) continue;
      const std::string_view text = texts_.Text(ids[col]);
      double& width = widest[col - static_cast<std::size_t>(col1)];
      // A text is never longer in code page 932 than in UTF-8: one that could not be
      // wider even so is not measured.
      const double points = CellPoints(*look);
      if (AutoSizeWidth(text.size(), points) <= width) continue;
      width = std::max(width, AutoSizeWidth(text::Cp932Length(text), points));
    }
  }
  for (int col = col1; col <= col2; ++col) {
    double width = widest[static_cast<std::size_t>(col - col1)];
    if (!rows_.empty() && static_cast<std::size_t>(col) >= fewestStored)
      width = std::max(width, AutoSizeWidth(0, fontSize_));
    cols_[static_cast<std::size_t>(col)].width = static_cast<int>(std::lround(width));
  }
  NotifyLayout();
  return true;
}

int Grid::CellLeft(int col) const {
  int left = 0;
  for (int c = 0; c < std::min(col, Cols()); ++c) {
    if (!cols_[static_cast<std::size_t>(c)].hidden) left += cols_[static_cast<std::size_t>(c)].width;
  }
  return left;
}

int Grid::CellTop(int row) const {
  int top = 0;
  for (int r = 0; r < std::min(row, Rows()); ++r) top += RowHeight(r);
  return top;
}

// --- Rows ------------------------------------------------------------------------------

bool Grid::InsertRow(int index) {
  if (index < 0 || index > Rows()) return false;
  StopEditing();
  rows_.insert(rows_.begin() + index, RowData{});
  RowCountChanged(index, 1);
  return true;
}

bool Grid::RemoveRow(int index) {
  return RemoveRows(index, 1);
}

bool Grid::RemoveRows(int index, int count) {
  if (index < 0 || count < 1 || count > Rows() - index) return false;
  StopEditing();
  FreeRows(static_cast<std::size_t>(index), static_cast<std::size_t>(index + count));
  rows_.erase(rows_.begin() + index, rows_.begin() + index + count);
  RowCountChanged(index, -count);
  return true;
}

bool Grid::RemoveRows(std::span<const int> rows) {
  std::vector<int> gone(rows.begin(), rows.end());
  std::sort(gone.begin(), gone.end());
  gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
  if (gone.empty()) return true;
  if (gone.front() < 0 || gone.back() >= Rows()) return false;
  StopEditing();
  // One pass: every kept row moves up once, past the removed rows above it.
  std::size_t kept = static_cast<std::size_t>(gone.front());
  auto next = gone.begin();
  for (std::size_t row = kept; row < rows_.size(); ++row) {
    if (next != gone.end() && static_cast<std::size_t>(*next) == row) {
      ++next;
      FreeRow(rows_[row]);
      continue;
    }
    rows_[kept++] = rows_[row];
  }
  rows_.resize(kept);
  fixedRows_ = std::min(fixedRows_, Rows());
  ClampCursor();
  NotifyLayout();
  return true;
}

Grid::RowsAside Grid::TakeRowsFrom(int index) {
  RowsAside aside;
  if (index < 0) return aside;
  index = std::min(index, Rows());
  // What may allocate comes first, while nothing has changed: the rows left in the grid
  // need a deque of their own, the columns are kept to come back, and the cut of a row's
  // looks to them needs room for its key. The rows taken change hands with the grid's deque.
  std::deque<RowData> kept(static_cast<std::size_t>(index));
  aside.cols_ = cols_;
  aside.key_.reserve(cols_.size() * kRunKeyBytes);
  if (editing_ && editRow_ >= index) StopEditing();
  for (std::size_t row = 0; row < kept.size(); ++row) kept[row] = std::exchange(rows_[row], RowData{});
  aside.rows_.swap(rows_);
  rows_.swap(kept);
  aside.grid_ = this;
  aside.index_ = index;
  aside.fixedRows_ = fixedRows_;
  aside.fixedCols_ = fixedCols_;
  aside.selection_ = Selection();
  if (aside.Count() == 0) return aside;
  fixedRows_ = std::min(fixedRows_, Rows());
  ClampCursor();
  NotifyLayout();
  return aside;
}

void Grid::PutBackRows(RowsAside&& aside) {
  if (aside.grid_ != this) return;
  StopEditing();
  // The rows above the index are the grid's as they are now, cut to the columns as they
  // were; the rows after it go.
  const std::size_t above = std::min(static_cast<std::size_t>(aside.index_), rows_.size());
  FreeRows(above, rows_.size());
  if (cols_.size() > aside.cols_.size()) CutRowsTo(above, aside.cols_.size(), aside.key_);
  if (cols_.size() != aside.cols_.size()) lookChanges_.clear();
  for (std::size_t row = 0; row < above; ++row) aside.rows_[row] = std::exchange(rows_[row], RowData{});
  rows_.swap(aside.rows_);
  cols_.swap(aside.cols_);
  aside.rows_.clear();
  aside.grid_ = nullptr;
  fixedRows_ = aside.fixedRows_;
  fixedCols_ = aside.fixedCols_;
  row_ = aside.selection_.row1;
  col_ = aside.selection_.col1;
  rowSel_ = aside.selection_.row2;
  colSel_ = aside.selection_.col2;
  NotifySelection();
  NotifyLayout();
}

void Grid::CutRowsTo(std::size_t end, std::size_t cols, std::string& key) noexcept {
  const auto beyond = [&](const RowData& row) {
    return row.looks != 0 && static_cast<std::size_t>(RunsOf(row).back().col) >= cols;
  };
  // The runs of a set that start before the cut.
  const auto kept = [&](const Runs& runs) {
    return std::span(runs).first(static_cast<std::size_t>(
        std::lower_bound(runs.begin(), runs.end(), cols,
                         [](const LookRun& run, std::size_t col) { return static_cast<std::size_t>(run.col) < col; }) -
        runs.begin()));
  };
  // A set reaching past the cut is held only by rows above `end` (the rows taken had these
  // columns, the rows after `end` are gone), which all take the same cut: the set itself
  // becomes its runs before the cut, unless a set of those runs is there already, or they
  // are none. The index keeps its size, so it is not rebuilt.
  for (auto entry = lookSetIndex_.begin(); entry != lookSetIndex_.end();) {
    const auto next = std::next(entry);
    LookSet& set = lookSets_[entry->second - 1];
    if (set.rows != 0 && static_cast<std::size_t>(set.runs.back().col) >= cols) {
      const std::span<const LookRun> runs = kept(set.runs);
      WriteRunsKey(key, runs);
      if (!runs.empty() && lookSetIndex_.find(key) == lookSetIndex_.end()) {
        auto node = lookSetIndex_.extract(entry);
        node.key().assign(key);  // shorter than the key it had
        set.runs.resize(runs.size());
        lookSetIndex_.insert(std::move(node));
      }
    }
    entry = next;
  }
  for (std::size_t index = 0; index < end; ++index) {
    RowData& row = rows_[index];
    for (std::size_t col = cols; col < row.count; ++col) texts_.Release(TextsOf(row)[col]);
    row.count = static_cast<std::uint32_t>(std::min<std::size_t>(row.count, cols));
    DropTrailingTexts(row);
    if (!beyond(row)) continue;
    // The runs before the cut are those of a set there already, or none.
    const std::span<const LookRun> runs = kept(RunsOf(row));
    std::uint32_t looks = 0;
    if (!runs.empty()) {
      WriteRunsKey(key, runs);
      looks = lookSetIndex_.find(key)->second;
      ++lookSets_[looks - 1].rows;
    }
    ReleaseRuns(row.looks);
    row.looks = looks;
  }
}

Grid::RowsAside& Grid::RowsAside::operator=(RowsAside&& other) noexcept {
  if (this == &other) return *this;
  LetGo();
  grid_ = std::exchange(other.grid_, nullptr);
  rows_.swap(other.rows_);
  other.rows_.clear();
  index_ = other.index_;
  fixedRows_ = other.fixedRows_;
  fixedCols_ = other.fixedCols_;
  selection_ = other.selection_;
  cols_.swap(other.cols_);
  key_.swap(other.key_);
  return *this;
}

void Grid::RowsAside::LetGo() noexcept {
  if (grid_ != nullptr) {
    for (std::size_t row = static_cast<std::size_t>(index_); row < rows_.size(); ++row) grid_->FreeRow(rows_[row]);
  }
  rows_.clear();
  grid_ = nullptr;
}

namespace {

// A row's place in the deque: its share of a node of rows and of the node's pointer.
template <class Row>
constexpr std::size_t RowSlotBytes() {
  constexpr std::size_t perNode = sizeof(Row) < 512 ? 512 / sizeof(Row) : 1;
  return (HeapBytes(perNode * sizeof(Row)) + sizeof(void*) + perNode - 1) / perNode;
}

}  // namespace

std::size_t Grid::RowsBytes(int first, int end) const {
  std::size_t bytes = 0;
  for (int row = std::max(first, 0); row < std::min(end, Rows()); ++row) {
    const RowData& data = rows_[static_cast<std::size_t>(row)];
    bytes += RowSlotBytes<RowData>() + std::size_t{data.capacity} * sizeof(TextId);
  }
  return bytes;
}

std::size_t Grid::EmptyRowBytes() {
  return RowSlotBytes<RowData>();
}

std::size_t Grid::MemoryBytes() const {
  // A set of looks: its runs, its key and its place in the index.
  std::size_t looks = HeapBytes(lookSets_.capacity() * sizeof(LookSet)) +
                      HeapBytes(freeLookSets_.capacity() * sizeof(std::uint32_t)) +
                      HeapBytes(lookSetIndex_.bucket_count() * sizeof(void*));
  for (const LookSet& set : lookSets_) {
    if (set.runs.empty()) continue;
    looks += HeapBytes(set.runs.capacity() * sizeof(LookRun)) + HeapBytes(set.runs.size() * 13 + 1) +
             HeapBytes(sizeof(void*) + sizeof(std::string) + 2 * sizeof(std::uint32_t) + sizeof(std::size_t));
  }
  // The rows' texts as their store holds them, its free places and blocks' room included.
  return rows_.size() * EmptyRowBytes() + rowTexts_.Bytes() + TextsBytes() + looks +
         HeapBytes(cols_.capacity() * sizeof(ColData));
}

std::size_t GrowthMeter::Bytes() {
  rowsBytes_ += grid_.RowsBytes(counted_, grid_.Rows());
  counted_ = std::max(counted_, grid_.Rows());
  const std::size_t texts = grid_.TextsBytes();
  return rowsBytes_ + (texts > textsBefore_ ? texts - textsBefore_ : 0);
}

std::size_t ReadBudget::For(std::size_t fileBytes) const {
  const std::size_t proportional =
      fileBytes > most / kPerFileByte ? most : std::max(kLeast, fileBytes * kPerFileByte);
  return std::min(most, proportional);
}

std::size_t ReadBudget::ForRows(std::size_t fileBytes) const {
  const std::size_t budget = For(fileBytes);
  return budget > fileBytes ? budget - fileBytes : 0;
}

bool ReadBudget::HeldToMost(std::size_t fileBytes) const {
  return For(fileBytes) < ReadBudget{SIZE_MAX}.For(fileBytes);
}

std::size_t Grid::StoredCells() const {
  std::size_t cells = 0;
  for (const RowData& row : rows_) cells += row.count + RunsOf(row).size();
  return cells;
}

namespace {

// A cell text that is a number and nothing else: blanks around, an optional sign,
// digits with at most one point.
bool IsNumberText(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < n; ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  while (i < n && text[i] == ' ') ++i;
  return digits > 0 && i == n;
}

}  // namespace

bool Grid::Sort(SortOrder order) {
  if (col_ < 0) return false;
  const int firstKey = std::min(col_, colSel_);
  const int lastKey = std::max(col_, colSel_);
  const std::size_t first = static_cast<std::size_t>(fixedRows_);
  if (rows_.size() <= first + 1) return true;
  StopEditing();

  const bool generic = order == SortOrder::GenericAscending || order == SortOrder::GenericDescending;
  const bool numeric = order == SortOrder::NumericAscending || order == SortOrder::NumericDescending;
  const bool descending = order == SortOrder::NumericDescending || order == SortOrder::StringDescending ||
                          order == SortOrder::GenericDescending;
  const std::size_t keyCount = static_cast<std::size_t>(lastKey - firstKey + 1);
  const std::size_t count = rows_.size() - first;
  // The keys are read once per row; the sort then compares them. A generic key that is
  // no number is marked NaN and compared by its text.
  std::vector<double> values(numeric || generic ? count * keyCount : 0);
  if (numeric || generic) {
    for (std::size_t i = 0; i < count; ++i) {
      for (std::size_t k = 0; k < keyCount; ++k) {
        const std::string_view text = TextAt(static_cast<int>(first + i), firstKey + static_cast<int>(k));
        values[i * keyCount + k] = generic && !IsNumberText(text) ? std::nan("") : text::TextValue(text);
      }
    }
  }
  auto compare = [&](std::size_t a, std::size_t b) {
    for (std::size_t k = 0; k < keyCount; ++k) {
      int sign;
      const double x = numeric || generic ? values[a * keyCount + k] : 0;
      const double y = numeric || generic ? values[b * keyCount + k] : 0;
      if ((numeric || generic) && !std::isnan(x) && !std::isnan(y)) {
        sign = x < y ? -1 : (y < x ? 1 : 0);
      } else if (generic && std::isnan(x) != std::isnan(y)) {
        sign = std::isnan(x) ? 1 : -1;  // numbers before texts
      } else {
        const int key = firstKey + static_cast<int>(k);
        sign = TextAt(static_cast<int>(first + a), key).compare(TextAt(static_cast<int>(first + b), key));
      }
      if (sign != 0) return descending ? sign > 0 : sign < 0;
    }
    return false;
  };
  std::vector<std::size_t> permutation(count);
  std::iota(permutation.begin(), permutation.end(), std::size_t{0});
  std::stable_sort(permutation.begin(), permutation.end(), compare);

  std::vector<RowData> sorted;
  sorted.reserve(count);
  for (std::size_t i : permutation) sorted.push_back(std::move(rows_[first + i]));
  std::move(sorted.begin(), sorted.end(), rows_.begin() + static_cast<std::ptrdiff_t>(first));
  NotifyLayout();
  return true;
}

bool Grid::MoveCol(int from, int to) {
  if (from < 0 || from >= Cols() || to < 0 || to >= Cols()) return false;
  if (from == to) return true;
  StopEditing();
  // Moves the element at `from` to `to` within the items from `begin` on.
  auto shift = [from, to](auto begin) {
    if (from < to) {
      std::rotate(begin + from, begin + from + 1, begin + to + 1);
    } else {
      std::rotate(begin + to, begin + from, begin + from + 1);
    }
  };
  shift(cols_.begin());
  // A row storing neither column has the same text or look at both: nothing moves in it.
  const std::size_t first = static_cast<std::size_t>(std::min(from, to));
  const std::size_t last = static_cast<std::size_t>(std::max(from, to));
  for (RowData& row : rows_) {
    if (row.count > first) {
      Grow(row, last + 1);
      shift(TextsOf(row));
      DropTrailingTexts(row);
    }
    if (row.looks == 0) continue;
    std::vector<CellLook> looks = LooksOf(row, static_cast<int>(first), static_cast<int>(last));
    if (std::adjacent_find(looks.begin(), looks.end(), std::not_equal_to<>()) != looks.end()) {
      if (from < to) {
        std::rotate(looks.begin(), looks.begin() + 1, looks.end());
      } else {
        std::rotate(looks.begin(), looks.end() - 1, looks.end());
      }
      SetLooks(row, static_cast<int>(first), looks);
    }
  }
  // Current cell, selection and sort follow their columns.
  auto follow = [from, to](int col) {
    if (col == from) return to;
    if (from < to && col > from && col <= to) return col - 1;
    if (to < from && col >= to && col < from) return col + 1;
    return col;
  };
  col_ = follow(col_);
  colSel_ = follow(colSel_);
  if (sortCol_ >= 0) sortCol_ = follow(sortCol_);
  NotifyLayout();
  NotifySelection();
  return true;
}

void Grid::SetExplorerBar(ExplorerBar bar) {
  explorerBar_ = bar;
  NotifyLayout();
}

// --- Clip text and clipboard -----------------------------------------------------

std::string Grid::Clip() const {
  if (!InRange(Selection())) return {};
  const CellRange r = NormalizedSelection();
  std::size_t size = 0;
  for (int row = r.row1; row <= r.row2; ++row) {
    for (int col = r.col1; col <= r.col2; ++col) size += TextAt(row, col).size() + 1;
  }
  std::string clip;
  clip.reserve(size);
  for (int row = r.row1; row <= r.row2; ++row) {
    if (row > r.row1) clip += '\r';
    for (int col = r.col1; col <= r.col2; ++col) {
      if (col > r.col1) clip += '\t';
      clip += TextAt(row, col);
    }
  }
  return clip;
}

void Grid::SetClip(std::string_view text) {
  if (!InRange(Selection())) return;
  const CellRange r = NormalizedSelection();
  std::size_t pos = 0;
  bool textLeft = !text.empty();
  for (int row = r.row1; row <= r.row2; ++row) {
    std::string_view line;
    if (textLeft) {
      const std::size_t end = text.find('\r', pos);
      line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
      pos = end == std::string_view::npos ? text.size() : end + 1;
      if (pos < text.size() && text[pos] == '\n') ++pos;
      textLeft = pos < text.size();
    }
    for (int col = r.col1; col <= r.col2; ++col) {
      const std::size_t tab = line.find('\t');
      StoreText(rows_[static_cast<std::size_t>(row)], col, line.substr(0, tab));
      line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    }
  }
  NotifyCells(r);
}

void Grid::CopyToClipboard() const {
  if (clipboardWriter_) clipboardWriter_(Clip());
}

// --- In-place editing ----------------------------------------------------------------

bool Grid::EditCell() {
  if (!IsCell(row_, col_)) return false;
  editing_ = true;
  editRow_ = row_;
  editCol_ = col_;
  NotifyEditing();
  return true;
}

bool Grid::CommitEdit(std::string_view text) {
  if (!editing_) return false;
  const int row = editRow_;
  const int col = editCol_;
  StopEditing();
  return SetTextMatrix(row, col, text);
}

void Grid::CancelEdit() {
  StopEditing();
}

void Grid::StopEditing() {
  if (!editing_) return;
  editing_ = false;
  editRow_ = editCol_ = -1;
  NotifyEditing();
}

// --- Drawing and observers -------------------------------------------------------------

void Grid::SetRedraw(bool redraw) {
  if (redraw == redraw_) return;
  redraw_ = redraw;
  if (redraw_) {
    NotifyLayout();
    NotifySelection();
  }
}

void Grid::AddObserver(GridObserver* observer) {
  if (observer != nullptr && std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void Grid::RemoveObserver(GridObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Grid::NotifyCells(const CellRange& range) const {
  Notify([&](GridObserver& observer) { observer.CellsChanged(range); });
}

void Grid::NotifyLayout() const {
  Notify([](GridObserver& observer) { observer.LayoutChanged(); });
}

void Grid::RowCountChanged(int index, int count) {
  const int fixedBefore = fixedRows_;
  fixedRows_ = std::min(fixedRows_, Rows());
  ClampCursor();
  if (fixedRows_ != fixedBefore) {
    NotifyLayout();
  } else if (count > 0) {
    NotifyRowsInserted(index, count);
  } else if (count < 0) {
    NotifyRowsRemoved(index, -count);
  }
}

void Grid::NotifyRowsInserted(int index, int count) const {
  Notify([&](GridObserver& observer) { observer.RowsInserted(index, count); });
}

void Grid::NotifyRowsRemoved(int index, int count) const {
  Notify([&](GridObserver& observer) { observer.RowsRemoved(index, count); });
}

void Grid::NotifyRowsResized(int first, int last) const {
  Notify([&](GridObserver& observer) { observer.RowsResized(first, last); });
}

void Grid::NotifySelection() const {
  Notify([](GridObserver& observer) { observer.SelectionChanged(); });
}

void Grid::NotifyEditing() const {
  Notify([](GridObserver& observer) { observer.EditingChanged(); });
}

void Grid::NotifyShowCell(int row, int col) const {
  Notify([&](GridObserver& observer) { observer.CellShown(row, col); });
}

}  // namespace tarvex::grid
