#include "platform/files/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <optional>

#include "platform/files/atomic_file.h"
#include "platform/files/file_error.h"
#include "platform/files/regular_file.h"

namespace tarvex::files {

namespace {

// Records held in memory: far beyond any file of the program, and a guard against a
// record number that would ask for an absurd file.
constexpr std::uint64_t kLargestFile = std::uint64_t{1} << 31;

// The byte offset of record n, or nullopt when n is 0 or the record would lie
// beyond the largest file.
std::optional<std::uint64_t> RecordOffset(std::uint64_t n, std::size_t length) {
  if (n == 0 || length > kLargestFile) return std::nullopt;
  if (n - 1 > (kLargestFile - length) / length) return std::nullopt;
  return (n - 1) * length;
}

}  // namespace

namespace {

// The file's bytes as `read` reads them (giving nullopt and errno when it cannot); a
// missing file comes into being empty, as opening it always made it. A link that leads
// nowhere is there (EEXIST) and stays an error, as does a file another process made
// meanwhile that cannot be read.
template <class Read>
std::optional<std::string> ReadOrMake(const std::filesystem::path& path, Read&& read, std::string* error) {
  std::string readError;
  std::optional<std::string> bytes = read(&readError);
  if (!bytes && errno == ENOENT) {
    int fd;
    do {
      fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      close(fd);
      bytes.emplace();
    } else if (errno == EEXIST) {
      bytes = read(&readError);
    } else {
      SetError(&readError, path, errno);
    }
  }
  if (!bytes) {
    const int why = errno;
    if (error != nullptr) *error = std::move(readError);
    errno = why;
  }
  return bytes;
}

// The bytes of `records` records of `recordLength`; nullopt (EINVAL) for a length of none
// or a count no file of the program's holds.
std::optional<std::size_t> RecordsBytes(const std::filesystem::path& path, std::size_t recordLength,
                                        std::uint64_t records, std::string* error) {
  if (recordLength == 0 || recordLength > kLargestFile || records > kLargestFile / recordLength) {
    SetError(error, path, EINVAL);
    return std::nullopt;
  }
  return static_cast<std::size_t>(records * recordLength);
}

}  // namespace

std::unique_ptr<RecordFile> RecordFile::Open(const std::filesystem::path& path, std::size_t recordLength,
                                             std::uint64_t mostRecords, std::string* error) {
  const std::optional<std::size_t> records = RecordsBytes(path, recordLength, mostRecords, error);
  if (!records) return nullptr;
  const std::size_t most = *records + kBeyondRecords;
  std::optional<std::string> bytes =
      ReadOrMake(path, [&](std::string* readError) { return ReadFileWithin(path, most, readError); }, error);
  if (!bytes) return nullptr;
  return std::unique_ptr<RecordFile>(new RecordFile(path, recordLength, std::move(*bytes), true));
}

std::unique_ptr<RecordFile> RecordFile::OpenFirst(const std::filesystem::path& path, std::size_t recordLength,
                                                  std::uint64_t records, std::string* error) {
  const std::optional<std::size_t> first = RecordsBytes(path, recordLength, records, error);
  if (!first) return nullptr;
  std::optional<std::string> bytes =
      ReadOrMake(path, [&](std::string* readError) { return ReadFile(path, readError, *first); }, error);
  if (!bytes) return nullptr;
  return std::unique_ptr<RecordFile>(new RecordFile(path, recordLength, std::move(*bytes), false));
}

std::uint64_t RecordFile::RecordCount() const {
  const std::uint64_t length = Length();
  return length / recordLength_ + (length % recordLength_ != 0 ? 1 : 0);
}

std::string RecordFile::Get(std::uint64_t n) const {
  std::string record(recordLength_, '\0');
  std::optional<std::uint64_t> offset = RecordOffset(n, recordLength_);
  if (!offset || *offset >= bytes_.size()) return record;
  const std::size_t at = static_cast<std::size_t>(*offset);
  record.replace(0, std::min(recordLength_, bytes_.size() - at), bytes_, at, recordLength_);
  record.resize(recordLength_, '\0');
  return record;
}

bool RecordFile::Put(std::uint64_t n, std::string_view bytes, std::string* error) {
  std::optional<std::uint64_t> offset = RecordOffset(n, recordLength_);
  if (!offset) {
    if (error != nullptr) *error = "record " + std::to_string(n) + " is out of range";
    return false;
  }
  const std::size_t at = static_cast<std::size_t>(*offset);
  if (bytes_.size() < at + recordLength_) bytes_.resize(at + recordLength_, '\0');
  std::string record(bytes.substr(0, recordLength_));
  record.resize(recordLength_, '\0');
  bytes_.replace(at, recordLength_, record);
  return true;
}

bool RecordFile::Save(std::string* error) {
  // Saved, a file read in part would lose the records left unread.
  if (!whole_) {
    SetError(error, path_, EINVAL);
    errno = EINVAL;
    return false;
  }
  return WriteFileAtomic(path_, bytes_, error);
}

}  // namespace tarvex::files
