#pragma once

#include <array>

#include "forms/carriers/layout/layout_rules.h"
#include "forms/carriers/layout/party_block.h"
#include "forms/carriers/layout/shipment_fields.h"

// Where the ゆうメール label takes each field: layout columns (1/10 inch) and lines (1/6
// inch), faces and point sizes. Only the tick prints bold. The consignee stands on the
// left of the label, the sender on the right, the goods at its right edge and the amount
// in two rows of boxes at its top.
namespace tarvex::carriers::yumeru {

// A one-line name by the code page 932 bytes of its box as typed: 14 points below 14
// bytes, 13 to 15, 12 to 19, 11 to 23, 10 from 24.
inline constexpr FitTest kOneLineNameTests[] = {Shorter(24, 11), Shorter(20, 12), Shorter(16, 13),
                                                Shorter(14, 14)};
inline constexpr FitTable kOneLineNameFit{10, kOneLineNameTests};
inline constexpr FitTest kConsigneeLine2Tests[] = {Longer(25, 10)};

// The consignee: seven postcode boxes in 17 points; the address in 11 (one joined line
// below 15 characters; a line 2 below 10 characters indented by five blanks, beyond 21
// from column 9, beyond 25 in 10 points); the kana in 9; names in 10, a one-line name
// sized by its bytes and aligned to 20 bytes; the telephone narrowed in 11.
inline constexpr PartyBlock kConsignee{
    .fields = kConsigneeFields,
    .postcodeFace = kGothic,
    .postcodeSize = 17,
    .postcodeColumns = {11.2, 14.2, 17.2, 21.2, 24.1, 27.05, 30},
    .postcodeLine = 12,
    .phoneSize = 11,
    .phoneColumn = 12,
    .phoneLine = 21.3,
    .narrowPhone = true,
    .addressFace = kPGothic,
    .addressSize = 11,
    .addressColumn = 10,
    .joinedMeasure = Measure::kCharacters,
    .joinedBelow = 15,
    .joinedLine = 15,
    .line1Line = 15,
    .line1Fit = {},
    .line2Line = 16,
    .indentBelow = 10,
    .indentBlanks = 5,
    .line2Fit = {0, kConsigneeLine2Tests},
    .shiftAbove = 21,
    .shiftColumn = 9,
    .thirdLine = ThirdLine::kOwnLine,
    .pairLine2 = 0,
    .line3Line = 17,
    .line3Size = 11,
    .kanaSize = 9,
    .kanaColumn = 13,
    .kanaLine = 18.3,
    .oneLineFit = kOneLineNameFit,
    .oneLineAlignment = {20, 20, 11, 11},
    .oneLineMeasure = Measure::kBytes,
    .oneLineLine = 19.6,
    .twoLineSize = 10,
    .nameColumn = 13,
    .name1Line = 19.4,
    .name2Line = 20.3,
};

// The sender, all in the fixed-pitch face: the postcode in two groups in 10 points; the
// address in 11 (line 2 indented when it is the last line, else line 2 and line 3 closer
// together); the kana in 9; a one-line name aligned at (36, 19.61), one of 20 bytes or
// more at (37, 19.6); the telephone narrowed in 11.
inline constexpr PartyBlock kSender{
    .fields = kSenderFields,
    .postcodeFace = kGothic,
    .postcodeSize = 10,
    .postcodeColumns = {46, 51},
    .postcodeLine = 11.5,
    .phoneSize = 11,
    .phoneColumn = 40,
    .phoneLine = 21.3,
    .postcodeStyle = PostcodeStyle::kTwoGroups,
    .narrowPhone = true,
    .addressFace = kGothic,
    .addressSize = 11,
    .addressColumn = 37,
    .joinedMeasure = Measure::kCharacters,
    .joinedBelow = 15,
    .joinedLine = 14,
    .line1Line = 14,
    .line1Fit = {},
    .line2Line = 16.8,
    .indentBelow = 10,
    .indentBlanks = 5,
    .line2Fit = {},
    .shiftAbove = 0,
    .shiftColumn = 0,
    .thirdLine = ThirdLine::kBelowSecond,
    .pairLine2 = 16.2,
    .pairSize = 11,
    .line3Line = 17.1,
    .line3Size = 0,
    .kanaSize = 9,
    .kanaColumn = 40,
    .kanaLine = 18.3,
    .oneLineFit = kOneLineNameFit,
    .oneLineAlignment = {20, 20, 36, 37},
    .oneLineMeasure = Measure::kBytes,
    .oneLineLine = 19.6,
    .alignedLine = 19.61,
    .twoLineSize = 10,
    .nameColumn = 40,
    .name1Line = 19.4,
    .name2Line = 20.2,
};

// Goods lines 1 to 4, 0.8 lines apart.
inline constexpr GoodsLines kGoods{kPGothic, 10, 60, 11.5, 0.8};
inline constexpr int kGoodsLineCount = 4;

// The amount: box k (4 to 10) at column 36.6 + 1.98 k, filled from the right; digits
// beyond the seven boxes go on to the left at the same pitch, the yen sign never.
inline constexpr double kAmountSize = 16;
inline constexpr double kBoxPitch = 1.98;
inline constexpr std::array<double, 7> AmountColumns() {
  std::array<double, 7> columns{};
  for (int i = 0; i < 7; ++i) columns[static_cast<std::size_t>(i)] = 36.6 + kBoxPitch * (10 - i);
  return columns;
}
inline constexpr std::array<double, 7> kAmountColumns = AmountColumns();
inline constexpr std::string_view kYen = "\\";
inline constexpr double kFirstRowLine = 4.6;
// The second row stands a tenth of a line higher when the tick is printed.
inline constexpr double kSecondRowLine = 6.4;
inline constexpr double kSecondRowLineWithTick = 6.3;

// From this amount on, the first row shows the amount less the fee and the tick prints.
inline constexpr double kTickFrom = 30000;
inline constexpr double kFee = 200;
// A first row of this many yen or more has no room for the yen sign.
inline constexpr double kFirstRowWithoutYenFrom = 1000000;

// The tick: the first user-defined character of code page 932 (F040), bold.
inline constexpr std::string_view kTick = "\xEE\x80\x80";  // U+E000
inline constexpr double kTickSize = 9;
inline constexpr double kTickColumn = 52.2, kTickLine = 9.9;

}  // namespace tarvex::carriers::yumeru
