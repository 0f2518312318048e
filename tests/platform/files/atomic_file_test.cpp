#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/fault.h"
#include "platform/files/lookup_memory.h"
#include "platform/files/regular_file.h"
#include "tests/platform/files/files_fixture.h"
#include "tests/support/limited_child.h"
#include "tests/support/processes_together.h"

namespace tarvex::files {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public FilesTest {
 protected:
  // Names in the folder, to see that no temporary file is left behind.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static fs::perms Mode(const fs::path& path) { return fs::status(path).permissions(); }
};

TEST_F(AtomicFileTest, ReplacesTheContentsAndLeavesNoTemporary) {
  const fs::path file = data_ / "settings.txt";
  MakeFile(file, "old contents that are longer than the new ones");
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(file, std::string("new\0bytes", 9), &error)) << error;
  EXPECT_EQ(Contents(file), std::string("new\0bytes", 9));
  EXPECT_EQ(Names(data_), std::vector<std::string>{"settings.txt"});
  EXPECT_EQ(ReadFile(file), std::string("new\0bytes", 9));
}

// A file system where a new file's name is written in place: it can neither rename
// without replacing nor link.
const std::vector<Fault> kNoRenameNorLinks = {{FaultPoint::kNoReplaceRename, 1, EINVAL}, {FaultPoint::kLink, 1, EPERM}};

// Bytes that come piece by piece land exactly as the pieces held them: empty pieces, NUL
// bytes and a piece larger than one write takes alike. So they do where a new name is
// written in place, for which the source writes them a second time.
TEST_F(AtomicFileTest, BytesWrittenPieceByPieceLandExactlyAsThePiecesHeldThem) {
  std::vector<std::string> pieces;
  for (int i = 0; i < 2000; ++i) pieces.emplace_back(static_cast<std::size_t>(i % 5), static_cast<char>(i));
  pieces.emplace_back(3 << 20, 'x');
  pieces.emplace_back("end");
  std::string whole;
  for (const std::string& piece : pieces) whole += piece;
  const ByteSource source = [&](const PutBytes& put) {
    return std::all_of(pieces.begin(), pieces.end(), [&](const std::string& piece) { return put(piece); });
  };
  const fs::path file = data_ / "okridatast.vkr";
  MakeFile(file, "old");
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(file, source, &error)) << error;
  EXPECT_TRUE(Contents(file) == whole);

  InjectFaults(kNoRenameNorLinks);
  ASSERT_TRUE(WriteFileAtomic(data_ / "0001.pdf", source, &error, Durability::kOutput, IfExists::kKeep)) << error;
  EXPECT_FALSE(FaultPending()) << "the name was not written in place";
  EXPECT_TRUE(Contents(data_ / "0001.pdf") == whole);
  EXPECT_EQ(Names(data_), (std::vector<std::string>{"0001.pdf", "okridatast.vkr"}));
}

// A source that stops midway (errno saying why: here a text the file cannot hold) or throws
// (memory that ran out) leaves the old file as it was and nothing of the write: no
// temporary file, nor, where the new name was being written in place, anything under the
// name. The stop fails the write with its errno; the exception goes on to the caller.
TEST_F(AtomicFileTest, ASourceThatStopsOrThrowsLeavesTheOldFileAndNothingOfTheWrite) {
  struct Way {
    const char* what;
    IfExists ifExists;
    std::vector<Fault> faults;
    int failingCall;  // the call of the source that stops or throws
  };
  const Way ways[] = {
      {"replacing the file", IfExists::kReplace, {}, 1},
      {"a new name written in place", IfExists::kKeep, kNoRenameNorLinks, 2},
  };
  fs::create_directories(data_);
  const fs::path file = data_ / "okridatast.vkr";
  for (const Way& way : ways) {
    for (const bool throws : {false, true}) {
      SCOPED_TRACE(std::string(way.what) + (throws ? ", throwing" : ", stopping"));
      int calls = 0;
      const ByteSource source = [&](const PutBytes& put) {
        if (!put("the first piece, ") || !put(std::string(100000, 'x'))) return false;
        if (++calls < way.failingCall) return put(", the last piece");
        if (throws) throw std::bad_alloc();
        errno = EILSEQ;
        return false;
      };
      if (way.ifExists == IfExists::kReplace) MakeFile(file, "old");
      InjectFaults(way.faults);
      std::string error;
      if (throws) {
        EXPECT_THROW(WriteFileAtomic(file, source, &error, Durability::kRecord, way.ifExists), std::bad_alloc);
      } else {
        EXPECT_FALSE(WriteFileAtomic(file, source, &error, Durability::kRecord, way.ifExists));
        EXPECT_EQ(errno, EILSEQ);
        EXPECT_EQ(error, file.string() + ": " + std::strerror(EILSEQ));
      }
      EXPECT_FALSE(FaultPending());
      EXPECT_EQ(calls, way.failingCall);
      if (way.ifExists == IfExists::kReplace) {
        EXPECT_EQ(Contents(file), "old");
        EXPECT_EQ(Names(data_), std::vector<std::string>{"okridatast.vkr"});
      } else {
        EXPECT_EQ(Names(data_), std::vector<std::string>{});
      }
      fs::remove(file);
    }
  }
}

