#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvex::text {

// Formats an amount text into a field of `width` characters under option marks
// (looked up as substrings, in any order):
//   ","    group the integer part in threes and right-align in the width
//   "0"    a zero amount gives blanks instead of "0"
//   "ABS"  a negative amount loses its sign
//   "▲"/"△" a negative amount shows the mark in place of "-" ("▲" wins)
//   "\"    "\" (the yen sign of Japanese printer fonts) goes in front
//   "_"    "-" goes after the amount where the field ends in blanks
// A leading "\" and then "/" on the text are dropped first. A width of 0 or
// less with a non-zero amount becomes the length of the text and is written
// back. When the formatted amount is wider than the field, the result is the
// whole amount without padding. `text` receives the result, which is returned.
// On an error the text is returned as it stands and a beep is sounded.
std::string FormatAmount(std::string& text, std::int16_t& width, std::string_view options);

}  // namespace tarvex::text

namespace tarvex::text {
// The beep FormatAmount sounds on an error; the desktop installs it.
void SetAmountErrorBeep(void (*beep)());
}  // namespace tarvex::text
