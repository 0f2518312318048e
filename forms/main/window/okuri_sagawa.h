#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "control/host/kz_tovel.h"
#include "forms/main/main_data/file_result.h"
#include "forms/main/window/folder_lock.h"
#include "forms/main/window/main_window_edition.h"
#include "forms/services/main_window_services.h"
#include "platform/forms/choice_controls.h"
#include "platform/forms/edit_box.h"
#include "platform/forms/form.h"
#include "platform/forms/kz_date.h"
#include "platform/forms/kz_number.h"
#include "platform/forms/static_controls.h"
#include "platform/grid/grid_control.h"

namespace tarvex::main_window {

// The main window: the program's start-up window, whose closing ends the program, and
// the shared data model every other window reads and writes: the entry panel, the
// shipment list (VSFlexGrid1), the batch list (VSFlexGrid9), the print history
// (VSFlexGrid7), the code tables, the print offsets of every carrier form and the
// carrier codes. Other windows reach it as Program::Forms().Get("OKURISagawa").
class OKURISagawa : public forms::Form, public services::MainWindowServices {
 public:
  OKURISagawa();
  ~OKURISagawa() override;

  // The frames of the entry panel: sender, recipient, items, delivery notice.
  forms::Slot<forms::Frame> Frame1{this, "Frame1"};
  forms::Slot<forms::Frame> Frame2{this, "Frame2"};
  forms::Slot<forms::Frame> Frame3{this, "Frame3"};
  forms::Slot<forms::Frame> Frame4{this, "Frame4"};

  // Entry boxes (see the tooltips for what each holds).
  forms::Slot<forms::KzText> kzText1{this, "kzText1"};
  forms::Slot<forms::KzText> kzText2{this, "kzText2"};
  forms::Slot<forms::KzText> kzText3{this, "kzText3"};
  forms::Slot<forms::KzText> kzText4{this, "kzText4"};
  forms::Slot<forms::KzText> kzText5{this, "kzText5"};
  forms::Slot<forms::KzText> kzText6{this, "kzText6"};
  forms::Slot<forms::KzText> kzText7{this, "kzText7"};
  forms::Slot<forms::KzText> kzText8{this, "kzText8"};
  forms::Slot<forms::KzText> kzText9{this, "kzText9"};
  forms::Slot<forms::KzText> kzText10{this, "kzText10"};
  forms::Slot<forms::KzText> kzText11{this, "kzText11"};
  forms::Slot<forms::KzText> kzText12{this, "kzText12"};
  forms::Slot<forms::KzText> kzText13{this, "kzText13"};
  forms::Slot<forms::KzText> kzText14{this, "kzText14"};
  forms::Slot<forms::KzText> kzText15{this, "kzText15"};
  forms::Slot<forms::KzText> kzText16{this, "kzText16"};
  forms::Slot<forms::KzText> kzText17{this, "kzText17"};
  forms::Slot<forms::KzText> kzText18{this, "kzText18"};
  forms::Slot<forms::KzText> kzText19{this, "kzText19"};
  forms::Slot<forms::KzText> kzText20{this, "kzText20"};
  forms::Slot<forms::KzText> kzText21{this, "kzText21"};
  forms::Slot<forms::KzText> kzText22{this, "kzText22"};
  forms::Slot<forms::KzText> kzText23{this, "kzText23"};
  forms::Slot<forms::KzText> kzText24{this, "kzText24"};
  forms::Slot<forms::KzText> kzText25{this, "kzText25"};
  forms::Slot<forms::KzText> kzText26{this, "kzText26"};
  forms::Slot<forms::KzText> kzText27{this, "kzText27"};
  forms::Slot<forms::KzText> kzText28{this, "kzText28"};
  forms::Slot<forms::KzText> kzText29{this, "kzText29"};

