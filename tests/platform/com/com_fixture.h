/*
 * Gives each test its own temporary folder, points the registry at a file inside it, then restores
 * the default path and deletes the folder.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/com/registry.h"

namespace tarvex::com {

// A fresh temporary folder per test, holding the registry file.
class ComTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "com_test.XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern becomes the created folder's path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    registry_ = root_ / "registry.txt";
    SetRegistryPath(registry_);
  }
  void TearDown() override {
    ResetRegistryPath();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::filesystem::path root_;
  std::filesystem::path registry_;
};

}  // namespace tarvex::com
