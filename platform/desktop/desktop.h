#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::forms {
class Form;
}

namespace tarvex::desktop {

// Buttons of a message box, numbered as the original numbers them.
enum class Buttons { Ok = 0, OkCancel = 1, YesNoCancel = 3, YesNo = 4 };

enum class Icon { None, Critical, Question, Exclamation, Information };

// A message box's answer; the values are the original's answer codes.
enum class Answer : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct MessageBoxRequest {
  std::string text;  // line breaks are a bare CR
  std::string title;
  Buttons buttons = Buttons::Ok;
  int defaultButton = 1;  // 1 to the number of buttons; anything else means the first
  Icon icon = Icon::None;
};

// The buttons of a box in their order on screen, and the one that is its default.
std::vector<Answer> ButtonsOf(Buttons buttons);
Answer DefaultAnswer(const MessageBoxRequest& request);

struct InputBoxRequest {
  std::string prompt;
  std::string title;
  std::string defaultText;
};

struct InputBoxResult {
  std::string text;  // "" when cancelled
  bool cancelled = false;
};

struct FileDialogRequest {
  std::string title;
  std::string filter;  // "説明|*.csv|説明|*.txt", as the original writes it
  std::string initialFolder;
  std::string fileName;  // proposed name
};

struct PrinterDialogRequest {
  std::vector<std::string> devices;  // what the dialog offers
  std::string current;               // the device in use, chosen when the operator just presses OK
};

// The operator's side of the program: everything that asks or tells the operator
// outside the forms themselves. One implementation is scripted (tests and the headless
// player), the other is the real desktop.
//
// Whenever the desktop hands control to the operator (a message box, an input box, a
// file dialog, the printer dialog, a modal form), the operator may change files before
// answering: what a run of work found about the files is forgotten once the operator has
// answered (files::ForgetLookups). The calls below do that for every desktop; a desktop
// implements what it shows in the protected members further down.
class Desktop {
 public:
  virtual ~Desktop() = default;

  Answer MessageBox(const MessageBoxRequest& request);
  InputBoxResult InputBox(const InputBoxRequest& request);
  // The chosen path, or nothing when the operator cancelled.
  std::optional<std::string> OpenFileDialog(const FileDialogRequest& request);
  std::optional<std::string> SaveFileDialog(const FileDialogRequest& request);
  // The chosen device, or nothing when the operator cancelled.
  std::optional<std::string> PrinterDialog(const PrinterDialogRequest& request);
  // A form has been loaded, shown and given its first focus modally: run the operator's
  // session with it until it unloads. The real desktop runs a nested event loop; the
  // scripted one runs the next lines of the operator script, or nothing at all (see
  // ScriptedDesktop::SetModalLoop), in which case the form stays open after the return.
  void RunModal(forms::Form& form);

  virtual void Beep() = 0;
  virtual std::string ClipboardText() = 0;
  virtual bool ClipboardHasText() = 0;
  virtual void SetClipboardText(std::string_view text) = 0;
  virtual void ClearClipboard() = 0;
  // Hands a file or a web address to the desktop's opener, which starts the program
  // that shows it, and returns at once. When nothing can open it (the opener cannot be
  // started or ends in failure) the operator is told so (TellNotOpened), whenever the
  // desktop learns it.
  virtual void OpenUrl(std::string_view url) = 0;
  // Lets the screen catch up with captions changed in the middle of a long handler.
  virtual void Repaint() = 0;
  // Something the program tells whoever watches the run (not the operator), such as
  // a form name that nothing registered.
  virtual void Note(std::string_view text) = 0;

  // A form was shown modeless.
  virtual void FormShown(forms::Form& form) = 0;

 protected:
  // "ファイルを開けるプログラムがありません" and the file or address, under "ご案内".
  void TellNotOpened(std::string_view url);

  // What each desktop shows for the calls above; only those calls reach them.
  virtual Answer ShowMessageBox(const MessageBoxRequest& request) = 0;
  virtual InputBoxResult ShowInputBox(const InputBoxRequest& request) = 0;
  virtual std::optional<std::string> ShowOpenFileDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> ShowSaveFileDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> ShowPrinterDialog(const PrinterDialogRequest& request) = 0;
  virtual void RunModalForm(forms::Form& form) = 0;
};

// The desktop in use. Until one is installed, a scripted desktop with nothing queued.
Desktop& Current();
// Installs a desktop that outlives its use; nullptr goes back to the built-in one.
void Install(Desktop* desktop);

// Installs a desktop for the lifetime of this object (tests).
class ScopedDesktop {
 public:
  explicit ScopedDesktop(Desktop& desktop);
  ~ScopedDesktop();
  ScopedDesktop(const ScopedDesktop&) = delete;
  ScopedDesktop& operator=(const ScopedDesktop&) = delete;

 private:
  Desktop* previous_;
};

// The calls the program's handlers make. A box without a title of its own gets the
// program's name as its title.
Answer MsgBox(std::string_view text, Buttons buttons = Buttons::Ok, std::string_view title = {},
              int defaultButton = 1, Icon icon = Icon::None);
// The input box as the handlers use it: Cancel gives "".
std::string InputBox(std::string_view prompt, std::string_view title = {}, std::string_view defaultText = {});
// The same, telling Cancel apart from an empty answer.
InputBoxResult InputBoxWithCancel(std::string_view prompt, std::string_view title = {},
                                  std::string_view defaultText = {});

}  // namespace tarvex::desktop
