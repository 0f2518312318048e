#pragma once

#include <array>

#include "forms/carriers/layout/layout_rules.h"
#include "forms/carriers/layout/party_block.h"
#include "forms/carriers/layout/shipment_fields.h"

// Where the Yamato waybill (normal, cool and collect stock) takes each field: layout
// columns (1/10 inch) and lines (1/6 inch), faces and point sizes. quilmar prints the
// same stock with a few older positions and tables.
namespace tarvex::carriers::yamato {

// A text at a place, in a size (the face in effect).
struct Place {
  double column;
  double line;
  double size;
};

struct YamatoTables {
  PartyBlock consignee;
  PartyBlock sender;
  GoodsLines goods;
  CreationDate created;
  Place amount;  // right-aligned in amountWidth characters of ＭＳ ゴシック
  std::size_t amountWidth;
  bool amountOnCool;  // the collect amount also on cool stock
  DeliveryDate delivery;
  CodeMarks timeSlots;
  CodeMarks services;
  std::span<const MarkRow> handlingMessages;  // on every stock
  std::span<const MarkRow> handlingMarks;     // not on cool stock
  double handlingSize;
  Place branchCode;    // Label9's Tag
  Place customerCode;  // Label10's Tag; size 0: not printed
};

inline constexpr std::array<double, 7> kPostcodeColumns{17, 20, 23, 27, 30, 33, 36};

inline constexpr FitTest kOneLineNameTests[] = {Shorter(17, 10.5), Shorter(16, 11), Shorter(15, 12),
                                                Shorter(14, 13),   Shorter(13, 14), Shorter(12, 15),
                                                Shorter(9, 16),    Shorter(7, 17)};
inline constexpr FitTest kAddressLine1Tests[] = {Longer(15, 11), Longer(17, 10.5)};
inline constexpr FitTest kConsigneeLine2Tests[] = {Longer(23, 11), Longer(25, 10)};

inline constexpr PartyBlock kConsignee{
    .fields = kConsigneeFields,
    .postcodeFace = kGothic,
    .postcodeSize = 22,
    .postcodeColumns = kPostcodeColumns,
    .postcodeLine = 2.4,
    .phoneSize = 18,
    .phoneColumn = 17,
    .phoneLine = 5,
    .addressFace = kPGothic,
    .addressSize = 12,
    .addressColumn = 15,
    .joinedMeasure = Measure::kCharacters,
    .joinedBelow = 15,
    .joinedLine = 7.5,
    .line1Line = 7.5,
    .line1Fit = {0, kAddressLine1Tests},
    .line2Line = 9.5,
    .indentBelow = 10,
    .indentBlanks = 5,
    .line2Fit = {0, kConsigneeLine2Tests},
    .shiftAbove = 21,
    .shiftColumn = 13,
    .thirdLine = ThirdLine::kOwnLine,
    .pairLine2 = 0,
    .line3Line = 11.5,
    .line3Size = 12,
    .oneLineFit = {10, kOneLineNameTests},
    .oneLineAlignment = {18, 18, 14, 15},
    .oneLineLine = 13.4,
    .twoLineSize = 0,
    .nameColumn = 15,
    .name1Line = 13,
    .name2Line = 14,
};

inline constexpr PartyBlock kSender{
    .fields = kSenderFields,
    .postcodeFace = kGothic,
    .postcodeSize = 22,
    .postcodeColumns = kPostcodeColumns,
    .postcodeLine = 15.3,
    .phoneSize = 18,
    .phoneColumn = 17,
    .phoneLine = 17.5,
    .addressFace = kPGothic,
    .addressSize = 12,
    .addressColumn = 15,
    .joinedMeasure = Measure::kCharacters,
    .joinedBelow = 15,
    .joinedLine = 19.8,
    .line1Line = 19.8,
    .line1Fit = {0, kAddressLine1Tests},
    .line2Line = 21.8,
    .indentBelow = 10,
    .indentBlanks = 5,
    .line2Fit = {},
    .shiftAbove = 0,
    .shiftColumn = 0,
    .thirdLine = ThirdLine::kBelowSecond,
    .pairLine2 = 21,
    .line3Line = 22,
    .line3Size = 0,
    .oneLineFit = {10, kOneLineNameTests},
    .oneLineAlignment = {18, 18, 14, 15},
    .oneLineLine = 23.4,
    .twoLineSize = 0,
    .nameColumn = 15,
    .name1Line = 23,
    .name2Line = 23.9,
};

inline constexpr MarkRow kTimeSlotMarks[] = {
    {.codes = "13 15 17 19 21",
     .mark = "",
     .message = "「{code}時～」の指定は見つかりませんでした　再確認が必要です"},
    {"01 10 11", "●午前", 69, 2.2},
    {"12", "●⑫", 69, 4.2},
    {"14", "●⑭", 69, 6.2},
    {"16", "●⑯", 69, 8.2},
    {"18", "●⑱", 69, 10.2},
    {"20", "●⑳", 69, 12.2},
};
inline constexpr MarkRow kServiceMarks[] = {
    {"150 151", "●凍", 66, 14.2},
    {"140 141", "●蔵", 70, 14.2},
    {"030 031 141 151", "●空", 46, 12.2, 18, true},
};
inline constexpr MarkRow kHandlingMessages[] = {
    {.codes = "C",
     .mark = "",
     .message = "「精密機器」の指定はクロネコで見つかりませんでした",
     .dialogPassOnly = true},
};
inline constexpr MarkRow kHandlingMarks[] = {
    {"A", "●ﾜﾚ", 43, 7},
    {"B", "●ﾅﾏ", 47, 7},
    {"E", "●ｺﾞﾙﾌ", 39, 12.3, 18, true},
    {"F", "●ｽｷｰ", 42, 12.3, 18, true},
};
inline constexpr std::string_view kMarkMessageTitle = "確認のご案内";

inline constexpr YamatoTables kYamato{
    .consignee = kConsignee,
    .sender = kSender,
    .goods = {kPGothic, 12, 40, 8},
    .created = {kPGothic, 10, 4.1, 39.2, 41.1, 45.3, 49.3},
    .amount = {63.8, 19, 26},
    .amountWidth = 6,
    .amountOnCool = false,
    .delivery = {kPGothic, 14, 5.5, 57, 63},
    .timeSlots = {"帯", 2, "VSFlexGrid4", 22, kTimeSlotMarks, kMarkMessageTitle},
    .services = {"種", 3, "VSFlexGrid5", 22, kServiceMarks, kMarkMessageTitle},
    .handlingMessages = kHandlingMessages,
    .handlingMarks = kHandlingMarks,
    .handlingSize = 12,
    .branchCode = {39, 18.8, 13},
    .customerCode = {39, 20.8, 13},
};

// quilmar: the consignee postcode a tenth of a line lower, address line 1 never resized,
// its own one-line name tables, the sender block in the face of its postcode row with
// its address a little lower, the marks a tenth of a line lower, the amount on cool
// stock too, and the origin branch code alone.
inline constexpr FitTest kQuilmarConsigneeNameTests[] = {Shorter(18, 11), Shorter(17, 12), Shorter(16, 13),
                                                         Shorter(15, 14), Shorter(14, 15), Shorter(9, 16),
                                                         Shorter(7, 17)};
inline constexpr FitTest kQuilmarSenderNameTests[] = {Shorter(12, 12), Shorter(10, 14), Shorter(8, 15)};

inline constexpr PartyBlock QuilmarConsignee() {
  PartyBlock block = kConsignee;
  block.postcodeLine = 2.5;
  block.line1Fit = {};
  block.oneLineFit = {10, kQuilmarConsigneeNameTests};
  return block;
}
inline constexpr PartyBlock QuilmarSender() {
  PartyBlock block = kSender;
  block.addressFace = {};
  block.joinedLine = 20;
  block.line1Line = 20;
  block.line1Fit = {};
  block.line2Line = 22;
  block.oneLineFit = {10, kQuilmarSenderNameTests};
  return block;
}

inline constexpr MarkRow kQuilmarTimeSlotMarks[] = {
    kTimeSlotMarks[0],     {"01 10 11", "●午前", 69, 2.3}, {"12", "●⑫", 69, 4.3},  {"14", "●⑭", 69, 6.3},
    {"16", "●⑯", 69, 8.3}, {"18", "●⑱", 69, 10.3},         {"20", "●⑳", 69, 12.3},
};
inline constexpr MarkRow kQuilmarServiceMarks[] = {
    {"150 151", "●凍", 66, 14.3},
    {"140 141", "●蔵", 70, 14.3},
    {"030 031 141 151", "●空", 46, 12.3, 18, true},
};

inline constexpr YamatoTables QuilmarYamato() {
  YamatoTables tables = kYamato;
  tables.consignee = QuilmarConsignee();
  tables.sender = QuilmarSender();
  tables.amountOnCool = true;
  tables.timeSlots.rows = kQuilmarTimeSlotMarks;
  tables.services.rows = kQuilmarServiceMarks;
  tables.branchCode = {39, 19, 13};
  tables.customerCode = {0, 0, 0};
  return tables;
}
inline constexpr YamatoTables kQuilmarYamato = QuilmarYamato();

}  // namespace tarvex::carriers::yamato
