#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <system_error>

#include "platform/files/fault.h"
#include "platform/files/file_error.h"
#include "platform/files/file_identity.h"
#include "platform/files/lookup_memory.h"
#include "platform/files/regular_file.h"
#include "platform/files/write_place.h"

namespace tarvex::files {

namespace fs = std::filesystem;

namespace {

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

// What a write puts into a file it made: the bytes its source writes, with the mode the
// file is to have, flushed to disk or not.
struct Contents {
  const ByteSource& source;
  mode_t mode = 0644;
  bool flush = true;
};

// A file a write made, removed again unless the write went through: when a step fails and
// when the bytes' source throws alike, so that nothing of a failed write is left.
class MadeFile {
 public:
  MadeFile(int folder, const std::string& name) : folder_(folder), name_(name) {}
  MadeFile(const MadeFile&) = delete;
  MadeFile& operator=(const MadeFile&) = delete;
  ~MadeFile() {
    if (kept_) return;
    const int savedErrno = errno;
    unlinkat(folder_, name_.c_str(), 0);
    errno = savedErrno;
  }
  void Keep() { kept_ = true; }

 private:
  int folder_;
  const std::string& name_;
  bool kept_ = false;
};

// Fills a file just made and closes it. False, errno saying why, when a step failed.
bool Fill(Fd file, const Contents& contents) {
  // The umask may have taken bits off; special bits are always set again.
  const mode_t mode = contents.mode;
  const bool chmod = (mode & 07000) != 0 || (mode & ~Umask()) != mode;
  const int fd = file.get();
  if ((chmod && fchmod(fd, mode) != 0) ||
      !contents.source([fd](std::string_view piece) { return WriteAll(fd, piece); }) ||
      (contents.flush && !Sync(fd)))
    return false;
  return file.Close() == 0;
}

// Writes the name itself, made exclusively, where the file system can neither rename
// without replacing nor link: a file there is never replaced (EEXIST), but a crash while
// the bytes go in leaves the name holding part of them. A write that fails removes what
// it made.
bool WriteUnderName(int folder, const std::string& name, const Contents& contents) {
  Fd file;
  do {
    file = Fd(openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, contents.mode));
  } while (!file && errno == EINTR);
  if (!file) return false;
  MadeFile made(folder, name);
  if (!Fill(std::move(file), contents)) return false;
  made.Keep();
  return true;
}

// After a link answered EEXIST: whether the link was made all the same. An NFS client
// sends a link again when the server's answer was lost, and the second answer is EEXIST
// for the link the first made; the temporary file then has a second link, and the name
// is that file.
bool LinkMade(int fromFolder, const std::string& temporary, int toFolder, const std::string& name) {
  struct stat linked {}, named {};
  return fstatat(fromFolder, temporary.c_str(), &linked, AT_SYMLINK_NOFOLLOW) == 0 && linked.st_nlink == 2 &&
         fstatat(toFolder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         FileIdentity::Of(named).SameFile(FileIdentity::Of(linked));
}

// Gives `from` the name `to` while `to` is free, so that a file another process made there
// meanwhile stays and the naming fails (EEXIST): by renameat2 in one step; where the file
// system lacks that (EINVAL, ENOSYS), by a second link, `from` then removed. Whether it was
// named (false: errno says why), or nothing, with errno, where the file system lacks links
// too (several FUSE mounts answer EPERM or EOPNOTSUPP): `from` is then left as it was.
std::optional<bool> NameKeeping(int fromFolder, const std::string& from, int toFolder, const std::string& to) {
  if (PassFaultPoint(FaultPoint::kNoReplaceRename) &&
      renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  const bool linked = PassFaultPoint(FaultPoint::kLink) && linkat(fromFolder, from.c_str(), toFolder, to.c_str(), 0) == 0 &&
                      PassFaultPoint(FaultPoint::kLinkAnswer);
  if (!linked) {
    if (errno != EEXIST) return std::nullopt;
    if (!LinkMade(fromFolder, from, toFolder, to)) {
      errno = EEXIST;
      return false;
    }
  }
  unlinkat(fromFolder, from.c_str(), 0);
  return true;
}

// Gives the finished temporary file its name. A file that must not replace another takes
// the name only while it is free (NameKeeping); where the file system has no links, by the
// name made exclusively and the bytes written into it anew (WriteUnderName), the temporary
// then removed.
bool PutInPlace(int folder, const std::string& temporary, const std::string& name, IfExists ifExists,
                const Contents& contents) {
  if (ifExists == IfExists::kReplace) return renameat(folder, temporary.c_str(), folder, name.c_str()) == 0;
  if (const std::optional<bool> named = NameKeeping(folder, temporary, folder, name)) return *named;
  if (!WriteUnderName(folder, name, contents)) return false;
  unlinkat(folder, temporary.c_str(), 0);
  return true;
}

}  // namespace

bool WriteFileAtomic(const fs::path& requested, std::string_view bytes, std::string* error,
                     Durability durability, IfExists ifExists) {
  return WriteFileAtomic(
      requested, [bytes](const PutBytes& put) { return put(bytes); }, error, durability, ifExists);
}

bool WriteFileAtomic(const fs::path& requested, const ByteSource& source, std::string* error,
                     Durability durability, IfExists ifExists) {
  const std::optional<WritePlace> place = FindWritePlace(requested, ifExists, error);
  if (!place) return false;
  auto failure = [&](int errnoValue) { return WriteFailed(error, place->Shown(), errnoValue); };

  const int folder = place->Folder();
  const Contents contents{source, place->mode, durability == Durability::kRecord};
  std::string temporary;
  Fd file = MakeTemporary(folder, contents.mode, temporary);
  if (!file && place->kept && errno == ENOENT) {
    // The folder kept for the run has gone since it was looked at: it is found again.
    ForgetLookups();
    return WriteFileAtomic(requested, source, error, durability, ifExists);
  }
  if (!file) return failure(errno);

  bool placed = false;
  {
    MadeFile made(folder, temporary);
    placed = Fill(std::move(file), contents) && PassFaultPoint(FaultPoint::kRename) &&
             PutInPlace(folder, temporary, place->name, ifExists, contents);
    if (placed) made.Keep();
  }
  if (!placed) return failure(errno);
  if (contents.flush && !SyncFolder(folder)) {
    // The new contents are in place but may not survive a crash.
    const int savedErrno = errno;
    return WriteFailed(error, place->Shown().parent_path(), savedErrno);
  }
  return true;
}

bool AppendToFile(const fs::path& requested, std::string_view bytes, std::string* error) {
  const std::optional<WritePlace> place = FindWritePlace(requested, IfExists::kReplace, error);
  if (!place) return false;
  auto failure = [&](int errnoValue) { return WriteFailed(error, place->Shown(), errnoValue); };

  const int folder = place->Folder();
  const char* name = place->name.c_str();
  constexpr int kAppend = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  // Opened as it is, or made when missing; a file another process made meanwhile is
  // opened as it is.
  Fd file;
  bool made = false;
  while (!file) {
    file = Fd(openat(folder, name, kAppend | O_NONBLOCK));
    if (file || errno == EINTR) continue;
    if (errno != ENOENT) break;
    file = Fd(openat(folder, name, kAppend | O_CREAT | O_EXCL, place->mode));
    made = static_cast<bool>(file);
    if (!file && errno != EEXIST && errno != EINTR) break;
  }
  if (!file && place->kept && errno == ENOENT) {
    // The folder kept for the run has gone since it was looked at: it is found again.
    ForgetLookups();
    return AppendToFile(requested, bytes, error);
  }
  if (!file) return failure(errno);

  // What was opened is looked at before a byte goes in: a FIFO or a device put in the
  // file's place meanwhile is not written into.
  struct stat status {};
  if (fstat(file.get(), &status) != 0) return failure(errno);
  if (!S_ISREG(status.st_mode)) {
    ForgetLookups();
    return SetNotRegular(error, place->Shown());
  }
  if (fcntl(file.get(), F_SETFL, kAppend & ~O_NONBLOCK) != 0) return failure(errno);
  if (!WriteAll(file.get(), bytes) || !Sync(file.get()) || (made && !SyncFolder(folder))) {
    const int savedErrno = errno;
    // Where even that fails, the bytes that went in stay; the error says why the append failed.
    [[maybe_unused]] const bool cutBack =
        made ? unlinkat(folder, name, 0) == 0 : ftruncate(file.get(), status.st_size) == 0;
    return failure(savedErrno);
  }
  if (file.Close() != 0) return failure(errno);
  return true;
}

bool RenameKeeping(const fs::path& from, const fs::path& to) {
  if (const std::optional<bool> named = NameKeeping(AT_FDCWD, from.string(), AT_FDCWD, to.string())) return *named;
  // A file system with neither way: a plain rename to a name seen free. Another program
  // taking that very name in between is the one case it could replace; a file left where
  // it was would be saved over at the next save.
  struct stat taken {};
  if (lstat(to.c_str(), &taken) == 0) {
    errno = EEXIST;
    return false;
  }
  if (errno != ENOENT) return false;
  return rename(from.c_str(), to.c_str()) == 0;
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
