/*
 * Prints a fixed-place page from a table of steps: PrintPlacedFields walks the span in order, and
 * std::visit sends each step to the Print overload for its type. Each overload tests its own
 * condition and returns before touching the font when it prints nothing, so a skipped step leaves
 * the printer as the previous step left it. Text comes from the page's boxes through RawText or
 * TrimmedText, and each cash-on-delivery test reads the main window's kzText24 afresh.
 */
#include "forms/carriers/layout/placed_fields.h"

#include <cstdint>
#include <string>

#include "forms/carriers/layout/layout_rules.h"
#include "platform/text/amount.h"
#include "platform/text/text_value.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace tarvex::carriers {

namespace {

// AnsweredYes holds only when the page's opening answer equals this value.
constexpr int kYes = 6;
// Goods lines longer than this switch the block to its small size.
constexpr std::size_t kLongGoodsLine = 17;

// Half-width blanks in front up to `width` code page 932 bytes; 0 leaves the text.
std::string Aligned(const std::string& text, std::size_t width) {
  if (width == 0) return text;
  return AlignByBytes({width, width, 0, 0}, text, text).text;
}

// Maps a step's When to the page's current state; the final false is reached only by a value
// outside the enum.
bool Holds(const CarrierPage& page, When when) {
  switch (when) {
    case When::Always:
      return true;
    case When::CashOnDelivery:
      return Contains(page.MainProperty("kzText24"), "代引");
    case When::AnsweredYes:
      return page.openingAnswer == kYes;
  }
  return false;
}

void Print(CarrierPage& page, const PlacedField& field) {
  if (!Holds(page, field.when)) return;
  std::string text;
  switch (field.from) {
    case From::Box:
      text = RawText(page, field.box);
      break;
    case From::Trimmed:
      text = TrimmedText(page, field.box);
      break;
    case From::Joined:
      text = TrimmedText(page, field.box) + std::string(field.separator) + TrimmedText(page, field.second);
      if (!field.third.empty()) text += std::string(field.separator) + TrimmedText(page, field.third);
      break;
    case From::CountAboveZero:
    case From::CountNotZero: {
      const std::string typed = RawText(page, field.box);
      const double value = text::TextValue(typed);
      // CountAboveZero returns on zero and on negative values, while CountNotZero returns only on
      // zero, so a negative weight still prints; the test reads the typed value and CountText
      // formats the same typed text.
      if (field.from == From::CountAboveZero ? value <= 0 : value == 0) return;
      text = CountText(typed);
      break;
    }
  }
  SetFont(page, field.face, field.size);
  PrintAt(page, field.at.column, field.at.line, Aligned(text, field.alignTo));
}

void Print(CarrierPage& page, const LinePair& pair) {
  const std::string first = TrimmedText(page, pair.first);
  const std::string second = TrimmedText(page, pair.second);
  // Split starts true so that PairSplit::Always prints on two lines; the other cases split only
  // when their boxes are non-empty after trimming.
  bool split = true;
  switch (pair.split) {
    case PairSplit::Always:
      break;
    case PairSplit::FirstSet:
      split = !first.empty();
      break;
    case PairSplit::BothSet:
      split = !first.empty() && !second.empty();
      break;
    case PairSplit::BothSetWithoutThird:
      split = !first.empty() && !second.empty() && TrimmedText(page, pair.third).empty();
      break;
  }
  SetFont(page, pair.face, pair.size);
  if (split) {
    PrintAt(page, pair.column, pair.firstLine, pair.firstAsTyped ? RawText(page, pair.first) : first);
    PrintAt(page, pair.column, pair.secondLine, Aligned(second, pair.secondAlign));
    return;
  }
  // On one line the separator always goes in, even when one of the two lines is empty.
  if (!pair.third.empty()) PrintAt(page, pair.column, pair.thirdLine, RawText(page, pair.third));
  PrintAt(page, pair.column, pair.joinedLine,
          Aligned(first + std::string(pair.joinSeparator) + second, pair.joinedAlign));
}

void Print(CarrierPage& page, const PlacedGoods& goods) {
  if (goods.when != GoodsWhen::Always &&
      TrimmedText(page, "kzText21").empty() != (goods.when == GoodsWhen::Line6Empty))
    return;
  const double shift = goods.shiftWhenLine5Empty && TrimmedText(page, "kzText20").empty() ? 0.5 : 0;
  SetFont(page, goods.face, goods.size);
  for (int k = 1; k <= goods.count; ++k) {
    const std::string line = RawText(page, "kzText" + std::to_string(15 + k));
    // The small size is never put back, so every later line prints small too; a smallSize of 0
    // skips the test.
    if (goods.smallSize > 0 && text::CharCount(line) > kLongGoodsLine) page.printer.SetFontSize(goods.smallSize);
    const auto index = static_cast<std::size_t>(k - 1);
    // A listed place replaces the column and line formula for that line, and the half-line shift
    // applies only to lines placed by the formula.
    if (index < goods.places.size()) {
      PrintAt(page, goods.places[index].column, goods.places[index].line, line);
    } else {
      PrintAt(page, goods.column, goods.firstLine + k - 1 + shift, line);
    }
  }
}

void Print(CarrierPage& page, const CreationDate& date) {
  PrintCreationDate(page, date);
}

void Print(CarrierPage& page, const PlacedAmount& amount) {
  if (!Holds(page, When::CashOnDelivery)) return;
  std::string text = RawText(page, "kzTovel1");
  auto width = static_cast<std::int16_t>(amount.width);
  text::FormatAmount(text, width, ",\\");
  SetFont(page, amount.face, amount.size);
  PrintRightAligned(page, amount.at.column, amount.at.line, text, amount.width, false);
}

}  // namespace

std::string CountText(std::string_view text) {
  // The four blanks pad short counts: "5" becomes "    5", then "  5", then full-width; a text
  // longer than three characters keeps only its last three.
  return text::FullWidthForPrint(text::Right("    " + text::NullTrimmed(text), 3));
}

void PrintPlacedFields(CarrierPage& page, std::span<const PlacedStep> steps) {
  for (const PlacedStep& step : steps) {
    // The generic lambda picks the overload by the variant's held type, so each PlacedStep
    // alternative needs a matching Print overload.
    std::visit([&page](const auto& placed) { Print(page, placed); }, step);
  }
}

}  // namespace tarvex::carriers