  // Print offsets of the carrier forms, in millimetres: an X box and a Y box per form.
  forms::Slot<forms::KzNumber> kzNumber1{this, "kzNumber1"};
  forms::Slot<forms::KzNumber> kzNumber2{this, "kzNumber2"};
  forms::Slot<forms::KzNumber> kzNumber3{this, "kzNumber3"};
  forms::Slot<forms::KzNumber> kzNumber4{this, "kzNumber4"};
  forms::Slot<forms::KzNumber> kzNumber5{this, "kzNumber5"};
  forms::Slot<forms::KzNumber> kzNumber6{this, "kzNumber6"};
  forms::Slot<forms::KzNumber> kzNumber7{this, "kzNumber7"};
  forms::Slot<forms::KzNumber> kzNumber8{this, "kzNumber8"};
  forms::Slot<forms::KzNumber> kzNumber9{this, "kzNumber9"};
  forms::Slot<forms::KzNumber> kzNumber10{this, "kzNumber10"};
  forms::Slot<forms::KzNumber> kzNumber11{this, "kzNumber11"};
  forms::Slot<forms::KzNumber> kzNumber12{this, "kzNumber12"};
  forms::Slot<forms::KzNumber> kzNumber13{this, "kzNumber13"};
  forms::Slot<forms::KzNumber> kzNumber14{this, "kzNumber14"};
  forms::Slot<forms::KzNumber> kzNumber15{this, "kzNumber15"};
  forms::Slot<forms::KzNumber> kzNumber16{this, "kzNumber16"};
  forms::Slot<forms::KzNumber> kzNumber17{this, "kzNumber17"};
  forms::Slot<forms::KzNumber> kzNumber18{this, "kzNumber18"};
  forms::Slot<forms::KzNumber> kzNumber19{this, "kzNumber19"};
  forms::Slot<forms::KzNumber> kzNumber20{this, "kzNumber20"};
  forms::Slot<forms::KzNumber> kzNumber21{this, "kzNumber21"};
  forms::Slot<forms::KzNumber> kzNumber22{this, "kzNumber22"};
  forms::Slot<forms::KzNumber> kzNumber23{this, "kzNumber23"};
  forms::Slot<forms::KzNumber> kzNumber24{this, "kzNumber24"};
  forms::Slot<forms::KzNumber> kzNumber25{this, "kzNumber25"};
  forms::Slot<forms::KzNumber> kzNumber26{this, "kzNumber26"};
  forms::Slot<forms::KzNumber> kzNumber27{this, "kzNumber27"};
  forms::Slot<forms::KzNumber> kzNumber28{this, "kzNumber28"};
  forms::Slot<forms::KzNumber> kzNumber29{this, "kzNumber29"};
  forms::Slot<forms::KzNumber> kzNumber30{this, "kzNumber30"};
  forms::Slot<forms::KzNumber> kzNumber31{this, "kzNumber31"};
  forms::Slot<forms::KzNumber> kzNumber32{this, "kzNumber32"};
  forms::Slot<forms::KzNumber> kzNumber33{this, "kzNumber33"};
  forms::Slot<forms::KzNumber> kzNumber34{this, "kzNumber34"};
  forms::Slot<forms::KzNumber> kzNumber35{this, "kzNumber35"};
  forms::Slot<forms::KzNumber> kzNumber36{this, "kzNumber36"};
  forms::Slot<forms::KzNumber> kzNumber37{this, "kzNumber37"};
  forms::Slot<forms::KzNumber> kzNumber38{this, "kzNumber38"};
  forms::Slot<forms::KzNumber> kzNumber39{this, "kzNumber39"};
  forms::Slot<forms::KzNumber> kzNumber40{this, "kzNumber40"};

  // The creation date printed on the waybills.
  forms::Slot<forms::KzDate> kzDate1{this, "kzDate1"};

  forms::Slot<forms::CheckBox> Check1{this, "Check1"};
  forms::Slot<forms::CheckBox> Check2{this, "Check2"};
  forms::Slot<forms::CheckBox> Check3{this, "Check3"};
  forms::Slot<forms::CheckBox> Check4{this, "Check4"};
  forms::Slot<forms::CheckBox> Check5{this, "Check5"};

  // The delivery notice, in Frame4.
  forms::Slot<forms::OptionButton> Option1{this, "Option1"};
  forms::Slot<forms::OptionButton> Option2{this, "Option2"};
  forms::Slot<forms::OptionButton> Option3{this, "Option3"};

