#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/files/fault.h"
#include "platform/files/file_error.h"
#include "platform/files/lookup_memory.h"
#include "platform/files/paths.h"
#include "platform/files/regular_file.h"

namespace tarvex::files {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kNewFileMode = 0644;
// A temporary file is ".saving.XXXXXXXXXXXX" beside the file it replaces: twenty bytes
// whatever that file is called, so a file whose name takes all the file system allows
// is written as any other. Earlier versions named it ".<name>.saving.XXXXXX", and a
// folder may still hold one of those from a kill.
constexpr std::string_view kTemporaryMark = ".saving.";
constexpr std::size_t kTemporaryLetters = 12;
constexpr std::size_t kEarlierTemporaryLetters = 6;  // as mkstemp made them
constexpr int kTemporaryAttempts = 100;

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    if (!PassFaultPoint(FaultPoint::kWrite)) return false;
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool Sync(int fd) {
  return PassFaultPoint(FaultPoint::kSync) && fsync(fd) == 0;
}

// Flushes a folder's entries; a file system that cannot flush folders is not
// an error.
bool SyncFolder(int folder) {
  int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = Sync(fd) || errno == EINVAL || errno == ENOTSUP;
  int savedErrno = errno;
  close(fd);
  errno = savedErrno;
  return synced;
}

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

// A folder held open, shared by the writes that use it.
using HeldFolder = std::shared_ptr<const Fd>;

HeldFolder Hold(Fd folder) {
  return folder ? std::make_shared<const Fd>(std::move(folder)) : nullptr;
}

// The folders written in during the run of work under way (lookup_memory.h), held open
// so that a run writing many files into a folder opens the folder once. Each write still
// looks once at the folder's path: a folder moved away or replaced since is let go of,
// and the write finds what is there now. Writes on several threads share them.
class KeptFolders {
 public:
  // How a kept folder is told to be still the one at its path.
  enum class Look {
    kThroughLinks,  // the path taken as the write takes it, every link followed
    kEntry,         // the entry itself, not followed: a folder right below the data folder
  };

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
    struct stat now {};
    const int looked = kept.look == Look::kEntry ? lstat(folder.c_str(), &now) : stat(folder.c_str(), &now);
    if (looked == 0 && now.st_dev == kept.device && now.st_ino == kept.inode) return kept.held;
    std::lock_guard lock(mutex_);
    std::erase_if(folders_, [&](const Entry& entry) { return entry.held == kept.held; });
    return nullptr;
  }

  void Keep(const fs::path& folder, HeldFolder held, Look look) {
    struct stat info {};
    if (fstat(held->get(), &info) != 0) return;
    std::lock_guard lock(mutex_);
    if (!Current()) return;
    if (folders_.size() == kMost) folders_.erase(folders_.begin());
    folders_.push_back({folder, std::move(held), look, info.st_dev, info.st_ino});
  }

 private:
  static constexpr std::size_t kMost = 4;

  struct Entry {
    fs::path path;
    HeldFolder held;
    Look look = Look::kThroughLinks;
    dev_t device = 0;
    ino_t inode = 0;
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

// The folder a file is replaced in, held open, the file's name in it and what is
// there now.
struct Place {
  HeldFolder folder;
  bool kept = false;  // the folder was found earlier in the run of work
  std::string name;
  bool exists = false;
  struct stat old {};

