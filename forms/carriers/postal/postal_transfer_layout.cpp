/*
 * Prints the 郵便振替 form's fields onto a CarrierPage at the positions and sizes in
 * postal_transfer_tables.h. The order is fixed: account number, then subscriber, then the payer
 * block with the payer's names repeated on the receipt part, then partner code, message lines and
 * amount. Each group sets its own font or size before printing, because later prints use whatever
 * the printer holds.
 */
#include "forms/carriers/postal/postal_transfer_layout.h"

#include <string>

#include "forms/carriers/postal/postal_transfer_tables.h"
#include "platform/text/text_value.h"
#include "platform/text/utf8.h"

namespace tarvex::carriers {

namespace {

// Compared with page.openingAnswer to detect a Yes answer to the opening question.
constexpr int kYes = 6;

// A payer name on the receipt part: one blank in front when it is short.
std::string ReceiptName(const std::string& name) {
  // With kReceiptNameIndentBelow at 10, a 4-character name gets one leading blank and a
  // 10-character name prints as is. Counting characters rather than bytes keeps multibyte names
  // from counting as long.
  return text::CharCount(name) < postal::kReceiptNameIndentBelow ? " " + name : name;
}

}  // namespace

void LayoutPostalTransfer(CarrierPage& page) {
  using namespace postal;

  const std::string account = RawText(page, "kzText25");
  // The account boxes print only when the text's value is above zero.
  if (text::TextValue(account) > 0) {
    SetFont(page, kGothic, kAccountSize);
    for (const CharacterBoxes& boxes : kAccountBoxes) PrintCharacterBoxes(page, boxes, account);
  }

  SetFont(page, kGothic, kSubscriberSize);
  const std::string subscriber = RawText(page, "kzText26");
  PrintAt(page, kSubscriberColumn, kSubscriberLine, subscriber);
  PrintAt(page, kReceiptSubscriberColumn, kReceiptSubscriberLine, subscriber);

  // Any answer other than Yes, including a missing one, selects the sender as payer.
  const bool recipientPays = page.openingAnswer == kYes;
  const PartyBlock& payer = recipientPays ? kRecipient : kSender;
  PrintPartyBlock(page, payer);
  // Only the size changes here, and it follows the payer: 9 points for the recipient, 8 for the
  // sender.
  page.printer.SetFontSize(recipientPays ? kRecipientReceiptSize : kSenderReceiptSize);
  PrintAt(page, kReceiptNameColumn, kReceiptName1Line, ReceiptName(TrimmedText(page, payer.fields.name[0])));
  PrintAt(page, kReceiptNameColumn, kReceiptName2Line, ReceiptName(TrimmedText(page, payer.fields.name[1])));
  page.printer.SetFontSize(kPartnerCodeSize);
  PrintAt(page, kPartnerCodeColumn, kPartnerCodeLine, TrimmedText(page, "kzText27"));

  // All six message lines print.
  PrintGoodsLines(page, kMessageLines, 6, true);

  // The amount whatever the designation holds, never cut.
  const std::string amount = TrimmedText(page, "kzTovel1");
  // As with the account, the amount boxes print only for a value above zero.
  if (text::TextValue(amount) > 0) {
    SetFont(page, kGothic, kAmountSize);
    for (const BoxesFromRight& boxes : kAmountBoxes) PrintBoxesFromRight(page, boxes, amount);
  }
}

}  // namespace tarvex::carriers
