#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace tarvex::test_support {

// What a data file may be instead of a regular file: a FIFO no program writes into (a
// reader that waits for a writer holds there for good), or a link to /dev/zero (a device
// that gives bytes without end).
enum class NotRegular { kFifo, kDevice };
inline constexpr NotRegular kEachNotRegular[] = {NotRegular::kFifo, NotRegular::kDevice};

inline std::string Describe(NotRegular kind) {
  return kind == NotRegular::kFifo ? "a FIFO" : "a link to /dev/zero";
}

// Makes one at `path`, where nothing is; false when it cannot.
inline bool MakeNotRegular(NotRegular kind, const std::filesystem::path& path) {
  if (kind == NotRegular::kFifo) return mkfifo(path.c_str(), 0644) == 0;
  std::error_code error;
  std::filesystem::create_symlink("/dev/zero", path, error);
  return !error;
}

// Whether `path` is still one as made.
inline bool IsStill(NotRegular kind, const std::filesystem::path& path) {
  const std::filesystem::file_status status = std::filesystem::symlink_status(path);
  if (kind == NotRegular::kFifo) return std::filesystem::is_fifo(status);
  std::error_code error;
  return std::filesystem::is_symlink(status) && std::filesystem::read_symlink(path, error) == "/dev/zero";
}

}  // namespace tarvex::test_support
