#pragma once

#include <span>
#include <string_view>

#include "platform/program/program.h"

// What the main window of one edition shows and does differently from the other's: one
// constant row per edition. The window has one design and one set of handlers; Design()
// and the handler binding read the row, and a handler that differs branches on a field
// of it.
namespace tarvex::main_window {

struct MainWindowEdition {
  Edition edition;

  // --- Texts ---
  std::string_view caption;
  std::string_view yamatoCaption;   // Command8
  std::string_view unfilterTip;     // Command19
  std::string_view yuPackQuestion;  // Command52, title "ご案内"
  // Every offset box's tooltip; with `offsetTipSuffixes` the tag and cash-on-delivery
  // boxes add "　荷札" / "　着払", and the spare tag pairs read in twips.
  std::string_view offsetTipX;
  std::string_view offsetTipY;
  bool offsetTipSuffixes;

  // Controls of the class that this edition lacks: never shown and given no handler, so
  // nothing can show or reach them. Shared code still finds them.
  std::span<const std::string_view> withdrawn;

  // --- Switches the handlers read ---
  // The batch list: its file \TOOKRIDD9.vkr read at start and written by 閉じる, batch mode.
  bool batchList;
  // The close box (and every way but 閉じる) asks before the unload.
  bool closeQuestion;
  // The kana boxes kzText2 and kzText29: the row exchange carries columns 4 and 24, the
  // temporary save records 23 and 24, and 全てｸﾘｱ empties them. Without them none of these
  // touches the boxes, and the temporary save writes records 23 and 24 blank.
  bool kanaBoxes;
  // The recalls empty the address check marks before they write the postcodes.
  bool recallClearsMarks;
  // The recipient recall warns "金額が存在しています" of an amount in the box.
  bool recipientAmountWarning;
  // 行挿入 and 行削除 act on the selection, 行削除 asks about rows with text and keeps one
  // data row, 行追加 paints every band, and all three renumber the lists. Without it they
  // act on the current row alone, at once, and leave column 0 as it is.
  bool rowCommandsOnSelection;
  // The shipment list's click colouring and current-row highlight, its move to top on a
  // double-click and the right-click row filter.
  bool listGridEvents;
  // Label10 registers the Yamato customer code.
  bool customerCode;
  // The delivery notice (Frame4): history entries and their recall carry it.
  bool deliveryNotice;
  // --- Entry panel ---
  // The item lines, from kzText16 on, whose double-click toggles the skip mark.
  int skipMarkLines;
  // The block operations carry the address check marks along (a move gives the target
  // the source's caption, the exchange swaps them, the clears empty them) and 全てｸﾘｱ
  // empties the marks and the designation labels. Without it they touch no mark, but
  // for the move, which ends by emptying the source's.
  bool blockOperationsMoveMarks;
  // A code waiting in the search box holds the address check off.
  bool searchBoxHoldsCheck;
  // How many last characters of the dictionary address the address check looks for.
  int checkedEnding;
  // A click on a shown address check mark empties it; without it every click checks again.
  bool markClickEmpties;
  // A seven-character postcode is hyphenated when its box loses the focus.
  bool postcodeFormatting;
  std::string_view searchNotFound;  // the search by code finding nothing, title "ご案内"
  // --- Designation and amount ---
  // A designation answered with "代引" while the amount is 0 asks for the amount.
  bool amountQuestion;
  // The amount box keeps the "代引" token of the designation in step.
  bool amountRule;
  // The parse of the designation colours the amount box: "代引" or not.
  bool amountColours;
  // Label19 opens or empties the designation.
  bool designationLabel;
  // --- Online CSV ---
  // Before its question each CSV button shows the file as it stands in the CSV view.
  bool csvView;

  // The history copy refuses a single cell, and the history delete marks the rows it
  // asks about.
  bool historyMarksRanges;
  std::string_view historyDeleteAll;      // after the entry number
  std::string_view historyDeleteAllSure;  // after "本当に " and the number
  std::string_view historyDeleteOne;      // after the entry number
  // The history report fits its font to the width and asks for margins in millimetres,
  // kept in yousiic.vkr; without it, 8 points and twips proposed as 300, kept nowhere.
  bool reportInMillimetres;
  // 自由ﾚｲｱｳﾄ opens the free-layout window; without it the button runs the output itself,
  // showing the template's name in Label1.
  bool freeLayoutWindow;
};

const MainWindowEdition& MainWindowEditionOf(Edition edition);

}  // namespace tarvex::main_window