TEST_F(AtomicFileTest, CreatesAMissingFileAndKeepsAnOldFilesPermissions) {
  const fs::path fresh = data_ / "fresh.txt";
  ASSERT_TRUE(WriteFileAtomic(fresh, "x"));
  EXPECT_EQ(Contents(fresh), "x");
  EXPECT_EQ(fs::status(fresh).permissions(), fs::perms(0644));

  const fs::path secret = data_ / "secret.txt";
  MakeFile(secret, "a");
  fs::permissions(secret, fs::perms(0600));
  ASSERT_TRUE(WriteFileAtomic(secret, "b"));
  EXPECT_EQ(fs::status(secret).permissions(), fs::perms(0600));
}

TEST_F(AtomicFileTest, ALinkIsFollowedNotReplaced) {
  const fs::path target = data_ / "target.txt";
  MakeFile(target, "old");
  fs::create_symlink(target, data_ / "link.txt");
  ASSERT_TRUE(WriteFileAtomic(data_ / "link.txt", "new"));
  EXPECT_TRUE(fs::is_symlink(data_ / "link.txt"));
  EXPECT_EQ(Contents(target), "new");
}

// Folders on the way that are links staying in the data folder, relative or absolute,
// or leaving it and coming back; the path given absolute or relative to the working
// folder. The file lands where the path leads and the links stay links.
TEST_F(AtomicFileTest, AWriteLandsWhereItsPathLeadsThroughLinksThatStayInTheDataFolder) {
  fs::create_directories(data_ / "sub");
  fs::create_directory_symlink("sub", data_ / "inner");
  fs::create_directory_symlink(data_ / "sub", data_ / "absolute");
  fs::create_directory_symlink("../data/sub", data_ / "round");
  MakeFile(data_ / "sub" / "target.txt", "old");
  fs::create_symlink("sub/target.txt", data_ / "alias.txt");
  struct Case {
    const char* path;  // from the root folder of the test
    const char* lands;  // in the data folder
  };
  const Case cases[] = {
      {"data/sub/plain.txt", "sub/plain.txt"}, {"data/inner/x.txt", "sub/x.txt"},
      {"data/absolute/y.txt", "sub/y.txt"},    {"data/round/z.txt", "sub/z.txt"},
      {"data/alias.txt", "sub/target.txt"},    {"data/inner/../sub/w.txt", "sub/w.txt"},
  };
  const fs::path workingFolder = fs::current_path();
  fs::current_path(root_);
  for (const bool relative : {false, true}) {
    for (const Case& c : cases) {
      const fs::path path = relative ? fs::path(c.path) : root_ / c.path;
      SCOPED_TRACE(path.string());
      const std::string bytes = path.string();
      std::string error;
      EXPECT_TRUE(WriteFileAtomic(path, bytes, &error)) << error;
      EXPECT_EQ(Contents(data_ / c.lands), bytes);
    }
  }
  fs::current_path(workingFolder);
  EXPECT_EQ(Names(data_), (std::vector<std::string>{"absolute", "alias.txt", "inner", "round", "sub"}));
  EXPECT_EQ(Names(data_ / "sub"), (std::vector<std::string>{"plain.txt", "target.txt", "w.txt", "x.txt", "y.txt", "z.txt"}));
  EXPECT_TRUE(fs::is_symlink(data_ / "alias.txt"));
}

