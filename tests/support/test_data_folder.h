#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files/paths.h"

namespace tarvex::test_support {

// An empty data folder of the running test's own, under the test temporary folder and
// named after the test, set as the program's data folder.
inline std::filesystem::path FreshTestDataFolder(std::string_view prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / (std::string(prefix) + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  files::SetDataFolder(folder);
  return folder;
}

// The path of a folder beside `folder`, named after it with `suffix` ("…_out"), where the
// test's output or scripts go; whatever an earlier run left there is removed.
inline std::filesystem::path FreshFolderBeside(const std::filesystem::path& folder, std::string_view suffix) {
  std::filesystem::path beside = folder.parent_path() / (folder.filename().string() + std::string(suffix));
  std::filesystem::remove_all(beside);
  return beside;
}

}  // namespace tarvex::test_support
