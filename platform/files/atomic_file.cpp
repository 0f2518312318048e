#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/files/file_error.h"

namespace tarvex::files {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kNewFileMode = 0644;

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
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

// Flushes a folder's entries; a file system that cannot flush folders is not
// an error.
bool SyncFolder(const fs::path& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  int savedErrno = errno;
  close(fd);
  errno = savedErrno;
  return synced;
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
  // One buffer of the file's size, so that a large file is never copied while it grows.
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) bytes.reserve(static_cast<std::size_t>(info.st_size));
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

bool WriteFileAtomic(const fs::path& requested, std::string_view bytes, std::string* error) {
  // A link is followed so that the file it points at is replaced, not the link.
  std::error_code ec;
  fs::path path = fs::is_symlink(requested, ec) ? fs::weakly_canonical(requested, ec) : requested;
  if (ec) path = requested;

  mode_t mode = kNewFileMode;
  struct stat old;
  if (stat(path.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) return SetError(error, path, EISDIR);
    mode = old.st_mode & 07777;
  }

  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  int fd = mkstemp(temporary.data());
  if (fd < 0) return SetError(error, path, errno);

  auto fail = [&](int savedErrno) {
    if (fd >= 0) close(fd);
    unlink(temporary.c_str());
    return SetError(error, path, savedErrno);
  };
  if (fchmod(fd, mode) != 0 || !WriteAll(fd, bytes) || fsync(fd) != 0) return fail(errno);
  int closed = close(fd);
  fd = -1;
  if (closed != 0) return fail(errno);
  if (rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
  if (!SyncFolder(folder)) {
    // The new contents are in place but may not survive a crash.
    return SetError(error, folder, errno);
  }
  return true;
}

}  // namespace tarvex::files
