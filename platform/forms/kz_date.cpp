/*
 * Reads and writes a date box's value. ParseDate turns a typed text into a checked date and
 * JapaneseDateText writes one back. KzDate holds a date or nothing, and every write goes through
 * Store, which drops any typing still on show and reports the change. Text returns that typing
 * while it is on show, else the formatted date.
 */
#include "platform/forms/kz_date.h"

#include <cstdio>

#include "platform/text/era.h"

namespace tarvex::forms {

namespace {

// Reads one to `maxDigits` ASCII digits from the front of `text`.
std::optional<int> TakeNumber(std::string_view& text, std::size_t maxDigits) {
  // With maxDigits 4, "20245/1/1" yields 2024 and leaves "5/1/1", which ParseDate then refuses for
  // its missing year mark.
  std::size_t n = 0;
  int value = 0;
  while (n < text.size() && n < maxDigits && text[n] >= '0' && text[n] <= '9')
    value = value * 10 + (text[n++] - '0');
  if (n == 0) return std::nullopt;
  text.remove_prefix(n);
  return value;
}

bool TakeText(std::string_view& text, std::string_view expected) {
  if (!text.starts_with(expected)) return false;
  text.remove_prefix(expected.size());
  return true;
}

}  // namespace

std::string JapaneseDateText(const desktop::Date& date) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d年%02d月%02d日", date.year, date.month, date.day);
  return buffer;
}

std::optional<desktop::Date> ParseDate(std::string_view text) {
  std::optional<int> year = TakeNumber(text, 4);
  if (!year) return std::nullopt;
  bool kanji = text.starts_with("年");
  // The mark after the year fixes the others: "2024/1/5" needs "/" again after the month, so
  // "2024/1-5" is refused, and "年" is followed by "月" and "日". An empty rest gives an empty mark,
  // which is refused.
  std::string_view yearMark = kanji ? "年" : text.substr(0, 1);
  if (yearMark != "年" && yearMark != "/" && yearMark != "-") return std::nullopt;
  std::string_view monthMark = kanji ? "月" : yearMark;
  std::string_view dayMark = kanji ? "日" : "";
  text.remove_prefix(yearMark.size());
  std::optional<int> month = TakeNumber(text, 2);
  if (!month || !TakeText(text, monthMark)) return std::nullopt;
  std::optional<int> day = TakeNumber(text, 2);
  // The empty day mark always matches, so the empty-rest test is what refuses trailing text.
  if (!day || !TakeText(text, dayMark) || !text.empty()) return std::nullopt;
  if (!text::IsRealDate(*year, *month, *day)) return std::nullopt;
  return desktop::Date{*year, *month, *day};
}

KzDate::KzDate(Form& form, std::string name) : EditBox(form, std::move(name), "kzDate") {
  SetBackColor(kWindowWhite);
}

bool KzDate::SetDate(const desktop::Date& date) {
  if (!text::IsRealDate(date.year, date.month, date.day)) return false;
  Store(date);
  return true;
}

void KzDate::Clear() {
  Store(std::nullopt);
}

void KzDate::Store(std::optional<desktop::Date> date) {
  // When the date is unchanged but dropped typing changed the shown text, only the text change is
  // reported, with no Change.
  bool typed = DropTyped();
  if (Assign(date_, date, "Text")) {
    RaiseChange();
  } else if (typed) {
    Changed("Text");
  }
}

std::string KzDate::Text() const {
  if (Typed()) return *Typed();
  return date_ ? JapaneseDateText(*date_) : "";
}

bool KzDate::SetText(std::string_view text) {
  if (text.empty()) {
    Clear();
    return true;
  }
  std::optional<desktop::Date> date = ParseDate(text);
  if (!date) return false;
  Store(*date);
  return true;
}

void KzDate::OperatorEdit(std::string text) {
  // Store drops typed text, so ShowTyped must come after SetText: the box shows the typing even
  // when SetText refused it.
  SetText(text);
  ShowTyped(std::move(text));
}

Result KzDate::SetProperty(std::string_view name, std::string_view value) {
  if (name != "Text") return EditBox::SetProperty(name, value);
  if (!SetText(value)) return Result::Error("\"" + std::string(value) + "\" is not a date");
  return Result::Ok();
}

}  // namespace tarvex::forms
