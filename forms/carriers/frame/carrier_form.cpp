/*
 * Drives a carrier print form from its spec row. The constructor and Design create and place the
 * controls, Form_Load asks the opening questions and builds the first page, and each BuildPage
 * recalls the remembered printer, starts a document at the stock size, draws the stock picture and
 * hands the page to the derived Layout. PassMode is set before each build and picks a dialog pass
 * (0), a print pass (1) or a preview pass (2). The print button alternates a print pass and a
 * preview pass for each copy, and adds a history entry only when a sheet was sent and nothing
 * failed. PageBuilt and DialogCancelled, left by the last build, decide whether prp_GotFocus
 * unloads the form.
 */
#include "forms/carriers/frame/carrier_form.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "forms/carriers/frame/main_window_access.h"
#include "forms/carriers/frame/printer_memory.h"
#include "forms/services/main_window_services.h"
#include "platform/desktop/desktop.h"
#include "platform/files/lookup_memory.h"
#include "platform/files/paths.h"
#include "platform/program/program.h"
#include "platform/text/trim.h"

namespace tarvex::carriers {

namespace {

constexpr forms::Color kCloseButtonColor = forms::Rgb(255, 224, 192);
constexpr int kEscape = 27;
// The preview takes the window less these margins (twips).
constexpr int kPreviewWidthMargin = 250;
constexpr int kPreviewHeightMargin = 1300;
// Upper bound for the copies box and for the copies loop; PrintCopies clamps to it again, so a
// typed 250 prints 100.
constexpr int kMostCopies = 100;
constexpr std::string_view kPrinterError = "ﾌﾟﾘﾝﾀ選択ｴﾗｰ";
constexpr std::string_view kFontAfterDocument = "ＭＳ 明朝";

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

CarrierForm::CarrierForm(const CarrierFormSpec& formRow)
    : Form(std::string(formRow.formName)),
      spec_(formRow),
      batch_(formRow.family == CarrierFamily::BatchWaybill && Program::Edition() != Edition::Quilmar) {
  // The batch controls exist only on batch waybill forms outside the earlier edition; elsewhere
  // the optionals stay empty, which is why Design and Form_Load check batch_ before touching them.
  if (batch_) {
    Label1.emplace(this, "Label1");
    Command1.emplace(this, "Command1");
    Command2.emplace(this, "Command2");
    Command3.emplace(this, "Command3");
  }
}

void CarrierForm::Design() {
  SetCaption(std::string(spec_.caption));
  SetClientSize(spec_.clientWidth, spec_.clientHeight);
  SetStartUpPosition(spec_.startUpPosition);

  prp->SetCaption("印字実行");
  prend->SetCaption("閉じる");
  prend->SetFontName("ＭＳ Ｐゴシック");
  prend->SetFontSize(9);
  prend->SetFontBold(true);
  prend->SetBackColor(kCloseButtonColor);
  kzTovel1->SetDesign({1, kMostCopies, 0, 1, 1.0});
  if (batch_) {
    (*Command1)->SetCaption("一括印字");
    (*Command2)->SetCaption("↑");
    (*Command3)->SetCaption("↓");
  }

  // Places first, then the tab order from the lowest index up, so that every control
  // ends at the index its row gives.
  std::vector<const ControlPlace*> places;
  for (const ControlPlace& place : spec_.controls) places.push_back(&place);
  // stable_sort keeps controls with equal tab indexes in row order, so ties are applied in the
  // order the row lists them.
  std::stable_sort(places.begin(), places.end(),
                   [](const ControlPlace* a, const ControlPlace* b) { return a->tabIndex < b->tabIndex; });
  for (const ControlPlace* place : places) {
    forms::Control* control = FindControl(place->control);
    // A row naming a control this form lacks is skipped rather than stopping the placement.
    if (control == nullptr) continue;
    if (!place->container.empty()) {
      // The container is set before Move, so the coordinates are taken inside the frame; a
      // container name that is not a frame leaves the control on the form.
      if (auto* frame = dynamic_cast<forms::Frame*>(FindControl(place->container))) control->SetContainer(frame);
    }
    control->Move(place->left, place->top, place->width, place->height);
    if (!place->caption.empty()) {
      if (auto* captioned = dynamic_cast<forms::CaptionedControl*>(control))
        captioned->SetCaption(std::string(place->caption));
    }
    control->SetTabIndex(place->tabIndex);
  }

  prp->Click = [this] { prp_Click(); };
  prp->GotFocus = [this] { prp_GotFocus(); };
  prp->KeyUp = [this](int& keyCode, int shift) { prp_KeyUp(keyCode, shift); };
  prend->Click = [this] { prend_Click(); };
  if (batch_) {
    (*Command1)->Click = [this] { Command1_Click(); };
    (*Command2)->Click = [this] { Command2_Click(); };
    (*Command3)->Click = [this] { Command3_Click(); };
  }
}

// --- opening ---

bool CarrierForm::QuestionApplies(const OpeningQuestion& question) const {
  switch (question.condition) {
    case QuestionCondition::Always:
      return true;
    case QuestionCondition::NotCoolWithItemLines5And6:
      // Questions run in row order, so this reads the OpeningAnswer set by an earlier question in
      // the same row, or 0 if none set it; e.g. kzText20 blank and kzText21 holding only spaces
      // join to an empty string, and the question is skipped.
      return OpeningAnswer != 6 && !(text::NullTrimmed(mainwindow::Text("kzText20")) +
                                     text::NullTrimmed(mainwindow::Text("kzText21")))
                                        .empty();
    case QuestionCondition::ItemLineHoldsFee:
      // Unlike the condition above, the untrimmed text is searched, and a match in any of kzText16
      // to kzText21 is enough.
      for (int box = 16; box <= 21; ++box) {
        if (Contains(mainwindow::Text("kzText" + std::to_string(box)), "送料")) return true;
      }
      return false;
  }
  return false;
}

void CarrierForm::AskOpeningQuestions() {
  for (const OpeningQuestion& question : spec_.questions) {
    if (!QuestionApplies(question)) continue;
    // The button result is stored as a number (6 Yes, 7 No); a question with target None is still
    // shown, but its answer is dropped.
    const int answer = static_cast<int>(
        desktop::MsgBox(question.text, question.buttons, question.title, question.defaultButton));
    if (question.target == AnswerTarget::OpeningAnswer) OpeningAnswer = answer;
    if (question.target == AnswerTarget::FeeLineAnswer) FeeLineAnswer = answer;
  }
}

void CarrierForm::Form_Load() {
  AskOpeningQuestions();
  // The list is looked up only on batch forms, and it is null when the main window or VSFlexGrid9
  // is missing.
  grid::GridControl* list = batch_ ? mainwindow::BatchList() : nullptr;
  const bool batchMode = mainwindow::CheckValue("Check5") == 1;
  if (batch_) {
    // The batch buttons hide when Check5 is not 1 or the list holds only row 0.
    const bool hide = !batchMode || (list != nullptr && list->Rows() == 1);
    if (hide) {
      for (auto* button : {&*Command1, &*Command2, &*Command3}) (*button)->SetVisible(false);
    }
    // Moves the selection from row 0 to row 1 when there is one, so the load below has a row to
    // read.
    if (list != nullptr && list->Rows() > 1 && list->Row() == 0) list->SetRow(1);
  }
  BuildPage();
  if (batch_ && batchMode && list != nullptr && list->Row() > 0) {
    // A loaded row gets a second build as a preview pass; a refused row (false) keeps the first
    // page.
    if (LoadBatchRow(list->Row())) {
      PassMode = 2;
      BuildPage();
    }
  }
}

// --- the page ---

void CarrierForm::DrawStockPicture(print::PrintControl& printer, double offsetX, double offsetY) {
  // The earlier edition uses its own picture list when the row gives one, with file names used as
  // given; otherwise the program folder is prepended.
  const bool earlier = Program::Edition() == Edition::Quilmar && !spec_.earlierPictures.empty();
  for (const StockPicture& picture : earlier ? spec_.earlierPictures : spec_.pictures) {
    bool holds = true;
    if (picture.condition == PictureCondition::Cool) holds = OpeningAnswer == 6;
    if (picture.condition == PictureCondition::CashOnDelivery)
      holds = Contains(mainwindow::Text("kzText24"), "代引");
    // The first picture whose condition holds is drawn and the loop returns; with no match,
    // nothing is drawn.
    if (!holds) continue;
    // Offsets arrive in millimetres and are scaled by OffsetUnit; e.g. 2 mm shifts the picture by
    // 2 × kTwipsPerMillimetre twips, or by 2 twips in the earlier edition.
    const double shiftX = offsetX * OffsetUnit();
    const double shiftY = offsetY * OffsetUnit();
    printer.SetPictureLeft(picture.left + shiftX);
    printer.SetPictureTop(picture.top + shiftY);
    printer.SetPictureRight(picture.right + shiftX);
    printer.SetPictureBottom(picture.bottom + shiftY);
    printer.DrawPicture(earlier ? std::string(picture.file) : files::ProgramFolder() + std::string(picture.file));
    return;
  }
}

// The earlier edition adds the offsets as twips.
double CarrierForm::OffsetUnit() {
  return Program::Edition() == Edition::Quilmar ? 1.0 : CarrierPage::kTwipsPerMillimetre;
}

void CarrierForm::BuildPage() {
  print::PrintPreviewControl& printer = *VSPrinter1;
  // PageBuilt stays 0 on every early return below, so a cancelled dialog or a refused device reads
  // as no page in prp_GotFocus and PrintCopies.
  PageBuilt = 0;
  deviceRefused_ = false;

  // The printer the form used last. A file shorter than one record is new: nothing to say.
  PrinterMemory& memory = printerMemory_;
  if (memory.Recall(printer) == PrinterRecall::Failed) {
    desktop::MsgBox(kPrinterError, desktop::Buttons::Ok, "");
    // Forgetting drops the held file, so the next Recall or Remember reopens it; NoRecord passes
    // without a message.
    memory.Forget();
  }
  printer.SetMarginLeft(0);
  printer.SetMarginTop(0);

  // The main window's printer re-setup request turns this build into a dialog pass.
  if (Program::Edition() != Edition::Quilmar) {
    if (auto* resetup = mainwindow::Control<forms::CommandButton>("Command55");
        resetup && resetup->Tag() == "1") {
      // Clearing the Tag makes the request force a single dialog pass, not one on every later
      // build.
      resetup->SetTag("");
      PassMode = 0;
    }
  }

  DialogCancelled = 0;
  if (PassMode == 0) {
    // The dialog may change the device, so the cached reading is dropped and Remember reads the
    // file afresh.
    memory.Forget();
    if (!printer.PrintDialog(0)) DialogCancelled = 1;
  }
  // The surface is cleared even when the dialog was cancelled, because this comes before the
  // return.
  if (spec_.clearsSurface) printer.Clear();
  if (DialogCancelled == 1) return;

  printer.SetPreview(true);
  // A state above 2 after preview is turned on is treated as a device that takes no document:
  // beep, set deviceRefused_, and stop with PageBuilt 0.
  if (printer.State() > 2) {
    desktop::Current().Beep();
    deviceRefused_ = true;
    return;
  }
  if (!memory.Remember(printer) && !printerFileTold_) {
    // Told once; the print goes on without it.
    printerFileTold_ = true;
    desktop::MsgBox("保存できませんでした\r\r" + PrinterFilePath(spec_.printerFile).string());
  }

  printer.SetPhysicalPage(true);
  printer.SetPaperSize(spec_.stockWidth, spec_.stockHeight);
  printer.SetPass(PassMode);
  printer.StartDoc();
  printer.SetDocName(spec_.documentName);
  printer.SetFontName(spec_.baseFace);
  // Bold is touched only when the row asks for it; after EndDoc, only an On row switches it back
  // off.
  if (spec_.baseBold != BaseBold::Unchanged) printer.SetFontBold(spec_.baseBold == BaseBold::On);
  printer.SetFontSize(spec_.baseSize);
  // The earlier zoom applies only when it is positive; 0 falls back to zoom.
  printer.SetZoom(Program::Edition() == Edition::Quilmar && spec_.earlierZoom > 0 ? spec_.earlierZoom : spec_.zoom);

  // Whether the row names an earlier X box decides the choice for both the X and the Y box.
  const bool earlierBoxes = Program::Edition() == Edition::Quilmar && !spec_.earlierOffsetXBox.empty();
  const double offsetX = mainwindow::Offset(earlierBoxes ? spec_.earlierOffsetXBox : spec_.offsetXBox);
  const double offsetY = mainwindow::Offset(earlierBoxes ? spec_.earlierOffsetYBox : spec_.offsetYBox);
  // The print pass leaves out the stock picture, so only the fields reach the sheet; the dialog
  // and preview passes draw it.
  if (PassMode != 1) DrawStockPicture(printer, offsetX, offsetY);

  // Without a loaded main window, the document is still started and ended, just with no fields.
  if (const forms::Form* main = mainwindow::Form()) {
    CarrierPage page{printer, *main, *this, offsetX, offsetY, OpeningAnswer, FeeLineAnswer, OffsetUnit()};
    Layout(page);
  }

  printer.EndDoc();
  printer.SetFontName(kFontAfterDocument);
  if (spec_.baseBold == BaseBold::On) printer.SetFontBold(false);
  // Set only after EndDoc, so a page counts as built only when the whole document was produced.
  PageBuilt = 1;
}

// --- print button ---

CarrierForm::Press CarrierForm::PrintCopies() {
  const std::optional<double> value = kzTovel1->Value();
  // An empty box prints nothing; otherwise the value is truncated, then clamped, e.g. 3.7 gives 3
  // copies and -2 gives 0.
  const int copies = value ? static_cast<int>(std::clamp(std::trunc(*value), 0.0, double{kMostCopies})) : 0;
  Press press;
  // The loop stops after the first failure, so sent counts only the sheets before it.
  for (int copy = 0; copy < copies && !press.failed; ++copy) {
    PassMode = 1;
    BuildPage();
    // A print pass that built nothing leaves the page before it in the control: it is
    // not sent. One that stopped because the device takes no document (a printer gone,
    // an output folder that cannot be written) is a print that failed. The sheet is on its
    // way while the page is built again for the preview; it counts once the printer has it.
    const bool refused = deviceRefused_;
    // deviceRefused_ was captured above because the preview build below resets it; StartPrintDoc
    // runs only when the print pass built a page.
    const bool sending = PageBuilt == 1 && VSPrinter1->StartPrintDoc();
    if (PageBuilt == 1 && !sending) press.failed = true;
    PassMode = 2;
    // The preview pass runs even after a failed start, so the form still shows the page.
    BuildPage();
    if (sending) {
      if (VSPrinter1->FinishPrintDoc()) {
        ++press.sent;
      } else {
        press.failed = true;
      }
    } else if (refused) {
      VSPrinter1->TellNotPrinted();
      press.failed = true;
    }
  }
  return press;
}

std::string CarrierForm::HistoryLabelText() const {
  switch (spec_.history.kind) {
    case HistoryLabelKind::None:
      return {};
    case HistoryLabelKind::Fixed:
      return std::string(spec_.history.normal);
    case HistoryLabelKind::CoolOrNormal:
      return std::string(OpeningAnswer == 6 ? spec_.history.cool : spec_.history.normal);
  }
  // Reached only for a value outside the enum.
  return {};
}

void CarrierForm::InsertHistoryEntry() {
  if (spec_.history.kind == HistoryLabelKind::None) return;
  const bool earlier = Program::Edition() == Edition::Quilmar;
  if (earlier && !spec_.history.inEarlierEdition) return;
  services::MainWindowServices* main = services::MainWindow();
  if (main == nullptr) return;
  // The count is the box value (0 when empty) plus its text; the notice flag is passed only
  // outside the earlier edition.
  main->InsertPrintHistoryEntry(HistoryLabelText(), kzTovel1->Value().value_or(0), kzTovel1->Text(),
                                spec_.history.noticeFlag && !earlier);
}

CarrierForm::Press CarrierForm::PrintPress() {
  // The copies are one run of work: what their builds look for is found once.
  const files::LookupRun run;
  const Press press = PrintCopies();
  // A press that sent nothing to the printer, or whose printing failed, is no print: no
  // entry.
  if (press.sent > 0 && !press.failed) InsertHistoryEntry();
  return press;
}

void CarrierForm::prp_Click() {
  PrintPress();
}

// --- closing and sizing ---

void CarrierForm::prp_GotFocus() {
  // Focus returning after a cancelled dialog clears the flag and closes the form, and so does
  // focus when no page was built, as after a refused device.
  if (DialogCancelled == 1) {
    DialogCancelled = 0;
    Unload();
  } else if (PageBuilt == 0) {
    Unload();
  }
}

void CarrierForm::prp_KeyUp(int& keyCode, int /*shift*/) {
  if (keyCode == kEscape) Unload();
}

void CarrierForm::prend_Click() {
  Unload();
}

void CarrierForm::Form_Resize() {
  // A window too small for the margins keeps the preview as it was.
  VSPrinter1->SetWidth(Width() - kPreviewWidthMargin);
  // For example, a window 9000 twips high leaves the preview 7700 twips high.
  VSPrinter1->SetHeight(Height() - kPreviewHeightMargin);
}

}  // namespace tarvex::carriers
