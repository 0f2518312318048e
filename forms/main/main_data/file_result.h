#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/grid/grid.h"

// What the main window's file loaders and savers tell the form. Loading stays
// silent and best-effort; the form only needs to know when a file it could not
// read was put aside, and when a save failed, to show its message.
namespace tarvex::main_data {

enum class LoadStatus {
  kLoaded,        // the file was read to its end (undecodable bytes are no error)
  kMissing,       // no file: what it would fill keeps its start state
  kKeptAsBackup,  // the file exists but could not be read, is not code page 932 text, is
                  // larger than its reader takes, holds too many rows for its size or
                  // rows the memory cannot hold; it was moved aside to <name>.bak (or
                  // .bak.1, .bak.2 ...)
  kUnreadable,    // the file could not be read, nor put aside
};

// Why a file was put aside: for what it is, or for the memory left. The operator is told
// which, as a file put aside for want of memory comes back whole once it is given more
// (its .bak renamed back).
enum class AsideCause {
  kDamaged,        // it cannot be read, is not code page 932 text, is larger than its reader
                   // ever takes or holds more rows than its size allows: whatever the memory
  kShortOfMemory,  // the memory left is short of what reading it takes: its size judged
                   // against the memory the process may take, or an allocation that failed
};

struct LoadResult {
  LoadStatus status = LoadStatus::kMissing;
  std::filesystem::path backup;  // where the file went (kKeptAsBackup)
  std::string error;             // why the file could not be read (kKeptAsBackup, kUnreadable)
  AsideCause cause = AsideCause::kDamaged;  // why it was put aside (kKeptAsBackup)
};

struct SaveResult {
  bool ok = true;
  bool written = true;  // false when the rule says the file is left as it is
  std::string error;    // "<path>: <reason>" when ok is false
};

// Reads a whole list or history file for a loader. A file that exists but cannot be
// read, or whose bytes are not code page 932 text (bytes that do not decode, NUL bytes,
// or UTF-8 with text beyond ASCII, as an editor converts a file), is put aside with
// files::KeepAside before the next save could write over it. So is a file larger than
// `mostBytes`, judged from its size before it is read, and a file of more than `maxRows`
// lines, counted before anything is decoded: a list file holding more rows than a list
// may hold, which this program never writes. `fields` is how many fields of a line the
// reader keeps (UTF-8 is judged on them). `bytes` is filled only on kLoaded. A file
// larger than `mostBytes` is put aside as `beyondMost` says: damaged where `mostBytes` is
// the most the reader ever takes, short of memory where it is what the memory left takes.
// Every other file put aside is damaged.
LoadResult ReadForLoad(const std::filesystem::path& path, std::string& bytes, std::size_t fields,
                       std::size_t maxRows = SIZE_MAX, std::size_t mostBytes = grid::ReadBudget::kMost,
                       AsideCause beyondMost = AsideCause::kDamaged);

// Puts aside a file that was read but whose rows cannot be loaded; `error` says why, and
// `cause` what the operator is told.
LoadResult PutAside(const std::filesystem::path& path, std::string error,
                    AsideCause cause = AsideCause::kDamaged);

// Runs `load`, the reading of `path` into `grid` from its row `firstRow` on, when the
// memory may run out on the way (a file of many rows near the most its reader takes): a
// std::bad_alloc or std::length_error it raises takes the rows it appended away again and
// puts the file aside as one the memory cannot hold (kShortOfMemory), so that the program
// goes on without its rows and no save replaces it.
LoadResult LoadOrPutAside(const std::filesystem::path& path, grid::Grid& grid, int firstRow,
                          const std::function<LoadResult()>& load);

}  // namespace tarvex::main_data