  forms::Slot<forms::CommandButton> Command1{this, "Command1"};
  forms::Slot<forms::CommandButton> Command2{this, "Command2"};
  forms::Slot<forms::CommandButton> Command3{this, "Command3"};
  forms::Slot<forms::CommandButton> Command4{this, "Command4"};
  forms::Slot<forms::CommandButton> Command5{this, "Command5"};
  forms::Slot<forms::CommandButton> Command6{this, "Command6"};
  forms::Slot<forms::CommandButton> Command7{this, "Command7"};
  forms::Slot<forms::CommandButton> Command8{this, "Command8"};
  forms::Slot<forms::CommandButton> Command9{this, "Command9"};
  forms::Slot<forms::CommandButton> Command10{this, "Command10"};
  forms::Slot<forms::CommandButton> Command11{this, "Command11"};
  forms::Slot<forms::CommandButton> Command12{this, "Command12"};
  forms::Slot<forms::CommandButton> Command13{this, "Command13"};
  forms::Slot<forms::CommandButton> Command14{this, "Command14"};
  forms::Slot<forms::CommandButton> Command15{this, "Command15"};
  forms::Slot<forms::CommandButton> Command16{this, "Command16"};
  forms::Slot<forms::CommandButton> Command17{this, "Command17"};
  forms::Slot<forms::CommandButton> Command18{this, "Command18"};
  forms::Slot<forms::CommandButton> Command19{this, "Command19"};
  forms::Slot<forms::CommandButton> Command20{this, "Command20"};
  forms::Slot<forms::CommandButton> Command21{this, "Command21"};
  forms::Slot<forms::CommandButton> Command22{this, "Command22"};
  forms::Slot<forms::CommandButton> Command23{this, "Command23"};
  forms::Slot<forms::CommandButton> Command24{this, "Command24"};
  forms::Slot<forms::CommandButton> Command25{this, "Command25"};
  forms::Slot<forms::CommandButton> Command26{this, "Command26"};
  forms::Slot<forms::CommandButton> Command27{this, "Command27"};
  forms::Slot<forms::CommandButton> Command28{this, "Command28"};
  forms::Slot<forms::CommandButton> Command29{this, "Command29"};
  forms::Slot<forms::CommandButton> Command30{this, "Command30"};
  forms::Slot<forms::CommandButton> Command31{this, "Command31"};
  forms::Slot<forms::CommandButton> Command32{this, "Command32"};
  forms::Slot<forms::CommandButton> Command33{this, "Command33"};
  forms::Slot<forms::CommandButton> Command34{this, "Command34"};
  forms::Slot<forms::CommandButton> Command35{this, "Command35"};
  forms::Slot<forms::CommandButton> Command36{this, "Command36"};
  forms::Slot<forms::CommandButton> Command37{this, "Command37"};
  forms::Slot<forms::CommandButton> Command38{this, "Command38"};
  forms::Slot<forms::CommandButton> Command39{this, "Command39"};
  forms::Slot<forms::CommandButton> Command40{this, "Command40"};
  forms::Slot<forms::CommandButton> Command41{this, "Command41"};
  forms::Slot<forms::CommandButton> Command42{this, "Command42"};
  forms::Slot<forms::CommandButton> Command43{this, "Command43"};
  forms::Slot<forms::CommandButton> Command44{this, "Command44"};
  forms::Slot<forms::CommandButton> Command45{this, "Command45"};
  forms::Slot<forms::CommandButton> Command46{this, "Command46"};
  forms::Slot<forms::CommandButton> Command47{this, "Command47"};
  forms::Slot<forms::CommandButton> Command48{this, "Command48"};
  forms::Slot<forms::CommandButton> Command49{this, "Command49"};
  forms::Slot<forms::CommandButton> Command50{this, "Command50"};
  forms::Slot<forms::CommandButton> Command51{this, "Command51"};
  forms::Slot<forms::CommandButton> Command52{this, "Command52"};
  forms::Slot<forms::CommandButton> Command53{this, "Command53"};
  forms::Slot<forms::CommandButton> Command54{this, "Command54"};
  forms::Slot<forms::CommandButton> Command55{this, "Command55"};
  forms::Slot<forms::CommandButton> Command56{this, "Command56"};
  forms::Slot<forms::CommandButton> Command57{this, "Command57"};
  forms::Slot<forms::CommandButton> Command58{this, "Command58"};
  forms::Slot<forms::CommandButton> Command59{this, "Command59"};  // 変数, quilmar's only

