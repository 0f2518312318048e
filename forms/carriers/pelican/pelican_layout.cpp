#include "forms/carriers/pelican/pelican_layout.h"

#include <string>

#include "forms/carriers/pelican/pelican_layout_tables.h"
#include "platform/text/trim.h"

namespace tarvex::carriers {

namespace {

void LayoutPelicanPage(CarrierPage& page, const pelican::PelicanTables& tables) {
  using namespace pelican;
  PrintPartyBlock(page, tables.recipient);
  PrintPartyBlock(page, tables.sender);

  // No goods line is held back for "送料": this form asks no question about it.
  PrintGoodsLines(page, tables.goods, 6, true);
  PrintCreationDate(page, tables.created);

  // The collect amount is printed whole: one wider than its six places runs on to the left.
  const std::string designation = page.MainProperty("kzText24");
  if (tables.amount && Contains(designation, "代引")) {
    SetFont(page, kGothic, kAmountSize);
    PrintRightAligned(page, kAmountColumn, kAmountLine, TrimmedText(page, "kzTovel1"), kAmountWidth, false);
  }
  PrintLetterMarks(page, tables.circles, designation, kMarkMessageTitle);

  if (!text::NullTrimmed(designation).empty()) {
    PrintDeliveryDate(page, kDelivery, designation);
    page.printer.SetFontName(kGothic);
    PrintCodeMarks(page, kTimeSlots, designation);
    PrintCodeMarks(page, kServices, designation);
  }

  PrintLetterMarks(page, tables.messages, designation, kMarkMessageTitle);
  PrintLetterMarks(page, kHandlingMarks, designation, kMarkMessageTitle);
}

}  // namespace

void LayoutPelican(CarrierPage& page) {
  LayoutPelicanPage(page, pelican::kPelican);
}

void LayoutJpExpress(CarrierPage& page) {
  LayoutPelicanPage(page, pelican::kJpExpress);
}

}  // namespace tarvex::carriers
