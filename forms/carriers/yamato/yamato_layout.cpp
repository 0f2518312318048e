/*
 * Prints the Yamato waybill fields onto a CarrierPage, taking positions from the Quilmar tables or
 * the standard tables according to the program edition. A Yes to the opening question means cool
 * stock: it allows six goods lines and leaves out the service marks and the handling marks. The
 * collect amount needs a No, or cool stock in tables that allow the amount there.
 */
#include "forms/carriers/yamato/yamato_layout.h"

#include <string>

#include "forms/carriers/yamato/yamato_layout_tables.h"
#include "platform/program/program.h"
#include "platform/text/trim.h"

namespace tarvex::carriers {

namespace {

// The answer values for Yes and No as the page stores them; any other value counts as neither.
constexpr int kYes = 6;
constexpr int kNo = 7;

// A size of zero or less switches the code off. Quilmar's customerCode is {0, 0, 0}, so Label10's
// Tag is never printed in that edition.
void PrintCode(CarrierPage& page, const yamato::Place& place, std::string_view label) {
  if (place.size <= 0) return;
  page.printer.SetFontSize(place.size);
  PrintAt(page, place.column, place.line, page.MainProperty(label, "Tag"));
}

}  // namespace

void LayoutYamato(CarrierPage& page) {
  const yamato::YamatoTables& tables =
      Program::Edition() == Edition::Quilmar ? yamato::kQuilmarYamato : yamato::kYamato;
  const bool cool = page.openingAnswer == kYes;

  PrintPartyBlock(page, tables.consignee);
  PrintPartyBlock(page, tables.sender);

  // Goods lines 5 and 6 fit only on the cool stock.
  PrintGoodsLines(page, tables.goods, cool ? 6 : 4, page.feeLineAnswer == kYes);
  PrintCreationDate(page, tables.created);

  const std::string designation = page.MainProperty("kzText24");
  // The collect amount is printed whole: one wider than the boxes runs on to the left.
  if (Contains(designation, "代引") && (page.openingAnswer == kNo || (tables.amountOnCool && cool))) {
    SetFont(page, kGothic, tables.amount.size);
    PrintRightAligned(page, tables.amount.column, tables.amount.line, TrimmedText(page, "kzTovel1"),
                      tables.amountWidth, false);
  }

  // The delivery date, time slot marks and service marks need a designation that is not empty
  // after trimming. The handling marks below run in either case.
  if (!text::NullTrimmed(designation).empty()) {
    PrintDeliveryDate(page, tables.delivery, designation);
    page.printer.SetFontName(kGothic);
    PrintCodeMarks(page, tables.timeSlots, designation);
    if (!cool) PrintCodeMarks(page, tables.services, designation);
  }

  // One size applies to both handling mark calls, so it is set before either of them.
  page.printer.SetFontSize(tables.handlingSize);
  PrintLetterMarks(page, tables.handlingMessages, designation, yamato::kMarkMessageTitle);
  if (!cool) PrintLetterMarks(page, tables.handlingMarks, designation, yamato::kMarkMessageTitle);

  PrintCode(page, tables.branchCode, "Label9");
  PrintCode(page, tables.customerCode, "Label10");
}

}  // namespace tarvex::carriers
