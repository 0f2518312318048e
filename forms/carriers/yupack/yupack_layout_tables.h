#pragma once

#include <array>
#include <span>

#include "forms/carriers/fukuyama/fukuyama_layout_tables.h"
#include "forms/carriers/layout/layout_rules.h"
#include "forms/carriers/layout/party_block.h"
#include "forms/carriers/layout/shipment_fields.h"

// Where the Yu-Pack waybills (ordinary and freight collect) take each field: layout
// columns (1/10 inch) and lines (1/6 inch), faces and point sizes. Nothing prints bold.
// The two stocks differ only in these numbers and in the ordinary stock's indent of a
// short address line 2.
namespace tarvex::carriers::yupack {

inline constexpr std::string_view kMessageTitle = "確認のご案内";

// What differs between the two stocks in the consignee block.
struct ConsigneePlaces {
  std::array<double, 7> postcodeColumns;
  double postcodeLine;
  double addressColumn;
  double addressLine;
  double line2Line;
  std::size_t indentBlanks;
  double phoneLine;
};

// The consignee: postcode boxes in 22 points, the address in 12 (one joined line below
// 15 characters), a line 2 beyond 21 characters from column 13 and smaller beyond 23 and
// 25, a one-line name sized by its length and right-aligned to 18 bytes, the telephone
// narrowed in 17 points.
inline constexpr PartyBlock Consignee(const ConsigneePlaces& at) {
  return {
      .fields = kConsigneeFields,
      .postcodeFace = kGothic,
      .postcodeSize = 22,
      .postcodeColumns = at.postcodeColumns,
      .postcodeLine = at.postcodeLine,
      .phoneSize = 17,
      .phoneColumn = 24,
      .phoneLine = at.phoneLine,
      .narrowPhone = true,
      .addressFace = kPGothic,
      .addressSize = 12,
      .addressColumn = at.addressColumn,
      .joinedMeasure = Measure::kCharacters,
      .joinedBelow = 15,
      .joinedLine = at.addressLine,
      .line1Line = at.addressLine,
      .line1Fit = {},
      .line2Line = at.line2Line,
      .indentBelow = 10,
      .indentBlanks = at.indentBlanks,
      .line2Fit = {0, fukuyama::kConsigneeLine2Tests},
      .shiftAbove = 21,
      .shiftColumn = 13,
      .thirdLine = ThirdLine::kOwnLine,
      .pairLine2 = 0,
      .line3Line = 9.1,
      .line3Size = 12,
      .lowerColumn = 21,
      .oneLineFit = {10, fukuyama::kConsigneeNameTests},
      .oneLineAlignment = {18, 18, 21, 21},
      .oneLineLine = 11,
      .twoLineSize = 12,
      .nameColumn = 24,
      .name1Line = 10.5,
      .name2Line = 11.6,
      .name2Column = 21,
  };
}

// What differs between the two stocks in the sender block.
struct SenderPlaces {
  std::array<double, 7> postcodeColumns;
  double addressLine;
  double line2Line;
  double pairLine2;
  double line3Line;
  std::size_t indentBlanks;
  double phoneLine;
};

// The sender, all in the fixed-pitch face: postcode boxes and telephone (narrowed) in 16
// points, the address in 12, or 11 from line 2 on when line 3 is set; a one-line name
// sized by its length and right-aligned to 18 bytes from column 22, a longer one from 21;
// two name lines in the address's size.
inline constexpr PartyBlock Sender(const SenderPlaces& at) {
  return {
      .fields = kSenderFields,
      .postcodeFace = kGothic,
      .postcodeSize = 16,
      .postcodeColumns = at.postcodeColumns,
      .postcodeLine = 14.7,
      .phoneSize = 16,
      .phoneColumn = 24,
      .phoneLine = at.phoneLine,
      .narrowPhone = true,
      .addressFace = kGothic,
      .addressSize = 12,
      .addressColumn = 23,
      .joinedMeasure = Measure::kCharacters,
      .joinedBelow = 15,
      .joinedLine = at.addressLine,
      .line1Line = at.addressLine,
      .line1Fit = {},
      .line2Line = at.line2Line,
      .indentBelow = 10,
      .indentBlanks = at.indentBlanks,
      .line2Fit = {},
      .shiftAbove = 0,
      .shiftColumn = 0,
      .thirdLine = ThirdLine::kBelowSecond,
      .pairLine2 = at.pairLine2,
      .pairSize = 11,
      .line3Line = at.line3Line,
      .line3Size = 0,
      .lowerColumn = 21,
      .oneLineFit = {10, fukuyama::kSenderNameTests},
      .oneLineAlignment = {18, 18, 22, 21},
      .oneLineLine = 21.1,
      .twoLineSize = 0,
      .nameColumn = 21,
      .name1Line = 20.2,
      .name2Line = 21.3,
  };
}

// The delivery-notice circle: at the 必要 place or the 不用 place, on both stocks.
inline constexpr AnswerMark kNoticeNeeded{" 〇", 48.2, 3.8, 13};
inline constexpr AnswerMark kNoticeNotNeeded{" 〇", 51, 3.8, 13};

// quilmar has no notice choice on its main window: every build asks.
inline constexpr MarkRow kNoticeQuestion[] = {{
    .plain = true,
    .question = "「お届け通知」　「はい」は必要、「いいえ」は不要、「キャンセル」は未記入で処理します",
    .questionDefault = 1,
    .onYes = kNoticeNeeded,
    .onNo = kNoticeNotNeeded,
}};

// Handling: the letters the stock has no box for are only reported, on the dialog pass;
// "D" asks between bottles and this side up.
inline constexpr std::string_view kBottlesOrUpright =
    "「その他」の指定　「はい」はビン類　「いいえ」は逆さま厳禁　になります　選択して下さい";
inline constexpr MarkRow kNotOnStock[] = {
    {.codes = "C", .message = "「精密機器」の指定はゆうパックで見つかりませんでした", .dialogPassOnly = true},
    {.codes = "E", .message = "「ゴルフ」の指定はゆうパックで見つかりませんでした", .dialogPassOnly = true},
    {.codes = "F", .message = "「スキー」の指定はゆうパックで見つかりませんでした", .dialogPassOnly = true},
};

// The time slots 13 to 21 on odd hours have no band on the stock: the operator is told.
// "00", "06" and codes no row has print no band.
inline constexpr std::string_view kNoSlotMessage =
    "「{code}時～」の指定は見つかりませんでした「時間指定なし」で処理します、又は　再確認が必要です";

// The six bands: morning, 12, 14 on the upper line, 16, 18, 20 on the lower one.
struct BandPlaces {
  std::array<double, 3> columns;
  double upperLine;
  double lowerLine;
};

struct YuPackTables {
  PartyBlock consignee;
  PartyBlock sender;
  GoodsLines goods;
  DeliveryDate delivery;
  std::array<MarkRow, 7> bands;
  std::array<MarkRow, 6> handling;
};

inline constexpr std::array<MarkRow, 7> Bands(const BandPlaces& at) {
  return {{
      {.codes = "01 10 11", .mark = "●午前", .column = at.columns[0], .line = at.upperLine},
      {.codes = "12", .mark = "●⑫", .column = at.columns[1], .line = at.upperLine},
      {.codes = "14", .mark = "●⑭", .column = at.columns[2], .line = at.upperLine},
      {.codes = "16", .mark = "●⑯", .column = at.columns[0], .line = at.lowerLine},
      {.codes = "18", .mark = "●⑱", .column = at.columns[1], .line = at.lowerLine},
      {.codes = "20 22", .mark = "●⑳", .column = at.columns[2], .line = at.lowerLine},
      {.codes = "13 15 17 19 21", .message = kNoSlotMessage},
  }};
}

// A, B, then D's two answers, after the three reported letters.
struct HandlingPlaces {
  Coordinate column;
  double fragileLine, perishableLine;
  AnswerMark bottles, upright;
};
inline constexpr std::array<MarkRow, 6> Handling(const HandlingPlaces& at) {
  return {{
      kNotOnStock[0],
      kNotOnStock[1],
      kNotOnStock[2],
      {.codes = "A", .mark = "●ﾜﾚ", .column = at.column, .line = at.fragileLine, .size = 12},
      {.codes = "B", .mark = "●ﾅﾏ", .column = at.column, .line = at.perishableLine, .size = 12},
      {.codes = "D", .question = kBottlesOrUpright, .questionDefault = 3, .onYes = at.bottles, .onNo = at.upright},
  }};
}

inline constexpr double kBandSize = 20;
inline constexpr double kHandlingSize = 12;

inline constexpr YuPackTables kYuPack{
    .consignee = Consignee({{23, 25.8, 28.6, 32, 34.9, 37.8, 40.7}, 2.8, 22, 5.3, 7.2, 5, 13}),
    .sender = Sender({{23, 25.1, 27.4, 29.7, 31.9, 34.2, 36.4}, 16.6, 18.4, 17.9, 18.8, 5, 22.6}),
    .goods = {kPGothic, 11, 49, 13, 0.9},
    .delivery = {kPGothic, 12, 6.7, 49, 54},
    .bands = Bands({{47.5, 52.2, 56.8}, 8.5, 10.5}),
    .handling = Handling({67.5, 12.5, 13.6, {"●", 67.5, 14.8, 12}, {"●", 67.8, 16, 11}}),
};

inline constexpr YuPackTables kYuPackCollect{
    .consignee = Consignee({{21.3, 24.8, 28.4, 32.4, 35.9, 39.5, 43.2}, 3.2, 21, 6.1, 7.9, 0, 12.9}),
    .sender = Sender({{25.1, 26.6, 28.1, 31.8, 33.3, 34.8, 36.3}, 16.4, 18.2, 17.7, 18.6, 0, 22.3}),
    .goods = {kPGothic, 11, 49, 12, 1},
    .delivery = {kPGothic, 12, 6.7, 48.8, 53.7},
    .bands = Bands({{47.2, 51.9, 56.5}, 8.3, 10.3}),
    .handling = Handling({66, 12, 13.1, {"●", 68.8, 12, 12}, {"●", 68.8, 13.1, 11}}),
};

}  // namespace tarvex::carriers::yupack
