#include "app/program_main.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>

#include "app/startup.h"
#include "gui/session.h"
#include "platform/desktop/today.h"
#include "platform/files/paths.h"
#include "platform/forms/kz_date.h"

namespace tarvex {

namespace {

void Usage(std::string_view name) {
  std::cerr << "usage: " << name << " [--data DIR] [--today YYYY-MM-DD]\n";
}

// "--name VALUE" or "--name=VALUE" at argv[i]; moves i past what it took.
std::optional<std::string_view> Option(std::string_view name, int argc, char** argv, int& i) {
  std::string_view arg = argv[i];
  if (arg == name && i + 1 < argc) return std::string_view(argv[++i]);
  if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=')
    return arg.substr(name.size() + 1);
  return std::nullopt;
}

}  // namespace

int RunProgram(Edition edition, int argc, char** argv) {
  Program::SetEdition(edition);
  // The desktop first: Qt takes its own options out of the command line.
  gui::Session session(argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::optional<std::string_view> folder = Option("--data", argc, argv, i)) {
      files::SetDataFolder(std::string(*folder));
    } else if (std::optional<std::string_view> today = Option("--today", argc, argv, i)) {
      std::optional<desktop::Date> date = forms::ParseDate(*today);
      if (!date) {
        std::cerr << Program::Name() << ": not a date: " << *today << '\n';
        Usage(Program::Name());
        return 2;
      }
      Program::SetToday(*date);
    } else {
      Usage(Program::Name());
      return 2;
    }
  }
  // A first start on this machine: the data folder is made.
  std::error_code error;
  const std::filesystem::path& folder = files::DataFolder();
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) {
    std::cerr << Program::Name() << ": cannot use the data folder " << folder.string() << '\n';
    return 1;
  }
  return session.Run(StartProgram);
}

}  // namespace tarvex
