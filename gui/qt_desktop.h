#pragma once

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/opener.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/desktop/transcript.h"

class QEventLoop;
class QObject;
class QWidget;

namespace tarvex::forms {
class Form;
}

namespace tarvex::gui {

class FormView;

// The desktop of the real program: every form in a window of its own, modal forms as
// modal windows with a nested event loop, and real dialogs. Needs a QApplication.
//
// What the operator saw and answered goes into the same transcript records the scripted
// desktop writes (an operator's answer counts as a queued one, as a script's does), so a
// session run by hand and the same session run by a script can be compared.
class QtDesktop : public desktop::Desktop {
 public:
  QtDesktop();
  ~QtDesktop() override;
  QtDesktop(const QtDesktop&) = delete;
  QtDesktop& operator=(const QtDesktop&) = delete;

  void Beep() override;
  std::string ClipboardText() override;
  bool ClipboardHasText() override;
  void SetClipboardText(std::string_view text) override;
  void ClearClipboard() override;
  // The desktop's opener (Opener); a file or address no program could be started for is
  // told when the opener has ended, after a failure once the desktop has said it has no
  // program for the file's type.
  void OpenUrl(std::string_view url) override;
  void Repaint() override;
  void Note(std::string_view text) override;
  void FormShown(forms::Form& form) override;

  // Shows the start-up form and runs the application's event loop until it has
  // unloaded. False when it closed while it loaded.
  bool RunMain(forms::Form& main);

  const desktop::Transcript& GetTranscript() const { return record_.GetTranscript(); }
  // The window of a form, made when the form is first shown; nullptr before.
  FormView* ViewOf(const forms::Form& form) const;
  // Drops every window. Call it before the forms themselves go (FormRegistry::Reset).
  void Forget();

  // From the windows: a form was shown or hidden, or is unloading.
  void FormVisibility(forms::Form& form);
  void FormClosing(forms::Form& form);

 protected:
  desktop::Answer ShowMessageBox(const desktop::MessageBoxRequest& request) override;
  desktop::InputBoxResult ShowInputBox(const desktop::InputBoxRequest& request) override;
  std::optional<std::string> ShowOpenFileDialog(const desktop::FileDialogRequest& request) override;
  std::optional<std::string> ShowSaveFileDialog(const desktop::FileDialogRequest& request) override;
  std::optional<std::string> ShowPrinterDialog(const desktop::PrinterDialogRequest& request) override;
  void RunModalForm(forms::Form& form) override;

 private:
  FormView& View(forms::Form& form);
  // The window the dialogs belong to: the active form's.
  QWidget* DialogParent() const;
  // The window a form's window opens over; nullptr for none.
  QWidget* OwnerOf(const forms::Form& form) const;
  // Ends the event loops whose form has left: run from the event loop itself, after the
  // handler that closed the form has returned.
  void ScheduleLoopCheck();
  void EndFinishedLoops();

  desktop::ScriptedDesktop record_;
  std::map<const forms::Form*, std::unique_ptr<FormView>> views_;
  struct Loop {
    forms::Form* form;
    QEventLoop* loop;
  };
  std::vector<Loop> loops_;
  forms::Form* main_ = nullptr;
  QEventLoop* mainLoop_ = nullptr;
  bool checkScheduled_ = false;
  std::unique_ptr<QObject> timerContext_;
  Opener opener_;
};

// Message box text: the program's bare CR (and CR LF) as line breaks.
QString WithLineBreaks(const std::string& text);
// The label of an answer's button ("はい(&Y)" ...).
QString ButtonLabel(desktop::Answer answer);

}  // namespace tarvex::gui
