#pragma once

#include <optional>

namespace tarvex::desktop {

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const Date&, const Date&) = default;
};

}  // namespace tarvex::desktop

namespace tarvex::Program {

// The date the program takes as today: the machine's local date, unless a date was
// set (the headless player's --today).
desktop::Date Today();
void SetToday(std::optional<desktop::Date> date);

}  // namespace tarvex::Program
