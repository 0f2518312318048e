#pragma once

#include <span>

#include "forms/carriers/layout/layout_rules.h"
#include "forms/carriers/layout/party_block.h"
#include "forms/carriers/layout/shipment_fields.h"

// Where the Pelican waybill takes each field: layout columns (1/10 inch) and lines (1/6
// inch), faces and point sizes. The JP Express waybill is the same page with its items
// closer together, no collect amount, and circles for A and B where the Pelican page
// shows messages. Never bold.
namespace tarvex::carriers::pelican {

inline constexpr std::array<double, 7> kPostcodeColumns{16, 19, 22.5, 26.7, 29.7, 32.7, 36};

// A one-line name: 12 points below 12 characters, 14 points 40 twips higher below 10,
// 16 points 100 twips higher below 8; aligned to 19 bytes only with Check4 ticked.
inline constexpr FitTest kOneLineNameTests[] = {Shorter(12, 12), Shorter(10, 14, -40), Shorter(8, 16, -100)};
inline constexpr ByteAlignment kNameAlignment{19, 19, 14, 14, true};

inline constexpr PartyBlock kRecipient{
    .fields = kConsigneeFields,
    .postcodeFace = kGothic,
    .postcodeSize = 20,
    .postcodeColumns = kPostcodeColumns,
    .postcodeLine = 1.6,
    .phoneSize = 13,
    .phoneColumn = 15,
    .phoneLine = 11.5,
    .addressFace = kGothic,
    .addressSize = 12,
    .addressColumn = 14,
    .joinedMeasure = Measure::kCharacters,
    .joinedBelow = 0,
    .joinedLine = 0,
    .line1Line = 4,
    .line1Fit = {},
    .line2Line = 6,
    .indentBelow = 0,
    .indentBlanks = 0,
    .line2Fit = {},
    .shiftAbove = 0,
    .shiftColumn = 0,
    .thirdLine = ThirdLine::kOwnLine,
    .pairLine2 = 0,
    .line3Line = 8,
    .line3Size = 0,
    .oneLineFit = {9, kOneLineNameTests},
    .oneLineAlignment = kNameAlignment,
    .name2WidthAsTyped = false,
    .oneLineLine = 10,
    .twoLineSize = 10,
    .nameColumn = 14,
    .name1Line = 9,
    .name2Line = 10,
};

// The sender: its own lines; its address squeezes lines 2 and 3 into 11 points when
// line 3 is set; its second name line stands a column further right, a point larger.
inline constexpr PartyBlock Sender() {
  PartyBlock block = kRecipient;
  block.fields = kSenderFields;
  block.postcodeLine = 13;
  block.phoneLine = 20.5;
  block.line1Line = 15;
  block.line2Line = 17;
  block.thirdLine = ThirdLine::kBelowSecond;
  block.pairLine2 = 16.5;
  block.pairSize = 11;
  block.line3Line = 17.4;
  block.oneLineFit = {11, kOneLineNameTests};
  block.oneLineLine = 19;
  block.name1Line = 18.3;
  block.name2Line = 19.2;
  block.name2Column = 15;
  block.name2Size = 11;
  return block;
}
inline constexpr PartyBlock kSender = Sender();

inline constexpr std::string_view kMarkMessageTitle = "確認のご案内";

inline constexpr MarkRow kTimeSlotMarks[] = {
    {.codes = "13 15 17 19 21",
     .mark = "",
     .message = "「{code}時～」の指定は見つかりませんでした　再確認が必要です"},
    {"01 10 11", "●午前", 40, 6.7},
    {"12", "●⑫", 40, 8.2},
    {"14", "●⑭", 40, 9.7},
    {"16", "●⑯", 40, 11.2},
    {"18", "●⑱", 40, 12.7},
    {"20", "●⑳", 40, 14.2},
};
inline constexpr MarkRow kServiceMarks[] = {
    {"150 151", "●凍", 48.2, 13.9},
    {"140 141", "●蔵", 45.5, 13.9},
    {"030 031 141 151", "●空", 45.5, 11.9},
};
inline constexpr MarkRow kHandlingMessages[] = {
    {.codes = "A", .mark = "", .message = "「ワレモノ」の指定はペリカンでは見つかりませんでした", .dialogPassOnly = true},
    {.codes = "B", .mark = "", .message = "「食品/なまもの」の指定はペリカンでは見つかりませんでした", .dialogPassOnly = true},
    {.codes = "C", .mark = "", .message = "「精密機器」の指定はペリカンでは見つかりませんでした", .dialogPassOnly = true},
};
inline constexpr MarkRow kHandlingMarks[] = {
    {"E", "●ｺﾞﾙﾌ", 45.5, 10, 18},
    {"F", "●ｽｷｰ", 48.2, 10, 18},
};

struct PelicanTables {
  PartyBlock recipient;
  PartyBlock sender;
  GoodsLines goods;
  CreationDate created;
  bool amount;                          // the collect amount, right-aligned in six places
  std::span<const MarkRow> circles;     // letters printed before the designation gate
  std::span<const MarkRow> messages;    // the letters' messages, on the dialog pass
};

inline constexpr double kAmountSize = 10;
inline constexpr double kAmountColumn = 56;
inline constexpr double kAmountLine = 10.5;
inline constexpr std::size_t kAmountWidth = 6;
inline constexpr DeliveryDate kDelivery{kPGothic, 12, 4.5, 44.5, 48.5};
inline constexpr CodeMarks kTimeSlots{"帯", 2, "VSFlexGrid4", 18, kTimeSlotMarks, kMarkMessageTitle};
inline constexpr CodeMarks kServices{"種", 3, "VSFlexGrid5", 18, kServiceMarks, kMarkMessageTitle};

inline constexpr PelicanTables kPelican{
    .recipient = kRecipient,
    .sender = kSender,
    .goods = {{}, 9, 56, 6},
    .created = {kPGothic, 10, 2.5, 39.5, 40.8, 45, 49, 0, 9},
    .amount = true,
    .circles = {},
    .messages = kHandlingMessages,
};

// JP Express: A and B print white circles, whatever Check1 holds; only C keeps its message.
inline constexpr MarkRow kCircles[] = {
    {.codes = "A", .mark = "○", .column = 56, .line = 9, .size = 12, .face = kGothic, .plain = true},
    {.codes = "B", .mark = "○", .column = 60, .line = 9, .size = 12, .face = kGothic, .plain = true},
};
inline constexpr PelicanTables kJpExpress{
    .recipient = kRecipient,
    .sender = kSender,
    .goods = {{}, 9, 56, 6, 0.9},
    .created = kPelican.created,
    .amount = false,
    .circles = kCircles,
    .messages = std::span<const MarkRow>(kHandlingMessages).subspan(2),
};

}  // namespace tarvex::carriers::pelican
