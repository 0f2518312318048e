/*
 * Folds text into a search form and uses it to show only the history entries that hold a key, and
 * to hide the repeated rows of runs of equal entries. Folded forms of U+3000 to U+30FF and U+FF00
 * to U+FFFF are worked out once, on first use, into two static tables. ASCII capitals are lowered
 * inline, the typographic quotes are narrowed, and every other character is copied as it is. Rows
 * are taken as entries of three.
 */
#include "forms/main/main_data/history_search.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "forms/main/main_data/print_history.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace tarvex::main_data {

namespace {

// The search form of one character, as UTF-8 (at most two half-width katakana).
struct Folded {
  std::uint8_t size = 0;
  // Seven bytes hold two half-width katakana of three UTF-8 bytes each.
  std::array<char, 7> bytes{};
};

// The search forms of a block of 256 characters from `first` on, worked out once through
// the system's own narrowing so that the search and the width conversions agree.
template <char32_t kFirst>
struct FoldBlock {
  std::array<Folded, 256> forms;

  FoldBlock() {
    for (char32_t offset = 0; offset < forms.size(); ++offset) {
      char32_t c = kFirst + offset;
      // Hiragana (and its iteration marks) to katakana.
      if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E) c += 0x60;
      const std::string form = text::LowerAscii(text::Narrow(text::ToUtf8(std::u32string(1, c))));
      Folded& folded = forms[offset];
      folded.size = static_cast<std::uint8_t>(form.size());
      form.copy(folded.bytes.data(), folded.bytes.size());
    }
  }
};

const FoldBlock<0x3000>& KanaBlock() {
  // A function-local static, built once on the first call; C++ makes its initialization happen
  // once even across threads.
  static const FoldBlock<0x3000> block;
  return block;
}

const FoldBlock<0xFF00>& FullWidthBlock() {
  static const FoldBlock<0xFF00> block;
  return block;
}

void Append(std::string& out, const Folded& folded) {
  out.append(folded.bytes.data(), folded.size);
}

}  // namespace

void AppendSearchForm(std::string& out, std::string_view text) {
  const auto& kana = KanaBlock();
  const auto& fullWidth = FullWidthBlock();
  const std::size_t size = text.size();
  std::size_t pos = 0;
  while (pos < size) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
      out += static_cast<char>(lead >= 'A' && lead <= 'Z' ? lead - 'A' + 'a' : lead);
      ++pos;
      continue;
    }
    // The length comes from the lead byte alone: 0xF0 and up count as four bytes, 0xE0 and up as
    // three, every other byte of 0x80 and up as two.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // A sequence cut short at the end of the text is copied as far as it goes.
    if (pos + length > size) length = size - pos;
    if (length == 3) {
      const auto second = static_cast<unsigned char>(text[pos + 1]);
      const auto third = static_cast<unsigned char>(text[pos + 2]);
      // Decodes the three-byte sequence: four bits from the lead byte, six from each following
      // byte.
      const char32_t c = (char32_t{lead} & 0x0F) << 12 | (char32_t{second} & 0x3F) << 6 | (third & 0x3F);
      if (c >= 0x3000 && c < 0x3100) {
        Append(out, kana.forms[c - 0x3000]);
        pos += 3;
        continue;
      }
      if (c >= 0xFF00 && c < 0x10000) {
        Append(out, fullWidth.forms[c - 0xFF00]);
        pos += 3;
        continue;
      }
      // The typographic quotes narrow to ASCII quotes.
      if (c == 0x2018 || c == 0x2019 || c == 0x201C || c == 0x201D) {
        out += text::Narrow(text.substr(pos, 3));
        pos += 3;
        continue;
      }
    }
    // Two- and four-byte characters, and three-byte ones outside the folded blocks, are copied
    // unchanged.
    out.append(text, pos, length);
    pos += length;
  }
}

std::string SearchForm(std::string_view text) {
  std::string form;
  form.reserve(text.size());
  AppendSearchForm(form, text);
  return form;
}

bool PickUpHistoryRows(grid::Grid& grid, const grid::CellRange& range, std::string_view key, int rowHeight) {
  // Every row is hidden first, so that only the rows shown below remain visible.
  grid.SetRowHiddenAll(true);
  grid.SetRowHeightAll(rowHeight);
  const grid::CellRange r = range.Normalized();
  bool found = false;
  std::string row;
  // The range is clamped to the grid, so a range reaching past the last row or column reads no
  // further.
  for (int i = std::max(r.row1, 0); i <= r.row2 && i < grid.Rows(); ++i) {
    // The cells of the row, each closed by a NUL that no key holds, so that a key never
    // matches across two cells.
    row.clear();
    for (int col = std::max(r.col1, 0); col <= r.col2 && col < grid.Cols(); ++col) {
      AppendSearchForm(row, grid.TextMatrix(i, col));
      row += '\0';
    }
    // One find over the joined cells tests every cell of the row at once.
    if (row.find(key) != std::string::npos) {
      grid.SetRowHidden(i, false);
      found = true;
    }
  }
  for (int i = 0; i < kHistoryHeaderRows && i < grid.Rows(); ++i) grid.SetRowHidden(i, false);
  // A row shown anywhere in a group of three shows the whole group: a match in row 7 shows rows 6,
  // 7 and 8. The last group is cut at the grid's end.
  for (int first = 0; first < grid.Rows(); first += 3) {
    const int last = std::min(first + 2, grid.Rows() - 1);
    bool shown = false;
    for (int i = first; i <= last; ++i) shown = shown || grid.RowShown(i);
    if (!shown) continue;
    for (int i = first; i <= last; ++i) grid.SetRowHidden(i, false);
  }
  return found;
}

bool RepeatedEntries(const grid::Grid& grid, int rowA, int otherRowA) {
  // Rows B are not compared, so entries that differ only in row B still repeat each other.
  for (int col = 1; col <= 7; ++col) {
    if (grid.TextMatrix(rowA, col) != grid.TextMatrix(otherRowA, col)) return false;
    if (grid.TextMatrix(rowA + 2, col) != grid.TextMatrix(otherRowA + 2, col)) return false;
  }
  return true;
}

void CollapseRepeatedEntries(grid::Grid& grid, bool bold) {
  for (int rowA = kHistoryHeaderRows; rowA < grid.Rows(); rowA += 3) {
    // Requires rowA + 4 < Rows(): with 9 rows, the entry at row 3 is compared with the one at row
    // 6, but the entry at row 6 is compared with none.
    if (rowA + 3 < grid.Rows() - 1 && RepeatedEntries(grid, rowA, rowA + 3)) {
      // Each neighbouring pair is checked in turn, so a run of three repeated entries loses two
      // rows C and two rows A.
      grid.SetRowHidden(rowA + 2, true);
      grid.SetRowHidden(rowA + 3, true);
    }
    if (bold) grid.SetCellFontBold({rowA, 3, rowA, 3}, true);
  }
}

}  // namespace tarvex::main_data
