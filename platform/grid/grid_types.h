#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/forms/control.h"
#include "platform/forms/property_text.h"

namespace tarvex::grid {

using forms::Color;
using forms::kButtonFace;
using forms::kWindowWhite;
using forms::Rgb;
// Mouse buttons as the events report them.
using forms::kLeftButton;
using forms::kMiddleButton;
using forms::kRightButton;

// A cell without a colour of its own; writing it clears a cell's colour.
inline constexpr Color kPlainColor = 0;

inline constexpr int kDefaultRowHeight = 240;  // twips
inline constexpr int kDefaultColWidth = 960;   // twips
inline constexpr double kDefaultFontSize = 9;  // points

// A rectangle of cells from (row1, col1) to (row2, col2), both ends included.
struct CellRange {
  int row1 = 0;
  int col1 = 0;
  int row2 = 0;
  int col2 = 0;

  CellRange Normalized() const {
    return {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
  }
  bool operator==(const CellRange&) const = default;
};

// Generic: numbers by their value before texts, texts by their bytes.
enum class SortOrder {
  NumericAscending,
  NumericDescending,
  StringAscending,
  StringDescending,
  GenericAscending,
  GenericDescending
};

// What the operator's caption gestures do: a click on a caption of the fixed rows sorts
// the data rows by that column, a caption dragged onto another column moves the column.
enum class ExplorerBar { None = 0, Sort = 1, Move = 2, SortAndMove = 3 };

// The width rule of automatic sizing, the same for every desktop because the
// program's behaviour depends on widths: 90 twips plus 10 twips per point of font
// size for each code page 932 byte of the text. A column takes the largest over
// its cells, and at least kMinAutoWidth.
inline constexpr int kMinAutoWidth = 20;
double AutoSizeTextWidth(std::string_view text, double points);
// The same for a text of `cp932Length` code page 932 bytes.
inline double AutoSizeWidth(std::size_t cp932Length, double points) {
  return 90.0 + static_cast<double>(cp932Length) * points * 10.0;
}

}  // namespace tarvex::grid
