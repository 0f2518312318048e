#include "forms/main/window/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/regular_file.h"

namespace tarvex::main_window {

FolderLock::Outcome FolderLock::Take(const std::filesystem::path& path, std::unique_ptr<FolderLock>& lock,
                                     std::string* error) {
  lock.reset();
  // Only a regular file locks: a FIFO or a device in its place is refused without waiting
  // on it, and the lock record is never written into one.
  files::Fd file = files::OpenRegularFile(path, O_RDWR | O_CREAT, error);
  if (!file && errno != EINVAL && errno != EISDIR) {
    file = files::OpenRegularFile(path, O_RDONLY, error);  // a read-only file still locks
  }
  if (!file) return Outcome::kUnavailable;
  const int fd = file.Release();
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int reason = errno;
    ::close(fd);
    if (reason == EWOULDBLOCK) return Outcome::kBusy;
    if (error != nullptr) *error = path.string() + ": " + std::strerror(reason);
    return Outcome::kUnavailable;
  }
  lock.reset(new FolderLock(fd));
  return Outcome::kTaken;
}

bool FolderLock::WriteRecord(std::string_view record) {
  std::size_t done = 0;
  while (done < record.size()) {
    const ssize_t written = ::pwrite(fd_, record.data() + done, record.size() - done, static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return ::fsync(fd_) == 0;
}

FolderLock::~FolderLock() {
  ::close(fd_);
}

}  // namespace tarvex::main_window
