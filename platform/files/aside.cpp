#include "platform/files/aside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/files/atomic_file.h"
#include "platform/files/file_error.h"

namespace tarvex::files {

namespace fs = std::filesystem;

namespace {

constexpr int kMostCopies = 10000;

fs::path AsideName(const fs::path& path, int n) {
  fs::path name = path;
  name += n == 0 ? std::string(".bak") : ".bak." + std::to_string(n);
  return name;
}

// Writes `bytes` as a new file `path`; false when the name is taken (EEXIST) or the
// write failed, nothing left behind then.
bool WriteNew(const fs::path& path, std::string_view bytes) {
  // Made whole under a temporary name first, then linked in only if the name is free.
  std::string temporary = (path.parent_path() / ("." + path.filename().string() + ".saving.XXXXXX")).string();
  int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  fchmod(fd, 0644);
  close(fd);
  bool written = WriteFileAtomic(temporary, bytes) && link(temporary.c_str(), path.c_str()) == 0;
  const int saved = errno;
  unlink(temporary.c_str());
  errno = saved;
  return written;
}

}  // namespace

std::optional<fs::path> KeepAside(const fs::path& path, std::string* error) {
  std::optional<std::string> bytes = ReadFile(path);
  std::error_code ec;
  for (int n = 0; n < kMostCopies; ++n) {
    const fs::path aside = AsideName(path, n);
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    if (bytes && WriteNew(aside, *bytes)) return aside;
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
