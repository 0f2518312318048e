/*
 * Gives each test its own temporary root made by mkdtemp and points the data folder at a "data"
 * folder inside it. TearDown resets the data folder and deletes the whole root. The static helpers
 * write and read files as raw bytes.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/files/paths.h"

namespace tarvex::files {

// A fresh temporary folder per test, with the data folder inside it.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "files_test.XXXXXX").string();
    // mkdtemp fills in the six X's in place, so the string's own buffer must be writable.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    data_ = root_ / "data";
    SetDataFolder(data_);
  }
  void TearDown() override {
    ResetDataFolder();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(root_, ec);
  }

  static void MakeFile(const std::filesystem::path& path, std::string_view bytes = {}) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path root_;
  std::filesystem::path data_;
};

}  // namespace tarvex::files
