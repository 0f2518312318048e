#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/desktop.h"
#include "platform/desktop/transcript.h"

namespace tarvex::desktop {

// What went wrong with a queued answer. The headless player turns these into its exit
// codes; the box itself then takes its default, so the program goes on as it would.
enum class ScriptProblem {
  MissingButton,   // the queued answer names a button the box does not have
  TextMismatch,    // the box's text does not start with the text the answer expects
  UnknownPrinter,  // the queued printer is not one the dialog offers
};

struct Problem {
  ScriptProblem kind;
  std::string message;
};

// The desktop of tests and of the headless player: answers come from queues, one per
// kind of box, taken in order; a box with nothing queued takes its default (message
// box: its default button; input box: OK with its default text; file dialogs: Cancel;
// printer dialog: OK on the current device). Everything shown goes into the transcript.
class ScriptedDesktop : public Desktop {
 public:
  void QueueAnswer(Answer answer, std::optional<std::string> mustStartWith = std::nullopt);
  void QueueInput(std::optional<std::string> text);      // nothing: Cancel
  void QueueFile(std::optional<std::string> path);       // nothing: Cancel
  void QueuePrinter(std::optional<std::string> device);  // nothing: Cancel
  // Queued answers of every kind that no box has taken yet.
  std::size_t UnusedAnswers() const;

  const std::vector<Problem>& Problems() const { return problems_; }
  // Called at each problem as it happens, besides keeping it in Problems().
  void SetProblemHandler(std::function<void(const Problem&)> handler) {
    problemHandler_ = std::move(handler);
  }

  Transcript& GetTranscript() { return transcript_; }
  const Transcript& GetTranscript() const { return transcript_; }

  // The operator's session with a modal form: called by RunModal with the form, it runs
  // operator actions until the form has unloaded (the player runs its next script lines).
  // Without one, RunModal returns at once and the form stays open.
  void SetModalLoop(std::function<void(forms::Form&)> loop) { modalLoop_ = std::move(loop); }
  int ModalDepth() const { return modalDepth_; }

  int Beeps() const { return beeps_; }
  int Repaints() const { return repaints_; }
  const std::vector<std::string>& OpenedUrls() const { return urls_; }

  // The opener that OpenUrl hands to: by default it opens everything; one that fails
  // has the operator told at once, as the real desktop tells when its opener ends.
  void SetOpenerFails(bool fails) { openerFails_ = fails; }

  void Beep() override;
  std::string ClipboardText() override { return clipboard_.value_or(""); }
  bool ClipboardHasText() override { return clipboard_.has_value(); }
  void SetClipboardText(std::string_view text) override;
  void ClearClipboard() override { clipboard_.reset(); }
  void OpenUrl(std::string_view url) override;
  void Repaint() override { ++repaints_; }
  void Note(std::string_view text) override;
  void FormShown(forms::Form&) override {}

 protected:
  Answer ShowMessageBox(const MessageBoxRequest& request) override;
  InputBoxResult ShowInputBox(const InputBoxRequest& request) override;
  std::optional<std::string> ShowOpenFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> ShowSaveFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> ShowPrinterDialog(const PrinterDialogRequest& request) override;
  void RunModalForm(forms::Form& form) override;

 private:
  struct QueuedAnswer {
    Answer answer;
    std::optional<std::string> mustStartWith;
  };

  std::optional<std::string> FileDialog(std::string_view kind, const FileDialogRequest& request);
  void Report(ScriptProblem kind, std::string message);

  std::deque<QueuedAnswer> answers_;
  std::deque<std::optional<std::string>> inputs_;
  std::deque<std::optional<std::string>> files_;
  std::deque<std::optional<std::string>> printers_;
  std::vector<Problem> problems_;
  std::function<void(const Problem&)> problemHandler_;
  std::function<void(forms::Form&)> modalLoop_;
  Transcript transcript_;
  std::optional<std::string> clipboard_;
  std::vector<std::string> urls_;
  int modalDepth_ = 0;
  int beeps_ = 0;
  int repaints_ = 0;
  bool openerFails_ = false;
};

}  // namespace tarvex::desktop
