#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/file_error.h"
#include "platform/files/lookup_memory.h"
#include "platform/program/present_memory.h"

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
  } else if (fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    SetError(error, path, errno);
  } else {
    return file;
  }
  const int refused = errno;
  file = Fd();
  errno = refused;
  return file;
}

namespace {

// Reads a file's first `limit` bytes, refusing it (EFBIG) when it holds more than `most`:
// from the size the open file has, before a buffer is made, and from what is read when it
// grew meanwhile (the read then stops one byte past `most`).
std::optional<std::string> Read(const std::filesystem::path& path, std::string* error, std::size_t limit,
                                std::size_t most) {
  struct stat status {};
  Fd file = OpenRegularFile(path, O_RDONLY, error, &status);
  if (!file) {
    ForgetLookups();  // whatever was found about the files is looked for again
    return std::nullopt;
  }
  auto tooLarge = [&] {
    SetError(error, path, EFBIG);
    errno = EFBIG;
    return std::nullopt;
  };
  const auto size = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
  if (size > most) return tooLarge();
  if (most != kWholeFile) limit = std::min(limit, most + 1);
  auto fail = [&](int savedErrno) {
    ForgetLookups();
    SetError(error, path, savedErrno);
    file = Fd();
    errno = savedErrno;
    return std::nullopt;
  };

  // The size the file has now sizes the buffer, and a small read past it tells its
  // end: a file that grows meanwhile is read on up to the limit, one that shrinks ends
  // where its bytes end.
  std::string bytes;
  bytes.reserve(std::min(limit, size));
  Program::MakePresent(bytes.data(), bytes.capacity());
  bytes.resize(std::min(limit, size));
  std::size_t filled = 0;
  while (filled < limit) {
    char probe[4096];
    const bool atEnd = filled == bytes.size();
    char* into = atEnd ? probe : bytes.data() + filled;
    const std::size_t room = atEnd ? std::min(sizeof probe, limit - filled) : bytes.size() - filled;
    const ssize_t got = read(file.get(), into, room);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (got == 0) break;
    if (atEnd) {
      bytes.resize(std::min(limit, std::max(filled * 2, filled + std::size_t{65536})));
      std::copy_n(probe, got, bytes.data() + filled);
    }
    filled += static_cast<std::size_t>(got);
  }
  if (filled > most) return tooLarge();
  bytes.resize(filled);
  return bytes;
}

}  // namespace

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error, std::size_t limit) {
  return Read(path, error, limit, kWholeFile);
}

std::optional<std::string> ReadFileWithin(const std::filesystem::path& path, std::size_t most,
                                          std::string* error) {
  return Read(path, error, kWholeFile, most);
}

}  // namespace tarvex::files
