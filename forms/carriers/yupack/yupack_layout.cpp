/*
 * Prints the Yu-Pack waybill for either stock through one routine that takes the stock's tables.
 * The parties and four goods lines come first, then the notice mark. The delivery date and
 * time-slot band follow only when a designation is set, and the handling marks come last. The two
 * entry points differ only in the tables they pass.
 */
#include "forms/carriers/yupack/yupack_layout.h"

#include <string>

#include "forms/carriers/yupack/yupack_layout_tables.h"
#include "platform/program/program.h"
#include "platform/text/trim.h"

namespace tarvex::carriers {

namespace {

// Compared with page.feeLineAnswer; any other answer passes false.
constexpr int kYes = 6;

// The circle of the main window's delivery-notice choice; 無 or no choice, none.
void PrintNoticeCircle(CarrierPage& page) {
  const AnswerMark* circle = nullptr;
  // Option1 wins when both read true; any value other than the exact text "true" counts as unset.
  if (page.MainProperty("Option1", "Value") == "true") {
    circle = &yupack::kNoticeNeeded;
  } else if (page.MainProperty("Option2", "Value") == "true") {
    circle = &yupack::kNoticeNotNeeded;
  }
  if (circle == nullptr) return;
  SetFont(page, {}, circle->size);
  PrintAt(page, circle->column, circle->line, circle->mark);
}

void LayoutYuPackPage(CarrierPage& page, const yupack::YuPackTables& tables) {
  using namespace yupack;
  PrintPartyBlock(page, tables.consignee);
  PrintPartyBlock(page, tables.sender);
  // The forms never ask about fee lines: a line holding "送料" stays off the page.
  PrintGoodsLines(page, tables.goods, 4, page.feeLineAnswer == kYes);

  const std::string designation = page.MainProperty("kzText24");
  // quilmar asks the notice question instead of reading the main window's options.
  if (Program::Edition() == Edition::Quilmar) {
    PrintLetterMarks(page, kNoticeQuestion, designation, kMessageTitle);
  } else {
    PrintNoticeCircle(page);
  }

  // A designation that is blank after trimming skips the date and bands, but the handling marks
  // still run.
  if (!text::NullTrimmed(designation).empty()) {
    PrintDeliveryDate(page, tables.delivery, designation);
    page.printer.SetFontName(kGothic);
    PrintCodeMarks(page, {"帯", 2, "VSFlexGrid4", kBandSize, tables.bands, kMessageTitle}, designation);
  }
  page.printer.SetFontSize(kHandlingSize);
  PrintLetterMarks(page, tables.handling, designation, kMessageTitle);
}

}  // namespace

void LayoutYuPack(CarrierPage& page) {
  LayoutYuPackPage(page, yupack::kYuPack);
}

void LayoutYuPackCollect(CarrierPage& page) {
  LayoutYuPackPage(page, yupack::kYuPackCollect);
}

}  // namespace tarvex::carriers
