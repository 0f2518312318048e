#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QProcess;

namespace tarvex::gui {

// The desktop's opener, `xdg-open`, which starts the program that shows a file or a web
// address. The opener runs beside the program: its end is waited for from the event
// loop (QProcess::finished), so the windows stay live meanwhile. What it writes goes to
// the program's log (files::OpenProgramLog()), never to the terminal, with a line of the
// program's own before it starts and after it has ended.
class Opener {
 public:
  // `nothingOpens` is called from the event loop, with the file or address, when no
  // program could be started for it: the opener itself could not be started, or it ended
  // saying it found no program (status 3). Any other end (a program that opened the file
  // and later ended with an error, a file gone meanwhile, a killed opener) is only logged.
  explicit Opener(std::function<void(const std::string&)> nothingOpens);
  // Openers still running are left to run: the program the operator opened stays open
  // when this program ends.
  ~Opener();
  Opener(const Opener&) = delete;
  Opener& operator=(const Opener&) = delete;

  // Starts the opener on `url`, handed over as its one argument: no shell reads it.
  void Open(std::string_view url);
  // Openers started and not yet ended.
  int Running() const;

 private:
  void Ended(QProcess* process, const std::string& url, const std::string& how, bool nothingOpens);

  std::function<void(const std::string&)> nothingOpens_;
  // The parent of the running openers, and the context of the failure reports, which
  // therefore never run once the opener has gone.
  std::unique_ptr<QObject> running_;
};

}  // namespace tarvex::gui
