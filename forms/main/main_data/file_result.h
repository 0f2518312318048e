#pragma once

#include <filesystem>
#include <string>

// What the main window's file loaders and savers tell the form. Loading stays
// silent and best-effort; the form only needs to know when a file it could not
// read was put aside, and when a save failed, to show its message.
namespace tarvex::main_data {

enum class LoadStatus {
  kLoaded,        // the file was read to its end (undecodable bytes are no error)
  kMissing,       // no file: what it would fill keeps its start state
  kKeptAsBackup,  // the file exists but could not be read; it was kept as <name>.bak
  kUnreadable,    // the file could not be read, nor kept as <name>.bak
};

struct LoadResult {
  LoadStatus status = LoadStatus::kMissing;
  std::filesystem::path backup;  // the <name>.bak made (kKeptAsBackup)
  std::string error;             // why the file could not be read (kKeptAsBackup, kUnreadable)
};

struct SaveResult {
  bool ok = true;
  bool written = true;  // false when the rule says the file is left as it is
  std::string error;    // "<path>: <reason>" when ok is false
};

// Reads a whole file for a loader. A file that exists but cannot be read is
// copied to <name>.bak (an existing <name>.bak first renamed to <name>.bak.1)
// or, when even the copy fails, renamed to it, so that the next save cannot
// write over it. `bytes` is filled only on kLoaded.
LoadResult ReadForLoad(const std::filesystem::path& path, std::string& bytes);

}  // namespace tarvex::main_data
