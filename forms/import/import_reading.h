#pragma once

#include <string>
#include <string_view>
#include <vector>

// The reading of an import file into rows of fields, before anything reaches the work
// grid. The text is already decoded (text::DecodeForeignText).
namespace tarvex::import {

// Data columns of the work grid: fields after the 500th of a line are dropped.
inline constexpr int kFieldColumns = 500;

enum class Separation {
  Comma,      // commas only; an empty line ends the read
  Automatic,  // tabs when the first line holds one, else commas; every line is a row
};

struct ReadRow {
  // Fields 1, 2, … of the line, cleaned: trailing blanks and NUL characters gone, an
  // unquoted field without one double quote at each end, the first comma a blank.
  std::vector<std::string> fields;
  // Every field was empty before the cleaning.
  bool blank = true;
};

// Lines end in CR LF, LF or CR; a Ctrl-Z ending the text is dropped. Every line is
// split in full: the text after the last separator is a field, a line without a
// separator is one field. A field beginning with a double quote runs to the next
// double quote followed by the separator, a line end or the end of the text; inside
// it separators and line breaks do not split, "" is one double quote and each line
// break becomes one blank. When no such closing quote comes within the field's own
// line and the 31 lines after it, the quote is ordinary text and the rest of the
// line is split unquoted.
std::vector<ReadRow> ReadImportText(std::string_view text, Separation separation);

}  // namespace tarvex::import
