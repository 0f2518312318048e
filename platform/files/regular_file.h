#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace tarvex::files {

// A file descriptor, closed when it goes.
class Fd {
 public:
  Fd() = default;
  explicit Fd(long fd) : fd_(static_cast<int>(fd)) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd();
  int get() const { return fd_; }
  // Closes it now, saying whether that went well (0, else -1 and errno).
  int Close();
  // Gives the descriptor up to the caller, who closes it.
  int Release() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Opens a file the program takes in (`flags`: O_RDONLY or O_RDWR, with O_CREAT to make a
// missing one, O_TRUNC) when it is a regular file, a link followed to one. It opens
// without waiting (O_NONBLOCK), so that a FIFO without a writer cannot hold the program,
// and looks at what it opened before a byte is read or written: a FIFO, a device or a
// socket is refused (EINVAL, `error` saying "<path>: not a regular file"), a folder too
// (EISDIR). A regular file's descriptor then waits again as any other (O_NONBLOCK
// cleared), so that a read or write of a file on a network share waits for the share
// instead of failing with EAGAIN. `status` receives what fstat says of the file. An
// empty Fd when refused or failed; errno and `error` say why.
Fd OpenRegularFile(const std::filesystem::path& path, int flags, std::string* error = nullptr,
                   struct stat* status = nullptr);

// Everything a file holds, for ReadFile's `limit`.
inline constexpr std::size_t kWholeFile = static_cast<std::size_t>(-1);

// Reads a file, opened for reading only (a read-only file reads as any other): its
// first `limit` bytes, so a caller that will refuse a file larger than N asks for N + 1.
// Only a regular file is read, a link followed to one (OpenRegularFile): a FIFO, a
// device, a socket or a folder is never read nor waited on (EINVAL; a folder EISDIR).
// nullopt when the file cannot be read (`error` says why, and so does errno); within a
// run of work (lookup_memory.h) what the run had found is then forgotten.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr,
                                    std::size_t limit = kWholeFile);

// Reads a whole file for a reader that can take at most `most` bytes of it: a larger
// file is refused from its size alone, before a byte is read or a buffer made (EFBIG,
// `error` saying "<path>: File too large"), and so is one that grows past `most` while
// it is read, whose read stops there. Otherwise as ReadFile.
std::optional<std::string> ReadFileWithin(const std::filesystem::path& path, std::size_t most,
                                          std::string* error = nullptr);

}  // namespace tarvex::files
