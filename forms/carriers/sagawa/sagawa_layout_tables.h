#pragma once

#include <span>

#include "forms/carriers/layout/layout_rules.h"
#include "forms/carriers/layout/party_block.h"
#include "forms/carriers/layout/shipment_fields.h"

// Where the Sagawa waybill (normal, cool and collect stock) takes each field: layout
// columns (1/10 inch) and lines (1/6 inch), some with extra twips, faces and point sizes.
// The whole page prints bold; quilmar prints it the same way.
namespace tarvex::carriers::sagawa {

// A name line right-aligned to 25 bytes; a longer one starts at the block's column.
inline constexpr std::size_t kNameBytes = 25;

// Both parties in the base font: the postcode as one text on line 4, address lines 1 and
// 2 as typed on lines 5 and 6, the names under address line 3 on lines 7 and 8, the
// telephone as typed on line 9.6.
inline constexpr PartyBlock Party(const PartyFields& fields, double column, double postcodeColumn,
                                  double phoneColumn, bool name2WidthAsTyped) {
  return {
      .fields = fields,
      .postcodeFace = {},
      .postcodeSize = 0,
      .postcodeColumns = {postcodeColumn},
      .postcodeLine = 4,
      .phoneSize = 0,
      .phoneColumn = phoneColumn,
      .phoneLine = 9.6,
      .postcodeStyle = PostcodeStyle::kOneText,
      .asTyped = true,
      .addressFace = {},
      .addressSize = 0,
      .addressColumn = column,
      .joinedMeasure = Measure::kCharacters,
      .joinedBelow = 0,
      .joinedLine = 0,
      .line1Line = 5,
      .line1Fit = {},
      .line2Line = 6,
      .indentBelow = 0,
      .indentBlanks = 0,
      .line2Fit = {},
      .shiftAbove = 0,
      .shiftColumn = 0,
      .thirdLine = ThirdLine::kWithNames,
      .pairLine2 = 0,
      .line3Line = 0,
      .line3Size = 0,
      .oneLineFit = {},
      .oneLineAlignment = {kNameBytes, kNameBytes, column, column},
      .name2WidthAsTyped = name2WidthAsTyped,
      .oneLineLine = 0,
      .twoLineSize = 0,
      .nameColumn = column,
      .name1Line = 7,
      .name2Line = 8,
  };
}
// The sender's postcode six columns right of its address, its telephone one; the
// sender's name line 2 is measured as typed, the recipient's cleaned.
inline constexpr PartyBlock kSender = Party(kSenderFields, 8, 14, 9, true);
inline constexpr PartyBlock kRecipient = Party(kConsigneeFields, 36, 36, 40, false);

// Goods: five lines a line apart at 11 points, or six lines 0.9 line apart at 10 points
// when line 6 holds text; every line half a line lower when line 5 is empty. A line of
// more than 17 characters and every line after it print at 10 points.
inline constexpr FitTest kLongGoodsLine[] = {Longer(17, 10)};
inline constexpr GoodsLines kFiveGoodsLines{kPGothic, 11, 8, 15, 1, 0.5, {0, kLongGoodsLine}, true};
inline constexpr GoodsLines kSixGoodsLines{kPGothic, 10, 8, 15, 0.9, 0.5, {0, kLongGoodsLine}, true};

// Pieces and weight, right-aligned in three full-width places; the weight sits 130 twips
// higher on the cool stock.
inline constexpr double kCountSize = 12;
inline constexpr std::size_t kCountWidth = 3;
inline constexpr Coordinate kCountColumn{63.8, 80};
inline constexpr Coordinate kPiecesLine = 4.2;
inline constexpr Coordinate kWeightLine = 8;
inline constexpr Coordinate kCoolWeightLine{8, -130};

inline constexpr CreationDate kCreated{kPGothic, 10, 2.8, 56, 58, 62.3, 66.2};

// The collect amount, right-aligned in six full-width places.
inline constexpr double kAmountSize = 14;
inline constexpr std::size_t kAmountWidth = 6;
inline constexpr Coordinate kAmountColumn{37.8, -50};
inline constexpr Coordinate kAmountLine = 11;

// The time band: the slot's two times narrowed and joined by "-".
inline constexpr double kTimeBandSize = 11;
inline constexpr double kTimeBandColumn = 28;
inline constexpr double kTimeBandLine = 15;

inline constexpr double kHandlingSize = 10;
inline constexpr double kEndSize = 12;

// What the designation's date, codes and letters print: the normal and collect stock
// share one block, the cool stock has its own, without time band or handling marks.
struct MarkBlock {
  DeliveryDate delivery;
  bool timeBand;
  CodeMarks services;
  std::span<const MarkRow> handling;
};

// Service marks only with "代引", each at two places.
inline constexpr MarkRow kServiceMarks[] = {
    {"150 151", "●凍", 41, 17.5, 0, false, true},
    {"140 141", "●蔵", 36.5, 17.5, 0, false, true},
    {"150 151", "●凍", 64, 9.6, 0, false, true},
    {"140 141", "●蔵", 61, 9.6, 0, false, true},
};
// Each letter six columns right and a line lower without "代引".
inline constexpr MarkRow kHandlingMarks[] = {
    {"A", "●ﾜﾚ", 16, 20.7, 0, true},  {"A", "●ﾜﾚ", 10, 19.7, 0, false, true},
    {"B", "●食品", 26, 20.7, 0, true}, {"B", "●食品", 20, 19.7, 0, false, true},
    {"C", "●精密", 22, 20.7, 0, true}, {"C", "●精密", 16, 19.7, 0, false, true},
    {"D", "●他", 31, 20.7, 0, true},  {"D", "●他", 25, 19.7, 0, false, true},
};
inline constexpr MarkBlock kMarks{
    .delivery = {kPGothic, 11, {16, -40}, 40, 43, true},
    .timeBand = true,
    .services = {"種", 3, "VSFlexGrid5", 16, kServiceMarks, {}},
    .handling = kHandlingMarks,
};

inline constexpr MarkRow kCoolServiceMarks[] = {
    {"150 151", "●凍", {64.2, -20}, 9.6},
    {"140 141", "●蔵", {61.2, -20}, 9.6},
};
inline constexpr MarkBlock kCoolMarks{
    .delivery = {kPGothic, 11, {16, -40}, {33, -20}, {36, -20}, true},
    .timeBand = false,
    .services = {"種", 3, "VSFlexGrid5", 16, kCoolServiceMarks, {}},
    .handling = {},
};

}  // namespace tarvex::carriers::sagawa
