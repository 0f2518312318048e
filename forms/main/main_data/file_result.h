#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// What the main window's file loaders and savers tell the form. Loading stays
// silent and best-effort; the form only needs to know when a file it could not
// read was put aside, and when a save failed, to show its message.
namespace tarvex::main_data {

enum class LoadStatus {
  kLoaded,        // the file was read to its end (undecodable bytes are no error)
  kMissing,       // no file: what it would fill keeps its start state
  kKeptAsBackup,  // the file exists but could not be read, is not code page 932 text or
                  // holds too many rows for its size;
                  // it was put aside as <name>.bak (or .bak.1, .bak.2 ...)
  kUnreadable,    // the file could not be read, nor put aside
};

struct LoadResult {
  LoadStatus status = LoadStatus::kMissing;
  std::filesystem::path backup;  // the copy made (kKeptAsBackup)
  std::string error;             // why the file could not be read (kKeptAsBackup, kUnreadable)
};

struct SaveResult {
  bool ok = true;
  bool written = true;  // false when the rule says the file is left as it is
  std::string error;    // "<path>: <reason>" when ok is false
};

// Reads a whole list or history file for a loader. A file that exists but cannot be
// read, or whose bytes are not code page 932 text (bytes that do not decode, NUL
// bytes, or UTF-8 with text beyond ASCII, as an editor converts a file), is put aside
// with files::KeepAside before the next save could write over it. So is a file whose
// rows would take more memory than 200 MB and 16 times its size: bare line ends or
// one-character fields, which this program never writes. `fields` is how many fields of
// a line the reader keeps (UTF-8 is judged on them). `bytes` is filled only on kLoaded.
LoadResult ReadForLoad(const std::filesystem::path& path, std::string& bytes, std::size_t fields);

}  // namespace tarvex::main_data
