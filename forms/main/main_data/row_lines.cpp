#include "forms/main/main_data/row_lines.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "platform/files/line_file.h"
#include "platform/text/cp932.h"
#include "platform/text/trim.h"

namespace tarvex::main_data {

namespace {

// The field of one cell: TAB, CR and LF made blanks, then NullTrim; "" when it holds
// nothing. `cleaned` holds it when it had to be changed.
std::string_view Field(std::string_view cell, std::string& cleaned) {
  bool special = false;
  for (char c : cell) special = special || c == '\t' || c == '\r' || c == '\n' || c == '\0';
  if (!special) return cell.substr(0, cell.find_last_not_of(' ') + 1);  // all blanks: npos + 1 == 0
  cleaned.assign(cell);
  for (char& c : cleaned) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  cleaned = text::NullTrim(cleaned);
  return cleaned;
}

// Where `text` may be cut, at most `most` bytes in (fewer than it has), so that its two
// parts encode in code page 932 as the whole does: never inside a character, nor before a
// byte that a lead byte up to three before it could take in, so that malformed bytes read
// as the same "?"s either way. Such a place lies within the last four up to `most`; 0 when
// none of them is past the start.
std::size_t CharacterCut(std::string_view text, std::size_t most) {
  const auto byte = [text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  for (std::size_t cut = most; cut > 0 && cut + 3 >= most; --cut) {
    if ((byte(cut) & 0xC0) != 0x80) return cut;  // a lead byte, ASCII or a byte no character takes
    bool takenIn = false;
    for (std::size_t at = cut >= 3 ? cut - 3 : 0; at < cut; ++at) takenIn = takenIn || byte(at) >= 0xC0;
    if (!takenIn) return cut;
  }
  return 0;
}

// The room lines are gathered in, taken once and never cleared: what it holds is handed
// to `put` when more may not fit and at the end.
class Pieces {
 public:
  Pieces(const files::PutBytes& put, std::size_t size)
      : put_(put), start_(std::make_unique_for_overwrite<char[]>(size)), end_(start_.get() + size), to_(start_.get()) {}

  std::size_t Room() const { return static_cast<std::size_t>(end_ - to_); }
  // Hands on what was gathered; the room is empty again. False, errno saying why, when
  // `put` failed.
  bool Flush() {
    const std::string_view piece(start_.get(), static_cast<std::size_t>(to_ - start_.get()));
    to_ = start_.get();
    return piece.empty() || put_(piece);
  }
  // Room for `bytes` more, what was gathered handed on when they may not fit.
  bool MakeRoom(std::size_t bytes) { return bytes <= Room() || Flush(); }
  void Add(char c) { *to_++ = c; }
  // The text in code page 932, with room for it as UTF-8 (no character takes more in code
  // page 932); `held` turns false when a character was not held.
  void Encode(std::string_view utf8, bool& held) { to_ = text::EncodeCp932To(utf8, to_, held); }

 private:
  const files::PutBytes& put_;
  const std::unique_ptr<char[]> start_;
  char* const end_;
  char* to_;
};

// Fills the row from the line's fields, decoded one after another into `decoded` (which
// only grows, so that a file's lines are decoded without clearing the room first), the
// row in one write.
void ParseInto(std::string_view line, grid::Grid& grid, int row, int firstCol, int lastCol, std::string& decoded,
               std::vector<std::size_t>& ends, std::vector<std::string_view>& fields) {
  if (line.find('\t') == std::string_view::npos) return;
  if (decoded.size() < 3 * line.size() + 4) decoded.resize(3 * line.size() + 4);
  char* const start = decoded.data();
  char* to = start;
  ends.clear();
  for (int col = firstCol; col <= lastCol; ++col) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) break;
    const std::string_view field = line.substr(0, tab);
    line.remove_prefix(tab + 1);
    const std::size_t first = field.find_first_not_of(' ');
    if (first != std::string_view::npos)
      to = text::DecodeCp932To(field.substr(first, field.find_last_not_of(' ') - first + 1), to);
    ends.push_back(static_cast<std::size_t>(to - start));
  }
  fields.clear();
  std::size_t from = 0;
  for (const std::size_t end : ends) {
    fields.emplace_back(start + from, end - from);
    from = end;
  }
  grid.SetRowTexts(row, firstCol, fields);
}

}  // namespace

