#pragma once

#include <filesystem>
#include <memory>

#include "platform/files/regular_file.h"

// The folders written in during the run of work under way (lookup_memory.h), held open so
// that a run writing many files into a folder opens the folder once. Each write still
// looks once at the folder's path: a folder moved away or replaced since is let go of, and
// the write finds what is there now. Writes on several threads share them; outside a run
// nothing is kept, and what a run kept goes when its answers are forgotten.
namespace tarvex::files {

// A folder held open, shared by the writes that use it.
using HeldFolder = std::shared_ptr<const Fd>;

// The descriptor held, or nothing for an empty one.
HeldFolder Hold(Fd folder);

// How a kept folder is told to be still the one at its path.
enum class FolderLook {
  kThroughLinks,  // the path taken as the write takes it, every link followed
  kEntry,         // the entry itself, not followed: a folder right below the data folder
};

// The folder kept for `folder` when it is still the one at that path (the same file,
// FileIdentity::SameFile); nothing else, and a kept one that left its place is let go of.
HeldFolder FindKeptFolder(const std::filesystem::path& folder);

// Keeps `held`, opened at `folder`, for the run's further writes (a few folders at most).
void KeepFolder(const std::filesystem::path& folder, HeldFolder held, FolderLook look);

}  // namespace tarvex::files
