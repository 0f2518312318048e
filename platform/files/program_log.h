#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/files/regular_file.h"

// The program's log: what the programs it starts (the desktop's opener) write, between
// lines of its own. Kept in bounds: the log and the one before it.
namespace tarvex::files {

// "<program name>.log" in the data folder (tarvex.log, quilmar.log).
std::filesystem::path ProgramLog();

// The size past which the log starts anew, what it held kept as "<program name>.log.1".
inline constexpr std::int64_t kProgramLogBound = std::int64_t{1} << 20;  // 1 MiB

// The log opened to add to it (O_APPEND, made when missing). A log that has reached
// kProgramLogBound is first renamed to "<name>.log.1", replacing the one there, and a new
// one begun; where it cannot be renamed (a folder in the older one's place) it is emptied
// instead. So the two hold at most the bound and what was written after the last opening.
// An empty Fd when it cannot be opened: a FIFO, a device or a folder in its place is
// refused without waiting on it (OpenRegularFile).
Fd OpenProgramLog();

}  // namespace tarvex::files
