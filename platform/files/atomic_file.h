#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files/write_modes.h"

namespace tarvex::files {

// Replaces a file so that a crash or a full disk never leaves it half written:
// the bytes go to a temporary file in the same folder, which is flushed with
// fsync and renamed over the old file, and the folder is fsynced. The old file
// is never deleted first. False, with `error` set and errno saying why, when any
// step failed; the old file is then untouched and no temporary file is left behind.
// The temporary file's name is short and the same length for every file (".saving."
// and twelve letters or digits), so any name the file system takes can be written.
//
// A file that is read-only is not replaced (EACCES), nor is a FIFO, a device or a
// socket (EINVAL, "<path>: not a regular file"). A link is followed, so the file it
// leads to is replaced; but a file in the data folder is never written where a link
// leads outside the data folder (EACCES).
//
// With IfExists::kKeep nothing is replaced: a name that is taken, also by a file made
// while this one was written, fails the write (EEXIST) and stays as it was.
//
// Within a run of work (lookup_memory.h) the folder is held open for the run's further
// writes, each of which still looks once at the folder's path; a failed write forgets
// what the run had found.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr,
                     Durability durability = Durability::kRecord, IfExists ifExists = IfExists::kReplace);

// Hands a piece of a file's bytes to the file being written: false, errno saying why, when
// it could not be written.
using PutBytes = std::function<bool(std::string_view piece)>;
// Writes a file's bytes piece by piece through `put`, so that they need never be held
// whole: true when it wrote them all, false (errno saying why, e.g. EILSEQ for a text the
// file cannot hold) to stop the write. It may be called a second time for the same write
// (a new name on a file system without links is written anew) and must then write the
// same bytes again.
using ByteSource = std::function<bool(const PutBytes& put)>;

// WriteFileAtomic with the bytes `source` writes. A source that fails or stops, and one
// that throws, leave the old file untouched and no temporary file behind; the exception
// goes on to the caller.
bool WriteFileAtomic(const std::filesystem::path& path, const ByteSource& source, std::string* error = nullptr,
                     Durability durability = Durability::kRecord, IfExists ifExists = IfExists::kReplace);

// Adds bytes at the end of a file, making it when missing, without reading or rewriting
// what it holds: a file of any size takes them, and its bytes before them are never
// written. The bytes go in by one append (O_APPEND) and are flushed with fsync (a new
// file's folder too). A write or flush that fails cuts the file back to its size before
// (a file the append made is removed), so that it holds its old bytes and nothing more.
// A kill midway leaves the old bytes and the new ones whole or not at all, as one write
// of a few hundred bytes reaches a file; a power failure before the flush may leave part
// of them, or zero bytes, at the end, never a change before it. The file is found as
// WriteFileAtomic finds it: a link is followed, never out of the data folder (EACCES), a
// folder (EISDIR), a FIFO, a device or a socket (EINVAL) and a read-only file (EACCES)
// are refused. False, with `error` set and errno saying why.
bool AppendToFile(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Gives a file a new name without ever replacing another file, as a write with
// IfExists::kKeep takes its name: a name that is taken, also by a file made meanwhile,
// fails (EEXIST) and stays as it was. Nothing is read or copied, so a file of any size, a
// folder, a FIFO or a device is renamed as it is. On a file system that can neither
// rename without replacing nor link (some FUSE mounts), a plain rename to a name seen
// free. False with errno saying why.
bool RenameKeeping(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the temporary files that WriteFileAtomic leaves when the process is killed
// between writing and renaming, in `folder` and below, also those an earlier version
// named ".<name>.saving.XXXXXX". The number removed.
std::size_t RemoveLeftTemporaries(const std::filesystem::path& folder);

}  // namespace tarvex::files
