#include "platform/files/write_place.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/files/file_error.h"
#include "platform/files/lookup_memory.h"
#include "platform/files/paths.h"

namespace tarvex::files {

namespace fs = std::filesystem;

namespace {

bool Inside(const fs::path& path, const fs::path& folder) {
  auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return f == folder.end() || (std::next(f) == folder.end() && f->empty());
}

// The path the write lands on, every link resolved, as the operator is told it.
fs::path RealPath(const fs::path& absolute) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(absolute, ec);
  return ec ? absolute : real;
}

// Where a write of `absolute` lands: the file itself, or the file a link leads to.
// Nothing for a file in the data folder that a link would take outside it.
std::optional<fs::path> WriteTarget(const fs::path& absolute) {
  const fs::path real = RealPath(absolute);
  if (std::optional<fs::path> data = CurrentDataFolder(); data && Inside(absolute, *data)) {
    if (!Inside(real, RealPath(*data))) return std::nullopt;
  }
  return real;
}

// A place being found: what is at the name now.
struct Found {
  WritePlace place;
  bool exists = false;
  struct stat old {};
};

// Looks up the name in the open folder (following a link when `follow`). False when
// the lookup failed for another reason than a missing file.
bool LookUp(Found& found, bool follow) {
  if (fstatat(found.place.Folder(), found.place.name.c_str(), &found.old, follow ? 0 : AT_SYMLINK_NOFOLLOW) ==
      0) {
    found.exists = true;
    return true;
  }
  return errno == ENOENT;
}

Fd OpenFolder(int at, const char* path) {
  return Fd(openat(at, path, O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// The folder below the data folder, found without leaving it: a link or ".." on
// the way that leads out (or any absolute link) fails.
Fd OpenBeneath(int data, const fs::path& below) {
  open_how how{};
  how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH;
  return Fd(syscall(SYS_openat2, data, below.c_str(), &how, sizeof how));
}

// The place of a plain file, found with a handful of system calls: the folder opened
// once (below the data folder, from the data folder opened anew, so no link on the
// way leads out of it) and the name looked at without following a link. Nothing when
// this cannot be told so (the file is a link, a link leads out of the data folder or
// the system lacks openat2): the write then resolves every link as WriteTarget does.
// Within a run of work the folder opened is kept for the run's further writes. A new
// file that never takes another's name (`lookAtName` false) leaves the name unlooked at:
// its rename tells whether the name is taken.
std::optional<Found> QuickPlace(const fs::path& absolute, bool lookAtName) {
  Found found;
  WritePlace& place = found.place;
  place.absolute = absolute;
  place.name = absolute.filename().string();
  if (place.name.empty() || place.name == "." || place.name == "..") return std::nullopt;
  const fs::path folder = absolute.parent_path();
  const std::optional<fs::path> data = CurrentDataFolder();
  const bool inData = data && Inside(absolute, *data);
  const fs::path below = inData ? folder.lexically_relative(*data) : fs::path();
  if (inData && below.empty()) return std::nullopt;
  // Kept: a folder outside the data folder, looked at as its path leads; the data folder
  // and the folders right in it, by their entries (one deeper would need every link on the
  // way looked at, as the folder's opening below the data folder does).
  const bool keepable = !inData || below == "." || std::next(below.begin()) == below.end();
  const auto look = inData && below != "." ? FolderLook::kEntry : FolderLook::kThroughLinks;
  place.folder = keepable ? FindKeptFolder(folder) : nullptr;
  place.kept = place.folder != nullptr;
  if (!place.kept) {
    if (inData) {
      Fd dataFolder = OpenFolder(AT_FDCWD, data->c_str());
      if (!dataFolder) return std::nullopt;
      place.folder = Hold(below == "." ? std::move(dataFolder) : OpenBeneath(dataFolder.get(), below));
    } else {
      place.folder = Hold(OpenFolder(AT_FDCWD, folder.c_str()));
    }
    if (place.folder && keepable) KeepFolder(folder, place.folder, look);
  }
  if (!place.folder || (lookAtName && !LookUp(found, false))) return std::nullopt;
  if (found.exists && S_ISLNK(found.old.st_mode)) return std::nullopt;
  return found;
}

// The permission bits say the file is not to be written (a read-only copy), also to
// the superuser, whom the system would let write it.
bool ReadOnly(const Found& found) {
  if (geteuid() == 0) return (found.old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return faccessat(found.place.Folder(), found.place.name.c_str(), W_OK, 0) != 0 && errno == EACCES;
}

}  // namespace

fs::path WritePlace::Shown() const {
  return target ? *target : RealPath(absolute);
}

bool WriteFailed(std::string* error, const fs::path& shown, int errnoValue) {
  ForgetLookups();  // whatever was found about the files is looked for again
  return SetError(error, shown, errnoValue);
}

std::optional<WritePlace> FindWritePlace(const fs::path& requested, IfExists ifExists, std::string* error) {
  std::error_code ec;
  const fs::path absolute = (requested.is_absolute() ? requested : fs::absolute(requested, ec)).lexically_normal();

  std::optional<Found> found = QuickPlace(absolute, ifExists == IfExists::kReplace);
  int folderErrno = 0;
  if (!found) {
    std::optional<fs::path> target = WriteTarget(absolute);
    if (!target) {
      WriteFailed(error, requested, EACCES);
      return std::nullopt;
    }
    found.emplace();
    WritePlace& place = found->place;
    place.absolute = absolute;
    place.target = std::move(target);
    place.name = place.target->filename().string();
    found->exists = stat(place.target->c_str(), &found->old) == 0;
    place.folder = Hold(OpenFolder(AT_FDCWD, place.target->parent_path().c_str()));
    folderErrno = errno;
  }

  WritePlace& place = found->place;
  auto refuse = [&](int errnoValue) {
    WriteFailed(error, place.Shown(), errnoValue);
    return std::nullopt;
  };
  if (found->exists) {
    if (ifExists == IfExists::kKeep) return refuse(EEXIST);
    if (S_ISDIR(found->old.st_mode)) return refuse(EISDIR);
    // A FIFO, a device or a socket stays as it is: replacing a device's node would
    // take the device away from everyone.
    if (!S_ISREG(found->old.st_mode)) {
      SetNotRegular(error, place.Shown());
      return std::nullopt;
    }
    if (ReadOnly(*found)) return refuse(EACCES);
    place.mode = found->old.st_mode & 07777;
  }
  if (!place.folder) return refuse(folderErrno);
  return std::move(place);
}

}  // namespace tarvex::files
