/*
 * Prints the Fukuyama waybill's fields onto a page the frame has already prepared, by walking the
 * tables in fukuyama_layout_tables.h through the shared layout rules. It prints both party blocks,
 * the goods lines, the billing lines from the mailbox and the creation date. The delivery date and
 * the code marks follow only when a designation is set, then the package count and the branch code
 * boxes. The print control keeps its font from one step to the next, so each step sets the face or
 * size it needs before printing.
 */
#include "forms/carriers/fukuyama/fukuyama_layout.h"

#include <string>

#include "forms/carriers/fukuyama/fukuyama_layout_tables.h"
#include "platform/forms/form_mailbox.h"
#include "platform/text/text_value.h"
#include "platform/text/trim.h"

namespace tarvex::carriers {

void LayoutFukuyama(CarrierPage& page) {
  using namespace fukuyama;
  PrintPartyBlock(page, kConsignee);
  PrintPartyBlock(page, kSender);

  // A fee line follows the opening answer, which this form never asks: it never prints.
  PrintGoodsLines(page, kGoods, 6, page.openingAnswer == 6);

  page.printer.SetFontSize(kBillingSize);
  PrintAt(page, kBillingColumn, kBillingPhoneLine, Program::Mailbox().BillingPhone);
  PrintAt(page, kBillingColumn, kCompanyNameLine, Program::Mailbox().CompanyName);

  PrintCreationDate(page, kCreated);

  const std::string designation = page.MainProperty("kzText24");
  // The delivery date and both mark rows print only when the designation still holds something
  // after NULs become blanks and trailing blanks go.
  if (!text::NullTrimmed(designation).empty()) {
    PrintDeliveryDate(page, kDelivery, designation);
    page.printer.SetFontName(kGothic);
    PrintCodeMarks(page, kTimeSlots, designation);
    PrintCodeMarks(page, kServices, designation);
  }

  SetFont(page, kGothic, kPackagesSize);
  std::string packages = TrimmedText(page, "kzTovel2");
  // A count of 0 or less prints nothing; for example "2" prints as two full-width blanks and a
  // full-width 2.
  if (text::TextValue(packages) > 0) {
    PrintRightAligned(page, kPackagesColumn, kPackagesLine, packages, kPackagesWidth, true);
  }

  page.printer.SetFontSize(kBranchCodeSize);
  // The branch code is read from Label39's Tag, not its Text; its characters 1 to 3 go one per
  // box.
  PrintCharacterBoxes(page, kBranchCode, page.MainProperty("Label39", "Tag"));
}

}  // namespace tarvex::carriers
