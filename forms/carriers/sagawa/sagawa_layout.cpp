#include "forms/carriers/sagawa/sagawa_layout.h"

#include <string>

#include "forms/carriers/sagawa/sagawa_layout_tables.h"
#include "platform/text/text_value.h"
#include "platform/text/trim.h"
#include "platform/text/width.h"

namespace tarvex::carriers {

namespace {

constexpr int kNo = 7;

// The slot's hours as "10:00-12:00": characters 1-5 and 7-11 of its text, narrowed. A
// slot without times prints what it has ("午前中-"), an unknown code "-" alone.
void PrintTimeBand(CarrierPage& page, std::string_view designation) {
  if (!Contains(designation, "帯")) return;
  SetFont(page, kPGothic, sagawa::kTimeBandSize);
  const std::string slot = DesignationCode(page, designation, "帯", 2, "VSFlexGrid4", 1);
  if (text::NullTrimmed(slot) == "指定なし") return;
  PrintAt(page, sagawa::kTimeBandColumn, sagawa::kTimeBandLine,
          text::Narrow(Characters(slot, 1, 5)) + "-" + text::Narrow(Characters(slot, 7, 5)));
}

}  // namespace

void LayoutSagawa(CarrierPage& page) {
  using namespace sagawa;
  const bool cool = page.openingAnswer != kNo;

  PrintPartyBlock(page, kSender);
  PrintPartyBlock(page, kRecipient);

  // Goods line 6 alone decides between five and six lines.
  const bool sixLines = !TrimmedText(page, "kzText21").empty();
  PrintGoodsLines(page, sixLines ? kSixGoodsLines : kFiveGoodsLines, sixLines ? 6 : 5, true);

  SetFont(page, kGothic, kCountSize);
  const std::string pieces = TrimmedText(page, "kzTovel2");
  if (text::TextValue(pieces) > 0) PrintRightAligned(page, kCountColumn, kPiecesLine, pieces, kCountWidth, true);
  const std::string weight = TrimmedText(page, "kzTovel3");
  if (text::TextValue(weight) != 0) {
    PrintRightAligned(page, kCountColumn, cool ? kCoolWeightLine : kWeightLine, weight, kCountWidth, true);
  }

  PrintCreationDate(page, kCreated);

  // The collect amount prints with "代引" whatever the stock and the amount, 0 included.
  const std::string designation = page.MainProperty("kzText24");
  if (Contains(designation, "代引")) {
    SetFont(page, kGothic, kAmountSize);
    PrintRightAligned(page, kAmountColumn, kAmountLine, TrimmedText(page, "kzTovel1"), kAmountWidth, true);
  }

  if (!text::NullTrimmed(designation).empty()) {
    const MarkBlock& marks = cool ? kCoolMarks : kMarks;
    PrintDeliveryDate(page, marks.delivery, designation);
    if (marks.timeBand) PrintTimeBand(page, designation);
    page.printer.SetFontName(kGothic);
    PrintCodeMarks(page, marks.services, designation);
    if (!marks.handling.empty()) {
      SetFont(page, kGothic, kHandlingSize);
      PrintLetterMarks(page, marks.handling, designation, {});
    }
  }

  page.printer.SetFontSize(kEndSize);
}

}  // namespace tarvex::carriers