// A process whose umask would take bits off still makes new files 0644 and keeps
// the mode of the file it replaces. The umask is the process's, so the writes run in
// a process of their own, started afresh.
TEST_F(AtomicFileTest, TheUmaskChangesNoMode) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  MakeFile(data_ / "shared.txt", "old");
  fs::permissions(data_ / "shared.txt", fs::perms(0664));
  MakeFile(data_ / "private.txt", "old");
  fs::permissions(data_ / "private.txt", fs::perms(0600));
  EXPECT_EXIT(
      {
        umask(077);
        const bool written = WriteFileAtomic(data_ / "fresh.txt", "new") &&
                             WriteFileAtomic(data_ / "shared.txt", "new") &&
                             WriteFileAtomic(data_ / "private.txt", "new");
        const bool kept = Mode(data_ / "fresh.txt") == fs::perms(0644) &&
                          Mode(data_ / "shared.txt") == fs::perms(0664) &&
                          Mode(data_ / "private.txt") == fs::perms(0600);
        std::error_code ec;
        fs::remove_all(root_, ec);
        std::exit(written && kept ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(AtomicFileTest, FailsWhenTheFolderCannotHoldIt) {
  MakeFile(data_ / "plain", "a regular file");
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(data_ / "plain" / "x.txt", "bytes", &error));
  EXPECT_NE(error.find("x.txt"), std::string::npos) << error;
  EXPECT_EQ(Contents(data_ / "plain"), "a regular file");
}

TEST_F(AtomicFileTest, AFolderInTheWayIsNotReplaced) {
  MakeFile(data_ / "box" / "inside.txt", "kept");
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(data_ / "box", "bytes", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Contents(data_ / "box" / "inside.txt"), "kept");
  EXPECT_EQ(Names(data_), std::vector<std::string>{"box"});
}

TEST_F(AtomicFileTest, TheOldFileSurvivesAWriteThatRunsOutOfRoom) {
  const fs::path file = data_ / "lines.txt";
  MakeFile(file, "the old contents");
  // A file size limit stands in for a full disk: the write stops with EFBIG.
  rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  bool written = WriteFileAtomic(file, std::string(8192, 'x'), &error);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Contents(file), "the old contents");
  EXPECT_EQ(Names(data_), std::vector<std::string>{"lines.txt"});
}

// A data folder copied from elsewhere may hold links: what lies outside it is never
// written through them, whether the link is the file or a folder on its way. Outside the
// data folder (a file the operator chose) a link is followed as before.
TEST_F(AtomicFileTest, NothingInTheDataFolderIsWrittenThroughALinkLeadingOutOfIt) {
  const fs::path outside = root_ / "outside";
  MakeFile(outside / "passwd", "theirs");
  fs::create_symlink(outside / "passwd", data_ / "okri.vkr");
  fs::create_symlink(outside, data_ / "dvwinv5");
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(data_ / "okri.vkr", "ours", &error));
  EXPECT_NE(error.find("okri.vkr"), std::string::npos) << error;
  EXPECT_FALSE(WriteFileAtomic(data_ / "dvwinv5" / "passwd", "ours"));
  EXPECT_FALSE(WriteFileAtomic(data_ / "dvwinv5" / "new.csv", "ours"));
  EXPECT_EQ(Contents(outside / "passwd"), "theirs");
  EXPECT_EQ(Names(outside), std::vector<std::string>{"passwd"});
  EXPECT_TRUE(fs::is_symlink(data_ / "okri.vkr"));

  fs::create_symlink(outside / "passwd", root_ / "chosen.csv");
  EXPECT_TRUE(WriteFileAtomic(root_ / "chosen.csv", "chosen"));
  EXPECT_EQ(Contents(outside / "passwd"), "chosen");
}

