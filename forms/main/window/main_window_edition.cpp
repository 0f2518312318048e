#include "forms/main/window/main_window_edition.h"

namespace tarvex::main_window {

namespace {

// quilmar has no batch mode, no flat history table, no delivery notice, no kana boxes
// (its kzText2 is the text of a customer search that is not offered), no printer re-setup,
// no settings dialog, no saved lists, no paste or 白紙, none of the Fukuyama, JP Express,
// continuous Sagawa tag and Yu-Mail forms, and no cash-on-delivery Yu-Pack offsets.
constexpr std::string_view kQuilmarWithdrawn[] = {
    "Check5",     "Command53",  "Command56",  "VSFlexGrid9", "VSFlexGrid10", "Command54",  "Frame4",
    "Option1",    "Option2",    "Option3",    "kzText2",     "kzText29",     "Label39",    "Command55",
    "Command5",   "Command57",  "Command58",  "Command4",    "Command7",     "Command9",   "Command18",
    "Command21",  "Command33",  "kzNumber31", "kzNumber32",  "kzNumber33",   "kzNumber34", "kzNumber35",
    "kzNumber36", "kzNumber37", "kzNumber38", "kzNumber39",  "kzNumber40"};
// tarvex shows the online CSV file nowhere, and its variable list is reached from the
// free-layout window rather than from the main window's 変数 (Command59).
constexpr std::string_view kTarvexWithdrawn[] = {"VSFlexGrid11", "Command59"};

constexpr MainWindowEdition kTarvexWindow{
    .edition = Edition::Tarvex,
    .caption = "「カルネド」　送り状・荷札",
    .yamatoCaption = "ｸﾛﾈｺ",
    .unfilterTip = "絞込処理時の解除、または指定行の解除",
    .yuPackQuestion = "ゆうパックですか　　「いいえ」は着払ゆうパックになります",
    .offsetTipX = "(-左)(+右)　mm入力",
    .offsetTipY = "(-上)(+下)　mm入力",
    .offsetTipSuffixes = true,
    .withdrawn = kTarvexWithdrawn,
    .batchList = true,
    .closeQuestion = true,
    .kanaBoxes = true,
    .recallClearsMarks = true,
    .recipientAmountWarning = true,
    .rowCommandsOnSelection = true,
    .listGridEvents = true,
    .customerCode = true,
    .deliveryNotice = true,
    .skipMarkLines = 5,
    .blockOperationsMoveMarks = true,
    .searchBoxHoldsCheck = true,
    .checkedEnding = 2,
    .markClickEmpties = true,
    .postcodeFormatting = true,
    .searchNotFound = "該当が見つかりません(又はキャンセルされました)",
    .amountQuestion = true,
    .amountRule = true,
    .amountColours = false,
    .designationLabel = true,
    .csvView = false,
    .historyMarksRanges = true,
    .historyDeleteAll = "行目から総ての下の行を抹消してよろしいですか\r\r「いいえ」は１行の削除を問います",
    .historyDeleteAllSure = "行目から(反転した)総ての下の行を抹消してよろしいですか",
    .historyDeleteOne = "行目の(反転した３ライン)を削除してよろしいですか",
    .reportInMillimetres = true,
    .freeLayoutWindow = true,
};

constexpr MainWindowEdition kQuilmarWindow{
    .edition = Edition::Quilmar,
    .caption = "送り状・荷札",
    .yamatoCaption = "黒猫",
    .unfilterTip = "絞込処理時の解除",
    .yuPackQuestion = "ゆうパックですか　　「いいえ」は(着払)ゆうパックになります",
    .offsetTipX = "(-左)(+右)　約567=1cm",
    .offsetTipY = "(-上)(+下)　約567=1cm",
    .offsetTipSuffixes = false,
    .withdrawn = kQuilmarWithdrawn,
    .batchList = false,
    .closeQuestion = false,
    .kanaBoxes = false,
    .recallClearsMarks = false,
    .recipientAmountWarning = false,
    .rowCommandsOnSelection = false,
    .listGridEvents = false,
    .customerCode = false,
    .deliveryNotice = false,
    .skipMarkLines = 6,
    .blockOperationsMoveMarks = false,
    .searchBoxHoldsCheck = false,
    .checkedEnding = 1,
    .markClickEmpties = false,
    .postcodeFormatting = false,
    .searchNotFound = "該当が見つかりません",
    .amountQuestion = false,
    .amountRule = false,
    .amountColours = true,
    .designationLabel = false,
    .csvView = true,
    .historyMarksRanges = false,
    .historyDeleteAll = "行目から総ての下の行を抹消してよろしいですか　「いいえ」は１行の削除を問います",
    .historyDeleteAllSure = "行目から総ての下の行を抹消してよろしいですか",
    .historyDeleteOne = "行の１行(３ライン)を削除してよろしいですか",
    .reportInMillimetres = false,
    .freeLayoutWindow = false,
};

}  // namespace

const MainWindowEdition& MainWindowEditionOf(Edition edition) {
  return edition == Edition::Quilmar ? kQuilmarWindow : kTarvexWindow;
}

}  // namespace tarvex::main_window
