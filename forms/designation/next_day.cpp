/*
 * Steps a "yyyy年mm月dd日" text forward one day by writing candidate texts to a box and treating
 * refusals as impossible dates. Each stage (day, month, year) reads the box's current text again.
 * A day write that fell back to 01 is therefore what the month stage builds on, and a month that
 * fell back to 01 is what the year stage builds on.
 */
#include "forms/designation/next_day.h"

#include <cstdio>

#include "platform/text/text_value.h"
#include "platform/text/utf8.h"

namespace tarvex::designation {

namespace {

// Caps the year search, so a box that refuses every year ends the loop.
constexpr int kLastYear = 2100;

// The number value of `count` characters from character `first` (from 1).
int ValueOf(const std::string& text, std::size_t first, std::size_t count) {
  // first counts from 1. A value outside ±99999 becomes 0 before the cast to int.
  const double value = text::TextValue(text::Mid(text, first - 1, count));
  return value > 99999 || value < -99999 ? 0 : static_cast<int>(value);
}

std::string Digits(int value, int width) {
  char buffer[16];
  // %0*d pads with zeros to width: Digits(5, 2) gives "05".
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  return buffer;
}

// Characters `first` to `last` (from 1) of the text.
std::string Chars(const std::string& text, std::size_t first, std::size_t last) {
  return text::Mid(text, first - 1, last - first + 1);
}

}  // namespace

void NextDayText(const DateTextBox& box) {
  bool failed = false;
  bool wrapped = false;
  // Records refusals; a refused write pushes control on to the next larger unit.
  auto set = [&](const std::string& text) {
    const bool accepted = box.setText(text);
    if (!accepted) failed = true;
    return accepted;
  };

  // Day.
  std::string s = box.text();
  int day = ValueOf(s, 9, 2);
  // 31 also steps, to 32; the box refuses 32, and the fallback then writes 01. A day read above 31
  // goes straight to 01.
  if (day <= 31) {
    day = day + 1;
  } else {
    wrapped = true;
    day = 1;
  }
  if (!set(Chars(s, 1, 8) + Digits(day, 2) + "日")) {
    wrapped = true;
    set(Chars(s, 1, 8) + "01日");
  }

  // Month.
  if (failed || wrapped) {
    failed = wrapped = false;
    s = box.text();
    // The month is at characters 6 to 7. Chars(s, 1, 5) keeps "yyyy年" and Chars(s, 8, 11) keeps
    // "月dd日".
    int month = ValueOf(s, 6, 2) + 1;
    if (month > 12) {
      wrapped = true;
      month = 1;
    }
    set(Chars(s, 1, 5) + Digits(month, 2) + Chars(s, 8, 11));
  }

  // Year.
  if (failed || wrapped) {
    failed = wrapped = false;
    s = box.text();
    const std::string rest = Chars(s, 5, 11);
    // Tries year + 1, + 2 and so on, stopping at the first accepted write or when year reaches
    // 2100. rest is "年mm月dd日".
    for (int year = ValueOf(s, 1, 4) + 1; !set(Digits(year, 4) + rest) && year < kLastYear;) ++year;
  }
}

}  // namespace tarvex::designation
