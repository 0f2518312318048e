#pragma once

#include <optional>
#include <string_view>

namespace tarvex::text {

// The amount a list cell holds. A text that, after its blanks, reads as a grouped
// number ("1,500", "-12,800.5") is read without its commas; any other text by
// TextValue ("1,50" gives 1, "" gives 0).
double AmountCellValue(std::string_view cell);

// The amounts the amount boxes hold: -999999999999999 to 999999999999999.
constexpr double kLargestAmount = 999999999999999.0;
bool AmountInRange(double amount);

// The cell's amount when it lies in that range; nothing otherwise.
std::optional<double> AmountCell(std::string_view cell);

}  // namespace tarvex::text
