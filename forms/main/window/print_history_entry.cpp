// The print-history entry every waybill form and the Yu-Mail form put on top of the
// history after printing.
#include <string>

#include "forms/main/main_data/history_entry.h"
#include "forms/main/window/okuri_sagawa.h"
#include "platform/program/program.h"

namespace tarvex::main_window {

// The whole entry is read from the controls before the grid changes, so that the grid
// never holds part of an entry.
void OKURISagawa::InsertPrintHistoryEntry(std::string_view label, double copiesValue,
                                          std::string_view copiesText, bool noticeFlag) {
  main_data::PrintHistoryEntry entry;
  entry.rowA = {"",
                kzDate1->Text(),
                kzText6->Text(),
                kzText7->Text(),
                kzText1->Text(),
                kzText3->Text(),
                kzText4->Text(),
                kzText5->Text(),
                kzText8->Text()};
  entry.rowB = {"",
                std::string(label),
                kzText13->Text(),
                kzText14->Text(),
                kzText9->Text(),
                kzText10->Text(),
                kzText11->Text(),
                kzText12->Text(),
                kzText15->Text()};
  if (noticeFlag && edition_->deliveryNotice) {
    if (Option1->Value()) {
      entry.rowB[12] = main_data::kNoticeNeeded;
    } else if (Option2->Value()) {
      entry.rowB[12] = main_data::kNoticeNotNeeded;
    }
  }
  entry.rowC = {"",
                main_data::HistoryCountText(kzTovel2->Text(), copiesValue, copiesText),
                kzText16->Text(),
                kzText17->Text(),
                kzText18->Text(),
                kzText19->Text(),
                kzText20->Text(),
                kzText21->Text(),
                kzText24->Text(),
                std::to_string(Check3->Value()),
                kzTovel3->Text(),
                std::to_string(Check1->Value()),
                kzTovel1->Text(),
                std::to_string(Check4->Value()),
                ""};
  main_data::InsertHistoryEntry(*VSFlexGrid7, entry, historyNumberingHeld_ == 0);
}

void OKURISagawa::HoldHistoryNumbering(bool hold) {
  if (hold) {
    ++historyNumberingHeld_;
  } else if (historyNumberingHeld_ > 0 && --historyNumberingHeld_ == 0) {
    main_data::NumberHistoryEntries(*VSFlexGrid7);
  }
}

}  // namespace tarvex::main_window