  int Folder() const { return folder ? folder->get() : -1; }
};

// Looks up `name` in the open folder (following a link when `follow`). False when
// the lookup failed for another reason than a missing file.
bool LookUp(Place& place, bool follow) {
  if (fstatat(place.Folder(), place.name.c_str(), &place.old, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0) {
    place.exists = true;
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
std::optional<Place> QuickPlace(const fs::path& absolute, bool lookAtName) {
  Place place;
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
  const auto look = inData && below != "." ? KeptFolders::Look::kEntry : KeptFolders::Look::kThroughLinks;
  place.folder = keepable ? Kept().Find(folder) : nullptr;
  place.kept = place.folder != nullptr;
  if (!place.kept) {
    if (inData) {
      Fd dataFolder = OpenFolder(AT_FDCWD, data->c_str());
      if (!dataFolder) return std::nullopt;
      place.folder = Hold(below == "." ? std::move(dataFolder) : OpenBeneath(dataFolder.get(), below));
    } else {
      place.folder = Hold(OpenFolder(AT_FDCWD, folder.c_str()));
    }
    if (place.folder && keepable) Kept().Keep(folder, place.folder, look);
  }
  if (!place.folder || (lookAtName && !LookUp(place, false))) return std::nullopt;
  if (place.exists && S_ISLNK(place.old.st_mode)) return std::nullopt;
  return place;
}

// The permission bits say the file is not to be written (a read-only copy), also to
// the superuser, whom the system would let write it.
bool ReadOnly(const Place& place) {
  if (geteuid() == 0) return (place.old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return faccessat(place.Folder(), place.name.c_str(), W_OK, 0) != 0 && errno == EACCES;
}

// The process's umask, read once: the program never changes it.
mode_t Umask() {
  static const mode_t umaskBits = [] {
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
      char line[256];
      unsigned int bits = 0;
      bool found = false;
      while (!found && std::fgets(line, sizeof line, status) != nullptr) {
        found = std::sscanf(line, "Umask: %o", &bits) == 1;
      }
      std::fclose(status);
      if (found) return static_cast<mode_t>(bits);
    }
    const mode_t bits = umask(022);
    umask(bits);
    return bits;
  }();
  return umaskBits;
}

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Fills in `count` random letters or digits of a temporary file's name.
void FillRandom(char* letters, std::size_t count) {
  // Ten letters of 62 take less than the 64 bits of one draw.
  constexpr std::size_t kLettersPerDraw = 10;
  thread_local std::uint64_t state = [] {
    std::random_device device;
    return std::uint64_t{device()} << 32 | device();
  }();
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < count; ++i, bits /= kAlphabet.size()) {
    if (i % kLettersPerDraw == 0) {
      // The clock tells apart the names a process and its fork draw next.
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      bits = (state += 0x9E3779B97F4A7C15) ^ static_cast<std::uint64_t>(now.tv_nsec);
      bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
      bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
      bits ^= bits >> 31;
    }
    letters[i] = kAlphabet[bits % kAlphabet.size()];
  }
}

// A new temporary file in the folder, made with `mode` as far as the umask allows;
// `temporary` is its name. Never a file that was there: it is made exclusively.
Fd MakeTemporary(int folder, mode_t mode, std::string& temporary) {
  temporary = std::string(kTemporaryMark) + std::string(kTemporaryLetters, 'X');
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    FillRandom(temporary.data() + kTemporaryMark.size(), kTemporaryLetters);
    int fd = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return Fd(fd);
    if (errno != EEXIST && errno != EINTR) return Fd();
  }
  errno = EEXIST;
  return Fd();
}

bool LettersOrDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return kAlphabet.find(c) != std::string_view::npos; });
}

// A name a write gives its temporary file, now (".saving." and twelve letters or digits)
// or in an earlier version (".<name>.saving." and six).
bool TemporaryName(std::string_view name) {
  if (name.size() == kTemporaryMark.size() + kTemporaryLetters && name.starts_with(kTemporaryMark) &&
      LettersOrDigits(name.substr(kTemporaryMark.size())))
    return true;
  const std::size_t mark = name.rfind(kTemporaryMark);
  return name.starts_with('.') && mark != std::string_view::npos && mark > 0 &&
         name.size() - mark - kTemporaryMark.size() == kEarlierTemporaryLetters &&
         LettersOrDigits(name.substr(mark + kTemporaryMark.size()));
}

// Gives the finished temporary file its name. A file that must not replace another takes
// the name in one step only while it is free, so that a file another process made there
// meanwhile stays: by renameat2, or where the file system lacks that, by a second link.
bool PutInPlace(int folder, const std::string& temporary, const std::string& name, IfExists ifExists) {
  if (ifExists == IfExists::kReplace) return renameat(folder, temporary.c_str(), folder, name.c_str()) == 0;
  if (renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (linkat(folder, temporary.c_str(), folder, name.c_str(), 0) != 0) return false;
  unlinkat(folder, temporary.c_str(), 0);
  return true;
}

}  // namespace

