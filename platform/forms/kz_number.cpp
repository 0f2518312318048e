/*
 * Formats numbers for display and keeps an offset box's value. FormatNumber turns a value into
 * text under a pattern of '#', '0', ',' and '.'. KzNumber holds an optional number: Held rounds it
 * to the format, SetValue checks it against the range, and Store drops any typed text and reports
 * the change. Text shows the operator's typing while it is on show, else the formatted value.
 */
#include "platform/forms/kz_number.h"

#include <cmath>
#include <cstdio>

namespace tarvex::forms {

namespace {

// The number of decimals a display format shows: the characters after its point.
int FormatDecimals(std::string_view format) {
  // Example: "0.00" has its point at 1 of 4 characters, so 2 decimals.
  const std::size_t point = format.find('.');
  return point == std::string_view::npos ? 0 : static_cast<int>(format.size() - point - 1);
}

}  // namespace

std::string FormatNumber(double value, std::string_view format) {
  std::string_view integerPart = format.substr(0, format.find('.'));
  int decimals = FormatDecimals(format);
  bool grouping = integerPart.find(',') != std::string_view::npos;
  std::size_t minDigits = 0;
  for (char c : integerPart) minDigits += c == '0' ? 1 : 0;

  // Halves round away from zero, as the original's formatting does.
  double scale = std::pow(10.0, decimals);
  char buffer[64];
  // Worked through: 1234.5 under "#,##0.00" rounds to 1234.50, splits into "1234" and ".50", keeps
  // its one required digit, groups to "1,234" and gives "1,234.50". Under "###" the value 0 loses
  // its only digit and gives an empty text.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::round(std::fabs(value) * scale) / scale);
  std::string digits = buffer;
  std::string fraction;
  if (std::size_t dot = digits.find('.'); dot != std::string::npos) {
    fraction = digits.substr(dot);
    digits.resize(dot);
  }
  while (digits.size() > minDigits && digits.front() == '0') digits.erase(0, 1);
  while (digits.size() < minDigits) digits.insert(0, "0");
  // Inserting from the right keeps the earlier positions valid: "1234567" gets its comma at 4,
  // then at 1.
  if (grouping) {
    for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
  }
  std::string text = digits + fraction;
  // A value that rounds to all zeros, such as -0.004 under "0.00", loses its minus sign.
  bool zero = text.find_first_of("123456789") == std::string::npos;
  return value < 0 && !zero ? "-" + text : text;
}

KzNumber::KzNumber(Form& form, std::string name) : EditBox(form, std::move(name), "kzNumber") {
  SetBackColor(kWindowWhite);
}

// A box that shows no decimals holds the whole number it shows: halves away from zero,
// as the display rounds, so what the operator sees is what the forms read and what is
// saved. The range applies to that whole number.
double KzNumber::Held(double value) const {
  if (FormatDecimals(format_) != 0) return value;
  // Worked: -0.4 rounds to -0, which compares equal to 0 and is stored as a plain 0.
  const double whole = std::round(value);
  return whole == 0 ? 0 : whole;  // no "-0"
}

bool KzNumber::SetValue(double value) {
  if (!std::isfinite(value)) return false;
  value = Held(value);
  // The range is checked after rounding: with the maximum 99999, 99999.4 is stored as 99999, but
  // 99999.5 becomes 100000 and is refused.
  if (value < min_ || value > max_) return false;
  Store(value);
  return true;
}

void KzNumber::Clear() {
  Store(std::nullopt);
}

void KzNumber::Store(std::optional<double> value) {
  bool typed = DropTyped();
  // A new value changes the shown text too, so both notices go out before Change runs.
  if (Assign(value_, value, "Value")) {
    Changed("Text");
    RaiseChange();
  } else if (typed) {
    Changed("Text");
  }
}

void KzNumber::SetFormat(std::string format) {
  if (!Assign(format_, std::move(format), "Format")) return;
  Changed("Text");
  // A switch to a format without decimals rounds a held fraction at once: 2.5 under "0.0" becomes
  // 3 under "###0", and Change runs.
  if (value_ && Held(*value_) != *value_) Store(Held(*value_));
}

void KzNumber::SetRange(double min, double max) {
  // Only the limits change; later writes are checked against them.
  Assign(min_, min, "MinValue");
  Assign(max_, max, "MaxValue");
}

std::string KzNumber::Text() const {
  if (Typed()) return *Typed();
  return value_ ? FormatNumber(*value_, format_) : "";
}

bool KzNumber::SetText(std::string_view text) {
  std::string plain;
  for (char c : text) {
    if (c != ',') plain += c;
  }
  // Commas are dropped wherever they stand, so "1,2,3" reads as 123; a text of spaces only empties
  // the box.
  if (plain.find_first_not_of(' ') == std::string::npos) {
    Clear();
    return true;
  }
  std::optional<double> number = ParseNumber(plain);
  return number && SetValue(*number);
}

void KzNumber::OperatorEdit(std::string text) {
  SetText(text);
  ShowTyped(std::move(text));
}

std::vector<std::string> KzNumber::PropertyNames() const {
  std::vector<std::string> names = EditBox::PropertyNames();
  names.insert(names.end(), {"Value", "Format", "MinValue", "MaxValue"});
  return names;
}

std::optional<std::string> KzNumber::Property(std::string_view name) const {
  if (name == "Value") return value_ ? NumberText(*value_) : "";
  if (name == "Format") return format_;
  if (name == "MinValue") return NumberText(min_);
  if (name == "MaxValue") return NumberText(max_);
  return EditBox::Property(name);
}

Result KzNumber::SetProperty(std::string_view name, std::string_view value) {
  if (name == "Text" || name == "Value") {
    if (!SetText(value)) return Result::Error("refused value \"" + std::string(value) + "\" for " + Name());
    return Result::Ok();
  }
  if (name == "Format") {
    SetFormat(std::string(value));
    return Result::Ok();
  }
  if (name == "MinValue" || name == "MaxValue") {
    std::optional<double> limit = ParseNumber(value);
    if (!limit) return Result::Error("invalid value \"" + std::string(value) + "\" for " + std::string(name));
    // The limit not named keeps its present value.
    name == "MinValue" ? SetRange(*limit, max_) : SetRange(min_, *limit);
    return Result::Ok();
  }
  return EditBox::SetProperty(name, value);
}

}  // namespace tarvex::forms
