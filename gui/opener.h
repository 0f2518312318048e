#pragma once

#include <QObject>
#include <QStringList>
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
  // saying it found no program (status 3), or it ended with another failure and the
  // desktop, asked through `xdg-mime` beside the program as the opener was, has no
  // program for the file's type (a web address's: its scheme's handler). A program that
  // opened the file and later ended with an error, a file gone meanwhile, a killed opener,
  // or a question the desktop could not answer are only logged.
  explicit Opener(std::function<void(const std::string&)> nothingOpens);
  // Openers still running are left to run: the program the operator opened stays open
  // when this program ends.
  ~Opener();
  Opener(const Opener&) = delete;
  Opener& operator=(const Opener&) = delete;

  // Starts the opener on `url`, handed over as its one argument: no shell reads it.
  void Open(std::string_view url);
  // Openers started whose end is not yet settled: the opener, or the desktop asked after
  // it, still running.
  int Running() const;

 private:
  // How a program run by Run ended.
  enum class End { kStatus, kKilled, kNotStarted };
  using Ended = std::function<void(End end, int status, const std::string& output)>;

  // Starts `program` on `arguments` beside this program, with a line of the program's own
  // in the log before and one after; what it writes goes to the log, its standard output
  // too when `keepOutput`, which `ended` then receives as well. `ended` is called from the
  // process's own signal.
  void Run(const char* program, const QStringList& arguments, bool keepOutput, Ended ended);
  // After a failed opener: asks the desktop for the file's type, then for its program.
  void AskForProgram(const std::string& url);
  void AskForDefault(const std::string& url, const std::string& type);
  void Tell(const std::string& url);

  std::function<void(const std::string&)> nothingOpens_;
  // The parent of the running openers and questions, and the context of the failure
  // reports, which therefore never run once the opener has gone.
  std::unique_ptr<QObject> running_;
};

}  // namespace tarvex::gui