// Within a run of work the folder written in is opened once; one that went away since
// (removed and made again, moved away and another made in its place, inside the data
// folder or outside it) is found again, and nothing more lands in the old one.
TEST_F(AtomicFileTest, WithinARunAFolderThatWentAwayIsFoundAgain) {
  const LookupRun run;
  for (const fs::path& out : {data_ / "out", root_ / "elsewhere"}) {
    SCOPED_TRACE(out.string());
    const fs::path moved = out.string() + ".moved";
    fs::create_directories(out);
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(out / "0001.pdf", "one", &error, Durability::kOutput)) << error;
    fs::remove_all(out);
    fs::create_directories(out);
    ASSERT_TRUE(WriteFileAtomic(out / "0002.pdf", "two", &error, Durability::kOutput)) << error;
    fs::rename(out, moved);
    fs::create_directories(out);
    ASSERT_TRUE(WriteFileAtomic(out / "0003.pdf", "three", &error, Durability::kOutput)) << error;
    ASSERT_TRUE(WriteFileAtomic(out / "0004.pdf", "four", &error, Durability::kOutput)) << error;
    EXPECT_EQ(Names(moved), std::vector<std::string>{"0002.pdf"});
    EXPECT_EQ(Names(out), (std::vector<std::string>{"0003.pdf", "0004.pdf"}));
  }
}

// A read-only file (as copies from Windows media arrive) reads, and is not replaced.
TEST_F(AtomicFileTest, AReadOnlyFileIsReadButNotReplaced) {
  const fs::path file = data_ / "TOOKRIDD.vkr";
  MakeFile(file, "list");
  fs::permissions(file, fs::perms(0444));
  EXPECT_EQ(ReadFile(file), "list");
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(file, "new", &error));
  EXPECT_NE(error.find("TOOKRIDD.vkr"), std::string::npos) << error;
  EXPECT_EQ(Contents(file), "list");
  EXPECT_EQ(Names(data_), std::vector<std::string>{"TOOKRIDD.vkr"});
}

// A new file never takes a name that is taken: a file, a folder or a link there stays as
// it was, nothing of the write is left, and a free name is written.
TEST_F(AtomicFileTest, ANewFileLeavesATakenNameAsItWas) {
  MakeFile(data_ / "file.pdf", "theirs");
  MakeFile(data_ / "folder.pdf" / "inside", "theirs");
  fs::create_symlink(data_ / "file.pdf", data_ / "link.pdf");
  fs::create_symlink(data_ / "nowhere", data_ / "dangling.pdf");
  const std::vector<std::string> before = Names(data_);
  for (const char* name : {"file.pdf", "folder.pdf", "link.pdf", "dangling.pdf"}) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(data_ / name, "ours", &error, Durability::kOutput, IfExists::kKeep)) << name;
    EXPECT_NE(error.find(std::strerror(EEXIST)), std::string::npos) << error;
  }
  EXPECT_EQ(Contents(data_ / "file.pdf"), "theirs");
  EXPECT_EQ(Contents(data_ / "folder.pdf" / "inside"), "theirs");
  EXPECT_EQ(Names(data_), before);

  ASSERT_TRUE(WriteFileAtomic(data_ / "new.pdf", "ours", nullptr, Durability::kOutput, IfExists::kKeep));
  EXPECT_EQ(Contents(data_ / "new.pdf"), "ours");
}

// Processes that write the same new name at once, each having found it free: one of them
// gets it, whole, and the others fail, leaving nothing behind.
TEST_F(AtomicFileTest, OfProcessesWritingOneNewNameAtOnceOneGetsIt) {
  constexpr int kWriters = 6;
  constexpr std::size_t kBytes =
      8 << 20;  // enough that every writer has looked at the name before one is done
  fs::create_directories(data_);
  const std::vector<bool> got = test_support::RunTogether(kWriters, [&](int i) {
    return std::function<bool()>([&, bytes = std::string(kBytes, static_cast<char>('a' + i))] {
      return WriteFileAtomic(data_ / "0001.pdf", bytes, nullptr, Durability::kOutput, IfExists::kKeep);
    });
  });
  ASSERT_EQ(std::count(got.begin(), got.end(), true), 1);
  const int winner = static_cast<int>(std::find(got.begin(), got.end(), true) - got.begin());
  EXPECT_EQ(Contents(data_ / "0001.pdf"), std::string(kBytes, static_cast<char>('a' + winner)));
  EXPECT_EQ(Names(data_), std::vector<std::string>{"0001.pdf"});
}

