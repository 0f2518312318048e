/*
 * Runs the designation dialog. Design lays out and wires the controls for the running edition.
 * Form_Load reads the mailbox's incoming designation into the check boxes, date box and grids.
 * "セット" composes a new string into the mailbox, "白紙でセット" writes "白紙", and cancel leaves the string
 * untouched. Each check box shows or hides its grid or date box through its click handler, and
 * SetCheck makes that handler run even when the value does not change. "記憶" stores the check
 * states and grid rows; "呼出(翌日)" recalls them, switching them off when they already match, and
 * steps the date to tomorrow.
 */
#include "forms/designation/tookurijyou.h"

#include <span>

#include "forms/designation/designation_defaults.h"
#include "forms/designation/designation_text.h"
#include "forms/designation/next_day.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/today.h"
#include "platform/files/paths.h"
#include "platform/forms/form_mailbox.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/property_text.h"
#include "platform/forms/withdraw.h"

namespace tarvex::designation {

namespace {

// kzDate1_Change paints today and earlier dates with the first color and later dates with the
// second.
constexpr forms::Color kPastDateColor = forms::Rgb(255, 0, 0);
constexpr forms::Color kFutureDateColor = forms::Rgb(192, 255, 192);

// The rows "呼出(翌日)" picks when there are no stored defaults, and when it switches the
// stored ones off: "16", "140" and "B".
constexpr int kPresetTimeSlotRow = 7;
constexpr int kPresetServiceRow = 1;
constexpr int kPresetHandlingRow = 1;

// The count box's upper bound. ComposeDesignation writes "数(" only for a count above 0.
constexpr double kMaxCount = 999;

// Today in the date box's text form; kzDate1_Change compares it with the box as a string.
std::string TodayText() {
  return forms::JapaneseDateText(Program::Today());
}

// Rows are copied in table order, so grid row i is table row i. Row numbers from FindCodeRow and
// from the stored defaults therefore index the grid directly.
void FillGrid(grid::GridControl& grid, std::span<const CodeRow> rows) {
  grid.SetRows(static_cast<int>(rows.size()));
  grid.SetCols(2);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    grid.SetTextMatrix(static_cast<int>(i), 0, rows[i].code);
    grid.SetTextMatrix(static_cast<int>(i), 1, rows[i].text);
  }
  grid.AutoSize(0, 1);
}

// Two columns, code and text; the code column is fixed, there is no header row and
// row 0 is picked.
void DesignGrid(grid::GridControl& grid, int left, int top, int width, int height) {
  grid.Move(left, top, width, height);
  grid.SetCols(2);
  grid.SetRows(1);
  grid.SetFixedRows(0);
  grid.SetFixedCols(1);
  grid.SetRow(0);
  grid.SetCol(1);
  grid.SetEditable(false);
  // Grids start hidden; each is shown by its check box's click handler or by
  // FillDesignationTables.
  grid.SetVisible(false);
}

}  // namespace

// Every edition other than Quilmar gets the tarvex row.
const TookurijyouEdition& TookurijyouEditionOf(Edition edition) {
  static constexpr TookurijyouEdition kTarvex{"指定　送り状の内容を指定", true, false};
  static constexpr TookurijyouEdition kQuilmar{"TO送り状指定", false, true};
  return edition == Edition::Quilmar ? kQuilmar : kTarvex;
}

Tookurijyou::Tookurijyou() : Form("Tookurijyou") {}

std::filesystem::path Tookurijyou::DefaultsPath() const {
  return files::ResolvePath(DefaultsPrefix + kDefaultsFileName);
}

