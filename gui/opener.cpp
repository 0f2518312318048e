#include "gui/opener.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QProcess>
#include <QTimer>

#include "platform/files/paths.h"
#include "platform/files/regular_file.h"
#include "platform/program/program.h"

namespace tarvex::gui {

namespace {

constexpr char kOpener[] = "xdg-open";

// The log, opened to add to it; an empty Fd when it cannot be (a FIFO or a folder in its
// place is refused without waiting on it).
files::Fd OpenLog() {
  return files::OpenRegularFile(ProgramLog(), O_WRONLY | O_APPEND | O_CREAT);
}

// One line of the program's own, with the time.
void WriteLine(const files::Fd& log, const std::string& text) {
  if (!log) return;
  const std::string line =
      QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() + " " + kOpener + ": " + text + "\n";
  // A log that cannot take the line is passed over: the operator's work goes on.
  [[maybe_unused]] const ssize_t written = write(log.get(), line.data(), line.size());
}

}  // namespace

std::filesystem::path ProgramLog() {
  return files::DataFolder() / (std::string(Program::Name()) + ".log");
}

Opener::Opener(std::function<void(const std::string&)> failed)
    : failed_(std::move(failed)), running_(std::make_unique<QObject>()) {}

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
  const files::Fd log = OpenLog();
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
                       Ended(process, address, "killed", true);
                     } else {
                       Ended(process, address, "ended with " + std::to_string(code), code != 0);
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

void Opener::Ended(QProcess* process, const std::string& url, const std::string& how, bool failed) {
  WriteLine(OpenLog(), how);
  process->deleteLater();
  // Told from the event loop once the process's own signal has returned: the message box
  // runs a loop of its own.
  if (failed && failed_) QTimer::singleShot(0, running_.get(), [this, url] { failed_(url); });
}

}  // namespace tarvex::gui
