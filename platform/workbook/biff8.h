#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workbook/template_report.h"

// The Workbook stream of an .xls file (BIFF8): enough of its records to find the text
// cells of a sheet and give them new strings.
namespace tarvex::workbook::biff8 {

enum class Refusal { kNone, kNotBiff8, kEncrypted, kMalformed };

struct Sheet {
  std::string name;
  std::uint8_t type = 0;        // 0 worksheet, 1 macro sheet, 2 chart, 6 module
  std::size_t recordPos = 0;    // where its sheet record sits in the globals
  std::uint32_t position = 0;   // where its substream begins
};

// One record of the shared string table (the table record or one of its continuations).
struct SstRecord {
  std::size_t position = 0;  // of the record's header
  std::size_t size = 0;      // of its data
};

struct Book {
  std::size_t globalsEnd = 0;  // just past the globals' end-of-file record
  std::vector<Sheet> sheets;
  std::vector<SstRecord> sst;  // empty when the workbook has no string table
  std::vector<std::string> strings;          // UTF-8, formatting and phonetic guide left out
  std::vector<std::size_t> stringPositions;  // where each string's first byte sits
  // Where the strings read end: the table record and the offset in its data. Bytes after
  // them are no string a reader takes by the table's count.
  std::size_t stringsEndRecord = 0;
  std::size_t stringsEndOffset = 8;
  std::optional<SstRecord> extsst;
};

// Reads the globals, the string table and the sheet list; nothing, with the reason, when
// the stream is not a BIFF8 workbook that can be filled.
std::optional<Book> Read(std::string_view stream, Refusal* why = nullptr);

// A text cell of a sheet: where its string index sits in the stream, and the index.
struct Label {
  std::size_t indexPos = 0;
  std::uint32_t index = 0;
};

// The text cells of a sheet; nothing when its substream cannot be walked.
std::optional<std::vector<Label>> SheetLabels(std::string_view stream, const Book& book, std::size_t sheet);

// The stream with every text cell of `sheet` whose string is the name of a value given
// in `values` pointed at a new string holding that value. The strings are added to the
// string table, whose index is rebuilt when the stream has one; the growth of the globals
// is added to every stream position the sheets are found by.
std::optional<std::string> Fill(std::string_view stream, const Book& book, std::size_t sheet,
                                const CellValues& values);

}  // namespace tarvex::workbook::biff8
