/*
 * Test fixture that gives each test a new temporary folder, removed afterwards. Helpers read and
 * write whole files as raw bytes, and Line builds a tab-separated row in the list and history
 * format for expected output.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/program/program.h"

namespace tarvex::main_data {

// A fresh temporary folder per test, and the hand-made fixture files.
class MainDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "main_data_test.XXXXXX").string();
    // mkdtemp fills in XXXXXX in place, so pattern then holds the created folder's path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Every test starts from the Tarvex edition, whatever an earlier test set.
    Program::SetEdition(Edition::Tarvex);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing in TearDown.
    std::filesystem::remove_all(dir_, ec);
  }

  static std::string Fixture(std::string_view name) {
    return Contents(std::filesystem::path(TARVEX_TEST_DATA) / "fixtures" / name);
  }
  static void MakeFile(const std::filesystem::path& path, std::string_view bytes) {
    // Binary mode writes CR LF and NUL bytes unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dir_;
};

// One list-file or history line: the fields, each followed by a TAB, then " " CR LF.
inline std::string Line(std::initializer_list<std::pair<int, std::string_view>> fields, int columns) {
  std::string line;
  for (int col = 1; col <= columns; ++col) {
    // An absent field is written as one space: Line({{2, "x"}}, 3) gives " \tx\t \t \r\n".
    std::string_view field = " ";
    for (const auto& [at, text] : fields) {
      if (at == col) field = text;
    }
    line += field;
    line += '\t';
  }
  return line + " \r\n";
}

}  // namespace tarvex::main_data
