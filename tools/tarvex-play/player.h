#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/today.h"
#include "platform/forms/form_registry.h"
#include "platform/program/program.h"

// The headless operator: runs an operator script against the program's forms on the
// scripted desktop and keeps the transcript of what the operator saw.
namespace tarvex::play {

// The exit codes of a run.
enum ExitCode : int {
  kPassed = 0,         // every line ran and every check held
  kCheckFailed = 1,    // a check failed
  kScriptError = 2,    // a line could not be read or could not be done
  kAnswerProblem = 3,  // a queued answer was left unused, or a box did not start with its text
  kProgramEnded = 4,   // the program ended with lines left
};

enum class Printers { Pdf, System };

struct Options {
  Edition edition = Edition::Tarvex;
  std::filesystem::path data;  // the data folder (--data)
  std::filesystem::path out;   // transcript and printed documents (--out)
  std::optional<desktop::Date> today;
  Printers printers = Printers::Pdf;
};

// Registers the program's forms and names the start-up form (FormRegistry::SetMain).
// Called before line 1 and again at each `restart`, each time on an empty registry. The
// player then shows the start-up form modeless, as the desktop does. With no start-up
// form the run starts with no window and never counts as ended.
using StartUp = std::function<void(forms::FormRegistry&)>;

struct Outcome {
  int exitCode = kPassed;
  int line = 0;         // the line of the first failure (0: none, or before any line)
  std::string message;  // the first failure, without its line
  std::string transcript;

  // "LINE: message", as the tool prints a failure; "" when the run passed.
  std::string FailureText() const;
};

// Runs the script text. `scriptFolder` is where expect-file finds its fixtures. Sets the
// program's edition, today, data folder and print devices for the run, and leaves the
// forms registry empty afterwards, as after a killed process. The transcript ends with
// its `end` record; it is returned, not written.
Outcome Play(const Options& options, std::string_view script, const std::filesystem::path& scriptFolder,
             const StartUp& startUp);

}  // namespace tarvex::play
