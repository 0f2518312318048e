#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/com/registry.h"

namespace test_support {

// A test whose COM class registry is a file of its own in a fresh temporary folder
// (`root_`), removed afterwards; the program's registry path is restored.
class OwnComRegistryTest : public ::testing::Test {
 protected:
  explicit OwnComRegistryTest(const char* prefix) : prefix_(prefix) {}

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix_ + ".XXXXXX")).string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    tarvex::com::SetRegistryPath(root_ / "registry.txt");
  }
  void TearDown() override {
    tarvex::com::ResetRegistryPath();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::filesystem::path root_;

 private:
  std::string prefix_;
};

}  // namespace test_support