void Tookurijyou::Design() {
  // Form_Load and the handlers read edition_ from here on. Until then it points at the tarvex row.
  edition_ = &TookurijyouEditionOf(Program::Edition());
  SetCaption(std::string(edition_->caption));
  SetClientSize(9720, 7080);

  Check1->SetCaption("代引金額(代引) ※コレクト対応");
  Check1->Move(240, 240, 3000, 300);
  kzTovel1->SetDesign({-999999999999999.0, 999999999999999.0, 0, 1, 0.0});
  kzTovel1->SetToolTipText("代引金額(代引) ※コレクト対応");
  kzTovel1->Move(3360, 220, 2000, 330);

  Check2->SetCaption("配達指定日");
  Check2->Move(240, 720, 1500, 300);
  kzDate1->Move(1800, 700, 1900, 330);
  kzDate1->SetToolTipText("赤色は本日か過去を表す");
  kzDate1->SetVisible(false);
  Command7->SetCaption("本日");
  Command7->Move(3800, 700, 800, 330);
  Command5->SetCaption("翌日");
  Command5->Move(4650, 700, 800, 330);
  Command6->SetCaption("翌々日");
  Command6->Move(5500, 700, 900, 330);

  Check3->SetCaption("配達時間帯指定(帯)");
  Check3->Move(240, 1200, 2700, 300);
  DesignGrid(*VSFlexGrid1, 240, 1540, 3900, 4000);
  Check4->SetCaption("便種(種)");
  Check4->Move(4320, 1200, 2300, 300);
  DesignGrid(*VSFlexGrid2, 4320, 1540, 2700, 2500);
  Check5->SetCaption("品類");
  Check5->Move(7200, 1200, 2280, 300);
  DesignGrid(*VSFlexGrid3, 7200, 1540, 2280, 1500);

  Label2->SetCaption("030と031はクロネコの空港対応です");
  Label3->SetCaption("/-はクロネコでは使用できません");
  Label4->SetCaption("ゴルフとスキーはクロネコ専用です");
  Label5->SetCaption("「飛脚」付きは佐川急便専用です");
  Label6->SetCaption("精密機器とその他は佐川急便専用です");
  int noteTop = 4140;
  for (forms::Label* note : {&*Label2, &*Label3, &*Label4, &*Label5, &*Label6}) {
    note->Move(4320, noteTop, 5160, 255);
    noteTop += 280;
  }

  Label1->SetCaption("個数");
  Label1->Move(240, 5760, 600, 255);
  kzNumber1->Move(900, 5720, 800, 330);
  kzNumber1->SetRange(0, kMaxCount);
  kzNumber1->SetValue(1);

  Command1->SetCaption("セット");
  Command1->Move(240, 6360, 1500, 480);
  Command3->SetCaption("白紙でセット");
  Command3->Move(1860, 6360, 1500, 480);
  Command2->SetCaption("キャンセル");
  Command2->Move(3480, 6360, 1500, 480);
  Command8->SetCaption("記憶");
  Command8->Move(5880, 6360, 1200, 480);
  Command4->SetCaption("呼出(翌日)");
  Command4->SetToolTipText("配達指定日(翌日)と配達時間帯指定(帯)と便種(種)と品類を固定値で呼び出します");
  Command4->Move(7200, 6360, 2280, 480);

  // Without the amount box, the control is withdrawn and its Change is never wired, so nothing is
  // written to the main window.
  if (edition_->amountBox) {
    kzTovel1->Change = [this] { kzTovel1_Change(); };
  } else {
    forms::Withdraw(*kzTovel1);
  }
  Check2->Click = [this] { Check2_Click(); };
  Check3->Click = [this] { Check3_Click(); };
  Check4->Click = [this] { Check4_Click(); };
  Check5->Click = [this] { Check5_Click(); };
  kzDate1->Change = [this] { kzDate1_Change(); };
  Command1->Click = [this] { Command1_Click(); };
  Command2->Click = [this] { Command2_Click(); };
  Command3->Click = [this] { Command3_Click(); };
  Command4->Click = [this] { Command4_Click(); };
  Command5->Click = [this] { Command5_Click(); };
  Command6->Click = [this] { Command6_Click(); };
  Command7->Click = [this] { Command7_Click(); };
  Command8->Click = [this] { Command8_Click(); };
}

void Tookurijyou::Form_Load() {
  ProgramFolderPrefix = files::ProgramFolder() + "\\";
  // In the edition with defaultsIndex set, DefaultsPrefixFrom takes the prefix from the index file
  // in the mailbox's settings folder; otherwise the program folder prefix is used.
  DefaultsPrefix = edition_->defaultsIndex
                       ? DefaultsPrefixFrom(files::ResolvePath(Program::Mailbox().SettingsFolder + kDefaultsIndexFile))
                       : ProgramFolderPrefix;
  // Today is written first, so an incoming date the box refuses leaves today in place.
  kzDate1->SetText(TodayText());
  // Only copied. The mailbox keeps this text until "セット" or "白紙でセット" overwrites it.
  IncomingDesignation = Program::Mailbox().Designation;
  FillDesignationTables();
  // The main window's amount; a change of the dialog's box runs its mirror, so a
  // non-zero amount ticks Check1.
  if (!edition_->amountBox) return;
  if (const std::optional<double> amount = MainAmount()) kzTovel1->SetValue(*amount);
}

