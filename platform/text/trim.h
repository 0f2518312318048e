#pragma once

#include <string>
#include <string_view>

// Trimming removes the half-width blank U+0020 only, everywhere in the system;
// the ideographic blank U+3000 is text and is kept.
namespace tarvex::text {

std::string TrimBlanks(std::string_view text);
std::string TrimLeftBlanks(std::string_view text);
std::string TrimRightBlanks(std::string_view text);

// Cleans a text from a record field, a grid cell or an entry box: every NUL
// becomes a blank in the caller's variable, and the result is that text
// without its trailing blanks. Works on any length.
std::string NullTrim(std::string& text);
inline std::string NullTrimmed(std::string_view text) {
  std::string copy(text);
  return NullTrim(copy);
}
// The same done to the text itself.
void NullTrimInPlace(std::string& text);

}  // namespace tarvex::text
