#pragma once

#include "forms/carriers/layout/layout_rules.h"
#include "forms/carriers/layout/placed_fields.h"

// Where the regional single waybills (Chuetsu, Daiichi, Kangaroo, Niigata) print each
// field, in printing order: layout columns (1/10 inch) and lines (1/6 inch), plus twips
// where the stock asks for them. Every text is bold (the form's base font). The earlier
// edition prints the same pages.
namespace tarvex::carriers::regional {

// Chuetsu: the consignee on the left, the sender on the right; a name pair goes on two
// lines only when both names are set and address line 3 is empty, else address line 3
// and the joined names. The sender's address line 3 stands a hundredth of a line low.
inline constexpr PlacedStep kChuetsu[] = {
    Typed("kzText9", {21, 16.5}, kPGothic, 11),
    Typed("kzText10", {13, 17.5}, kPGothic, 11),
    Typed("kzText11", {13, 18.5}, kPGothic, 11),
    LinePair{.first = "kzText13", .second = "kzText14", .split = PairSplit::BothSetWithoutThird, .column = 13,
             .face = kPGothic, .size = 11, .firstLine = 19.5, .secondLine = 20.5, .joinedLine = 20.5,
             .joinedAlign = 22, .third = "kzText12", .thirdLine = 19.5},
    Typed("kzText15", {18, 21.5}, kPGothic, 11),
    Typed("kzText1", {53, 16.5}, kPGothic, 11),
    Typed("kzText3", {45, 17.5}, kPGothic, 11),
    Typed("kzText4", {45, 18.5}, kPGothic, 11),
    LinePair{.first = "kzText6", .second = "kzText7", .split = PairSplit::BothSetWithoutThird, .column = 45,
             .face = kPGothic, .size = 11, .firstLine = 19.5, .secondLine = 20.5, .secondAlign = 22,
             .joinedLine = 20.5, .joinedAlign = 22, .third = "kzText5", .thirdLine = 19.51},
    Typed("kzText8", {50, 21.5}, kPGothic, 11),
    PlacedGoods{.count = 6, .column = 13, .firstLine = 5, .face = kPGothic, .size = 11, .smallSize = 10,
                .shiftWhenLine5Empty = true},
    Packages({{42, 80}, 10}, kGothic, 12),
    Weight({{42, 80}, 13}, kGothic, 12),
    CreationDate{kPGothic, 14, 1.2, 19.5, 20, 26, 32, 1.4, 10},
    PlacedAmount{{{46, -50}, 6}, kGothic, 11, 11},
};

// Daiichi: the sender above the consignee on the left, address lines 2 and 3 joined, the
// names always on two lines (the sender's line 1 as typed), five goods lines in 10 points.
inline constexpr PlacedStep kDaiichi[] = {
    Typed("kzText1", {27, 15.7}, kPGothic, 10),
    Typed("kzText3", {26, 16.5}, kPGothic, 11),
    JoinedBoxes("kzText4", "kzText5", "", {16, 17.7}, kPGothic, 11),
    LinePair{.first = "kzText6", .second = "kzText7", .column = 16, .face = kPGothic, .size = 11, .firstLine = 19,
             .secondLine = 20, .secondAlign = 22, .firstAsTyped = true},
    Typed("kzText8", {22, 21}, kPGothic, 11),
    Typed("kzText9", {25, 8}, kPGothic, 11),
    Typed("kzText10", {16, 9}, kPGothic, 11),
    JoinedBoxes("kzText11", "kzText12", "", {16, 10}, kPGothic, 11),
    LinePair{.first = "kzText13", .second = "kzText14", .column = 16, .face = kPGothic, .size = 11,
             .firstLine = 12, .secondLine = 13, .secondAlign = 20},
    Typed("kzText15", {22, 14}, kPGothic, 11),
    PlacedGoods{.count = 5, .column = 56, .firstLine = 11, .face = kPGothic, .size = 10},
    Packages({{48, 80}, 14}, kGothic, 12),
    Weight({{48.5, 80}, {16, 90}}, kGothic, 11),
    CreationDate{kPGothic, 12, 4, 14.4, 14.4, 19.5, 24.4, 0, 6},
    PlacedAmount{{{31, -50}, 6.5}, kGothic, 10, 10},
};

// Kangaroo and Niigata: the sender on the right, the consignee on the left; a name line
// 1 that is empty brings line 2 up half a line.
inline constexpr PlacedStep kKangaroo[] = {
    Typed("kzText1", {38, 16}, kPGothic, 11),
    Typed("kzText3", {37, 17}, kPGothic, 11),
    Typed("kzText4", {37, 18}, kPGothic, 11),
    Typed("kzText5", {37, 19}, kPGothic, 11),
    LinePair{.first = "kzText6", .second = "kzText7", .split = PairSplit::FirstSet, .column = 37, .face = kPGothic,
             .size = 11, .firstLine = 20.5, .secondLine = 21.5, .secondAlign = 20, .joinedLine = 21,
             .joinedAlign = 20},
    Typed("kzText8", {40, 14.5}, kPGothic, 11),
    Typed("kzText9", {11, 16}, kPGothic, 11),
    Typed("kzText10", {10, 17}, kPGothic, 11),
    Typed("kzText11", {10, 18}, kPGothic, 11),
    Typed("kzText12", {10, 19}, kPGothic, 11),
    LinePair{.first = "kzText13", .second = "kzText14", .split = PairSplit::FirstSet, .column = 10,
             .face = kPGothic, .size = 11, .firstLine = 20.5, .secondLine = 21.5, .secondAlign = 20,
             .joinedLine = 21, .joinedAlign = 20},
    Typed("kzText15", {14, 14.5}, kPGothic, 11),
    PlacedGoods{.count = 6, .column = 10, .firstLine = 6, .face = kPGothic, .size = 11, .smallSize = 10},
    Packages({{60, 80}, 21}, kGothic, 12),
    Weight({{67, 20}, {19, 80}}, kGothic, 12),
    CreationDate{kPGothic, 12, 3.2, 13.8, 14.4, 21.5, 28.4, 0, 10},
    PlacedAmount{{{50, -50}, 11.4}, kGothic, 12, 11},
};

// Niigata prints no amount.
inline constexpr PlacedStep kNiigata[] = {
    Typed("kzText1", {36, 15}, kPGothic, 11),
    Typed("kzText3", {35, 15.9}, kPGothic, 11),
    Typed("kzText4", {35, 16.8}, kPGothic, 11),
    Typed("kzText5", {35, 17.7}, kPGothic, 11),
    LinePair{.first = "kzText6", .second = "kzText7", .split = PairSplit::FirstSet, .column = 35.1,
             .face = kPGothic, .size = 11, .firstLine = 20.3, .secondLine = 21.3, .secondAlign = 20,
             .joinedLine = 20.8, .joinedAlign = 20},
    Typed("kzText8", {39, 18.8}, kPGothic, 11),
    Typed("kzText9", {12, 15}, kPGothic, 11),
    Typed("kzText10", {11, 15.9}, kPGothic, 11),
    Typed("kzText11", {11, 16.8}, kPGothic, 11),
    Typed("kzText12", {11, 17.7}, kPGothic, 11),
    LinePair{.first = "kzText13", .second = "kzText14", .split = PairSplit::FirstSet, .column = 11,
             .face = kPGothic, .size = 11, .firstLine = 20.3, .secondLine = 21.3, .secondAlign = 20,
             .joinedLine = 20.8, .joinedAlign = 20},
    Typed("kzText15", {15, 18.8}, kPGothic, 11),
    PlacedGoods{.count = 6, .column = 11.5, .firstLine = 6, .face = kPGothic, .size = 11, .smallSize = 10},
    Packages({{56, 80}, 20}, kGothic, 12),
    Weight({{64, 20}, {18, 80}}, kGothic, 12),
    CreationDate{kPGothic, 12, 3, 14, 14.8, 19.5, 24.4, 0, 10},
};

}  // namespace tarvex::carriers::regional
