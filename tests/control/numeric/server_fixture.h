#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/com/registry.h"

// A test that registers libqelt60.so in a registry of its own, as a program finds it.
namespace tarvex::tovel::testing {

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qelt60_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    com::SetRegistryPath(root_ / "registry.txt");
  }
  void TearDown() override {
    com::ResetRegistryPath();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::filesystem::path root_;
  const std::filesystem::path server_ = QELT60_PATH;
};

}  // namespace tarvex::tovel::testing
