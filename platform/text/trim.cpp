/*
 * Removes half-width blanks from the ends of a text. For field text it first turns every NUL into
 * a blank, so that NUL padding trims away with the trailing blanks.
 */
#include "platform/text/trim.h"

namespace tarvex::text {

std::string TrimLeftBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRightBlanks(std::string_view text) {
  std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

// The right trim's result is a temporary that lives until the left trim has copied from it.
std::string TrimBlanks(std::string_view text) { return TrimLeftBlanks(TrimRightBlanks(text)); }

namespace {

void BlankNuls(std::string& text) {
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
}

}  // namespace

std::string NullTrim(std::string& text) {
  BlankNuls(text);
  return TrimRightBlanks(text);
}

void NullTrimInPlace(std::string& text) {
  BlankNuls(text);
  text.resize(text.find_last_not_of(' ') + 1);  // all blanks: npos + 1 == 0
}

}  // namespace tarvex::text
