/*
 * Turns the tool's arguments into a CommandLine and runs one play. It reads the script from a file
 * or standard input, creates the output folder, calls Play, and writes transcript.txt into that
 * folder. ParseCommandLine answers either a parsed line or a message, and RunTool prints that
 * message with the usage and returns kScriptError. The script's folder is passed on to Play.
 */
#include "tools/tarvex-play/command_line.h"

#include <iostream>
#include <iterator>
#include <optional>
#include <regex>
#include <string_view>

#include "platform/files/atomic_file.h"
#include "platform/files/regular_file.h"
#include "platform/forms/kz_date.h"

namespace tarvex::play {

namespace {

// The regex checks the shape only: four, two and two digits joined by hyphens. forms::ParseDate
// then decides the value.
std::optional<desktop::Date> ParseToday(const std::string& text) {
  static const std::regex kIsoDate("[0-9]{4}-[0-9]{2}-[0-9]{2}");
  if (!std::regex_match(text, kIsoDate)) return std::nullopt;
  return forms::ParseDate(text);
}

}  // namespace

std::variant<CommandLine, std::string> ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  // These flags record whether each option appeared at all, separately from the empty-value check
  // further down.
  bool hasData = false;
  bool hasOut = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Any argument without a leading "--" is the script, "-" included, and a second one is
    // rejected.
    if (!arg.starts_with("--")) {
      if (!line.script.empty()) return "more than one script: " + arg;
      line.script = arg;
      continue;
    }
    // Every option takes the next argument as its value, even one starting with "--": "--data
    // --out" makes "--out" the data folder.
    if (i + 1 >= args.size()) return arg + " needs a value";
    const std::string& value = args[++i];
    if (arg == "--edition") {
      if (value != "tarvex" && value != "quilmar") return "unknown edition " + value;
      line.options.edition = value == "tarvex" ? Edition::Tarvex : Edition::Quilmar;
    } else if (arg == "--data") {
      line.options.data = value;
      hasData = true;
    } else if (arg == "--out") {
      line.options.out = value;
      hasOut = true;
    } else if (arg == "--today") {
      // A repeated option overwrites the earlier one, so the last occurrence wins.
      line.options.today = ParseToday(value);
      if (!line.options.today) return "not a date (YYYY-MM-DD): " + value;
    } else if (arg == "--printers") {
      if (value != "pdf" && value != "system") return "unknown printers " + value;
      line.options.printers = value == "pdf" ? Printers::Pdf : Printers::System;
    } else {
      return "unknown option " + arg;
    }
  }
  // The checks run in a fixed order, so only the first missing item is reported.
  if (!hasData || line.options.data.empty()) return "--data is missing";
  if (!hasOut || line.options.out.empty()) return "--out is missing";
  if (line.script.empty()) return "the script is missing";
  return line;
}

int RunTool(int argc, const char* const* argv, const StartUp& startUp, std::istream& in, std::ostream& err) {
  // argv[0], the program's name, is skipped.
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = ParseCommandLine(args);
  if (auto* problem = std::get_if<std::string>(&parsed)) {
    err << "tarvex-play: " << *problem << '\n' << kUsage << '\n';
    return kScriptError;
  }
  const CommandLine& line = std::get<CommandLine>(parsed);

  std::optional<std::string> script;
  std::filesystem::path folder;
  std::error_code ignored;
  if (line.script == "-") {
    // Reads standard input to its end. Relative paths are then taken from the current directory,
    // which is empty if current_path fails.
    script = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    folder = std::filesystem::current_path(ignored);
  } else {
    std::string why;
    script = files::ReadFile(line.script, &why);
    if (!script) {
      err << "tarvex-play: cannot read " << line.script << ": " << why << '\n';
      return kScriptError;
    }
    // Fixtures are found beside the script, in the parent of its absolute path.
    folder = std::filesystem::absolute(line.script, ignored).parent_path();
  }

  // Errors here are ignored, and is_directory decides instead, so an existing folder passes.
  std::filesystem::create_directories(line.options.out, ignored);
  if (!std::filesystem::is_directory(line.options.out, ignored)) {
    err << "tarvex-play: cannot make the folder " << line.options.out.string() << '\n';
    return kScriptError;
  }

  Outcome outcome = Play(line.options, *script, folder, startUp);
  std::string why;
  // A failed transcript write is reported but leaves the exit code unchanged.
  if (!files::WriteFileAtomic(line.options.out / "transcript.txt", outcome.transcript, &why)) {
    err << "tarvex-play: cannot write the transcript: " << why << '\n';
  }
  // Any non-passing outcome is printed as "LINE: message".
  if (outcome.exitCode != kPassed) err << outcome.FailureText() << '\n';
  return outcome.exitCode;
}

}  // namespace tarvex::play
