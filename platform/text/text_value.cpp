/*
 * Reads the number at the start of a text. It copies the sign, the digits and one point into a
 * plain string, skipping blanks, TABs and LFs until reading stops, and then parses that string
 * with std::from_chars.
 */
#include "platform/text/text_value.h"

#include <charconv>
#include <string>

namespace tarvex::text {

namespace {
bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

double TextValue(std::string_view utf8) {
  std::string number;
  std::size_t i = 0;
  auto skip = [&] {
    while (i < utf8.size() && IsSkipped(utf8[i])) ++i;
  };
  skip();
  if (i < utf8.size() && (utf8[i] == '+' || utf8[i] == '-')) {
    if (utf8[i] == '-') number += '-';
    ++i;
  }
  bool digits = false;
  bool point = false;
  for (skip(); i < utf8.size(); skip()) {
    char c = utf8[i];
    if (IsDigit(c)) {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
    ++i;
  }
  // A sign or point with no digit ("-", ".") gives 0 before anything is parsed.
  if (!digits) return 0;
  // "12." is parsed as "12".
  if (number.back() == '.') number.pop_back();
  double value = 0;
  const char* first = number.data();
  if (*first == '-' && number.size() > 1 && number[1] == '.') {
    // from_chars takes no leading point after the sign
    number.insert(1, "0");
    first = number.data();
  } else if (*first == '.') {
    number.insert(0, "0");
    first = number.data();
  }
  std::from_chars(first, number.data() + number.size(), value);
  return value;
}

}  // namespace tarvex::text
