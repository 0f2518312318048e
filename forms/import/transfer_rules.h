#pragma once

#include <string>
#include <string_view>

// What the transfer writes into a batch-list row from one work-grid cell. "Narrowed"
// is text::Narrow, "trimmed" text::NullTrim, a "number text" forms::NumberText of
// text::TextValue.
namespace tarvex::import {

// Narrowed and trimmed; a result of exactly seven characters becomes the cell's first
// three characters, "-" and its characters 4 to 7, narrowed and trimmed again.
std::string PostcodeText(std::string_view cell);

// "1" when every row is one copy; otherwise the number text of the narrowed cell when a
// column is mapped; any text whose value is below 1 gives "1".
std::string CopiesText(std::string_view cell, bool mapped, bool oneCopy);

// The amount as it stays in the work grid: narrowed, trimmed at both ends, every "\"
// a blank, a leading comma a blank and every other comma cut out (only when the text
// holds a comma or a "\").
std::string CleanAmountCell(std::string_view cell);
// The whole yen of a cleaned amount cell: "" for a negative amount, "0" for none.
std::string AmountText(std::string_view cleanedCell);

// The date token "yyyy年mm月dd日" of a narrowed cell, "" when the text is no date the
// rule knows or its year is below 1900. Month and day are not checked.
std::string DateToken(std::string_view narrowedCell);

// "帯01" for 午前中, "帯" and the hour for an hour above 0 and below 25, else "".
std::string TimeSlotToken(std::string_view narrowedCell);

// Whether a cell of the first row is a caption rather than data.
bool IsHeaderWord(std::string_view cell);

}  // namespace tarvex::import
