#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/grid.h"
#include "platform/grid/list_rows.h"

// The postal service's postcode files (KEN_ALL.CSV and the per-prefecture files): lines of
// comma-separated fields in code page 932, text fields in double quotes. Field 3 is the
// seven-digit postcode, 7 the prefecture, 8 the city and 9 the town.
namespace tarvex::postcode {

// The largest postcode file read, the national file or a prefecture's, and the largest
// dictionary looked up: Japan Post's national file is some 12 MB and its dictionary some
// 7 MB. A larger file is refused from its size, before it is read.
inline constexpr std::size_t kMostPostcodeFileBytes = std::size_t{256} << 20;

// The most rows the address search lists and the rebuild takes from one file: the row
// limit of the program's lists (Japan Post's national file has some 124,000 lines).
inline constexpr std::size_t kMostNationalRows = grid::kListRows;

// The nine field slots of the national-format line split. They carry over from line to
// line: a line refreshes them field by field, and a field it cannot take (no comma left, or
// one within its first two characters, as when a field is unquoted and empty or one
// character long) leaves that slot and every later one as the line before left them.
class NationalFields {
 public:
  static constexpr int kCount = 9;
  static constexpr int kCode = 3;
  static constexpr int kPrefecture = 7;
  static constexpr int kCity = 8;
  static constexpr int kTown = 9;

  // Refreshes the slots from one line (UTF-8, without its line ending). The last three
  // characters of the line are never read; a field holding a double quote anywhere loses
  // its first and last characters. Commas inside quotes are not special and nothing is
  // trimmed. `limit` caps, in characters, the rest of the line kept after each comma. A line
  // shorter than three characters changes nothing.
  void Split(std::string_view line, std::size_t limit = std::string_view::npos);

  // Field n, 1 to 9.
  const std::string& Field(int n) const { return slots_[static_cast<std::size_t>(n - 1)]; }

 private:
  std::array<std::string, kCount> slots_;
};

// A line of a national file as the rebuild and the address search keep it: fields 3, 7, 8
// and 9. The texts belong to the NationalTable the row was read from.
struct NationalRow {
  std::string_view code;
  std::string_view prefecture;
  std::string_view city;
  std::string_view town;
};

// Rows of the four fields, their texts kept one after the other in one block: a
// national file of 124,000 lines costs its text and a few bytes per row, not four
// strings per row.
class NationalTable {
 public:
  // A row of the fields' current slots.
  void Add(const NationalFields& fields);
  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  NationalRow operator[](std::size_t row) const;
  NationalRow back() const { return (*this)[rows_.size() - 1]; }
  void pop_back() { rows_.pop_back(); }
  // Orders the rows stably by the numeric value of their codes (text::TextValue).
  void SortByCodeValue();
  // The memory the table takes: its block of text and its rows, as allocated.
  std::size_t Bytes() const { return text_.capacity() + rows_.capacity() * kRowBytes; }
  // Room for `rows` rows of `textBytes` bytes of text in all, made at once.
  void Reserve(std::size_t textBytes, std::size_t rows);
  // The bytes of text a row of the fields' current slots adds.
  static std::size_t TextBytes(const NationalFields& fields);

 private:
  struct Row {
    std::size_t start;
    std::array<std::uint32_t, 4> lengths;
  };

 public:
  // What a row takes beside its text.
  static constexpr std::size_t kRowBytes = sizeof(Row);

 private:
  std::string text_;
  std::vector<Row> rows_;
};

// How many rows a file's table may hold, and how much memory: the rows in their table and
// in the grid that shows them (which keeps each distinct text once, so no more than the
// table's text, and a row of its own per row), together within what grid::ReadBudget
// leaves a read of the file beside its bytes. A file of short lines that repeat long
// fields of the lines before them is caught by the memory, one of hundreds of thousands
// of bare lines by the rows.
struct NationalBound {
  std::size_t rows = kMostNationalRows;
  grid::ReadBudget budget;

  // What the table's rows take with the grid's, as allocated.
  static std::size_t RowsBytes(const NationalTable& table);
  // What `rows` rows of `textBytes` bytes of text in all take with the grid's.
  static std::size_t RowsBytes(std::size_t textBytes, std::size_t rows);
  // Whether `table`, read from a file of `fileBytes` bytes, keeps within the memory.
  bool HoldsBytes(const NationalTable& table, std::size_t fileBytes) const {
    return RowsBytes(table) <= budget.ForRows(fileBytes);
  }
};

// Whether a UTF-8 text has fewer characters than `characters`.
bool ShorterThan(std::string_view text, std::size_t characters);

// The town text that stands for the rest of the city.
inline constexpr std::string_view kRestOfCity = "以下に掲載がない場合";

// Calls `line` with each line of a file's bytes (as files::ForEachLine finds them),
// decoded from code page 932 to UTF-8 one line at a time.
void ForEachDecodedLine(std::string_view bytes, const std::function<void(std::string_view)>& line);

// The lines of a file's bytes that carry a place (three characters or more, the lines the
// rebuild takes), counted without keeping them; counting stops past `most`.
std::size_t PlaceLines(std::string_view bytes, std::size_t most);

}  // namespace tarvex::postcode