void Tookurijyou::FillDesignationTables() {
  FillGrid(*VSFlexGrid1, kTimeSlotRows);
  FillGrid(*VSFlexGrid2, kServiceRows);
  FillGrid(*VSFlexGrid3, kHandlingRows);

  // The grids are filled before the read so that the row numbers set below exist in them.
  const ReadDesignation read = ReadDesignationText(IncomingDesignation);
  // Check1 can only be ticked here, never cleared.
  if (read.cashOnDelivery) Check1->SetValue(1);
  if (read.hasDate) {
    // SetCheck runs Check2_Click, which writes today. The read date is written after it so that
    // today does not overwrite it.
    SetCheck(*Check2, 1, &Tookurijyou::Check2_Click);
    kzDate1->SetVisible(true);
    // A text that is not a real date is refused and today stays.
    if (read.date) kzDate1->SetText(*read.date);
  }
  if (read.hasTimeSlot) {
    SetCheck(*Check3, 1, &Tookurijyou::Check3_Click);
    VSFlexGrid1->SetVisible(true);
    // A code with no matching row leaves the grid on the row it already holds.
    if (read.timeSlotRow) VSFlexGrid1->SetRow(*read.timeSlotRow);
  }
  if (read.hasService) {
    SetCheck(*Check4, 1, &Tookurijyou::Check4_Click);
    VSFlexGrid2->SetVisible(true);
    if (read.serviceRow) VSFlexGrid2->SetRow(*read.serviceRow);
  }
  // A count the box does not take leaves it at 1.
  if (read.count) kzNumber1->SetValue(*read.count);
  if (read.handlingRow) {
    SetCheck(*Check5, 1, &Tookurijyou::Check5_Click);
    VSFlexGrid3->SetVisible(true);
    // handlingRow comes from the A to F letter scan, so it is 0 to 5 and within the grid's six
    // rows.
    VSFlexGrid3->SetRow(*read.handlingRow);
  }
}

void Tookurijyou::SetCheck(forms::CheckBox& box, int value, Handler click) {
  if (box.Value() == value) {
    (this->*click)();
  } else {
    box.SetValue(value);
  }
}

void Tookurijyou::Check2_Click() {
  // Ticking always resets the date to today, so a caller that wants another date must write it
  // after the tick.
  if (Check2->Value() == 1) {
    kzDate1->SetText(TodayText());
    kzDate1->SetVisible(true);
  } else {
    kzDate1->SetVisible(false);
  }
}

void Tookurijyou::Check3_Click() {
  VSFlexGrid1->SetVisible(Check3->Value() == 1);
}

void Tookurijyou::Check4_Click() {
  VSFlexGrid2->SetVisible(Check4->Value() == 1);
}

void Tookurijyou::Check5_Click() {
  VSFlexGrid3->SetVisible(Check5->Value() == 1);
}

// Each part is taken only while its check box is ticked. Time slot and service pass the code in
// column 0 of the picked row. Handling passes the row itself, which HandlingLetter turns into a
// letter.
void Tookurijyou::Command1_Click() {
  DesignationChoices choices;
  choices.cashOnDelivery = Check1->Value() == 1;
  if (Check2->Value() == 1) choices.date = kzDate1->Text();
  if (Check3->Value() == 1) choices.timeSlot = VSFlexGrid1->TextMatrix(VSFlexGrid1->Row(), 0);
  if (Check4->Value() == 1) choices.service = VSFlexGrid2->TextMatrix(VSFlexGrid2->Row(), 0);
  if (Check5->Value() == 1) choices.handlingRow = VSFlexGrid3->Row();
  // The count is always passed, and ComposeDesignation drops it at 0.
  choices.count = kzNumber1->Value();
  choices.countText = kzNumber1->Text();
  // Written without the main window's leading "=".
  Program::Mailbox().Designation = ComposeDesignation(choices);
  Unload();
}

void Tookurijyou::Command2_Click() {
  Unload();
}

void Tookurijyou::Command3_Click() {
  Program::Mailbox().Designation = "白紙";
  Unload();
}

void Tookurijyou::ShowToday() {
  SetCheck(*Check2, 1, &Tookurijyou::Check2_Click);
  kzDate1->SetText(TodayText());
}

void Tookurijyou::Command7_Click() {
  ShowToday();
}

void Tookurijyou::Command5_Click() {
  // One step from today gives tomorrow; Command6_Click steps twice.
  ShowToday();
  NextDayText();
}

void Tookurijyou::Command6_Click() {
  ShowToday();
  NextDayText();
  NextDayText();
}

void Tookurijyou::NextDayText() {
  // The box's SetText result is what tells the stepper whether a text is a real date.
  designation::NextDayText(
      {[this] { return kzDate1->Text(); }, [this](std::string_view text) { return kzDate1->SetText(text); }});
}

void Tookurijyou::kzDate1_Change() {
  // Compares the texts as strings. When both have the same zero-padded "yyyy年mm月dd日" form, string
  // order is date order, so today counts as past.
  kzDate1->SetBackColor(kzDate1->Text() <= TodayText() ? kPastDateColor : kFutureDateColor);
}

