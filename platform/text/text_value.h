#pragma once

#include <string_view>

namespace tarvex::text {

// The number a text begins with, wherever the system takes a text as a number
// (amounts, copies, codes, years, offsets). Blanks, TABs and LFs are skipped
// wherever they stand before and inside the number ("1 500" is 1500); then an
// optional "+" or "-"; then half-width digits with at most one "." followed by
// digits. Reading stops at the first other character ("," ends it, and so does
// a "-" after a digit). No exponent, no "&H"; full-width digits are not digits.
// A text that begins with no number gives 0.
double TextValue(std::string_view utf8);

}  // namespace tarvex::text
