/*
 * Turns a Gregorian date, given as three numbers or as a text, into the year of the Japanese era
 * it falls in. EraYearOfText splits the text into three numbers and hands them to EraYear. EraYear
 * refuses any date IsRealDate refuses, then picks the era by comparing the date against each era's
 * first day.
 */
#include "platform/text/era.h"

#include <tuple>
#include <vector>

#include "platform/text/utf8.h"

namespace tarvex::text {

bool IsRealDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 1900 is not a leap year (divisible by 100 but not 400); 2000 is.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= last;
}

std::optional<int> EraYear(int year, int month, int day) {
  if (!IsRealDate(year, month, day)) return std::nullopt;
  auto date = std::make_tuple(year, month, day);
  // Tuples compare year, then month, then day, so 1989-01-07 still falls before 1989-01-08 and
  // gives 1989 - 1925 = 64.
  if (date < std::make_tuple(1926, 12, 25)) return std::nullopt;
  if (date < std::make_tuple(1989, 1, 8)) return year - 1925;
  if (date < std::make_tuple(2019, 5, 1)) return year - 1988;
  return year - 2018;
}

std::optional<int> EraYearOfText(std::string_view date) {
  // Three runs of digits with one separator ("/", "-", "年", "月") between them
  // and nothing else but a final "日".
  std::u32string text = ToUtf32(date);
  std::vector<int> parts;
  std::size_t i = 0;
  while (i < text.size() && parts.size() < 3) {
    int value = 0;
    std::size_t start = i;
    // A run stops after four digits, so in "20190501" the fifth digit is taken as a separator and
    // refused.
    while (i < text.size() && text[i] >= U'0' && text[i] <= U'9' && i - start < 4) {
      value = value * 10 + static_cast<int>(text[i] - U'0');
      ++i;
    }
    if (i == start) return std::nullopt;
    parts.push_back(value);
    if (i == text.size()) break;
    char32_t sep = text[i];
    bool allowed = parts.size() == 1 ? (sep == U'/' || sep == U'-' || sep == U'年')
                 : parts.size() == 2 ? (sep == U'/' || sep == U'-' || sep == U'月')
                                     : sep == U'日';
    if (!allowed) return std::nullopt;
    ++i;
  }
  if (parts.size() != 3 || i < text.size()) return std::nullopt;
  return EraYear(parts[0], parts[1], parts[2]);
}

}  // namespace tarvex::text
