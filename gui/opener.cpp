#include "gui/opener.h"

#include <unistd.h>

#include <QDateTime>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <optional>

#include "platform/files/program_log.h"

namespace tarvex::gui {

namespace {

constexpr char kOpener[] = "xdg-open";
// The desktop's register of the programs for each type of file, beside the opener in
// xdg-utils: `xdg-mime query filetype FILE` writes the file's type as the desktop tells
// it, `xdg-mime query default TYPE` the program's desktop entry, or nothing when none is
// registered for the type.
constexpr char kTypes[] = "xdg-mime";

// The opener's exit statuses (xdg-utils): 0 opened; 1 wrong arguments; 2 no such file;
// 3 no program found for the file or address ("no method available for opening"); 4 the
// program it started, or the desktop's own opener, ended in failure; 5 and 6 no permission.
// Without a desktop environment the opener looks for a program itself and ends with 3
// when it finds none; it runs the one it found in the foreground and ends with 4 when
// that program ends with an error, however long after it opened the file. Under a desktop
// environment (XDG_CURRENT_DESKTOP: GNOME, KDE, Xfce, MATE) it hands the file to the
// desktop's own opener (`gio open`, ...), which ends at once in failure when no program
// is registered for the file's type, and the opener ends with 4: so after any failure the
// desktop is asked whether a program is registered for the type, and only none is told.
constexpr int kOpened = 0;
constexpr int kNoProgramFound = 3;

// One line of the program's own, with the time and the program it tells of.
void WriteLine(const files::Fd& log, const char* program, const std::string& text) {
  if (!log) return;
  const std::string line =
      QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() + " " + program + ": " + text + "\n";
  // A log that cannot take the line is passed over: the operator's work goes on.
  [[maybe_unused]] const ssize_t written = write(log.get(), line.data(), line.size());
}

// The scheme of a web address by the opener's own rule (letters, '+', '.' and '-' before
// the first ':'), whose handler is registered as the type "x-scheme-handler/SCHEME";
// none for a file: a path, or a file:// address.
std::optional<std::string> SchemeOf(const std::string& url) {
  const std::size_t colon = url.find(':');
  if (colon == 0 || colon == std::string::npos || url.starts_with("file://")) return std::nullopt;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = url[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '.' || c == '-'))
      return std::nullopt;
  }
  return url.substr(0, colon);
}

// The first line of what a question wrote, without its parameters (";charset=...", which
// the opener cuts off too) and the blanks around it.
std::string Answer(const std::string& output) {
  std::string answer = output.substr(0, output.find_first_of(";\n"));
  const std::size_t start = answer.find_first_not_of(" \t\r");
  if (start == std::string::npos) return {};
  return answer.substr(start, answer.find_last_not_of(" \t\r") - start + 1);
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
  Run(kOpener, {QString::fromStdString(address)}, false,
      [this, address](End end, int status, const std::string&) {
        if (end == End::kNotStarted || (end == End::kStatus && status == kNoProgramFound)) {
          Tell(address);
        } else if (end == End::kStatus && status != kOpened) {
          AskForProgram(address);
        }
      });
}

void Opener::AskForProgram(const std::string& url) {
  if (const std::optional<std::string> scheme = SchemeOf(url)) {
    AskForDefault(url, "x-scheme-handler/" + *scheme);
    return;
  }
  const QString file = url.starts_with("file://") ? QUrl(QString::fromStdString(url)).toLocalFile()
                                                  : QString::fromStdString(url);
  Run(kTypes, {QStringLiteral("query"), QStringLiteral("filetype"), file}, true,
      [this, url](End end, int status, const std::string& output) {
        // A type the desktop cannot tell (the file gone, no permission) leaves nothing to ask.
        const std::string type = Answer(output);
        if (end == End::kStatus && status == 0 && !type.empty()) AskForDefault(url, type);
      });
}

void Opener::AskForDefault(const std::string& url, const std::string& type) {
  Run(kTypes, {QStringLiteral("query"), QStringLiteral("default"), QString::fromStdString(type)}, true,
      [this, url](End end, int status, const std::string& output) {
        if (end == End::kStatus && status == 0 && Answer(output).empty()) Tell(url);
      });
}

void Opener::Tell(const std::string& url) {
  // Told from the event loop once the process's own signal has returned: the message box
  // runs a loop of its own.
  if (nothingOpens_) QTimer::singleShot(0, running_.get(), [this, url] { nothingOpens_(url); });
}

void Opener::Run(const char* program, const QStringList& arguments, bool keepOutput, Ended ended) {
  auto* process = new QProcess(running_.get());
  process->setProgram(QString::fromLatin1(program));
  process->setArguments(arguments);
  process->setStandardInputFile(QProcess::nullDevice());
  const files::Fd log = files::OpenProgramLog();
  WriteLine(log, program, arguments.join(QLatin1Char(' ')).toStdString());
  if (log) {
    // The program writes straight into the log, not through this program, so that what
    // it writes after this program has ended goes there too; the standard output kept
    // is copied there when the program ends.
    process->setProcessChannelMode(keepOutput ? QProcess::ForwardedErrorChannel
                                              : QProcess::ForwardedChannels);
    const int fd = log.get();
    process->setChildProcessModifier([fd, keepOutput] {
      if (!keepOutput) dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
    });
  } else {
    if (!keepOutput) process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
  }
  const auto finish = [process, program, keepOutput, ended](End end, int status, const std::string& how) {
    const std::string output = keepOutput ? process->readAllStandardOutput().toStdString() : std::string();
    const files::Fd logAtEnd = files::OpenProgramLog();
    if (logAtEnd && !output.empty()) {
      const std::string lines = output.ends_with('\n') ? output : output + "\n";
      [[maybe_unused]] const ssize_t written = write(logAtEnd.get(), lines.data(), lines.size());
    }
    WriteLine(logAtEnd, program, how);
    process->deleteLater();
    ended(end, status, output);
  };
  QObject::connect(process, &QProcess::finished, running_.get(),
                   [finish](int code, QProcess::ExitStatus status) {
                     if (status == QProcess::CrashExit) {
                       finish(End::kKilled, 0, "killed");
                     } else {
                       finish(End::kStatus, code, "ended with " + std::to_string(code));
                     }
                   });
  QObject::connect(process, &QProcess::errorOccurred, running_.get(),
                   [finish, process](QProcess::ProcessError error) {
                     // A crash comes with finished as well; a start that failed does not.
                     if (error != QProcess::FailedToStart) return;
                     finish(End::kNotStarted, 0, "could not start: " + process->errorString().toStdString());
                   });
  process->start();
}

}  // namespace tarvex::gui