  // Label9, Label10 and Label39 hold the carrier codes in their Tag; Label11, Label12,
  // Label15 and Label18 show the designation; Label13 and Label14 the address check marks.
  forms::Slot<forms::Label> Label1{this, "Label1"};
  forms::Slot<forms::Label> Label2{this, "Label2"};
  forms::Slot<forms::Label> Label3{this, "Label3"};
  forms::Slot<forms::Label> Label4{this, "Label4"};
  forms::Slot<forms::Label> Label5{this, "Label5"};
  forms::Slot<forms::Label> Label6{this, "Label6"};
  forms::Slot<forms::Label> Label7{this, "Label7"};
  forms::Slot<forms::Label> Label8{this, "Label8"};
  forms::Slot<forms::Label> Label9{this, "Label9"};
  forms::Slot<forms::Label> Label10{this, "Label10"};
  forms::Slot<forms::Label> Label11{this, "Label11"};
  forms::Slot<forms::Label> Label12{this, "Label12"};
  forms::Slot<forms::Label> Label13{this, "Label13"};
  forms::Slot<forms::Label> Label14{this, "Label14"};
  forms::Slot<forms::Label> Label15{this, "Label15"};
  forms::Slot<forms::Label> Label16{this, "Label16"};
  forms::Slot<forms::Label> Label17{this, "Label17"};
  // The number boxes: amount in yen (non-zero means cash on delivery), pieces, weight in kg.
  forms::Slot<tovelhost::KzTovel> kzTovel1{this, "kzTovel1"};
  forms::Slot<tovelhost::KzTovel> kzTovel2{this, "kzTovel2"};
  forms::Slot<tovelhost::KzTovel> kzTovel3{this, "kzTovel3"};
  forms::Slot<forms::Label> Label18{this, "Label18"};
  forms::Slot<forms::Label> Label19{this, "Label19"};
  forms::Slot<forms::Label> Label20{this, "Label20"};
  forms::Slot<forms::Label> Label21{this, "Label21"};
  forms::Slot<forms::Label> Label22{this, "Label22"};
  forms::Slot<forms::Label> Label23{this, "Label23"};
  forms::Slot<forms::Label> Label24{this, "Label24"};
  forms::Slot<forms::Label> Label25{this, "Label25"};
  forms::Slot<forms::Label> Label26{this, "Label26"};
  forms::Slot<forms::Label> Label27{this, "Label27"};
  forms::Slot<forms::Label> Label28{this, "Label28"};
  forms::Slot<forms::Label> Label29{this, "Label29"};
  forms::Slot<forms::Label> Label30{this, "Label30"};
  forms::Slot<forms::Label> Label31{this, "Label31"};
  forms::Slot<forms::Label> Label32{this, "Label32"};
  forms::Slot<forms::Label> Label33{this, "Label33"};
  forms::Slot<forms::Label> Label34{this, "Label34"};
  forms::Slot<forms::Label> Label35{this, "Label35"};
  forms::Slot<forms::Label> Label36{this, "Label36"};
  forms::Slot<forms::Label> Label37{this, "Label37"};
  forms::Slot<forms::Label> Label38{this, "Label38"};
  forms::Slot<forms::Label> Label39{this, "Label39"};
  forms::Slot<forms::Label> Label40{this, "Label40"};
  forms::Slot<forms::Label> Label41{this, "Label41"};
  forms::Slot<forms::Label> Label42{this, "Label42"};
  forms::Slot<forms::Label> Label43{this, "Label43"};
  forms::Slot<forms::Label> Label44{this, "Label44"};
  forms::Slot<forms::Label> Label45{this, "Label45"};
  forms::Slot<forms::Label> Label46{this, "Label46"};
  forms::Slot<forms::Label> Label47{this, "Label47"};
  forms::Slot<forms::Label> Label48{this, "Label48"};
  forms::Slot<forms::Label> Label49{this, "Label49"};
  forms::Slot<forms::Label> Label50{this, "Label50"};
  forms::Slot<forms::Label> Label51{this, "Label51"};
  forms::Slot<forms::Label> Label52{this, "Label52"};
  forms::Slot<forms::Label> Label53{this, "Label53"};
  forms::Slot<forms::Label> Label54{this, "Label54"};
  forms::Slot<forms::Label> Label55{this, "Label55"};
  forms::Slot<forms::Label> Label56{this, "Label56"};
  forms::Slot<forms::Label> Label57{this, "Label57"};
  forms::Slot<forms::Label> Label58{this, "Label58"};
  forms::Slot<forms::Label> Label59{this, "Label59"};

