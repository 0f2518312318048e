/*
 * Answers the desktop's boxes and dialogs from queues that a test or script fills in advance. Each
 * Show call takes the front of its own queue with Take and checks it against what the box offers.
 * It falls back to the box's default when the queue is empty or the check fails. A failed check
 * goes through Report, which keeps a Problem and calls the handler if one is set. Every box,
 * dialog, beep, URL and note adds one transcript record, whose last field says whether a queued
 * answer was used.
 */
#include "platform/desktop/scripted_desktop.h"

#include <algorithm>

#include "platform/desktop/names.h"

namespace tarvex::desktop {

namespace {

constexpr const char* kQueued = "queued";
constexpr const char* kDefault = "default";
// Written into the transcript's result field when an input, file or printer dialog ends cancelled.
constexpr const char* kCancel = "CANCEL";

// Moves the front element out and pops it; an empty queue gives nullopt. For queues of optional
// strings the result is nested: an empty outer value means nothing was queued, and an empty inner
// value means a queued Cancel.
template <class T>
std::optional<T> Take(std::deque<T>& queue) {
  if (queue.empty()) return std::nullopt;
  T front = std::move(queue.front());
  queue.pop_front();
  return front;
}

}  // namespace

void ScriptedDesktop::QueueAnswer(Answer answer, std::optional<std::string> mustStartWith) {
  answers_.push_back({answer, std::move(mustStartWith)});
}

void ScriptedDesktop::QueueInput(std::optional<std::string> text) {
  inputs_.push_back(std::move(text));
}

void ScriptedDesktop::QueueFile(std::optional<std::string> path) {
  files_.push_back(std::move(path));
}

void ScriptedDesktop::QueuePrinter(std::optional<std::string> device) {
  printers_.push_back(std::move(device));
}

// Answers that a check rejected were already popped, so they are not counted here.
std::size_t ScriptedDesktop::UnusedAnswers() const {
  return answers_.size() + inputs_.size() + files_.size() + printers_.size();
}

void ScriptedDesktop::Report(ScriptProblem kind, std::string message) {
  problems_.push_back({kind, std::move(message)});
  // The handler gets a reference into problems_, which the next push_back may move, so it must not
  // keep it.
  if (problemHandler_) problemHandler_(problems_.back());
}

Answer ScriptedDesktop::ShowMessageBox(const MessageBoxRequest& request) {
  Answer defaultAnswer = DefaultAnswer(request);
  Answer answer = defaultAnswer;
  bool queued = false;
  // A rejected answer is still consumed, so the next box takes the answer queued after it.
  if (std::optional<QueuedAnswer> next = Take(answers_)) {
    std::vector<Answer> offered = ButtonsOf(request.buttons);
    // The button check comes first, so a box reports at most one problem: a missing button hides a
    // text mismatch.
    if (std::find(offered.begin(), offered.end(), next->answer) == offered.end()) {
      Report(ScriptProblem::MissingButton,
             "the box \"" + request.text + "\" has no button " + std::string(AnswerName(next->answer)));
    } else if (next->mustStartWith && !request.text.starts_with(*next->mustStartWith)) {
      Report(ScriptProblem::TextMismatch,
             "the box \"" + request.text + "\" does not start with \"" + *next->mustStartWith + "\"");
    } else {
      answer = next->answer;
      queued = true;
    }
  }
  // Fields: icon, title, text, button set, default answer, answer given, and whether it was
  // queued.
  transcript_.Add("box", {std::string(IconName(request.icon)), request.title, request.text,
                          std::string(ButtonsName(request.buttons)), std::string(AnswerName(defaultAnswer)),
                          std::string(AnswerName(answer)), queued ? kQueued : kDefault});
  return answer;
}

InputBoxResult ScriptedDesktop::ShowInputBox(const InputBoxRequest& request) {
  InputBoxResult result{request.defaultText, false};
  std::optional<std::optional<std::string>> next = Take(inputs_);
  // Queued "abc" gives {"abc", false}; a queued nullopt gives Cancel with empty text; nothing
  // queued keeps the default text, not cancelled.
  if (next) result = *next ? InputBoxResult{**next, false} : InputBoxResult{"", true};
  transcript_.Add("input", {request.title, request.prompt, request.defaultText,
                            result.cancelled ? kCancel : result.text, next ? kQueued : kDefault});
  return result;
}

std::optional<std::string> ScriptedDesktop::FileDialog(std::string_view kind,
                                                       const FileDialogRequest& request) {
  std::optional<std::optional<std::string>> next = Take(files_);
  // Nothing queued and a queued nullopt both give Cancel; the transcript's last field tells them
  // apart.
  std::optional<std::string> path = next ? *next : std::nullopt;
  transcript_.Add("file", {std::string(kind), request.title, request.filter, request.initialFolder,
                           path ? *path : kCancel, next ? kQueued : kDefault});
  return path;
}

std::optional<std::string> ScriptedDesktop::ShowOpenFileDialog(const FileDialogRequest& request) {
  return FileDialog("open", request);
}

std::optional<std::string> ScriptedDesktop::ShowSaveFileDialog(const FileDialogRequest& request) {
  return FileDialog("save", request);
}

std::optional<std::string> ScriptedDesktop::ShowPrinterDialog(const PrinterDialogRequest& request) {
  std::optional<std::string> device = request.current;
  std::optional<std::optional<std::string>> next = Take(printers_);
  bool queued = false;
  if (next) {
    const std::vector<std::string>& offered = request.devices;
    // Only a named device is checked, so a queued Cancel is always taken. Example: devices
    // {"A","B"} and queued "C" report UnknownPrinter and keep request.current.
    if (*next && std::find(offered.begin(), offered.end(), **next) == offered.end()) {
      Report(ScriptProblem::UnknownPrinter, "the printer dialog offers no device \"" + **next + "\"");
    } else {
      device = *next;
      queued = true;
    }
  }
  transcript_.Add("printer", {request.current, device ? *device : kCancel, queued ? kQueued : kDefault});
  return device;
}

void ScriptedDesktop::Beep() {
  ++beeps_;
  transcript_.Add("beep", {});
}

void ScriptedDesktop::SetClipboardText(std::string_view text) {
  clipboard_ = std::string(text);
}

void ScriptedDesktop::OpenUrl(std::string_view url) {
  urls_.emplace_back(url);
  transcript_.Add("url", {std::string(url)});
  // The URL is recorded and transcribed before the failure is told.
  if (openerFails_) TellNotOpened(url);
}

void ScriptedDesktop::Note(std::string_view text) {
  transcript_.Add("note", {std::string(text)});
}

void ScriptedDesktop::RunModalForm(forms::Form& form) {
  if (!modalLoop_) return;
  // Counts loops running now, nested ones included, for ModalDepth().
  ++modalDepth_;
  // The loop may install another loop or be replaced while it runs; keep our copy alive.
  std::function<void(forms::Form&)> loop = modalLoop_;
  loop(form);
  --modalDepth_;
}

}  // namespace tarvex::desktop
