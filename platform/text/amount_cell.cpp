/*
 * Reads an amount from a cell's text, taking comma-grouped numbers too, and refuses values that
 * are not finite or larger in size than kLargestAmount.
 */
#include "platform/text/amount_cell.h"

#include <cmath>
#include <regex>
#include <string>

#include "platform/text/text_value.h"
#include "platform/text/trim.h"

namespace tarvex::text {

double AmountCellValue(std::string_view cell) {
  static const std::regex kGrouped(R"(-?\d{1,3}(,\d{3})+(\.\d+)?)");
  const std::string trimmed = TrimBlanks(cell);
  // Only a whole trimmed cell such as "-1,234.5" loses its commas; "12,34" fails the match and
  // goes to TextValue as it stands.
  if (std::regex_match(trimmed, kGrouped)) {
    std::string digits;
    for (char c : trimmed)
      if (c != ',') digits += c;
    return TextValue(digits);
  }
  return TextValue(cell);
}

bool AmountInRange(double amount) { return std::isfinite(amount) && std::fabs(amount) <= kLargestAmount; }

std::optional<double> AmountCell(std::string_view cell) {
  const double amount = AmountCellValue(cell);
  if (!AmountInRange(amount)) return std::nullopt;
  return amount;
}

}  // namespace tarvex::text
