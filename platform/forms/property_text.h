#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvex::forms {

// A colour as the original keeps it: 0x00BBGGRR.
using Color = std::uint32_t;

constexpr Color Rgb(int red, int green, int blue) {
  return static_cast<Color>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(Color color) {
  return static_cast<int>(color & 0xFF);
}
constexpr int GreenOf(Color color) {
  return static_cast<int>((color >> 8) & 0xFF);
}
constexpr int BlueOf(Color color) {
  return static_cast<int>((color >> 16) & 0xFF);
}

// Property values by name travel as text: booleans "true"/"false", numbers in decimal
// (whole numbers without a point), colours as the decimal value of the long.
std::string BoolText(bool value);
std::string NumberText(double value);
// "RGB(r,g,b)", the form the operator script checks colours in.
std::string RgbText(Color color);

// Accepts "true"/"false" in any case, "1", "0" and "-1".
std::optional<bool> ParseBool(std::string_view text);
std::optional<long long> ParseInteger(std::string_view text);
std::optional<double> ParseNumber(std::string_view text);
// Accepts a decimal long, "RGB(r,g,b)" and the original's hexadecimal "&HBBGGRR&".
std::optional<Color> ParseColor(std::string_view text);

}  // namespace tarvex::forms
