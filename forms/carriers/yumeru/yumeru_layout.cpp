#include "forms/carriers/yumeru/yumeru_layout.h"

#include <string>

#include "forms/carriers/yumeru/yumeru_layout_tables.h"
#include "platform/forms/property_text.h"
#include "platform/text/text_value.h"
#include "platform/text/trim.h"

namespace tarvex::carriers {

namespace {

constexpr int kYes = 6;

void PrintAmountRow(CarrierPage& page, double line, const std::string& text) {
  PrintBoxesFromRight(page, {yumeru::kAmountColumns, line, -yumeru::kBoxPitch, yumeru::kYen}, text);
}

// The cash-on-delivery amount: both rows as the box shows it below 30000 yen; from 30000
// on the first row less the fee, the second row a tenth of a line higher, and the tick.
void PrintAmount(CarrierPage& page) {
  using namespace yumeru;
  const double value = text::TextValue(page.MainProperty("kzTovel1", "Value"));
  if (value <= 0) return;
  const std::string shown = std::string(kYen) + text::TrimBlanks(page.MainProperty("kzTovel1"));
  page.printer.SetFontSize(kAmountSize);
  if (value < kTickFrom) {
    PrintAmountRow(page, kFirstRowLine, shown);
    PrintAmountRow(page, kSecondRowLine, shown);
    return;
  }
  const double less = value - kFee;
  const std::string digits = forms::NumberText(less);
  PrintAmountRow(page, kFirstRowLine, less < kFirstRowWithoutYenFrom ? std::string(kYen) + digits : digits);
  PrintAmountRow(page, kSecondRowLineWithTick, shown);
  page.printer.SetFontSize(kTickSize);
  PrintBold(page, kTickColumn, kTickLine, kTick);
}

}  // namespace

void LayoutYuMail(CarrierPage& page) {
  using namespace yumeru;
  PrintPartyBlock(page, kConsignee);
  PrintPartyBlock(page, kSender);
  // The form never asks about fee lines: a line holding "送料" stays off the label.
  PrintGoodsLines(page, kGoods, kGoodsLineCount, page.feeLineAnswer == kYes);
  PrintAmount(page);
}

}  // namespace tarvex::carriers