// Where the file system cannot rename without replacing (EINVAL, ENOSYS), a new file takes
// its name by a second link; where it cannot link either (several FUSE mounts answer
// EPERM or EOPNOTSUPP), the name is made exclusively and written in place; a link made
// whose answer came back EEXIST (an NFS client sending it again) is told made by the
// temporary file's second link. Each way lands a write on a free name, leaves a taken name
// as it was and fails with EEXIST (so that the caller takes the next number), and leaves
// no temporary file; a write in place that fails leaves nothing under the name either.
TEST_F(AtomicFileTest, ANewFileTakesOnlyAFreeNameWhereTheFileSystemLacksRenameOrLinks) {
  const Fault noRename{FaultPoint::kNoReplaceRename, 1, EINVAL};
  struct Case {
    const char* way;
    std::vector<Fault> faults;
    int fails = 0;  // the errno the write of a free name fails with; 0: it lands
  };
  const Case cases[] = {
      {"linked", {noRename}},
      {"linked, renameat2 missing", {{FaultPoint::kNoReplaceRename, 1, ENOSYS}}},
      {"written in place", {noRename, {FaultPoint::kLink, 1, EPERM}}},
      {"written in place, links unsupported", {noRename, {FaultPoint::kLink, 1, EOPNOTSUPP}}},
      {"linked, answered EEXIST", {noRename, {FaultPoint::kLinkAnswer, 1, EEXIST}}},
      {"written in place, the disk full", {noRename, {FaultPoint::kLink, 1, EPERM}, {FaultPoint::kWrite, 2, ENOSPC}},
       ENOSPC},
  };
  MakeFile(data_ / "taken.pdf", "theirs");
  for (const Durability durability : {Durability::kRecord, Durability::kOutput}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.way);
      const fs::path fresh = data_ / "new.pdf";
      std::string error;
      InjectFaults(c.faults);
      const bool written = WriteFileAtomic(fresh, "ours", &error, durability, IfExists::kKeep);
      const int why = errno;
      EXPECT_FALSE(FaultPending()) << "the way was not taken";
      if (c.fails == 0) {
        EXPECT_TRUE(written) << error;
        EXPECT_EQ(Contents(fresh), "ours");
      } else {
        EXPECT_FALSE(written);
        EXPECT_EQ(why, c.fails);
        EXPECT_FALSE(fs::exists(fresh));
      }

      InjectFaults(c.faults);
      EXPECT_FALSE(WriteFileAtomic(data_ / "taken.pdf", "ours", &error, durability, IfExists::kKeep));
      EXPECT_EQ(errno, EEXIST) << error;
      ClearFault();
      EXPECT_EQ(Contents(data_ / "taken.pdf"), "theirs");
      const std::vector<std::string> left =
          c.fails == 0 ? std::vector<std::string>{"new.pdf", "taken.pdf"} : std::vector<std::string>{"taken.pdf"};
      EXPECT_EQ(Names(data_), left);
      fs::remove(fresh);
    }
  }
}

