#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// Files of fixed-length records, numbered from 1, record n at byte
// (n - 1) * length, never shortened, as the original keeps them. The file is read
// whole when opened (for reading only, so a read-only copy reads as any other), when
// it is no larger than its records can make it, or only its first records (OpenFirst);
// records put are held until Save, which rewrites the whole file atomically with
// every record the save did not touch as it was. A kill or a full disk therefore
// leaves the old file or the new one, never a mixture.
namespace tarvex::files {

class RecordFile {
 public:
  // Records another program may have written past those its reader knows, which a save
  // keeps as they are: this many bytes of them.
  static constexpr std::size_t kBeyondRecords = std::size_t{64} << 10;

  // Reads the file; a missing file is created empty. `mostRecords` is the most records
  // the program writes or reads in it: a file larger than they and kBeyondRecords more
  // is refused from its size (EFBIG), before it is read.
  // Null when it exists but cannot be read (`error` says why, and so does errno).
  static std::unique_ptr<RecordFile> Open(const std::filesystem::path& path, std::size_t recordLength,
                                          std::uint64_t mostRecords, std::string* error = nullptr);

  // Reads only the file's first `records` records, whatever its length, for a reader that
  // needs no more of them: the rest is never read, so a file of any length costs what
  // they cost. A missing file is created empty, as Open creates it. Such a file is for
  // reading: Save refuses it (EINVAL), as it would cut off what was left unread.
  static std::unique_ptr<RecordFile> OpenFirst(const std::filesystem::path& path, std::size_t recordLength,
                                               std::uint64_t records, std::string* error = nullptr);

  const std::filesystem::path& Path() const { return path_; }
  std::size_t RecordLength() const { return recordLength_; }
  // Length in bytes, with the records put so far.
  std::uint64_t Length() const { return bytes_.size(); }
  // Number of records, a partial last record counting as one.
  std::uint64_t RecordCount() const;

  // Record n: exactly RecordLength() bytes; what lies beyond the end of the
  // file reads as NUL bytes. n below 1 gives NUL bytes.
  std::string Get(std::uint64_t n) const;

  // Sets record n for the next Save: the bytes cut or NUL-padded to RecordLength().
  // Past the end the file grows; a gap reads as NUL bytes. False for a record number
  // out of range.
  bool Put(std::uint64_t n, std::string_view bytes, std::string* error = nullptr);

  // Rewrites the file whole and atomically (WriteFileAtomic). False, the file on
  // disk untouched, when it cannot be written (a read-only file included).
  bool Save(std::string* error = nullptr);

 private:
  RecordFile(std::filesystem::path path, std::size_t recordLength, std::string bytes, bool whole)
      : path_(std::move(path)), recordLength_(recordLength), bytes_(std::move(bytes)), whole_(whole) {}
  std::filesystem::path path_;
  std::size_t recordLength_;
  std::string bytes_;
  bool whole_;  // read whole, so that a save keeps everything
};

}  // namespace tarvex::files