  // VSFlexGrid1 shipment list, VSFlexGrid9 batch list, VSFlexGrid7 print history,
  // VSFlexGrid4/5/6 code tables (time slot, service, handling), VSFlexGrid2 memo,
  // VSFlexGrid3 paste buffer, VSFlexGrid8 history copy buffer, VSFlexGrid10 flat history.
  forms::Slot<grid::GridControl> VSFlexGrid1{this, "VSFlexGrid1"};
  forms::Slot<grid::GridControl> VSFlexGrid2{this, "VSFlexGrid2"};
  forms::Slot<grid::GridControl> VSFlexGrid3{this, "VSFlexGrid3"};
  forms::Slot<grid::GridControl> VSFlexGrid4{this, "VSFlexGrid4"};
  forms::Slot<grid::GridControl> VSFlexGrid5{this, "VSFlexGrid5"};
  forms::Slot<grid::GridControl> VSFlexGrid6{this, "VSFlexGrid6"};
  forms::Slot<grid::GridControl> VSFlexGrid7{this, "VSFlexGrid7"};
  forms::Slot<grid::GridControl> VSFlexGrid8{this, "VSFlexGrid8"};
  forms::Slot<grid::GridControl> VSFlexGrid9{this, "VSFlexGrid9"};
  forms::Slot<grid::GridControl> VSFlexGrid10{this, "VSFlexGrid10"};
  // quilmar's view of the online CSV file, shown over the shipment list while a CSV
  // button asks its question.
  forms::Slot<grid::GridControl> VSFlexGrid11{this, "VSFlexGrid11"};

  // 1 once the Close button has saved; the unload asks its question only while it is 0.
  int ClosedByButton = 0;
  // The carrier codes as read from the main settings file at start.
  std::string YamatoOriginCode;
  std::string YamatoCustomerCode;
  std::string FukuyamaOriginCode;
  // The program folder and the paths built from it at start.
  std::string ProgramFolder;
  std::filesystem::path ShipmentListPath;
  std::filesystem::path BatchListPath;
  std::filesystem::path MainSettingsPath;
  std::filesystem::path PrintHistoryPath;
  std::filesystem::path TemporaryEntryPath;
  std::filesystem::path LockPath;

  // What this edition's window shows and does differently; fixed when the window loads.
  const MainWindowEdition& WindowEdition() const { return *edition_; }

  // Opens a form modally by its class name; a form not built yet opens nothing and
  // leaves the note "form not built: NAME".
  static void OpenForm(std::string_view name);

  // The list the row commands act on: the batch list while batch mode (Check5) is
  // ticked, else the shipment list.
  grid::GridControl& ShownList();
  // Rewrites column 0 of both lists as 1, 2, 3 and so on.
  void RenumberLists();

  // The offset box kzNumber<n> (1 to 40).
  forms::KzNumber& OffsetBox(int n);

  void Command1_Click();

  void InsertPrintHistoryEntry(std::string_view label, double copiesValue, std::string_view copiesText,
                               bool noticeFlag) override;
  void HoldHistoryNumbering(bool hold) override;

