#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/grid/grid.h"

// The three code tables through which the designation string names its codes, and
// the reading of that string. A designation holds up to six optional tokens:
// "代引", a date "yyyy年mm月dd日", "帯" and a 2-digit time-slot code, "種" and a 3-digit
// service code, a handling letter "A" to "F", and "数(" count ")". Readers find each
// token wherever it stands.
namespace tarvex::main_data {

// Fills the time-slot table (VSFlexGrid4, 16 rows), the service table (VSFlexGrid5,
// 10 rows) and the handling table (VSFlexGrid6, 6 rows): 2 columns each, code and text,
// no fixed rows or columns. The time-slot table's columns are sized to their content.
void LoadCodeTables(grid::Grid& timeSlots, grid::Grid& services, grid::Grid& handling);

// The first row from the top whose code in column 0 has the same number value
// (text::TextValue) as `code`; -1 when none.
int FindCodeRow(const grid::Grid& table, double code);
// The text (column 1) of that row; empty when none.
std::string CodeText(const grid::Grid& table, std::string_view code);

// What DecodeDesignation shows: the captions of Label11 (date), Label12 (time slot),
// Label15 (service), Label18 (handling), and the package count for kzTovel2 when the
// string has a "数(" token: the number the 4 characters after "(" begin with when it is
// above 0 and within the box's range (999), else 1.
struct DecodedDesignation {
  std::string date;
  std::string timeSlot;
  std::string service;
  std::string handling;
  std::optional<double> packageCount;
};

// Reads a designation (the text of kzText24, with or without its leading "=").
// A "年" within the first four characters gives the date from the start of the text.
DecodedDesignation DecodeDesignation(std::string_view text, const grid::Grid& timeSlots,
                                     const grid::Grid& services, const grid::Grid& handling);

}  // namespace tarvex::main_data
