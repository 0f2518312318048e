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

// Whether a descriptor of this process leads to the file.
inline bool HeldOpen(const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::path wanted = std::filesystem::weakly_canonical(file, error);
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    std::error_code gone;  // the listing's own descriptor, closed by now
    if (std::filesystem::read_symlink(entry.path(), gone) == wanted) return true;
  }
  return false;
}

}  // namespace tarvex::test_support
