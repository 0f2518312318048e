/*
 * Converts property values to and from the text they travel as by name. The writers give fixed
 * forms: whole numbers without a point, other numbers to 15 significant digits, and colours as
 * RGB(r,g,b). The parsers trim spaces at both ends, take a leading plus, and return nullopt for
 * any text they do not consume whole.
 */
#include "platform/forms/property_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tarvex::forms {

namespace {

// Only spaces are trimmed; a tab or other whitespace stays and then makes the parse fail.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Folds only ASCII A-Z, so any other byte must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

template <class T>
std::optional<T> ParseWhole(std::string_view text, int base = 10) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // A text that is only partly read, such as "12x", gives nullopt rather than 12.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string BoolText(bool value) {
  return value ? "true" : "false";
}

std::string NumberText(double value) {
  // Whole finite values below 1e18 print as integers, so 3.0 gives "3"; all others go through
  // %.15g, so 1e20 gives "1e+20".
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e18) {
    return std::to_string(static_cast<long long>(value));
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

std::string RgbText(Color color) {
  return "RGB(" + std::to_string(RedOf(color)) + "," + std::to_string(GreenOf(color)) + "," +
         std::to_string(BlueOf(color)) + ")";
}

std::optional<bool> ParseBool(std::string_view text) {
  text = Trimmed(text);
  // "-1" counts as true just as "1" does, but other numbers such as "2" are refused.
  if (EqualsIgnoringCase(text, "true") || text == "1" || text == "-1") return true;
  if (EqualsIgnoringCase(text, "false") || text == "0") return false;
  return std::nullopt;
}

std::optional<long long> ParseInteger(std::string_view text) {
  text = Trimmed(text);
  // from_chars takes a minus but not a plus, so one leading plus is removed here; "++5" still
  // fails.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return ParseWhole<long long>(text);
}

std::optional<double> ParseNumber(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Texts that read as infinity or NaN are refused, as are values too large for a double.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<Color> ParseColor(std::string_view text) {
  text = Trimmed(text);
  if (text.starts_with("RGB(") && text.ends_with(")")) {
    // For "RGB(1,2,3)", inner is "1,2,3". ParseInteger trims each part, so spaces around a part
    // are allowed, and each part must lie in 0..255.
    std::string_view inner = text.substr(4, text.size() - 5);
    int parts[3];
    for (int i = 0; i < 3; ++i) {
      // The third part takes all the rest, so an extra comma there makes it fail to parse.
      std::size_t comma = i < 2 ? inner.find(',') : inner.size();
      if (comma == std::string_view::npos) return std::nullopt;
      std::optional<long long> part = ParseInteger(inner.substr(0, comma));
      if (!part || *part < 0 || *part > 255) return std::nullopt;
      parts[i] = static_cast<int>(*part);
      inner.remove_prefix(i < 2 ? comma + 1 : comma);
    }
    return Rgb(parts[0], parts[1], parts[2]);
  }
  if (text.starts_with("&H") || text.starts_with("&h")) {
    std::string_view digits = text.substr(2);
    // The closing & is optional, and the digits are read whole as hexadecimal, so "&HFF&" gives
    // 255, which is red only.
    if (digits.ends_with("&")) digits.remove_suffix(1);
    return ParseWhole<Color>(digits, 16);
  }
  std::optional<long long> value = ParseInteger(text);
  // A decimal value must fit in 32 bits unsigned, so a negative value is refused.
  if (!value || *value < 0 || *value > 0xFFFFFFFFLL) return std::nullopt;
  return static_cast<Color>(*value);
}

}  // namespace tarvex::forms
