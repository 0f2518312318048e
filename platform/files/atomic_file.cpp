#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <system_error>

#include "platform/files/fault.h"
#include "platform/files/file_error.h"
#include "platform/files/paths.h"

namespace tarvex::files {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kNewFileMode = 0644;
// Temporary files are ".<name>.saving.XXXXXX" beside the file they replace.
constexpr std::string_view kTemporaryInfix = ".saving.";
constexpr std::size_t kTemporarySuffix = 6;  // mkstemp's XXXXXX

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    if (!PassFaultPoint(FaultPoint::kWrite)) return false;
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool Sync(int fd) {
  return PassFaultPoint(FaultPoint::kSync) && fsync(fd) == 0;
}

// Flushes a folder's entries; a file system that cannot flush folders is not
// an error.
bool SyncFolder(const fs::path& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = Sync(fd) || errno == EINVAL || errno == ENOTSUP;
  int savedErrno = errno;
  close(fd);
  errno = savedErrno;
  return synced;
}

bool Inside(const fs::path& path, const fs::path& folder) {
  auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return f == folder.end() || (std::next(f) == folder.end() && f->empty());
}

// Where a write of `requested` lands: the file itself, or the file a link leads to.
// Nothing for a file in the data folder that a link would take outside it.
std::optional<fs::path> WriteTarget(const fs::path& requested) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(requested, ec).lexically_normal();
  fs::path real = fs::weakly_canonical(absolute, ec);
  if (ec) real = absolute;
  if (std::optional<fs::path> data = CurrentDataFolder(); data && Inside(absolute, *data)) {
    fs::path realData = fs::weakly_canonical(*data, ec);
    if (ec) realData = *data;
    if (!Inside(real, realData)) return std::nullopt;
  }
  return real;
}

// The permission bits say the file is not to be written (a read-only copy), also to
// the superuser, whom the system would let write it.
bool ReadOnly(const fs::path& path, const struct stat& info) {
  if (geteuid() == 0) return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return access(path.c_str(), W_OK) != 0 && errno == EACCES;
}

}  // namespace

std::optional<std::string> ReadFile(const fs::path& path, std::string* error) {
  int fd;
  do {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    SetError(error, path, errno);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      SetError(error, path, errno);
      close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return bytes;
}

bool WriteFileAtomic(const fs::path& requested, std::string_view bytes, std::string* error,
                     Durability durability) {
  std::optional<fs::path> target = WriteTarget(requested);
  if (!target) return SetError(error, requested, EACCES);
  const fs::path& path = *target;

  mode_t mode = kNewFileMode;
  struct stat old;
  if (stat(path.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) return SetError(error, path, EISDIR);
    if (ReadOnly(path, old)) return SetError(error, path, EACCES);
    mode = old.st_mode & 07777;
  }

  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::string temporary =
      (folder / ("." + path.filename().string() + std::string(kTemporaryInfix) + "XXXXXX")).string();
  int fd = mkstemp(temporary.data());
  if (fd < 0) return SetError(error, path, errno);

  auto fail = [&](int savedErrno) {
    if (fd >= 0) close(fd);
    unlink(temporary.c_str());
    return SetError(error, path, savedErrno);
  };
  const bool flush = durability == Durability::kRecord;
  if (fchmod(fd, mode) != 0 || !WriteAll(fd, bytes) || (flush && !Sync(fd))) return fail(errno);
  int closed = close(fd);
  fd = -1;
  if (closed != 0) return fail(errno);
  if (!PassFaultPoint(FaultPoint::kRename) || rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
  if (flush && !SyncFolder(folder)) {
    // The new contents are in place but may not survive a crash.
    return SetError(error, folder, errno);
  }
  return true;
}

std::size_t RemoveLeftTemporaries(const fs::path& folder) {
  std::size_t removed = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::size_t infix = name.rfind(kTemporaryInfix);
    if (name.size() < 2 || name[0] != '.' || infix == std::string::npos || infix == 0 ||
        name.size() - infix - kTemporaryInfix.size() != kTemporarySuffix || !it->is_regular_file(ec))
      continue;
    std::error_code gone;
    if (fs::remove(it->path(), gone)) ++removed;
  }
  return removed;
}

}  // namespace tarvex::files
