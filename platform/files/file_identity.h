#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tarvex::files {

// What stat tells of a file, to decide whether two looks saw the same file: which file
// (its file system and inode) and what it holds (its size and modification time, to the
// nanosecond). A file replaced by another (a rewrite renames a new file over the old one)
// is another file even where size and time agree; one written in place keeps its inode
// and shows another size or time.
//
//   SameFile(): the same file, whatever it holds now (a folder written in stays the one).
//   ==:         the same file, unchanged since the first look, as far as stat can tell.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;

  static FileIdentity Of(const struct stat& status);
  // The file at `path` now, a link followed (AtEntry: the entry itself, not followed);
  // nullopt, errno saying why, when it cannot be looked at.
  static std::optional<FileIdentity> At(const std::filesystem::path& path);
  static std::optional<FileIdentity> AtEntry(const std::filesystem::path& path);
  // The file open as `fd`.
  static std::optional<FileIdentity> OfOpen(int fd);

  bool SameFile(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
  bool operator==(const FileIdentity& other) const = default;
};

}  // namespace tarvex::files
