#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tarvex::designation {

// A date box as NextDayText steps it: its text "yyyy年mm月dd日", and a write that the
// box refuses (false, keeping its text) when the text is not a real date.
struct DateTextBox {
  std::function<std::string()> text;
  std::function<bool(std::string_view)> setText;
};

// Steps the box's date by one day by trying texts on it and letting it refuse the
// impossible ones: the day + 1, else day 01 and the month + 1, and past December month
// 01 and the year + 1 (a refused year keeps rising, up to 2100). Every text tried
// reaches the box, so 2010年12月31日 goes by way of 2010年12月01日 and 2010年01月01日
// to 2011年01月01日.
void NextDayText(const DateTextBox& box);

}  // namespace tarvex::designation
