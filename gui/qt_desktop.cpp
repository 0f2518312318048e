/*
 * Implements the desktop on Qt. Each dialog runs modally, its answer is queued on record_ and then
 * fetched back through record_'s matching call, so the transcript and the result follow the same
 * path as a scripted run. A form's window is a FormView made on first use and kept in views_.
 * Modal forms and the start-up form each run a nested QEventLoop. Hiding or closing a form
 * schedules a zero-delay check that quits the loops whose form is no longer modal, or the main
 * loop once the start-up form has unloaded.
 */
#include "gui/qt_desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "gui/control_view.h"
#include "gui/desktop_style.h"
#include "gui/file_dialog.h"
#include "gui/form_view.h"
#include "gui/printer_dialog.h"
#include "platform/desktop/names.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"

namespace tarvex::gui {

namespace {

QString ToQ(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon IconOf(desktop::Icon icon) {
  switch (icon) {
    case desktop::Icon::Critical:
      return QMessageBox::Critical;
    case desktop::Icon::Question:
      return QMessageBox::Question;
    case desktop::Icon::Exclamation:
      return QMessageBox::Warning;
    case desktop::Icon::Information:
      return QMessageBox::Information;
    case desktop::Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole RoleOf(desktop::Answer answer) {
  switch (answer) {
    case desktop::Answer::Ok:
      return QMessageBox::AcceptRole;
    case desktop::Answer::Cancel:
      return QMessageBox::RejectRole;
    case desktop::Answer::Yes:
      return QMessageBox::YesRole;
    case desktop::Answer::No:
      return QMessageBox::NoRole;
  }
  return QMessageBox::AcceptRole;
}

}  // namespace

// CR LF is replaced first so that a pair becomes one break: "a\r\nb" gives "a\nb", not "a\n\nb".
QString WithLineBreaks(const std::string& text) {
  QString shown = ToQ(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QChar('\r'), QChar('\n'));
  return shown;
}

QString ButtonLabel(desktop::Answer answer) {
  switch (answer) {
    case desktop::Answer::Ok:
      return QStringLiteral("OK");
    case desktop::Answer::Cancel:
      return QStringLiteral("キャンセル");
    case desktop::Answer::Yes:
      return QStringLiteral("はい(&Y)");
    case desktop::Answer::No:
      return QStringLiteral("いいえ(&N)");
  }
  return {};
}

// A singleShot call whose context object is gone never runs, so a check still pending when the
// desktop is destroyed is dropped with timerContext_.
QtDesktop::QtDesktop()
    : timerContext_(std::make_unique<QObject>()),
      opener_([this](const std::string& url) { TellNotOpened(url); }) {}

QtDesktop::~QtDesktop() {
  // Clearing the windows here makes them go before the other members, which are destroyed only
  // after this body returns.
  Forget();
}

desktop::Answer QtDesktop::ShowMessageBox(const desktop::MessageBoxRequest& request) {
  QMessageBox box(DialogParent());
  box.setObjectName(QStringLiteral("MsgBox"));
  box.setWindowTitle(ToQ(request.title));
  box.setTextFormat(Qt::PlainText);
  box.setText(WithLineBreaks(request.text));
  box.setIcon(IconOf(request.icon));
  const std::vector<desktop::Answer> answers = desktop::ButtonsOf(request.buttons);
  const desktop::Answer defaultAnswer = desktop::DefaultAnswer(request);
  std::vector<std::pair<QAbstractButton*, desktop::Answer>> buttons;
  for (desktop::Answer answer : answers) {
    QPushButton* button = box.addButton(ButtonLabel(answer), RoleOf(answer));
    button->setObjectName(ToQ(desktop::AnswerName(answer)));
    if (answer == defaultAnswer) box.setDefaultButton(button);
    // Esc gives Cancel; when the box has a single button, such as OK alone, Esc gives that button.
    if (answer == desktop::Answer::Cancel || answers.size() == 1) box.setEscapeButton(button);
    buttons.emplace_back(button, answer);
  }
  HoldTitle(box);
  box.exec();
  // A box closed without any of these buttons being clicked answers with the default answer.
  desktop::Answer answer = defaultAnswer;
  for (const auto& [button, buttonAnswer] : buttons) {
    if (button == box.clickedButton()) answer = buttonAnswer;
  }
  // The operator's answer is queued and then consumed by record_.MessageBox, so the transcript
  // records it exactly as it would record a script's answer.
  record_.QueueAnswer(answer);
  return record_.MessageBox(request);
}

desktop::InputBoxResult QtDesktop::ShowInputBox(const desktop::InputBoxRequest& request) {
  QInputDialog dialog(DialogParent());
  dialog.setObjectName(QStringLiteral("InputBox"));
  dialog.setWindowTitle(ToQ(request.title));
  dialog.setLabelText(WithLineBreaks(request.prompt));
  dialog.setTextValue(ToQ(request.defaultText));
  if (auto* edit = dialog.findChild<QLineEdit*>()) TakeOnlyCodePage932(*edit);
  dialog.setOkButtonText(ButtonLabel(desktop::Answer::Ok));
  dialog.setCancelButtonText(ButtonLabel(desktop::Answer::Cancel));
  HoldTitle(dialog);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // A cancelled dialog queues nullopt rather than the text that was typed.
  record_.QueueInput(accepted ? std::optional<std::string>(dialog.textValue().toStdString()) : std::nullopt);
  return record_.InputBox(request);
}

std::optional<std::string> QtDesktop::ShowOpenFileDialog(const desktop::FileDialogRequest& request) {
  record_.QueueFile(RunFileDialog(DialogParent(), request, QFileDialog::AcceptOpen));
  return record_.OpenFileDialog(request);
}

std::optional<std::string> QtDesktop::ShowSaveFileDialog(const desktop::FileDialogRequest& request) {
  record_.QueueFile(RunFileDialog(DialogParent(), request, QFileDialog::AcceptSave));
  return record_.SaveFileDialog(request);
}

std::optional<std::string> QtDesktop::ShowPrinterDialog(const desktop::PrinterDialogRequest& request) {
  gui::PrinterDialog dialog(request, DialogParent());
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // A rejected dialog queues nullopt even when a row was selected.
  record_.QueuePrinter(accepted ? dialog.Chosen() : std::nullopt);
  return record_.PrinterDialog(request);
}

void QtDesktop::Beep() {
  record_.Beep();
  QApplication::beep();
}

std::string QtDesktop::ClipboardText() {
  return QGuiApplication::clipboard()->text().toStdString();
}

bool QtDesktop::ClipboardHasText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->hasText();
}

void QtDesktop::SetClipboardText(std::string_view text) {
  QGuiApplication::clipboard()->setText(ToQ(text));
}

void QtDesktop::ClearClipboard() {
  QGuiApplication::clipboard()->clear();
}

void QtDesktop::OpenUrl(std::string_view url) {
  record_.OpenUrl(url);
  opener_.Open(url);
}

void QtDesktop::Repaint() {
  // Handles pending paint and timer events but not the operator's input, so a long-running handler
  // can refresh the screen without clicks and keys being handled halfway through it.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtDesktop::Note(std::string_view text) {
  record_.Note(text);
}

FormView& QtDesktop::View(forms::Form& form) {
  // operator[] adds an empty entry for a form seen for the first time; the map owns the view until
  // Forget.
  std::unique_ptr<FormView>& view = views_[&form];
  if (!view) view = std::make_unique<FormView>(form, *this);
  return *view;
}

FormView* QtDesktop::ViewOf(const forms::Form& form) const {
  auto found = views_.find(&form);
  return found != views_.end() ? found->second.get() : nullptr;
}

void QtDesktop::Forget() {
  views_.clear();
}

QWidget* QtDesktop::DialogParent() const {
  forms::Form* active = Program::Forms().ActiveForm();
  FormView* view = active != nullptr ? ViewOf(*active) : nullptr;
  if (view != nullptr && view->isVisible()) return view;
  // Falls back to whatever window Qt considers active when the active form has no visible window;
  // this can be nullptr.
  return QApplication::activeWindow();
}

QWidget* QtDesktop::OwnerOf(const forms::Form& form) const {
  // The modal window under it, else the start-up form's.
  const std::vector<forms::Form*>& modal = Program::Forms().ModalStack();
  // The modal stack is searched from its end, then the start-up form is tried; the form itself is
  // skipped so that its window never opens over itself.
  std::vector<const forms::Form*> candidates(modal.rbegin(), modal.rend());
  if (Program::Forms().HasMain()) candidates.push_back(&Program::Forms().Main());
  for (const forms::Form* candidate : candidates) {
    FormView* view = candidate != &form ? ViewOf(*candidate) : nullptr;
    if (view != nullptr && view->isVisible()) return view;
  }
  return nullptr;
}

void QtDesktop::FormVisibility(forms::Form& form) {
  FormView& view = View(form);
  if (form.Visible()) {
    // Qt applies a change of window modality only when the window is next shown, so a visible
    // window whose modality differs is hidden first.
    if (view.isVisible() && view.isModal() != form.IsModal()) view.hide();
    view.setWindowModality(form.IsModal() ? Qt::ApplicationModal : Qt::NonModal);
    // Only a window about to appear is placed; a window that is already open keeps its position.
    if (!view.isVisible()) view.PlaceForShowing(OwnerOf(form));
    view.show();
    view.raise();
    view.activateWindow();
  } else {
    view.hide();
    // The loop check runs later, after the handler that hid the form has returned.
    ScheduleLoopCheck();
  }
}

void QtDesktop::FormClosing(forms::Form&) {
  ScheduleLoopCheck();
}

void QtDesktop::FormShown(forms::Form& form) {
  FormVisibility(form);
}

void QtDesktop::RunModalForm(forms::Form& form) {
  FormVisibility(form);
  QEventLoop loop;
  loops_.push_back({&form, &loop});
  // The loop is recorded even when the form is not modal; in that case exec is skipped and the
  // entry is removed at once.
  if (form.IsModal()) loop.exec();
  loops_.pop_back();
}

bool QtDesktop::RunMain(forms::Form& main) {
  // If the start-up form unloads while it is loading, no loop runs and main_ is reset.
  main_ = &main;
  main.Show();
  if (main.IsLoaded()) {
    QEventLoop loop;
    mainLoop_ = &loop;
    loop.exec();
    mainLoop_ = nullptr;
    return true;
  }
  main_ = nullptr;
  return false;
}

void QtDesktop::ScheduleLoopCheck() {
  // Several hides and closes made during one handler are combined into a single check.
  if (checkScheduled_) return;
  checkScheduled_ = true;
  QTimer::singleShot(0, timerContext_.get(), [this] {
    checkScheduled_ = false;
    EndFinishedLoops();
  });
}

void QtDesktop::EndFinishedLoops() {
  for (const Loop& loop : loops_) {
    // Quitting a loop makes its exec in RunModalForm return, and that frame then pops the loop's
    // entry itself.
    if (!loop.form->IsModal()) loop.loop->quit();
  }
  // Only unloading ends the main loop; the start-up form being hidden is not enough.
  if (mainLoop_ != nullptr && main_ != nullptr && !main_->IsLoaded()) {
    mainLoop_->quit();
    main_ = nullptr;
  }
}

}  // namespace tarvex::gui
