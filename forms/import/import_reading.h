#pragma once

#include <functional>
#include <span>
#include <string_view>

// The reading of an import file into rows of fields, before anything reaches the work
// grid.
namespace tarvex::import {

// Data columns of the work grid: fields after the 500th of a line are dropped.
inline constexpr int kFieldColumns = 500;

enum class Separation {
  Comma,      // commas only; an empty line ends the read
  Automatic,  // tabs when the first line holds one, else commas; every line is a row
};

// What the reader hands on for each row, in file order: the fields 1, 2, ... of the
// line, cleaned (trailing blanks and NUL characters gone, an unquoted field without
// one double quote at each end, the first comma a blank), and whether every field was
// empty before the cleaning. The texts are valid until the next row. Returning false
// stops the read.
using ImportRow = std::function<bool(std::span<const std::string_view> fields, bool blank)>;

// Reads a file's bytes, in the encoding text::DecodeForeignText takes them in, row by
// row; false when `row` stopped it. The bytes are split before they are decoded, each
// field on its own, so the read holds one line's fields at a time besides the file.
//
// Lines end in CR LF, LF or CR; a Ctrl-Z ending the file is dropped. Every line is
// split in full: the text after the last separator is a field, a line without a
// separator is one field. A field beginning with a double quote runs to the next
// double quote followed by the separator, a line end or the end of the file; inside it
// separators and line breaks do not split, "" is one double quote and each line break
// becomes one blank. When no such closing quote comes within the field's own line and
// the 31 lines after it, the quote is ordinary text and the rest of the line is split
// unquoted.
bool ReadImportRows(std::string_view bytes, Separation separation, const ImportRow& row);

}  // namespace tarvex::import