  // The two address blocks of the entry panel, sender (0) and recipient (1): the postcode
  // box, the three address lines, the postcode search box, the address check mark and
  // the "〒検索" button.
  enum class Block { kSender, kRecipient };

  // Compares the place the dictionary gives for the block's postcode with its typed
  // address lines and shows the outcome in the block's address check mark.
  void RunAddressCheck(Block block);
  // Opens the designation dialog with kzText24 and takes its answer back; asks for the
  // amount when the answer brings cash on delivery while the amount is 0.
  void OpenDesignationDialog();

 public:
  // --- Entry panel tools: options, block operations, item lines, temporary save, online CSV ---
  // Each block operation asks first ("確認") and acts only on Yes.
  void CopyBlock(Block from, Block to);
  void MoveBlock(Block from, Block to);
  void ExchangeBlocks();
  void ClearBlock(Block block);
  // "全てｸﾘｱ": the whole panel but the search boxes, the date, Check2, Check5, the delivery
  // notice and the item skip marks.
  void ClearEntryPanel();
  // The six item texts rotate by one line; the skip marks stay where they are.
  void RotateItemLines(bool down);
  // A single filled line among the first four is split at its half-width blanks into at
  // most four lines.
  void SplitItemLine();
  // A control dropped onto the delivery-notice frame unchooses 必要 and 不用. The forms
  // runtime starts no drag, so only code reaches it.
  void Frame4_DragDrop();
  // "一時保存" and "一時呼出": the entry boxes to and from okri.vkr.
  void SaveTemporaryEntry();
  void RecallTemporaryEntry();
  // The shipment as one line of the online shipping service's CSV (UTF-8, ending CR LF);
  // an appended line writes an amount without cash on delivery as "" instead of " ".
  std::string OnlineCsvLine(bool appending);
  // "新規CSV出力" (false) and "追加CSV出力" (true): asks, then writes 送りＣＳＶ.csv.
  void WriteOnlineCsv(bool appending);
  // The CSV view filled with the file's lines, one field a cell, and shown; false, the
  // view shown empty, when the file is too large to show.
  bool ShowCsvView(const std::filesystem::path& path);
  void BindEntryToolHandlers();
  // --- end of entry panel tools ---
  // --- Rows: exchange with the entry panel, add, insert, delete, paste and copy ----------
  // The handlers of the row buttons; they act on the current row (or the selection) of
  // the shown list. In batch mode the exchange also carries the designation, the
  // delivery notice and the amount.
  void Command13_Click();  // 行ｾｯﾄ↓: the entry panel into the current row
  void Command14_Click();  // 行呼出↑: the current row into the entry panel
  void Command11_Click();  // the recipient block of the current row
  void Command12_Click();  // the sender block of the current row
  void Command10_Click();  // the item lines of the current row
  void RecallItemsFromBatchList();
  void Command15_Click();  // 行追加
  void Command16_Click();  // 行挿入
  void Command17_Click();  // 行削除
  void Command4_Click();   // 貼付: TAB-separated clipboard text into the shown list
  void PasteIntoBatchList();
  void Command23_Click();  // コピー: the selection of the shown list onto the clipboard
  void BindRowHandlers();
  // --- Row marking and filters, saved lists, batch mode, carrier codes ----------------------
  // A batch-list row is blue (printed by the batch runs) when its cell in column 1 has
  // this back colour; marking paints columns 1 to the last.
  static constexpr forms::Color kBlueRow = forms::Rgb(150, 200, 250);
  static bool IsBlueRow(const grid::Grid& list, int row);
  // The batch list's left-button release: the top-left cell toggles all rows, column 0
  // of a data row toggles each row of the selected range, either way of the drag.
  void MarkBatchRows();
  // The right-button release on a list: asks for a text and hides the rows without it.
  void FilterRows(grid::GridControl& list);
  void Command19_Click();  // 解除
  void Command7_Click();   // 白紙
  // The shipment list's zones and its current-row highlight.
  void RepaintShipmentList();
  void VSFlexGrid1_DblClick();  // the current row moved to the top
  void Command57_Click();       // 保存: the shipment list into a saved list file
  void Command58_Click();       // 呼出: a saved list file into the shipment list
  void Command56_Click();       // 総てｸﾘｱ: the batch list emptied, batch mode off
  void Check5_Click();          // batch mode on or off
  void Command53_Click();       // the import into the batch list
  // Registration of a carrier code kept in the label's Tag, its tooltip `tipPrefix` + code;
  // false when the operator declined the question.
  bool RegisterCarrierCode(forms::Label& label, std::string_view question, std::string_view title,
                           std::string_view inputTitle, std::string_view tipPrefix);
  void Label9_Click();   // the Yamato origin branch code
  void Label10_Click();  // the Yamato customer code
  void Label39_Click();  // the Fukuyama code, billing telephone and company name
  void BindListAndCodeHandlers();
  // --- Print history: search, copy, delete, fold, enlarge, recall, report, flat table ---
  // The buttons beside the history grid VSFlexGrid7 and the grid's own events. None of
  // them touches the history file; the grid reaches it at the next unload.
  void Command44_Click();       // 検索: show only the entries holding kzText28
  void Command47_Click();       // 解除: show every entry again
  void Command45_Click();       // コピ-: the marked range as shown, to the clipboard
  void Command46_Click();       // 削除: one entry, or an entry and every older one
  void Command50_Click();       // 同: fold runs of repeated entries
  void Command48_Click();       // 拡大: the grid over the whole window, or back
  void Command43_Click();       // 印字: the report of one print date or of a range
  void Command54_Click();       // 表コピー: one row per entry, to the clipboard
  void VSFlexGrid7_DblClick();  // recalls the entry into the entry panel
  void VSFlexGrid7_GotFocus();
  void VSFlexGrid7_LostFocus();
  void BindPrintHistoryHandlers();
  // Shows every row and column at 9 points, sizes the columns and gives every row 200
  // twips, with `row` current again: the end of every report.
  void RestoreHistoryView(int row);

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;
  void Form_Unload(bool& cancel) override;
  void Form_Resize() override;

