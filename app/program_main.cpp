#include "app/program_main.h"

#include <iostream>
#include <string_view>

#include "platform/files/paths.h"

namespace tarvex {

namespace {

void Usage(std::string_view name) {
  std::cerr << "usage: " << name << " [--data DIR]\n";
}

}  // namespace

int RunProgram(Edition edition, int argc, char** argv) {
  Program::SetEdition(edition);
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--data" && i + 1 < argc) {
      files::SetDataFolder(argv[++i]);
    } else if (arg.rfind("--data=", 0) == 0) {
      files::SetDataFolder(std::string(arg.substr(7)));
    } else {
      Usage(Program::Name());
      return 2;
    }
  }
  std::error_code error;
  const auto& folder = files::DataFolder();
  if (!std::filesystem::is_directory(folder, error)) {
    std::cerr << Program::Name() << ": cannot use the data folder " << folder.string() << '\n';
    return 1;
  }
  std::cout << Program::Name() << ": data folder " << folder.string() << '\n';
  return 0;
}

}  // namespace tarvex
