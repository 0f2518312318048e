#pragma once

#include <array>

#include "forms/carriers/layout/layout_rules.h"
#include "forms/carriers/layout/party_block.h"
#include "forms/carriers/layout/shipment_fields.h"

// Where the Fukuyama waybill takes each field: layout columns (1/10 inch) and lines
// (1/6 inch), faces and point sizes.
namespace tarvex::carriers::fukuyama {

inline constexpr std::array<double, 7> kPostcodeColumns{14.5, 17.5, 20.4, 25.8, 28.7, 31.7, 34.6};

inline constexpr FitTest kConsigneeLine2Tests[] = {Longer(23, 11), Longer(25, 10)};
inline constexpr FitTest kConsigneeNameTests[] = {Shorter(18, 11), Shorter(17, 12), Shorter(16, 13),
                                                  Shorter(15, 14), Shorter(14, 15), Shorter(9, 16),
                                                  Shorter(7, 17)};
inline constexpr FitTest kSenderNameTests[] = {Shorter(12, 12), Shorter(10, 14), Shorter(8, 15)};

inline constexpr PartyBlock kConsignee{
    .fields = kConsigneeFields,
    .postcodeFace = kGothic,
    .postcodeSize = 20,
    .postcodeColumns = kPostcodeColumns,
    .postcodeLine = 2.5,
    .phoneSize = 18,
    .phoneColumn = 17,
    .phoneLine = 4.5,
    .addressFace = kPGothic,
    .addressSize = 12,
    .addressColumn = 10,
    .joinedMeasure = Measure::kCharacters,
    .joinedBelow = 15,
    .joinedLine = 6.5,
    .line1Line = 6.5,
    .line1Fit = {},
    .line2Line = 8.5,
    .indentBelow = 10,
    .indentBlanks = 3,
    .line2Fit = {12, kConsigneeLine2Tests},
    .shiftAbove = 21,
    .shiftColumn = 13,
    .thirdLine = ThirdLine::kOwnLine,
    .pairLine2 = 0,
    .line3Line = 10.5,
    .line3Size = 12,
    .oneLineFit = {10, kConsigneeNameTests},
    .oneLineAlignment = {18, 18, 9, 10},
    .oneLineLine = 12.4,
    .twoLineSize = 12,
    .nameColumn = 10,
    .name1Line = 12,
    .name2Line = 13,
};

// The sender's address and names print in the fixed-pitch face. A one-line name is
// tested against 18 bytes but filled to 13, so one of 14 to 17 bytes gets no blanks and
// prints whole at the aligned column.
inline constexpr PartyBlock kSender{
    .fields = kSenderFields,
    .postcodeFace = kGothic,
    .postcodeSize = 20,
    .postcodeColumns = kPostcodeColumns,
    .postcodeLine = 14.5,
    .phoneSize = 18,
    .phoneColumn = 17,
    .phoneLine = 16.5,
    .addressFace = kGothic,
    .addressSize = 12,
    .addressColumn = 10,
    .joinedMeasure = Measure::kBytes,
    .joinedBelow = 35,
    .joinedLine = 18.5,
    .line1Line = 18,
    .line1Fit = {},
    .line2Line = 19,
    .indentBelow = 10,
    .indentBlanks = 5,
    .line2Fit = {},
    .shiftAbove = 0,
    .shiftColumn = 0,
    .thirdLine = ThirdLine::kAppended,
    .pairLine2 = 0,
    .line3Line = 0,
    .line3Size = 0,
    .oneLineFit = {10, kSenderNameTests},
    .oneLineAlignment = {18, 13, 9, 10},
    .oneLineLine = 20.8,
    .twoLineSize = 12,
    .nameColumn = 10,
    .name1Line = 20.1,
    .name2Line = 21.1,
};

inline constexpr GoodsLines kGoods{kPGothic, 12, 40, 8};
inline constexpr double kBillingSize = 9;
inline constexpr double kBillingColumn = 42;
inline constexpr double kBillingPhoneLine = 14.1;
inline constexpr double kCompanyNameLine = 15.1;
inline constexpr CreationDate kCreated{kPGothic, 12, 1, 6, 8, 12.7, 17.6};
inline constexpr DeliveryDate kDelivery{kPGothic, 12, 4.5, 39.8, 44.8};

// Odd hours take the mark of the even hour below them; no code shows a message.
inline constexpr MarkRow kTimeSlotMarks[] = {
    {"01 10 11", "●午前", 56, 4}, {"12 13", "●⑫", 58.5, 4},    {"14 15", "●⑭", 60.9, 4},
    {"16 17", "●⑯", 63.3, 4},     {"18 19 20", "●⑱", 65.7, 4},
};
inline constexpr MarkRow kServiceMarks[] = {
    {"140 141 150 151", "●凍", 34, 22.3},
};
inline constexpr CodeMarks kTimeSlots{"帯", 2, "VSFlexGrid4", 18, kTimeSlotMarks, {}};
inline constexpr CodeMarks kServices{"種", 3, "VSFlexGrid5", 12, kServiceMarks, {}};

// The number of packages, right-aligned in three full-width places.
inline constexpr double kPackagesSize = 12;
inline constexpr double kPackagesColumn = 38;
inline constexpr double kPackagesLine = 21.6;
inline constexpr std::size_t kPackagesWidth = 3;

// The origin branch code, one character per box.
inline constexpr double kBranchCodeSize = 16;
inline constexpr double kBranchCodeColumns[] = {22.2, 25, 27.6};
inline constexpr int kBranchCodeCharacters[] = {1, 2, 3};
inline constexpr CharacterBoxes kBranchCode{kBranchCodeColumns, kBranchCodeCharacters, 1};

}  // namespace tarvex::carriers::fukuyama
