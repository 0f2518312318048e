#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <variant>

#include "forms/carriers/layout/carrier_page.h"
#include "forms/carriers/layout/shipment_fields.h"

// Pages whose every field stands at a fixed place (the regional waybills, the parcel
// tags): a table of steps in printing order, walked by PrintPlacedFields. Each step names
// its own face and size, so a step that does not print leaves the next one's font as it
// would be.
namespace tarvex::carriers {

// A place: a layout column and a layout line, each with its extra twips where the stock
// asks for them ("column 42 plus 80 twips"), the offsets added through CarrierPage::X
// and ::Y.
struct Spot {
  Coordinate column;
  Coordinate line;
};

// When a field prints.
enum class When {
  Always,
  CashOnDelivery,  // the designation (kzText24) holds "代引"
  AnsweredYes,     // the opening question was answered Yes
};

// Where a field's text comes from.
enum class From {
  Box,      // the box as typed
  Trimmed,  // the box through NullTrim
  Joined,   // the trimmed box, the separator and the trimmed second (and third) box
  // A count in three full-width places (the last three characters of four blanks and the
  // trimmed text): packages print above 0, weight when not 0.
  CountAboveZero,
  CountNotZero,
};

struct PlacedField {
  From from = From::Box;
  std::string_view box;
  Spot at;
  std::string_view face;
  double size = 0;
  When when = When::Always;
  std::string_view second = {};
  std::string_view separator = {};
  std::string_view third = {};
  // Byte-width alignment: below this many code page 932 bytes, half-width blanks go in
  // front up to it; 0 none.
  std::size_t alignTo = 0;
};

// When a pair of lines (two name lines, two goods lines) prints on two lines; otherwise
// both go, trimmed and joined, on one line.
enum class PairSplit {
  Always,
  FirstSet,             // line 1 trimmed is not empty
  BothSet,              // lines 1 and 2 trimmed are both not empty
  BothSetWithoutThird,  // both set and the third box (address line 3) trimmed empty
};

struct LinePair {
  std::string_view first;
  std::string_view second;
  PairSplit split = PairSplit::Always;
  double column = 0;
  std::string_view face;
  double size = 0;
  // On two lines: line 1 (trimmed unless firstAsTyped), line 2 trimmed and aligned to
  // secondAlign bytes (0: none).
  double firstLine = 0;
  double secondLine = 0;
  std::size_t secondAlign = 0;
  bool firstAsTyped = false;
  // On one line: the joined text aligned to joinedAlign bytes (0: none), and the third
  // box as typed at thirdLine when the pair has one.
  double joinedLine = 0;
  std::size_t joinedAlign = 0;
  std::string_view joinSeparator = {};
  std::string_view third = {};
  double thirdLine = 0;
};

// When a goods block prints: always, or by goods line 6 (trimmed) being empty or set.
enum class GoodsWhen { Always, Line6Empty, Line6Set };

// Goods lines 1 to `count` (kzText16 on) as typed, whatever their skip mark, line k at
// firstLine + k - 1 at `column`, or at places[k - 1] when the block lists its places; an
// empty line keeps its place. With `shiftWhenLine5Empty` the block moves down half a
// line when goods line 5 (trimmed) is empty. With a small size, the block starts at
// `size` and a line of more than 17 characters switches it to the small size for itself
// and every later line.
struct PlacedGoods {
  int count = 6;
  double column = 0;
  double firstLine = 0;
  std::string_view face;
  double size = 0;
  double smallSize = 0;
  bool shiftWhenLine5Empty = false;
  GoodsWhen when = GoodsWhen::Always;
  std::span<const Spot> places = {};
};

// The cash-on-delivery amount, when the designation holds "代引": the main window's
// kzTovel1 formatted with separators and the yen sign, right-aligned in `width`
// characters; a wider amount prints whole and ends where the field ends.
struct PlacedAmount {
  Spot at;
  std::string_view face;
  double size = 0;
  std::size_t width = 0;
};

// The usual fields, in short.
constexpr PlacedField Typed(std::string_view box, Spot at, std::string_view face, double size) {
  return {.from = From::Box, .box = box, .at = at, .face = face, .size = size};
}
constexpr PlacedField TrimmedBox(std::string_view box, Spot at, std::string_view face, double size) {
  return {.from = From::Trimmed, .box = box, .at = at, .face = face, .size = size};
}
constexpr PlacedField JoinedBoxes(std::string_view box, std::string_view second, std::string_view separator,
                                  Spot at, std::string_view face, double size) {
  return {.from = From::Joined, .box = box, .at = at, .face = face, .size = size, .second = second,
          .separator = separator};
}
// The number of packages (kzTovel2) and the weight (kzTovel3) as count texts.
constexpr PlacedField Packages(Spot at, std::string_view face, double size) {
  return {.from = From::CountAboveZero, .box = "kzTovel2", .at = at, .face = face, .size = size};
}
constexpr PlacedField Weight(Spot at, std::string_view face, double size) {
  return {.from = From::CountNotZero, .box = "kzTovel3", .at = at, .face = face, .size = size};
}

using PlacedStep = std::variant<PlacedField, LinePair, PlacedGoods, CreationDate, PlacedAmount>;

void PrintPlacedFields(CarrierPage& page, std::span<const PlacedStep> steps);

// The count text: "5" gives "　　５", "120" gives "１２０".
std::string CountText(std::string_view text);

}  // namespace tarvex::carriers