std::optional<std::string> ReadFile(const fs::path& path, std::string* error, std::size_t limit) {
  struct stat status {};
  Fd file = OpenRegularFile(path, O_RDONLY, error, &status);
  if (!file) return std::nullopt;
  auto fail = [&](int savedErrno) {
    SetError(error, path, savedErrno);
    file = Fd();
    errno = savedErrno;
    return std::nullopt;
  };

  // The size the file has now sizes the buffer, and a small read past it tells its
  // end: a file that grows meanwhile is read on up to the limit, one that shrinks ends
  // where its bytes end.
  std::string bytes(std::min(limit, static_cast<std::size_t>(std::max<off_t>(status.st_size, 0))), '\0');
  std::size_t filled = 0;
  while (filled < limit) {
    char probe[4096];
    const bool atEnd = filled == bytes.size();
    char* into = atEnd ? probe : bytes.data() + filled;
    const std::size_t room = atEnd ? std::min(sizeof probe, limit - filled) : bytes.size() - filled;
    const ssize_t got = read(file.get(), into, room);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (got == 0) break;
    if (atEnd) {
      bytes.resize(std::min(limit, std::max(filled * 2, filled + std::size_t{65536})));
      std::copy_n(probe, got, bytes.data() + filled);
    }
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

bool WriteFileAtomic(const fs::path& requested, std::string_view bytes, std::string* error,
                     Durability durability, IfExists ifExists) {
  std::error_code ec;
  const fs::path absolute = (requested.is_absolute() ? requested : fs::absolute(requested, ec)).lexically_normal();

  // Where the write lands, every link resolved: worked out only for a message when
  // the place was found the quick way.
  std::optional<fs::path> target;
  auto shown = [&] { return target ? *target : RealPath(absolute); };
  auto failure = [&](int errnoValue, std::optional<fs::path> named = std::nullopt) {
    ForgetLookups();  // whatever was found about the files is looked for again
    SetError(error, named ? *named : shown(), errnoValue);
    errno = errnoValue;
    return false;
  };

  std::optional<Place> place = QuickPlace(absolute, ifExists == IfExists::kReplace);
  int folderErrno = 0;
  if (!place) {
    target = WriteTarget(absolute);
    if (!target) return failure(EACCES, requested);
    place.emplace();
    place->name = target->filename().string();
    place->exists = stat(target->c_str(), &place->old) == 0;
    place->folder = Hold(OpenFolder(AT_FDCWD, target->parent_path().c_str()));
    folderErrno = errno;
  }

  mode_t mode = kNewFileMode;
  if (place->exists) {
    if (ifExists == IfExists::kKeep) return failure(EEXIST);
    if (S_ISDIR(place->old.st_mode)) return failure(EISDIR);
    // A FIFO, a device or a socket stays as it is: replacing a device's node would
    // take the device away from everyone.
    if (!S_ISREG(place->old.st_mode)) {
      SetNotRegular(error, shown());
      return false;
    }
    if (ReadOnly(*place)) return failure(EACCES);
    mode = place->old.st_mode & 07777;
  }
  if (!place->folder) return failure(folderErrno);

  const int folder = place->Folder();
  std::string temporary;
  Fd file = MakeTemporary(folder, mode, temporary);
  if (!file && place->kept && errno == ENOENT) {
    // The folder kept for the run has gone since it was looked at: it is found again.
    ForgetLookups();
    return WriteFileAtomic(requested, bytes, error, durability, ifExists);
  }
  if (!file) return failure(errno);

  auto fail = [&](int savedErrno) {
    file = Fd();
    unlinkat(folder, temporary.c_str(), 0);
    return failure(savedErrno);
  };
  const bool flush = durability == Durability::kRecord;
  // The umask may have taken bits off; special bits are always set again.
  const bool chmod = (mode & 07000) != 0 || (mode & ~Umask()) != mode;
  if ((chmod && fchmod(file.get(), mode) != 0) || !WriteAll(file.get(), bytes) || (flush && !Sync(file.get())))
    return fail(errno);
  if (file.Close() != 0) return fail(errno);
  if (!PassFaultPoint(FaultPoint::kRename) || !PutInPlace(folder, temporary, place->name, ifExists))
    return fail(errno);
  if (flush && !SyncFolder(folder)) {
    // The new contents are in place but may not survive a crash.
    const int savedErrno = errno;
    return failure(savedErrno, shown().parent_path());
  }
  return true;
}

bool RenameKeeping(const fs::path& from, const fs::path& to) {
  return PutInPlace(AT_FDCWD, from.string(), to.string(), IfExists::kKeep);
}

std::size_t RemoveLeftTemporaries(const fs::path& folder) {
  std::size_t removed = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!TemporaryName(it->path().filename().string()) || !it->is_regular_file(ec)) continue;
    std::error_code gone;
    if (fs::remove(it->path(), gone)) ++removed;
  }
  return removed;
}

}  // namespace tarvex::files
