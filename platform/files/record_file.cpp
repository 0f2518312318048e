#include "platform/files/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/files/file_error.h"

namespace tarvex::files {

namespace {

// The byte offset of record n, or nullopt when n is 0 or the record would lie
// beyond the largest offset a file can have.
std::optional<off_t> RecordOffset(std::uint64_t n, std::size_t length) {
  constexpr std::uint64_t kMaxOffset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
  if (n == 0 || length > kMaxOffset) return std::nullopt;
  if (n - 1 > (kMaxOffset - length) / length) return std::nullopt;
  return static_cast<off_t>((n - 1) * length);
}

}  // namespace

std::unique_ptr<RecordFile> RecordFile::Open(const std::filesystem::path& path, std::size_t recordLength,
                                             std::string* error) {
  if (recordLength == 0) {
    SetError(error, path, EINVAL);
    return nullptr;
  }
  int fd;
  do {
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    SetError(error, path, errno);
    return nullptr;
  }
  return std::unique_ptr<RecordFile>(new RecordFile(fd, recordLength));
}

RecordFile::~RecordFile() {
  close(fd_);
}

std::uint64_t RecordFile::Length() const {
  struct stat info;
  if (fstat(fd_, &info) != 0 || info.st_size < 0) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

std::uint64_t RecordFile::RecordCount() const {
  std::uint64_t length = Length();
  return length / recordLength_ + (length % recordLength_ != 0 ? 1 : 0);
}

std::string RecordFile::Get(std::uint64_t n) const {
  std::string record(recordLength_, '\0');
  std::optional<off_t> offset = RecordOffset(n, recordLength_);
  if (!offset) return record;
  std::size_t done = 0;
  while (done < recordLength_) {
    ssize_t got = pread(fd_, record.data() + done, recordLength_ - done, *offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // The end of the file, or a fault: the rest reads as NULs.
    done += static_cast<std::size_t>(got);
  }
  std::fill(record.begin() + static_cast<std::ptrdiff_t>(done), record.end(), '\0');
  return record;
}

bool RecordFile::Put(std::uint64_t n, std::string_view bytes, std::string* error) {
  std::optional<off_t> offset = RecordOffset(n, recordLength_);
  if (!offset) {
    if (error != nullptr) *error = "record " + std::to_string(n) + " is out of range";
    return false;
  }
  std::string record(bytes.substr(0, recordLength_));
  record.resize(recordLength_, '\0');
  std::size_t done = 0;
  while (done < recordLength_) {
    ssize_t written =
        pwrite(fd_, record.data() + done, recordLength_ - done, *offset + static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (error != nullptr)
        *error = "record " + std::to_string(n) + ": " + std::strerror(written < 0 ? errno : EIO);
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

bool RecordFile::Sync() {
  return fsync(fd_) == 0;
}

}  // namespace tarvex::files