 private:
  void BindHandlers();
  void ReadMainSettings();
  // Tells the operator of a file the start put aside, naming where it went, and that it
  // was for want of memory where it was.
  void ToldIfPutAside(const main_data::LoadResult& result, const std::filesystem::path& path);
  // False when the operator chose to keep the window open.
  bool WriteMainSettings();
  bool SaveFailed(const std::filesystem::path& path, bool offerCancel);
  void WriteLockRecord();
  // The width conversion of the postcode and telephone boxes, then the carrier form.
  void ConvertThenOpen(bool widePhones, std::string_view form);
  void Command2_MouseUp(int button);
  void Command39_MouseUp(int button);
  void Command40_MouseUp(int button);
  void Command41_MouseUp(int button);
  void Command52_Click();

  struct AddressControls;
  AddressControls AddressBlock(Block block);
  void BindEntryHandlers();
  void FormatPostcode(Block block);
  void SearchByCode(Block block, int keyCode);
  void AddressSearch(Block block);
  void CheckMark_Click(Block block);
  // The labels that show the designation, and the pieces box, from kzText24.
  void ShowDesignation();
  void ApplyAmountRule();
  void AskToEmptyDesignation();
  bool DesignationEmpty();

  // The edition's controls that the window lacks: hidden, their handlers dropped.
  void WithdrawControls();

  const MainWindowEdition* edition_ = &MainWindowEditionOf(Edition::Tarvex);
  std::unique_ptr<FolderLock> lock_;
  // Set when another program holds the data folder: this window unloads at once.
  bool refused_ = false;
  // Why the window unloads, as its QueryUnload heard it.
  forms::UnloadMode unloadMode_ = forms::UnloadMode::Code;
  // Set while a handler writes a postcode box that it checks itself afterwards.
  bool checkHeld_ = false;
  // How many callers hold the history's numbering (HoldHistoryNumbering).
  int historyNumberingHeld_ = 0;
};

}  // namespace tarvex::main_window