// A FIFO or a device where a file is written stays as it is, directly or through a link:
// nothing is written into it, and its node is not replaced either (a device's node
// replaced would be gone for every program). In a child limited in time, as a write that
// opened the FIFO would wait for a reader.
TEST_F(AtomicFileTest, NoFifoOrDeviceIsWrittenOrReplaced) {
  fs::create_directories(data_);
  const fs::path fifo = data_ / "okriichi.vkr";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const fs::path pipe = root_ / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  fs::create_symlink(pipe, root_ / "chosen.VKR");
  std::vector<fs::path> paths = {fifo, root_ / "chosen.VKR"};
  // A node of the null device of the test's own, where the system lets it make one.
  const fs::path device = root_ / "null";
  const bool withDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  if (withDevice) paths.push_back(device);
  for (const fs::path& path : paths) {
    const test_support::ChildEnd end = test_support::RunLimited(256, 10, [&] {
      std::string error;
      return !WriteFileAtomic(path, "bytes", &error) && errno == EINVAL &&
             error.ends_with(": not a regular file");
    });
    EXPECT_TRUE(end.passed) << path << ": " << end.how;
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(!withDevice || fs::is_character_file(device));
  EXPECT_EQ(Names(data_), std::vector<std::string>{"okriichi.vkr"});
  EXPECT_EQ(Names(root_).size(), withDevice ? 4u : 3u);
}

// An append adds its bytes after the file's and makes a missing file; a file in its way
// that no write takes (a folder, a FIFO, a read-only file, a link out of the data folder)
// stays as it is, and so does a file whose append fails at its write or its flush, as on a
// full or broken disk, cut back to its bytes before (one the append made is gone).
TEST_F(AtomicFileTest, AnAppendAddsItsBytesAfterTheFilesOrLeavesTheFileAsItWas) {
  const fs::path outside = root_ / "outside";
  MakeFile(outside / "theirs.csv", "theirs");
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;  // what is at the name before
    std::optional<Fault> fault;
    bool appended;
  };
  const auto file = [](const fs::path& path) { MakeFile(path, "old\r\n"); };
  const Case cases[] = {
      {"a file", file, std::nullopt, true},
      {"no file", [](const fs::path&) {}, std::nullopt, true},
      {"a link in the data folder", [&](const fs::path& path) {
         MakeFile(data_ / "real.csv", "old\r\n");
         fs::create_symlink("real.csv", path);
       }, std::nullopt, true},
      {"a folder", [](const fs::path& path) { fs::create_directory(path); }, std::nullopt, false},
      {"a FIFO", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, std::nullopt, false},
      {"a read-only file", [&](const fs::path& path) {
         file(path);
         fs::permissions(path, fs::perms(0444));
       }, std::nullopt, false},
      {"a link out of the data folder",
       [&](const fs::path& path) { fs::create_symlink(outside / "theirs.csv", path); }, std::nullopt, false},
      {"a full disk at the write", file, Fault{FaultPoint::kWrite, 1, ENOSPC}, false},
      {"a broken disk at the flush", file, Fault{FaultPoint::kSync, 1, EIO}, false},
      {"a new file at a full disk", [](const fs::path&) {}, Fault{FaultPoint::kWrite, 1, ENOSPC}, false},
      {"a new file whose folder does not flush", [](const fs::path&) {}, Fault{FaultPoint::kSync, 2, EIO}, false},
  };
  const fs::path path = data_ / "送りＣＳＶ.csv";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data_);
    fs::create_directories(data_);
    c.make(path);
    const std::string before = fs::is_regular_file(path) && !fs::is_fifo(path) ? Contents(path) : "";
    // The folder's names after: those before, and the file where the append made it.
    std::vector<std::string> names = Names(data_);
    if (c.appended && names.empty()) names.push_back(path.filename().string());
    const test_support::ChildEnd end = test_support::RunLimited(256, 10, [&] {
      if (c.fault) InjectFault(*c.fault);
      std::string error;
      const bool appended = AppendToFile(path, "new\r\n", &error);
      return appended == c.appended && (appended || error.find("送りＣＳＶ.csv") != std::string::npos);
    });
    EXPECT_TRUE(end.passed) << end.how;
    if (c.appended) {
      EXPECT_EQ(Contents(path), before + "new\r\n");
    } else if (fs::is_regular_file(path)) {
      EXPECT_EQ(Contents(path), before);
    }
    EXPECT_EQ(Names(data_), names);
  }
  EXPECT_EQ(Contents(outside / "theirs.csv"), "theirs");
}

// A file of any size takes an append without a byte of it read: a sparse file of 3 GB in
// a process whose address space is limited to 256 MB keeps its bytes, the new ones after.
TEST_F(AtomicFileTest, AnAppendToAFileOfAnySizeReadsNothingOfIt) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  const fs::path path = data_ / "large.csv";
  constexpr off_t kSize = off_t{3} << 30;
  MakeFile(path, "head\r\n");
  ASSERT_EQ(truncate(path.c_str(), kSize), 0);
  const test_support::ChildEnd end = test_support::RunLimited(256, 10, [&] { return AppendToFile(path, "tail\r\n"); });
  ASSERT_TRUE(end.passed) << end.how;
  ASSERT_EQ(fs::file_size(path), static_cast<std::uintmax_t>(kSize) + 6);
  std::ifstream in(path, std::ios::binary);
  std::string head(6, '\0');
  std::string tail(8, '\0');
  in.read(head.data(), 6);
  in.seekg(kSize - 2);
  in.read(tail.data(), 8);
  EXPECT_EQ(head, "head\r\n");
  EXPECT_EQ(tail, std::string(2, '\0') + "tail\r\n");
}

