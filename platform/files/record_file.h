#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// Random-access files of fixed-length records, numbered from 1, record n at
// byte (n - 1) * length. Updated in place and never shortened, as the original
// does.
namespace tarvex::files {

class RecordFile {
 public:
  // Opens the file for reading and writing, creating it empty when missing.
  // Null when it cannot be opened (`error` says why).
  static std::unique_ptr<RecordFile> Open(const std::filesystem::path& path, std::size_t recordLength,
                                          std::string* error = nullptr);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  std::size_t RecordLength() const { return recordLength_; }
  // Length of the file in bytes.
  std::uint64_t Length() const;
  // Number of records the file holds, a partial last record counting as one.
  std::uint64_t RecordCount() const;

  // Record n: exactly RecordLength() bytes; what lies beyond the end of the
  // file reads as NUL bytes. n below 1 gives NUL bytes.
  std::string Get(std::uint64_t n) const;

  // Writes record n: the bytes cut or NUL-padded to RecordLength(). Writing
  // past the end lengthens the file; a gap reads as NUL bytes.
  bool Put(std::uint64_t n, std::string_view bytes, std::string* error = nullptr);

  // Flushes to disk.
  bool Sync();

 private:
  RecordFile(int fd, std::size_t recordLength) : fd_(fd), recordLength_(recordLength) {}
  int fd_;
  std::size_t recordLength_;
};

}  // namespace tarvex::files
