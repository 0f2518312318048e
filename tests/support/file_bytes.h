#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tarvex::test_support {

// The whole file as it is on disk; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace tarvex::test_support