// The temporary file's name is short whatever the file is called: a name as long as the
// file system takes (the free-layout output's "0001 " and a template name of 245 bytes,
// or longer) is written new, replaced, and refused as new once taken. What a kill leaves
// of its write goes at the next start, as does a temporary file of an earlier version.
TEST_F(AtomicFileTest, ANameAsLongAsTheFileSystemTakesIsWritten) {
  fs::create_directories(data_);
  const long most = pathconf(data_.c_str(), _PC_NAME_MAX);
  ASSERT_GE(most, 250);
  for (const std::size_t length : {std::size_t{250}, static_cast<std::size_t>(most)}) {
    const std::string name = "0001 " + std::string(length - 9, 'a') + ".xls";
    const fs::path file = data_ / name;
    SCOPED_TRACE(length);
    std::string error;
    EXPECT_TRUE(WriteFileAtomic(file, "first", &error, Durability::kRecord, IfExists::kKeep)) << error;
    EXPECT_TRUE(WriteFileAtomic(file, "second", &error)) << error;
    EXPECT_FALSE(WriteFileAtomic(file, "third", &error, Durability::kRecord, IfExists::kKeep));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Contents(file), "second");
    EXPECT_EQ(Names(data_), std::vector<std::string>{name});

    EXPECT_EXIT(
        {
          InjectFault({FaultPoint::kRename, 1, 0});
          WriteFileAtomic(file, "killed before its rename");
          std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(Names(data_).size(), 2u);
    MakeFile(data_ / ".okri.vkr.saving.a1B2c3", "an earlier version's");
    EXPECT_EQ(RemoveLeftTemporaries(data_), 2u);
    EXPECT_EQ(Names(data_), std::vector<std::string>{name});
    EXPECT_EQ(Contents(file), "second");
    fs::remove(file);
  }
}

// Only what a write leaves goes: names of nearly that shape, and whatever is not a
// regular file, stay.
TEST_F(AtomicFileTest, OnlyLeftTemporaryFilesAreRemoved) {
  const std::vector<std::string> left = {".saving.Ab3dE5fG7hJ9", "sub/.saving.000000000000",
                                         ".TOOKRIDD.vkr.saving.a1B2c3", "sub/.saving.x.saving.ZZZZZZ"};
  const std::vector<std::string> kept = {".saving.Ab3dE5fG7hJ",
                                         ".saving.Ab3dE5fG7hJ9k",
                                         ".saving.Ab3dE5fG7h-9",
                                         "saving.Ab3dE5fG7hJ9x",
                                         ".saving.a1B2c3",
                                         "TOOKRIDD.vkr.saving.a1B2c3",
                                         ".TOOKRIDD.vkr.saving.a1B2c",
                                         ".TOOKRIDD.vkr.saving.a1B2c!",
                                         "TOOKRIDD.vkr"};
  for (const std::string& name : left) MakeFile(data_ / name, "left");
  for (const std::string& name : kept) MakeFile(data_ / name, "kept");
  fs::create_directories(data_ / ".saving.AFolder12345" / "inside");
  ASSERT_EQ(mkfifo((data_ / ".saving.AFifo1234567").c_str(), 0644), 0);
  EXPECT_EQ(RemoveLeftTemporaries(data_), left.size());
  for (const std::string& name : left) EXPECT_FALSE(fs::exists(data_ / name)) << name;
  for (const std::string& name : kept) EXPECT_EQ(Contents(data_ / name), "kept") << name;
  EXPECT_TRUE(fs::is_directory(data_ / ".saving.AFolder12345" / "inside"));
  EXPECT_TRUE(fs::is_fifo(data_ / ".saving.AFifo1234567"));
}

}  // namespace
}  // namespace tarvex::files
