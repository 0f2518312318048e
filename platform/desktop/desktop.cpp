/*
 * Puts every operator-facing call through one wrapper that runs the desktop's own Show member and
 * then drops cached file lookups. It picks the desktop in use: an installed one, or else a
 * scripted one built on first use. The free functions fill in request defaults before they reach
 * that desktop. Install and ScopedDesktop both write the same `installed` pointer, so a scope
 * restores whatever was installed before it, including a plain Install.
 */
#include "platform/desktop/desktop.h"

#include "platform/desktop/scripted_desktop.h"
#include "platform/files/lookup_memory.h"
#include "platform/program/program.h"

namespace tarvex::desktop {

namespace {

// Not owned; nullptr means Current falls back to BuiltIn.
Desktop* installed = nullptr;

Desktop& BuiltIn() {
  // Built only the first time Current finds nothing installed.
  static ScriptedDesktop desktop;
  return desktop;
}

// The two bare CRs leave a blank line between this notice and the file or address appended after
// it.
constexpr char kNotOpened[] = "ファイルを開けるプログラムがありません\r\r";
constexpr char kGuideTitle[] = "ご案内";

std::string TitleOrName(std::string_view title) {
  // An empty title, including the default {}, becomes the program's name.
  return std::string(title.empty() ? Program::Name() : title);
}

// Runs what the operator is shown, then forgets what the run found about the files:
// the operator may have changed them meanwhile.
template <class Show>
auto HandedToOperator(Show show) -> decltype(show()) {
  // The destructor runs after show() returns or throws, so lookups are forgotten on both paths,
  // and only after the operator has answered.
  struct Forget {
    ~Forget() { files::ForgetLookups(); }
  } forget;
  return show();
}

}  // namespace

Answer Desktop::MessageBox(const MessageBoxRequest& request) {
  return HandedToOperator([&] { return ShowMessageBox(request); });
}

InputBoxResult Desktop::InputBox(const InputBoxRequest& request) {
  return HandedToOperator([&] { return ShowInputBox(request); });
}

std::optional<std::string> Desktop::OpenFileDialog(const FileDialogRequest& request) {
  return HandedToOperator([&] { return ShowOpenFileDialog(request); });
}

std::optional<std::string> Desktop::SaveFileDialog(const FileDialogRequest& request) {
  return HandedToOperator([&] { return ShowSaveFileDialog(request); });
}

std::optional<std::string> Desktop::PrinterDialog(const PrinterDialogRequest& request) {
  return HandedToOperator([&] { return ShowPrinterDialog(request); });
}

void Desktop::RunModal(forms::Form& form) {
  HandedToOperator([&] { RunModalForm(form); });
}

void Desktop::TellNotOpened(std::string_view url) {
  // The default button 1 and the single OK button make OK the default answer.
  MessageBox({kNotOpened + std::string(url), kGuideTitle, Buttons::Ok, 1, Icon::None});
}

std::vector<Answer> ButtonsOf(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok:
      return {Answer::Ok};
    case Buttons::OkCancel:
      return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNoCancel:
      return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo:
      return {Answer::Yes, Answer::No};
  }
  // Reached only for a value outside the enumerators, which then behaves as a single OK box.
  return {Answer::Ok};
}

Answer DefaultAnswer(const MessageBoxRequest& request) {
  std::vector<Answer> answers = ButtonsOf(request.buttons);
  // defaultButton is 1-based: with YesNoCancel, 2 gives No, while 0 or 4 fall back to Yes.
  if (request.defaultButton >= 1 && request.defaultButton <= static_cast<int>(answers.size())) {
    return answers[request.defaultButton - 1];
  }
  return answers.front();
}

Desktop& Current() {
  return installed != nullptr ? *installed : BuiltIn();
}

void Install(Desktop* desktop) {
  installed = desktop;
}

// Saving the previous pointer lets nested scopes unwind correctly when destroyed in reverse order.
ScopedDesktop::ScopedDesktop(Desktop& desktop) : previous_(installed) {
  installed = &desktop;
}

ScopedDesktop::~ScopedDesktop() {
  installed = previous_;
}

Answer MsgBox(std::string_view text, Buttons buttons, std::string_view title, int defaultButton, Icon icon) {
  MessageBoxRequest request{std::string(text), TitleOrName(title), buttons, defaultButton, icon};
  return Current().MessageBox(request);
}

InputBoxResult InputBoxWithCancel(std::string_view prompt, std::string_view title,
                                  std::string_view defaultText) {
  InputBoxRequest request{std::string(prompt), TitleOrName(title), std::string(defaultText)};
  InputBoxResult result = Current().InputBox(request);
  // Clears whatever text the desktop returned with a cancel, so callers always see "" on Cancel.
  if (result.cancelled) result.text.clear();
  return result;
}

std::string InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) {
  return InputBoxWithCancel(prompt, title, defaultText).text;
}

}  // namespace tarvex::desktop
