#include "gui/opener.h"

#include <unistd.h>

#include <QDateTime>
#include <QProcess>
#include <QTimer>

#include "platform/files/program_log.h"

namespace tarvex::gui {

namespace {

constexpr char kOpener[] = "xdg-open";

// The opener's exit statuses (xdg-utils): 0 opened; 1 wrong arguments; 2 no such file;
// 3 no program found for the file or address ("no method available for opening"); 4 the
// program it started, or the desktop's own opener, ended in failure; 5 and 6 no permission.
// Only 3 says that nothing could be started for it. Without a desktop environment the
// opener runs the program it found in the foreground and ends with 4 when that program
// ends with an error, however long after it opened the file; under a desktop environment
// 4 is the desktop's opener failing, for whatever reason its words in the log give.
constexpr int kNoProgramFound = 3;

// One line of the program's own, with the time.
void WriteLine(const files::Fd& log, const std::string& text) {
  if (!log) return;
  const std::string line =
      QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() + " " + kOpener + ": " + text + "\n";
  // A log that cannot take the line is passed over: the operator's work goes on.
  [[maybe_unused]] const ssize_t written = write(log.get(), line.data(), line.size());
}

}  // namespace

Opener::Opener(std::function<void(const std::string&)> nothingOpens)
    : nothingOpens_(std::move(nothingOpens)), running_(std::make_unique<QObject>()) {}

Opener::~Opener() {
  // A QProcess that goes kills its process: one still running is let go of instead.
  for (QProcess* process : running_->findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
    if (process->state() == QProcess::NotRunning) continue;
    process->disconnect();
    process->setParent(nullptr);
  }
}

int Opener::Running() const {
  int running = 0;
  for (const QProcess* process : running_->findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
    if (process->state() != QProcess::NotRunning) ++running;
  }
  return running;
}

void Opener::Open(std::string_view url) {
  const std::string address(url);
  auto* process = new QProcess(running_.get());
  process->setProgram(QString::fromLatin1(kOpener));
  process->setArguments({QString::fromStdString(address)});
  process->setStandardInputFile(QProcess::nullDevice());
  const files::Fd log = files::OpenProgramLog();
  WriteLine(log, address);
  if (log) {
    // The opener writes straight into the log, not through this program, so that what
    // it writes after this program has ended goes there too.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    const int fd = log.get();
    process->setChildProcessModifier([fd] {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
    });
  } else {
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
  }
  QObject::connect(process, &QProcess::finished, running_.get(),
                   [this, process, address](int code, QProcess::ExitStatus status) {
                     if (status == QProcess::CrashExit) {
                       Ended(process, address, "killed", false);
                     } else {
                       Ended(process, address, "ended with " + std::to_string(code), code == kNoProgramFound);
                     }
                   });
  QObject::connect(process, &QProcess::errorOccurred, running_.get(),
                   [this, process, address](QProcess::ProcessError error) {
                     // A crash comes with finished as well; a start that failed does not.
                     if (error != QProcess::FailedToStart) return;
                     Ended(process, address, "could not start: " + process->errorString().toStdString(),
                           true);
                   });
  process->start();
}

void Opener::Ended(QProcess* process, const std::string& url, const std::string& how, bool nothingOpens) {
  WriteLine(files::OpenProgramLog(), how);
  process->deleteLater();
  // Told from the event loop once the process's own signal has returned: the message box
  // runs a loop of its own.
  if (nothingOpens && nothingOpens_)
    QTimer::singleShot(0, running_.get(), [this, url] { nothingOpens_(url); });
}

}  // namespace tarvex::gui
