#include "platform/files/aside.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <system_error>

#include "platform/files/atomic_file.h"
#include "platform/files/file_error.h"
#include "platform/files/regular_file.h"

namespace tarvex::files {

namespace fs = std::filesystem;

namespace {

constexpr int kMostCopies = 10000;

fs::path AsideName(const fs::path& path, int n) {
  fs::path name = path;
  name += n == 0 ? std::string(".bak") : ".bak." + std::to_string(n);
  return name;
}

}  // namespace

std::optional<fs::path> KeepAside(const fs::path& path, std::string* error) {
  std::optional<std::string> bytes = ReadFile(path);
  std::error_code ec;
  for (int n = 0; n < kMostCopies; ++n) {
    const fs::path aside = AsideName(path, n);
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    if (bytes && WriteFileAtomic(aside, *bytes, nullptr, Durability::kRecord, IfExists::kKeep)) return aside;
    if (bytes && errno == EEXIST) continue;
    // No copy: the file itself goes, so that nothing written later lands on it.
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
    if (errno == EEXIST) continue;
    SetError(error, aside, errno);
    return std::nullopt;
  }
  SetError(error, path, EEXIST);
  return std::nullopt;
}

}  // namespace tarvex::files
