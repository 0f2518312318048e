#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/kept_folders.h"
#include "platform/files/write_modes.h"

// The first half of WriteFileAtomic: where a write lands, and whether it may land there.
// The second half (atomic_file.cpp) writes into the place found.
namespace tarvex::files {

// The folder a file is written in, held open, the file's name in it and the mode the new
// file takes.
struct WritePlace {
  HeldFolder folder;
  bool kept = false;  // the folder was kept from earlier in the run of work (kept_folders.h)
  std::string name;
  mode_t mode = 0644;  // a new file's, or the mode of the file it replaces
  std::filesystem::path absolute;                // the path asked for, absolute and clean
  std::optional<std::filesystem::path> target;   // every link resolved, when found so

  int Folder() const { return folder ? folder->get() : -1; }
  // The path the write lands on, every link resolved, as the operator is told it (worked
  // out only for a message when the place was found the quick way).
  std::filesystem::path Shown() const;
};

// Finds where a write of `requested` lands and looks at what is there now. A plain file
// takes the quick way: its folder opened once (below the data folder without leaving it),
// or taken from the run's kept folders, and its name looked at without following a link;
// a new file that never takes another's name (IfExists::kKeep) leaves the name to its
// rename. Anything else (a link, a link on the way that leaves the data folder, a system
// without openat2) takes the full way, every link resolved.
//
// nullopt, with `error` set and errno saying why, when the write must not go on: a file in
// the data folder that a link would take outside it (EACCES), a name taken where nothing
// is to be replaced (EEXIST), a folder (EISDIR), a FIFO, a device or a socket (EINVAL,
// "<path>: not a regular file"), a read-only file (EACCES), a folder that cannot be opened.
std::optional<WritePlace> FindWritePlace(const std::filesystem::path& requested, IfExists ifExists,
                                         std::string* error);

// A write that failed: what the run of work found about the files is looked for again,
// and `error` and errno say why, naming `shown`. Returns false.
bool WriteFailed(std::string* error, const std::filesystem::path& shown, int errnoValue);

}  // namespace tarvex::files
