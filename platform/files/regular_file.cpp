#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_error.h"

namespace tarvex::files {

Fd::~Fd() {
  if (fd_ >= 0) close(fd_);
}

int Fd::Close() {
  return close(std::exchange(fd_, -1));
}

Fd OpenRegularFile(const std::filesystem::path& path, int flags, std::string* error, struct stat* status) {
  Fd file;
  do {
    file = Fd(open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
  } while (!file && errno == EINTR);
  if (!file) {
    const int why = errno;
    SetError(error, path, why);
    errno = why;
    return file;
  }
  struct stat own {};
  struct stat& seen = status != nullptr ? *status : own;
  if (fstat(file.get(), &seen) != 0) {
    SetError(error, path, errno);
  } else if (S_ISDIR(seen.st_mode)) {
    SetError(error, path, EISDIR);
    errno = EISDIR;
  } else if (!S_ISREG(seen.st_mode)) {
    SetNotRegular(error, path);
  } else {
    return file;
  }
  const int refused = errno;
  file = Fd();
  errno = refused;
  return file;
}

}  // namespace tarvex::files
