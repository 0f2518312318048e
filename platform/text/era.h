#pragma once

#include <optional>
#include <string_view>

namespace tarvex::text {

// Whether year-month-day is a date of the Gregorian calendar (years 1 to 9999).
bool IsRealDate(int year, int month, int day);

// The year of the Japanese era of a whole date: Showa before 1989-01-08
// (year - 1925), Heisei from 1989-01-08 to 2019-04-30 (year - 1988), Reiwa from
// 2019-05-01 (year - 2018). Nothing for a date that is not real or lies before
// the Showa era (1926-12-25), so a year that does not exist is never printed.
std::optional<int> EraYear(int year, int month, int day);

// The same for a date text "yyyy/mm/dd", "yyyy-mm-dd" or "yyyy年mm月dd日"
// (months and days with one or two digits).
std::optional<int> EraYearOfText(std::string_view date);

}  // namespace tarvex::text