void Tookurijyou::Command8_Click() {
  const desktop::Answer answer =
      desktop::MsgBox("現在の設定を保存しますか\r\r配達指定日(翌日固定)/配達時間帯指定/便種/品類",
                      desktop::Buttons::YesNoCancel, "確認", 3);
  // No and Cancel both return without saving.
  if (answer != desktop::Answer::Yes) return;
  const std::filesystem::path path = DefaultsPath();
  if (!StoreDesignationDefaults(path, ShownDefaults())) {
    // The operator would otherwise take the defaults for stored.
    desktop::MsgBox("保存できませんでした\r\r" + path.string(), desktop::Buttons::Ok, "ご案内");
  }
}

// The order must match DesignationDefaults: the four check values, then the three grid rows.
// Command4_Click compares this value with the stored one.
DesignationDefaults Tookurijyou::ShownDefaults() const {
  return {Check2->Value(),    Check3->Value(),    Check4->Value(),   Check5->Value(),
          VSFlexGrid1->Row(), VSFlexGrid2->Row(), VSFlexGrid3->Row()};
}

// Called with 1 for the first recall and with 0 to switch off. The preset rows are picked in both
// cases, so even a hidden grid moves to its preset row.
void Tookurijyou::SwitchPresetChoices(int value) {
  SetCheck(*Check2, value, &Tookurijyou::Check2_Click);
  SetCheck(*Check3, value, &Tookurijyou::Check3_Click);
  SetCheck(*Check4, value, &Tookurijyou::Check4_Click);
  SetCheck(*Check5, value, &Tookurijyou::Check5_Click);
  VSFlexGrid1->SetRow(kPresetTimeSlotRow);
  VSFlexGrid2->SetRow(kPresetServiceRow);
  VSFlexGrid3->SetRow(kPresetHandlingRow);
}

void Tookurijyou::Command4_Click() {
  const std::optional<DesignationDefaults> stored = RecallDesignationDefaults(DefaultsPath());
  // With nothing recalled, the presets are switched on and the date goes to tomorrow by way of
  // Command5_Click.
  if (!stored) {
    SwitchPresetChoices(1);
    kzDate1->SetText(TodayText());
    Command5_Click();
    return;
  }
  // Equality covers all seven values. If any check or grid row differs, the stored choices are
  // loaded rather than switched off.
  if (ShownDefaults() == *stored) {
    // Pressed again: the stored choices go off.
    SwitchPresetChoices(0);
    return;
  }
  // Values the boxes or grids do not take are passed over.
  SetCheck(*Check2, stored->dateChecked, &Tookurijyou::Check2_Click);
  SetCheck(*Check3, stored->timeSlotChecked, &Tookurijyou::Check3_Click);
  VSFlexGrid1->SetRow(stored->timeSlotRow);
  SetCheck(*Check4, stored->serviceChecked, &Tookurijyou::Check4_Click);
  VSFlexGrid2->SetRow(stored->serviceRow);
  SetCheck(*Check5, stored->handlingChecked, &Tookurijyou::Check5_Click);
  VSFlexGrid3->SetRow(stored->handlingRow);
  // Whatever was stored, the date ends as today stepped one day.
  kzDate1->SetText(TodayText());
  NextDayText();
}

void Tookurijyou::kzTovel1_Change() {
  // An empty value counts as 0: the main window gets 0 and Check1 is cleared, and any other value
  // ticks Check1.
  const double amount = kzTovel1->Value().value_or(0);
  SetMainAmount(amount);
  Check1->SetValue(amount == 0 ? 0 : 1);
}

forms::Control* Tookurijyou::MainAmountBox() const {
  forms::FormRegistry& registry = Program::Forms();
  // Looks the box up by control name on the main form. With no main form, or no such control, the
  // amount is neither read nor written.
  return registry.HasMain() ? registry.Main().FindControl("kzTovel1") : nullptr;
}

std::optional<double> Tookurijyou::MainAmount() const {
  const forms::Control* box = MainAmountBox();
  const std::optional<std::string> value = box != nullptr ? box->Property("Value") : std::nullopt;
  if (!value) return std::nullopt;
  // An empty Value property reads as 0 rather than nothing, so the dialog's box then gets 0.
  return value->empty() ? 0.0 : forms::ParseNumber(*value);
}

void Tookurijyou::SetMainAmount(double amount) {
  // Written as text through NumberText; nothing is written when the box is absent.
  if (forms::Control* box = MainAmountBox()) box->SetProperty("Value", forms::NumberText(amount));
}

}  // namespace tarvex::designation
