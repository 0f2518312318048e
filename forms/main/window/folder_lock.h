#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tarvex::main_window {

// An advisory lock (flock) on the data folder's lock file, held by the one program that
// works on the folder; released when the object goes, and by the system when the
// process ends however it ends.
class FolderLock {
 public:
  enum class Outcome {
    kTaken,        // this program holds the folder now
    kBusy,         // another program holds it
    kUnavailable,  // the lock file cannot be opened or locked: the program does not run
  };

  // Opens the lock file (created when missing, its content untouched) and locks it.
  // `lock` receives the lock when taken; `error` says why when unavailable.
  static Outcome Take(const std::filesystem::path& path, std::unique_ptr<FolderLock>& lock,
                      std::string* error = nullptr);

  // Writes the lock file's first record in place, through the locked file, so that the
  // lock holds on the same file until it is released.
  bool WriteRecord(std::string_view record);

  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace tarvex::main_window