bool WriteRowLines(const grid::Grid& grid, int firstRow, int firstCol, int lastCol, const files::PutBytes& put,
                   bool* lossless, std::size_t pieceBytes) {
  Pieces pieces(put, std::max<std::size_t>(pieceBytes, 8));
  std::string cleaned;
  bool held = true;
  // A character code page 932 cannot hold stops an exact write before its bytes are put.
  const auto stopped = [&] {
    if (held || lossless != nullptr) return false;
    errno = EILSEQ;
    return true;
  };
  // A row's texts gathered at once, "" for the cells it does not store.
  std::vector<std::string_view> texts(static_cast<std::size_t>(std::max(lastCol - firstCol + 1, 0)));
  for (int row = firstRow; row < grid.Rows(); ++row) {
    grid.ReadsAhead(row);
    std::fill(texts.begin(), texts.end(), std::string_view());
    grid.ForEachText(row, [&](int col, std::string_view text) {
      if (col >= firstCol && col <= lastCol) texts[static_cast<std::size_t>(col - firstCol)] = text;
    });
    for (const std::string_view text : texts) {
      std::string_view field = Field(text, cleaned);
      // The field and its TAB (an empty field two bytes). A field larger than the whole
      // room goes in parts, each cut between characters.
      if (!pieces.MakeRoom(std::max<std::size_t>(field.size(), 1) + 1)) return false;
      while (field.size() + 1 > pieces.Room()) {
        const std::size_t cut = CharacterCut(field, pieces.Room() - 1);
        pieces.Encode(field.substr(0, cut), held);
        field.remove_prefix(cut);
        if (stopped() || !pieces.Flush()) return false;
      }
      if (field.empty()) {
        pieces.Add(' ');
      } else {
        pieces.Encode(field, held);
        if (stopped()) return false;
      }
      pieces.Add('\t');
    }
    if (!pieces.MakeRoom(3)) return false;
    for (const char c : {' ', '\r', '\n'}) pieces.Add(c);
  }
  if (!pieces.Flush()) return false;
  if (lossless != nullptr) *lossless = held;
  return true;
}

std::string RowLinesBytes(const grid::Grid& grid, int firstRow, int firstCol, int lastCol, bool* lossless) {
  std::string lines;
  bool held = true;
  WriteRowLines(
      grid, firstRow, firstCol, lastCol,
      [&lines](std::string_view piece) {
        lines.append(piece);
        return true;
      },
      &held);
  if (lossless != nullptr) *lossless = held;
  return lines;
}

void ParseRowLine(std::string_view line, grid::Grid& grid, int row, int firstCol, int lastCol) {
  std::string decoded;
  std::vector<std::size_t> ends;
  std::vector<std::string_view> fields;
  ParseInto(line, grid, row, firstCol, lastCol, decoded, ends, fields);
}

bool AppendRowLines(grid::Grid& grid, std::string_view bytes, int firstCol, int lastCol, const FinishRow& finish,
                    std::size_t budget) {
  // Rows that would take more than the budget even empty are not begun.
  if (budget != SIZE_MAX && files::LineCount(bytes) > budget / grid::Grid::EmptyRowBytes()) return false;
  const int first = grid.Rows();
  grid::GrowthMeter meter(grid);
  bool fits = true;
  std::string decoded;
  std::vector<std::size_t> ends;
  std::vector<std::string_view> fields;
  files::ForEachLine(bytes, [&](std::string_view line) {
    if (!fits) return;
    const int row = grid.Rows();
    grid.SetRows(row + 1);
    ParseInto(line, grid, row, firstCol, lastCol, decoded, ends, fields);
    if (finish) finish(grid, row);
    fits = meter.Bytes() <= budget;
  });
  if (!fits) grid.SetRows(first);
  return fits;
}

}  // namespace tarvex::main_data
