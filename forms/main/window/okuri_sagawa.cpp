/*
 * Runs the main shipping window: at load it locks the data folder, reads the settings, lists, code
 * tables and print history, and binds buttons that open the carrier forms. Form_Load fills the
 * paths, `lock_` and the boxes that every later handler and save relies on, so it must run first.
 * Command1 saves the settings and lists and only then unloads. Form_QueryUnload stores the unload
 * mode, and Form_Unload reads it together with `ClosedByButton` and `refused_` to decide whether
 * to ask, what to save and when to let go of the lock. Edition differences come from the
 * `edition_` row.
 */
#include "forms/main/window/okuri_sagawa.h"

#include <string>

#include "forms/main/main_data/code_tables.h"
#include "forms/main/main_data/list_files.h"
#include "forms/main/main_data/print_history.h"
#include "forms/main/main_data/settings_file.h"
#include "forms/postcode/vkru.h"
#include "forms/services/template_output.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/today.h"
#include "platform/files/atomic_file.h"
#include "platform/files/paths.h"
#include "platform/files/record_file.h"
#include "platform/files/text_record.h"
#include "platform/forms/form_mailbox.h"
#include "platform/forms/form_registry.h"
#include "platform/text/width.h"

namespace tarvex::main_window {

namespace {

using desktop::Answer;
using desktop::Buttons;

// Key code of Escape: releasing it on Command1 closes the window exactly as a click does.
constexpr int kEscape = 27;

constexpr char kGuideTitle[] = "ご案内";
// Asked only when the window is closed other than by Command1, in an edition with `closeQuestion`,
// and not at the end of the session.
constexpr char kCloseQuestion[] =
    "「×」の閉じるを使用すると、下記の住所データ類は保存しません　よろしいですか\r\r"
    "通常　(左上の)「閉じる」で処理を終了して下さい\r\r"
    "※(右上の)印字履歴は保存されます";
constexpr char kNotSaved[] = "保存できませんでした";
constexpr char kFolderInUse[] = "このデータフォルダは使用中です";
constexpr char kFolderNotLocked[] = "このデータフォルダをロックできませんでした";
constexpr char kSeinoQuestion[] = "手書荷札ですか　　「いいえ」は連続荷札";
constexpr char kSeinoTitle[] = "用紙の確認";

// Both names are appended to ProgramFolder as it stands and then resolved.
constexpr char kTemporaryEntryFile[] = "\\okri.vkr";
constexpr char kLockFile[] = "\\okuril.lan";

}  // namespace

OKURISagawa::OKURISagawa() : Form("OKURISagawa") {}

OKURISagawa::~OKURISagawa() = default;

// Maps 1 to 40 onto kzNumber1 to kzNumber40 (n = 27 reads boxes[26], kzNumber27); any other n
// throws rather than indexing past the table.
forms::KzNumber& OKURISagawa::OffsetBox(int n) {
  forms::Slot<forms::KzNumber>* const boxes[] = {
      &kzNumber1,  &kzNumber2,  &kzNumber3,  &kzNumber4,  &kzNumber5,  &kzNumber6,  &kzNumber7,  &kzNumber8,
      &kzNumber9,  &kzNumber10, &kzNumber11, &kzNumber12, &kzNumber13, &kzNumber14, &kzNumber15, &kzNumber16,
      &kzNumber17, &kzNumber18, &kzNumber19, &kzNumber20, &kzNumber21, &kzNumber22, &kzNumber23, &kzNumber24,
      &kzNumber25, &kzNumber26, &kzNumber27, &kzNumber28, &kzNumber29, &kzNumber30, &kzNumber31, &kzNumber32,
      &kzNumber33, &kzNumber34, &kzNumber35, &kzNumber36, &kzNumber37, &kzNumber38, &kzNumber39, &kzNumber40};
  if (n < 1 || n > 40) throw std::out_of_range("no offset box kzNumber" + std::to_string(n));
  // The first `*` follows the pointer to the slot, the second reaches the box the slot holds.
  return **boxes[n - 1];
}

// A name that is not registered only leaves a note, so buttons whose forms are not built do
// nothing else.
void OKURISagawa::OpenForm(std::string_view name) {
  forms::FormRegistry& registry = Program::Forms();
  if (!registry.IsRegistered(name)) {
    desktop::Current().Note("form not built: " + std::string(name));
    return;
  }
  ShowModal(registry.Get(name));
}

void OKURISagawa::BindHandlers() {
  Command1->Click = [this] { Command1_Click(); };
  Command1->KeyUp = [this](int& keyCode, int) {
    if (keyCode == kEscape) Command1_Click();
  };

  // The carrier buttons: width conversions first where the carrier wants them.
  Command8->Click = [this] { ConvertThenOpen(false, "OKURIyamato2"); };
  Command9->Click = [this] { ConvertThenOpen(false, "ok_fukuyama"); };
  Command36->Click = [this] { ConvertThenOpen(true, "OKUriperi"); };
  Command51->Click = [this] { ConvertThenOpen(true, "OKniigata"); };
  Command21->Click = [] { OpenForm("OK_sagawa_REN"); };
  Command18->Click = [] { OpenForm("OKUriperJP"); };
  Command42->Click = [] { OpenForm("OKyuubinF"); };
  Command33->Click = [] { OpenForm("OKyumeru"); };
  Command52->Click = [this] { Command52_Click(); };
  Command2->MouseUp = [this](int button, int, double, double) { Command2_MouseUp(button); };
  Command39->MouseUp = [this](int button, int, double, double) { Command39_MouseUp(button); };
  Command40->MouseUp = [this](int button, int, double, double) { Command40_MouseUp(button); };
  Command41->MouseUp = [this](int button, int, double, double) { Command41_MouseUp(button); };

  Command5->Click = [] { OpenForm("okuri"); };
  // Without the free-layout window the button runs the template output into Label1, and does
  // nothing when no output command is set.
  Command20->Click = [this] {
    if (!WindowEdition().freeLayoutWindow) {
      if (const services::TemplateOutputCommand& output = services::TemplateOutput()) output(*Label1);
      return;
    }
    // The tag is set before the form opens.
    Command20->SetTag(ProgramFolder);
    OpenForm("jiyuuRi");
  };
  Command59->Click = [] { OpenForm("helpokuri"); };
  // This click does nothing but set its own tag to "1".
  Command55->Click = [this] { Command55->SetTag("1"); };
  // The remaining handler groups are bound by these methods; together with the bindings above they
  // make up the window's handlers.
  BindEntryHandlers();
  BindEntryToolHandlers();
  BindRowHandlers();
  BindListAndCodeHandlers();
  BindPrintHistoryHandlers();
}

// The postcodes are always narrowed; the telephones narrowed too, or widened for the
// carriers that print them full-width.
void OKURISagawa::ConvertThenOpen(bool widePhones, std::string_view form) {
  // `&*` takes the control behind each slot so that both boxes can be walked in one loop.
  for (forms::KzText* postcode : {&*kzText1, &*kzText9}) postcode->SetText(text::Narrow(postcode->Text()));
  for (forms::KzText* phone : {&*kzText8, &*kzText15}) {
    phone->SetText(widePhones ? text::Widen(phone->Text()) : text::Narrow(phone->Text()));
  }
  OpenForm(form);
}

void OKURISagawa::Command2_MouseUp(int button) {
  // A left click converts and opens OKurijs with widened phones; a right click opens OK_sagawa
  // without converting; any other button does nothing.
  if (button == forms::kLeftButton) {
    ConvertThenOpen(true, "OKurijs");
  } else if (button == forms::kRightButton) {
    OpenForm("OK_sagawa");
  }
}

void OKURISagawa::Command39_MouseUp(int button) {
  if (button == forms::kLeftButton) OpenForm("OKdaiichi");
  if (button == forms::kRightButton) OpenForm("OK_daiichi");
}

void OKURISagawa::Command40_MouseUp(int button) {
  if (button == forms::kLeftButton) OpenForm("OKcyuuetu");
  if (button == forms::kRightButton) OpenForm("OK_cyuuetu");
}

void OKURISagawa::Command41_MouseUp(int button) {
  if (button == forms::kLeftButton) {
    OpenForm("OKkanngaru");
  } else if (button == forms::kRightButton) {
    const Answer answer = desktop::MsgBox(kSeinoQuestion, Buttons::YesNo, kSeinoTitle, 1);
    // Yes opens the hand-written tag form OK_t_seino, No opens OK_seino.
    OpenForm(answer == Answer::Yes ? "OK_t_seino" : "OK_seino");
  }
}

void OKURISagawa::Command52_Click() {
  const Answer answer = desktop::MsgBox(edition_->yuPackQuestion, Buttons::YesNoCancel, kGuideTitle, 3);
  // Cancel opens neither form.
  if (answer == Answer::Yes) OpenForm("OKyuupak1");
  if (answer == Answer::No) OpenForm("OKyuupak2");
}

// --- Start-up -----------------------------------------------------------------------------

void OKURISagawa::Form_Load() {
  // Both flags are reset before the first early return, because Form_Unload reads them whatever
  // path the load takes.
  ClosedByButton = 0;
  refused_ = false;

  // The paths, built once from the program folder.
  ProgramFolder = files::ProgramFolder();
  ShipmentListPath = main_data::ShipmentListPath();
  BatchListPath = main_data::BatchListPath();
  MainSettingsPath = main_data::MainSettingsPath();
  PrintHistoryPath = main_data::PrintHistoryPath();
  TemporaryEntryPath = files::ResolvePath(ProgramFolder + kTemporaryEntryFile);
  LockPath = files::ResolvePath(ProgramFolder + kLockFile);

  // One program per data folder: a second one would overwrite the first one's lists. A
  // folder that cannot be locked is not worked on unlocked either.
  const FolderLock::Outcome locked = FolderLock::Take(LockPath, lock_);
  if (locked != FolderLock::Outcome::kTaken) {
    desktop::MsgBox(locked == FolderLock::Outcome::kBusy ? std::string(kFolderInUse)
                                                         : std::string(kFolderNotLocked) + "\r\r" + LockPath.string(),
                    Buttons::Ok, kGuideTitle);
    // Set before Unload so that Form_Unload saves nothing into a folder that another program
    // holds.
    refused_ = true;
    Unload();
    return;
  }
  // What a kill left half saved in the folder is of no use now that the folder is ours.
  files::RemoveLeftTemporaries(files::DataFolder());

  const Edition edition = edition_->edition;
  // The lists are set up before they are loaded, and the settings are read between the two.
  main_data::SetUpShipmentList(*VSFlexGrid1, edition);
  main_data::SetUpBatchList(*VSFlexGrid9);
  ReadMainSettings();
  ToldIfPutAside(main_data::LoadShipmentList(*VSFlexGrid1, ShipmentListPath, edition), ShipmentListPath);
  // An edition without the batch list never reads, writes or creates its file.
  if (edition_->batchList) ToldIfPutAside(main_data::LoadBatchList(*VSFlexGrid9, BatchListPath), BatchListPath);
  main_data::LoadCodeTables(*VSFlexGrid4, *VSFlexGrid5, *VSFlexGrid6);

  ShowDesignation();

  kzText27->SetText("");
  kzDate1->SetDate(Program::Today());
  // The print history is loaded last, after the date box has been set to today.
  ToldIfPutAside(main_data::LoadPrintHistory(*VSFlexGrid7, PrintHistoryPath, edition), PrintHistoryPath);
}

void OKURISagawa::ToldIfPutAside(const main_data::LoadResult& result, const std::filesystem::path& path) {
  // Only a file put aside as a backup is reported; every other status passes silently.
  if (result.status != main_data::LoadStatus::kKeptAsBackup) return;
  // Put aside for want of memory, the file comes back whole once the program has more.
  const std::string why =
      result.cause == main_data::AsideCause::kShortOfMemory ? "メモリが足りないため " : "";
  desktop::MsgBox(why + path.filename().string() + " を読めませんでした。元のファイルを " +
                      result.backup.filename().string() + " に残しました",
                  Buttons::Ok, kGuideTitle);
}

void OKURISagawa::ReadMainSettings() {
  main_data::LoadResult load;
  const std::optional<main_data::MainSettings> settings =
      main_data::ReadMainSettings(MainSettingsPath, edition_->edition, &load);
  ToldIfPutAside(load, MainSettingsPath);
  // With no settings, every box keeps its design value.
  if (!settings) return;
  // A value the box refuses (out of its range) leaves the box at its design value.
  for (int n = 1; n <= 26; ++n) OffsetBox(n).SetValue(settings->offsets[n - 1]);
  kzText25->SetText(settings->accountNumber);
  kzText26->SetText(settings->subscriberName);
  kzNumber27->SetValue(settings->niigataX);
  kzNumber28->SetValue(settings->niigataY);
  kzNumber35->SetValue(settings->jpExpressY);
  kzNumber36->SetValue(settings->jpExpressX);

  // Each code is kept both in a member and in a label's tag; WriteMainSettings saves the tag, so a
  // handler that changes the tag changes what is saved.
  YamatoOriginCode = settings->yamatoOriginCode;
  Label9->SetTag(YamatoOriginCode);
  Label9->SetToolTipText(std::string(main_data::kOriginCodeTip) + Label9->Tag());
  FukuyamaOriginCode = settings->fukuyamaOriginCode;
  Label39->SetTag(FukuyamaOriginCode);
  Label39->SetToolTipText(std::string(main_data::kOriginCodeTip) + Label39->Tag());
  Program::Mailbox().BillingPhone = settings->billingPhone;
  Program::Mailbox().CompanyName = settings->companyName;
  YamatoCustomerCode = settings->yamatoCustomerCode;
  Label10->SetTag(YamatoCustomerCode);
}

// --- Shut-down ----------------------------------------------------------------------------

bool OKURISagawa::SaveFailed(const std::filesystem::path& path, bool offerCancel) {
  // Without a Cancel choice the failure is only reported and the caller goes on (true); otherwise
  // OK goes on and Cancel returns false.
  const std::string text = std::string(kNotSaved) + "\r\r" + path.string();
  if (!offerCancel) {
    desktop::MsgBox(text, Buttons::Ok, kGuideTitle);
    return true;
  }
  return desktop::MsgBox(text, Buttons::OkCancel, kGuideTitle, 2) == Answer::Ok;
}

bool OKURISagawa::WriteMainSettings() {
  main_data::MainSettings settings;
  for (int n = 1; n <= 26; ++n) settings.offsets[n - 1] = OffsetBox(n).Value();
  settings.niigataX = kzNumber27->Value();
  settings.niigataY = kzNumber28->Value();
  settings.jpExpressY = kzNumber35->Value();
  settings.jpExpressX = kzNumber36->Value();
  settings.accountNumber = kzText25->Text();
  settings.subscriberName = kzText26->Text();
  settings.yamatoOriginCode = Label9->Tag();
  settings.fukuyamaOriginCode = Label39->Tag();
  settings.billingPhone = Program::Mailbox().BillingPhone;
  settings.companyName = Program::Mailbox().CompanyName;
  settings.yamatoCustomerCode = Label10->Tag();

  // The boxes take the padded texts that the writer hands back.
  main_data::PaddedTexts padded;
  const main_data::SaveResult result =
      main_data::WriteMainSettings(MainSettingsPath, settings, &padded, edition_->edition);
  kzText25->SetText(padded.accountNumber);
  kzText26->SetText(padded.subscriberName);
  // True when the file was written or when the operator chose to go on despite the failure.
  return result.ok || SaveFailed(MainSettingsPath, true);
}

void OKURISagawa::Command1_Click() {
  // Set before anything is saved so that Form_Unload, reached through Unload, skips the close
  // question.
  ClosedByButton = 1;
  // The saves run in order: settings, shipment list, batch list. A Cancel at any failure stops
  // before the next save, and an edition without the batch list skips it.
  const bool goOn =
      WriteMainSettings() &&
      (main_data::SaveShipmentList(*VSFlexGrid1, ShipmentListPath).ok ||
       SaveFailed(ShipmentListPath, true)) &&
      (!edition_->batchList || main_data::SaveBatchList(*VSFlexGrid9, BatchListPath).ok ||
       SaveFailed(BatchListPath, true));
  if (!goOn) {
    // The operator keeps the window: a later close asks again.
    ClosedByButton = 0;
    return;
  }
  Unload();
}

void OKURISagawa::WriteLockRecord() {
  // Through the lock itself: the file stays the one that is locked until the end.
  if (!lock_ || !lock_->WriteRecord(files::Text20Record::Encode(std::string(20, ' '))))
    SaveFailed(LockPath, false);
}

void OKURISagawa::Form_QueryUnload(bool& /*cancel*/, forms::UnloadMode mode) {
  // Only the mode is recorded here; Form_Unload decides what to do with it.
  unloadMode_ = mode;
}

void OKURISagawa::Form_Unload(bool& cancel) {
  // A load refused at the lock leaves the print history, the lock record and the dictionary
  // untouched.
  if (refused_) return;  // this window never owned the folder
  // The end of the session (a signal, the desktop logging out) has nobody to ask: it
  // keeps what the close box keeps.
  const bool sessionEnds = unloadMode_ == forms::UnloadMode::WindowsSession;
  // No and Cancel both keep the window open, so a later close asks again.
  if (ClosedByButton == 0 && edition_->closeQuestion && !sessionEnds) {
    const Answer answer = desktop::MsgBox(kCloseQuestion, Buttons::YesNoCancel, kGuideTitle, 3);
    if (answer != Answer::Yes) {
      cancel = true;
      return;
    }
  }
  // The shipment and batch lists are saved only by Command1_Click; here only the lock record and
  // the print history are written, while the lock is still held, and the lock is released after
  // them.
  WriteLockRecord();
  if (!main_data::SavePrintHistory(*VSFlexGrid7, PrintHistoryPath).ok) SaveFailed(PrintHistoryPath, false);
  lock_.reset();
  postcode::CloseDictionary();
}

// --- Resize -------------------------------------------------------------------------------

void OKURISagawa::Form_Resize() {
  grid::GridControl& list = *VSFlexGrid1;
  // The list keeps a 250-wide margin on the right; it is only resized when the window is wider
  // than 1000. Its height is only set when more than 500 lies below its top: a height of 8000 with
  // a top of 1200 gives 6200.
  if (Width() > 1000) list.SetWidth(Width() - 250);
  if (list.Top() + 500 < Height()) list.SetHeight(Height() - list.Top() - 600);
  VSFlexGrid7->SetWidth(Width() - VSFlexGrid7->Left() - 250);
  // The batch list takes the shipment list's exact rectangle, so ShownList can switch between the
  // two in place.
  if (edition_->batchList) VSFlexGrid9->Move(list.Left(), list.Top(), list.Width(), list.Height());
}

grid::GridControl& OKURISagawa::ShownList() {
  // The batch list is shown only when the edition has it and Check5 is 1; otherwise the shipment
  // list is shown.
  return edition_->batchList && Check5->Value() == 1 ? *VSFlexGrid9 : *VSFlexGrid1;
}

void OKURISagawa::RenumberLists() {
  for (grid::GridControl* list : {&*VSFlexGrid1, &*VSFlexGrid9}) {
    // Column 0 of rows 1 to Rows()-1 gets the row number, the header row 0 is left alone, and
    // column 0 is refitted afterwards; both lists are renumbered whatever the edition.
    for (int row = 1; row < list->Rows(); ++row) list->SetTextMatrix(row, 0, std::to_string(row));
    list->AutoSize(0, 0);
  }
}

}  // namespace tarvex::main_window
