#pragma once

#include <array>

#include "forms/carriers/layout/layout_rules.h"
#include "forms/carriers/layout/party_block.h"
#include "forms/carriers/layout/shipment_fields.h"

// Where the 郵便振替 payment form takes each field: layout columns (1/10 inch) and lines
// (1/6 inch) and point sizes, all in ＭＳ ゴシック, never bold. The transfer part lies below
// 50 columns, the receipt part from 52 on.
namespace tarvex::carriers::postal {

// The account number, one character per box (a hyphen or blank takes its box too): 13
// boxes on the transfer part, 6 and 7 in two rows on the receipt part. The steps are the
// stock's, uneven.
inline constexpr double kAccountSize = 14;
inline constexpr double kTransferAccountColumns[] = {2.1, 4.1, 6.3, 8.3, 10.1, 13.1, 16.3,
                                                     18.2, 20.2, 22.1, 24, 26, 28};
inline constexpr int kAccountCharacters[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
inline constexpr double kReceiptAccountColumns1[] = {54, 56, 58, 60, 62, 65};
inline constexpr double kReceiptAccountColumns2[] = {56, 58, 60, 62, 64, 66, 68};
inline constexpr CharacterBoxes kAccountBoxes[] = {
    {kTransferAccountColumns, kAccountCharacters, 3.9},
    {kReceiptAccountColumns1, std::span<const int>(kAccountCharacters).first(6), 3.9},
    {kReceiptAccountColumns2, std::span<const int>(kAccountCharacters).subspan(6), 6.4},
};

// The subscriber name, as typed, on both parts.
inline constexpr double kSubscriberSize = 9;
inline constexpr double kSubscriberColumn = 5, kSubscriberLine = 6;
inline constexpr double kReceiptSubscriberColumn = 54, kReceiptSubscriberLine = 9;

// The payer: the postcode as typed at (7, 15) in 8 points, the address in 9, a one-line
// name at (8, 19.5) in 9 points aligned to 30 bytes while Check4 is ticked.
inline constexpr ByteAlignment kNameAlignment{30, 30, 8, 8, true};
inline constexpr PartyBlock kRecipient{
    .fields = kConsigneeFields,
    .postcodeFace = kGothic,
    .postcodeSize = 8,
    .postcodeColumns = {7},
    .postcodeLine = 15,
    .phoneSize = 9,
    .phoneColumn = 12,
    .phoneLine = 20.5,
    .postcodeStyle = PostcodeStyle::kOneText,
    .addressFace = kGothic,
    .addressSize = 9,
    .addressColumn = 7,
    .joinedMeasure = Measure::kCharacters,
    .joinedBelow = 0,
    .joinedLine = 0,
    .line1Line = 15.8,
    .line1Fit = {},
    .line2Line = 16.8,
    .indentBelow = 0,
    .indentBlanks = 0,
    .line2Fit = {},
    .shiftAbove = 0,
    .shiftColumn = 0,
    .thirdLine = ThirdLine::kOwnLine,
    .pairLine2 = 0,
    .line3Line = 17.8,
    .line3Size = 0,
    .oneLineFit = {9, {}},
    .oneLineAlignment = kNameAlignment,
    .name2WidthAsTyped = false,
    .oneLineLine = 19.5,
    .twoLineSize = 9,
    .nameColumn = 7,
    .name1Line = 18.6,
    .name2Line = 19.6,
    .name2Column = 8,
};
// The sender's address lines 1 and 2 share a line, 15.8 or 16.8 when line 3 is set; its
// two name lines both at column 8 in 8 points.
inline constexpr PartyBlock Sender() {
  PartyBlock block = kRecipient;
  block.fields = kSenderFields;
  block.thirdLine = ThirdLine::kFirstTwoJoined;
  block.pairLine2 = 16.8;
  block.twoLineSize = 8;
  block.nameColumn = 8;
  block.name2Column = 0;
  return block;
}
inline constexpr PartyBlock kSender = Sender();

// The payer's names again on the receipt part, one blank in front of a name shorter than
// 10 characters; in 9 points for the recipient, 8 for the sender.
inline constexpr double kReceiptNameColumn = 54;
inline constexpr double kReceiptName1Line = 16, kReceiptName2Line = 17;
inline constexpr std::size_t kReceiptNameIndentBelow = 10;
inline constexpr double kRecipientReceiptSize = 9, kSenderReceiptSize = 8;

inline constexpr double kPartnerCodeSize = 8;
inline constexpr double kPartnerCodeColumn = 30, kPartnerCodeLine = 20.5;

// The six item lines as message lines: every one prints, marked or holding "送料".
inline constexpr GoodsLines kMessageLines{kGothic, 9, 6, 9, 1, 0, {}, false, false};

// The amount, filled from the right into nine boxes on each part; a longer amount goes
// on to the left, two columns a character.
inline constexpr double kAmountSize = 14;
inline constexpr double kTransferAmountColumns[] = {46.1, 44.1, 42.1, 40.2, 38.2, 36.2, 34.1, 32.1, 30.1};
inline constexpr double kReceiptAmountColumns[] = {68.4, 66.3, 64.2, 62.1, 60.1, 58.2, 56.1, 54, 52};
inline constexpr BoxesFromRight kAmountBoxes[] = {
    {kTransferAmountColumns, 3.8, -2},
    {kReceiptAmountColumns, 11.5, -2},
};

}  // namespace tarvex::carriers::postal
