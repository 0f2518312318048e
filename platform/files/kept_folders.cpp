/*
 * Keeps up to four open folders per run of work in one process-wide table under a mutex, each with
 * its path and its identity when kept. Find looks the path up, re-stats the path outside the lock
 * and returns the held folder only if it is still the same file; otherwise the entry is dropped. A
 * LookupStamp ties the table to the current run, so a new run or a forget starts it empty.
 */
#include "platform/files/kept_folders.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/files/file_identity.h"
#include "platform/files/lookup_memory.h"

namespace tarvex::files {

namespace fs = std::filesystem;

namespace {

class KeptFolders {
 public:
  HeldFolder Find(const fs::path& folder) {
    Entry kept;
    {
      std::lock_guard lock(mutex_);
      if (!Current()) return nullptr;
      const auto found = std::find_if(folders_.begin(), folders_.end(),
                                      [&](const Entry& entry) { return entry.path == folder; });
      if (found == folders_.end()) return nullptr;
      kept = *found;
    }
    // The stat runs without the lock; `kept` is a copy whose shared pointer keeps the descriptor
    // open meanwhile.
    const std::optional<FileIdentity> now =
        kept.look == FolderLook::kEntry ? FileIdentity::AtEntry(folder) : FileIdentity::At(folder);
    if (now && now->SameFile(kept.identity)) return kept.held;
    std::lock_guard lock(mutex_);
    // Erased by descriptor, not by path, so an entry another thread kept for the same path
    // meanwhile stays.
    std::erase_if(folders_, [&](const Entry& entry) { return entry.held == kept.held; });
    return nullptr;
  }

  void Keep(const fs::path& folder, HeldFolder held, FolderLook look) {
    const std::optional<FileIdentity> identity = FileIdentity::OfOpen(held->get());
    if (!identity) return;
    std::lock_guard lock(mutex_);
    if (!Current()) return;
    // At four entries the oldest kept folder goes first.
    if (folders_.size() == kMost) folders_.erase(folders_.begin());
    folders_.push_back({folder, std::move(held), look, *identity});
  }

 private:
  static constexpr std::size_t kMost = 4;

  struct Entry {
    fs::path path;
    HeldFolder held;
    FolderLook look = FolderLook::kThroughLinks;
    FileIdentity identity;
  };

  // Whether a run of work keeps folders now; what an earlier one kept is let go.
  bool Current() {
    if (stamp_.Fresh()) return true;
    folders_.clear();
    stamp_.Stamp();
    return stamp_.Fresh();
  }

  std::mutex mutex_;
  std::vector<Entry> folders_;
  LookupStamp stamp_;
};

KeptFolders& Kept() {
  static KeptFolders folders;
  return folders;
}

}  // namespace

HeldFolder Hold(Fd folder) {
  return folder ? std::make_shared<const Fd>(std::move(folder)) : nullptr;
}

HeldFolder FindKeptFolder(const fs::path& folder) {
  return Kept().Find(folder);
}

void KeepFolder(const fs::path& folder, HeldFolder held, FolderLook look) {
  Kept().Keep(folder, std::move(held), look);
}

}  // namespace tarvex::files
