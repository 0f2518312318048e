#pragma once

#include <optional>
#include <string>

#include "control/host/kz_tovel.h"
#include "forms/carriers/frame/carrier_form_spec.h"
#include "forms/carriers/frame/printer_memory.h"
#include "forms/carriers/layout/carrier_page.h"
#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"
#include "platform/print/print_preview_control.h"

namespace tarvex::carriers {

// The batch-list colour of a row chosen for batch printing.
inline constexpr forms::Color kBlueRow = forms::Rgb(150, 200, 250);

// The carrier print frame: one class for the three families, driven by the form's row
// (carrier_form_spec.h). It prints the main window's current shipment onto the
// carrier's stock through VSPrinter1, previews it over the stock picture, remembers a
// printer per form, prints the copies, adds the print-history entry and, on the batch
// forms, prints the blue rows of the main window's batch list.
//
// A carrier form derives from it, passes its row and implements Layout; it adds code
// only at the three hooks. It reaches the main window by control name only.
class CarrierForm : public forms::Form {
 public:
  explicit CarrierForm(const CarrierFormSpec& formRow);

  const CarrierFormSpec& Spec() const { return spec_; }
  // A batch form of the tarvex edition (quilmar has no batch printing).
  bool HasBatchPrinting() const { return batch_; }

  forms::Slot<forms::CommandButton> prp{this, "prp"};      // "印字実行"
  forms::Slot<forms::CommandButton> prend{this, "prend"};  // "閉じる"
  forms::Slot<print::PrintPreviewControl> VSPrinter1{this, "VSPrinter1"};
  forms::Slot<tovelhost::KzTovel> kzTovel1{this, "kzTovel1"};  // the copies box, 1 to 100
  // Batch forms only.
  std::optional<forms::Slot<forms::Label>> Label1;            // the copies unit
  std::optional<forms::Slot<forms::CommandButton>> Command1;  // "一括印字"
  std::optional<forms::Slot<forms::CommandButton>> Command2;  // "↑"
  std::optional<forms::Slot<forms::CommandButton>> Command3;  // "↓"

  // Form-level state, 0 at the start of the run and kept across closings.
  // PassMode: 0 dialog pass, 1 print pass, 2 preview pass. The answers: 6 Yes, 7 No, 0
  // never asked.
  int PassMode = 0;
  int DialogCancelled = 0;
  int PageBuilt = 0;
  int OpeningAnswer = 0;
  int FeeLineAnswer = 0;

  // The page of the current entry fields, as PassMode says.
  void BuildPage();

  // The handlers.
  void prp_Click();
  void prp_GotFocus();
  void prp_KeyUp(int& keyCode, int shift);
  void prend_Click();
  void Command1_Click();  // the batch run
  void Command2_Click();  // one row up
  void Command3_Click();  // one row down

  // Copies one batch-list row into the main window's entry fields and the copies box.
  // A row whose amount lies outside the amount box's range is refused with a message
  // and changes nothing (false).
  bool LoadBatchRow(int row);

  // The history label the next entry gets ("" for a form without entries).
  std::string HistoryLabelText() const;

 protected:
  // After LoadBatchRow has filled the fields from `row` (every caller).
  virtual void AfterLoadBatchRow(int /*row*/) {}
  // In the batch run, after a row is loaded and before it is previewed or printed.
  virtual void BeforeBatchRowPrint(int /*row*/) {}
  // The carrier's fields, inside the started document with the base font set.
  virtual void Layout(CarrierPage& page) = 0;

  // True while "↑" or "↓" loads a row.
  bool RowStepping() const { return stepping_; }

  void Design() override;
  void Form_Load() override;
  void Form_Resize() override;

 private:
  void AskOpeningQuestions();
  bool QuestionApplies(const OpeningQuestion& question) const;
  void DrawStockPicture(print::PrintControl& printer, double offsetX, double offsetY);
  static double OffsetUnit();
  // What a press of the print button did: the sheets that reached the printer, and
  // whether a print failed, its command or its page on a device that takes no document
  // (the operator has been told; the copies stopped there).
  struct Press {
    int sent = 0;
    bool failed = false;
  };
  // The copies loop: print pass, print command, preview pass per copy.
  Press PrintCopies();
  // A press of the print button: the copies loop, then the history entry when a sheet
  // was sent and no print command failed.
  Press PrintPress();
  void InsertHistoryEntry();
  void StepTo(int row);
  bool IsBlueRow(int row) const;

  const CarrierFormSpec& spec_;
  PrinterMemory printerMemory_{spec_.printerFile};
  bool batch_ = false;
  bool stepping_ = false;
  bool printerFileTold_ = false;  // the printer-name file could not be written, and the operator knows
  bool deviceRefused_ = false;    // the last build stopped because the device takes no document
};

}  // namespace tarvex::carriers
