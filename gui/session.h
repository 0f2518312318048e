#pragma once

#include <functional>
#include <memory>

#include "platform/forms/form_registry.h"

class QApplication;

namespace tarvex::gui {

// Qt's own texts (the file dialog's "Look in" and "Cancel" ...) in Japanese, and the
// dialogs' dates and numbers in Japan's forms, whatever the locale says: every text of
// the program is Japanese. Once for each QApplication, after it is made.
void SpeakJapanese();

// The program on the Qt desktop. Made first thing in main: the QApplication takes its
// own options (-platform, -style ...) out of the command line, and what is left is the
// program's.
class Session {
 public:
  Session(int& argc, char** argv);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Installs the Qt desktop and the program's print devices, lets `startUp` register
  // the forms and name the start-up form, shows it and runs until it has unloaded.
  // Returns the exit code: 0, or 1 when the start-up named no start-up form or the form
  // closed while it loaded.
  int Run(const std::function<void(forms::FormRegistry&)>& startUp);

 private:
  std::unique_ptr<QApplication> application_;
};

}  // namespace tarvex::gui
