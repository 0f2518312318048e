#pragma once

#include <array>

#include "forms/carriers/layout/layout_rules.h"
#include "forms/carriers/layout/placed_fields.h"

// Where the parcel tags print each field, in printing order: layout columns (1/10 inch)
// and lines (1/6 inch), plus twips where the stock asks for them. Every text is bold (the
// form's base font). quilmar prints the same tags.
namespace tarvex::carriers::tags {

// Chuetsu: both parties at column 8, names on two lines unless line 1 is empty, five
// goods lines that move down half a line without goods line 5, the month and day.
inline constexpr PlacedStep kChuetsu[] = {
    Typed("kzText3", {8, 8}, kPGothic, 11),
    JoinedBoxes("kzText4", "kzText5", "", {8, 9}, kPGothic, 11),
    LinePair{.first = "kzText6", .second = "kzText7", .split = PairSplit::FirstSet, .column = 8, .face = kPGothic,
             .size = 11, .firstLine = 10, .secondLine = 11, .joinedLine = 10.5},
    Typed("kzText10", {8, 4}, kPGothic, 11),
    JoinedBoxes("kzText11", "kzText12", "", {8, 5}, kPGothic, 11),
    LinePair{.first = "kzText13", .second = "kzText14", .split = PairSplit::FirstSet, .column = 8,
             .face = kPGothic, .size = 11, .firstLine = 6, .secondLine = 7, .joinedLine = 6.5},
    PlacedGoods{.count = 5, .column = 8, .firstLine = 12, .face = kPGothic, .size = 11, .smallSize = 10,
                .shiftWhenLine5Empty = true},
    Packages({{37, 80}, 10}, kGothic, 12),
    CreationDate{.face = kPGothic, .size = 10, .line = 5, .monthColumn = 38, .dayColumn = 43, .withYear = false},
};

// Daiichi: the sender's postcode and address line 1 on one line, its names joined; the
// consignee's joined name a little below its first name line; goods lines 1 and 2 on
// two lines when both are set, else joined.
inline constexpr PlacedStep kDaiichi[] = {
    JoinedBoxes("kzText1", "kzText3", " ", {7, 9.5}, kPGothic, 10),
    JoinedBoxes("kzText4", "kzText5", "", {7, 10.5}, kPGothic, 10),
    JoinedBoxes("kzText6", "kzText7", "", {7, 11.5}, kPGothic, 10),
    Typed("kzText8", {7, 12.5}, kPGothic, 10),
    TrimmedBox("kzText9", {7, 0.8}, kPGothic, 10),
    Typed("kzText10", {7, 1.7}, kPGothic, 10),
    JoinedBoxes("kzText11", "kzText12", "", {7, 2.7}, kPGothic, 10),
    LinePair{.first = "kzText13", .second = "kzText14", .split = PairSplit::FirstSet, .column = 7,
             .face = kPGothic, .size = 10, .firstLine = 3.7, .secondLine = 4.7, .joinedLine = 4.0},
    Typed("kzText15", {33, 5.7}, kPGothic, 10),
    LinePair{.first = "kzText16", .second = "kzText17", .split = PairSplit::BothSet, .column = 7, .face = kPGothic,
             .size = 11, .firstLine = 6.7, .secondLine = 7.7, .joinedLine = 7.2},
    Packages({{34, 80}, 7.2}, kGothic, 12),
    CreationDate{.face = kPGothic, .size = 9, .line = 14.5, .monthColumn = 27, .dayColumn = 32, .withYear = false},
};

// Sagawa single sheet: the sender's address and telephone only after a Yes; goods lines
// on five lines, or on six closer ones when goods line 6 is set.
inline constexpr std::array<Spot, 6> kSagawaSixGoodsLines{
    {{2.9, 1.5}, {3, 2.3}, {3, 3.2}, {3, 4.1}, {3, 5.0}, {3, 5.9}}};

inline constexpr PlacedStep kSagawa[] = {
    PlacedField{.from = From::Joined, .box = "kzText3", .at = {13, 20.2}, .face = kPGothic, .size = 8,
                .when = When::AnsweredYes, .second = "kzText4", .third = "kzText5"},
    TrimmedBox("kzText6", {13, 20.8}, kPGothic, 11),
    TrimmedBox("kzText7", {13, 21.7}, kPGothic, 11),
    PlacedField{.from = From::Box, .box = "kzText8", .at = {13, 22.6}, .face = kPGothic, .size = 9,
                .when = When::AnsweredYes},
    Typed("kzText9", {3, 7.2}, kPGothic, 8),
    Typed("kzText10", {3, 8.3}, kPGothic, 11),
    Typed("kzText11", {3, 9.3}, kPGothic, 11),
    LinePair{.first = "kzText13", .second = "kzText14", .split = PairSplit::BothSetWithoutThird, .column = 3,
             .face = kPGothic, .size = 11, .firstLine = 10.3, .secondLine = 11.3, .joinedLine = 11.3,
             .third = "kzText12", .thirdLine = 10.3},
    Typed("kzText15", {3, 12.3}, kPGothic, 11),
    PlacedGoods{.count = 5, .column = 3, .firstLine = 1.5, .face = kPGothic, .size = 11, .smallSize = 10,
                .when = GoodsWhen::Line6Empty},
    PlacedGoods{.count = 6, .face = kPGothic, .size = 10, .when = GoodsWhen::Line6Set, .places = kSagawaSixGoodsLines},
    Packages({{33.8, 80}, 4.8}, kGothic, 12),
};

// Seino continuous: address lines 2 and 3 and the sender's names joined, the
// consignee's joined name at line 4; the month and day in the size of the year.
inline constexpr PlacedStep kSeino[] = {
    Typed("kzText1", {8, 9.5}, kPGothic, 9),
    Typed("kzText3", {8, 10.5}, kPGothic, 10),
    JoinedBoxes("kzText4", "kzText5", "", {8, 11.5}, kPGothic, 10),
    JoinedBoxes("kzText6", "kzText7", "", {8, 12.5}, kPGothic, 10),
    Typed("kzText8", {8, 13.5}, kPGothic, 10),
    Typed("kzText9", {8, 0.8}, kPGothic, 9),
    Typed("kzText10", {8, 1.7}, kPGothic, 10),
    JoinedBoxes("kzText11", "kzText12", "", {8, 2.7}, kPGothic, 10),
    LinePair{.first = "kzText13", .second = "kzText14", .split = PairSplit::FirstSet, .column = 8,
             .face = kPGothic, .size = 10, .firstLine = 3.7, .secondLine = 4.7, .joinedLine = 4},
    Typed("kzText15", {8, 5.7}, kPGothic, 10),
    Packages({{34, 80}, 11}, kGothic, 12),
    CreationDate{.face = kPGothic, .size = 9, .line = 8.3, .yearColumn = 30, .eraYearColumn = 31,
                 .monthColumn = 35, .dayColumn = 38.5, .yearSize = 8, .dayInYearSize = true},
};

// Seino handwriting style: every address and name line on a line of its own.
inline constexpr PlacedStep kSeinoHandwritten[] = {
    Typed("kzText1", {8, 12}, kPGothic, 11),
    Typed("kzText3", {8, 13}, kPGothic, 12),
    TrimmedBox("kzText4", {8, 14}, kPGothic, 12),
    TrimmedBox("kzText5", {8, 15}, kPGothic, 12),
    TrimmedBox("kzText6", {8, 16}, kPGothic, 12),
    TrimmedBox("kzText7", {8, 17}, kPGothic, 12),
    Typed("kzText8", {15, 18}, kPGothic, 12),
    Typed("kzText9", {8, 3}, kPGothic, 11),
    Typed("kzText10", {8, 4}, kPGothic, 12),
    TrimmedBox("kzText11", {8, 5}, kPGothic, 12),
    TrimmedBox("kzText12", {8, 6}, kPGothic, 12),
    TrimmedBox("kzText13", {8, 7}, kPGothic, 12),
    TrimmedBox("kzText14", {8, 8}, kPGothic, 12),
    Typed("kzText15", {15, 9.5}, kPGothic, 12),
    Packages({{44, 80}, 3.8}, kGothic, 12),
    CreationDate{.face = kPGothic, .size = 10, .line = 2, .yearColumn = 40, .eraYearColumn = 41,
                 .monthColumn = 46, .dayColumn = 51, .yearSize = 8, .dayInYearSize = true},
};

// Sagawa continuous: the sender only after a Yes (never its postcode), the consignee by
// the address-3 name rule with the joined names a little low.
inline constexpr PlacedStep kSagawaContinuous[] = {
    PlacedField{.from = From::Joined, .box = "kzText3", .at = {13, 22.3}, .face = kPGothic, .size = 8,
                .when = When::AnsweredYes, .second = "kzText4", .third = "kzText5"},
    PlacedField{.from = From::Trimmed, .box = "kzText6", .at = {13, 23}, .face = kPGothic, .size = 11,
                .when = When::AnsweredYes},
    PlacedField{.from = From::Trimmed, .box = "kzText7", .at = {13, 24}, .face = kPGothic, .size = 11,
                .when = When::AnsweredYes},
    PlacedField{.from = From::Box, .box = "kzText8", .at = {13, 25}, .face = kPGothic, .size = 9,
                .when = When::AnsweredYes},
    Typed("kzText9", {13, 10.4}, kPGothic, 8),
    Typed("kzText10", {13, 11.5}, kPGothic, 11),
    Typed("kzText11", {13, 12.5}, kPGothic, 11),
    LinePair{.first = "kzText13", .second = "kzText14", .split = PairSplit::BothSetWithoutThird, .column = 13,
             .face = kPGothic, .size = 11, .firstLine = 13.5, .secondLine = 14.5, .joinedLine = 14.7,
             .third = "kzText12", .thirdLine = 13.5},
    Typed("kzText15", {13, 15.9}, kPGothic, 10),
    Packages({{40, 80}, 13}, kGothic, 14),
};

}  // namespace tarvex::carriers::tags
