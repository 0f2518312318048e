/*
 * Gives the program's today: a date fixed by SetToday, otherwise the local date from the system
 * clock.
 */
#include "platform/desktop/today.h"

#include <ctime>

namespace tarvex::Program {

namespace {
std::optional<desktop::Date> fixedToday;
}

desktop::Date Today() {
  if (fixedToday) return *fixedToday;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SetToday(std::optional<desktop::Date> date) {
  fixedToday = date;
}

}  // namespace tarvex::Program
