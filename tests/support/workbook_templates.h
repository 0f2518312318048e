#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tarvex::test_support {

// The spreadsheet templates of the workbook tests, made once per test process by
// tests/platform/workbook/make_templates.py into a folder of the process's own (ctest
// runs the cases of one program side by side).
inline const std::filesystem::path& WorkbookTemplates() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path target = std::filesystem::path(::testing::TempDir()) / ("workbook-templates-" + std::to_string(getpid()));
    const std::filesystem::path script =
        std::filesystem::path(TARVEX_SOURCE_DIR) / "tests/platform/workbook/make_templates.py";
    const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + target.string() + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not make the templates: " << command;
    std::filesystem::copy_file(script.parent_path() / "calc.xls", target / "calc.xls",
                               std::filesystem::copy_options::overwrite_existing);
    return target;
  }();
  return folder;
}

}  // namespace tarvex::test_support
