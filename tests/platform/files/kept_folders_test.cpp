#include "platform/files/kept_folders.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "platform/files/lookup_memory.h"
#include "tests/platform/files/files_fixture.h"

namespace tarvex::files {
namespace {

namespace fs = std::filesystem;

using KeptFoldersTest = FilesTest;

HeldFolder OpenHeld(const fs::path& folder) {
  return Hold(Fd(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)));
}

// A folder is kept within a run of work while it stays the folder at its path, looked at
// by its entry or through its links as asked; outside a run, once the run's answers are
// forgotten, or once the folder was moved away, nothing is found.
TEST_F(KeptFoldersTest, AFolderIsFoundWithinARunWhileItStaysAtItsPath) {
  const fs::path out = data_ / "out";
  fs::create_directories(out);
  KeepFolder(out, OpenHeld(out), FolderLook::kEntry);
  EXPECT_EQ(FindKeptFolder(out), nullptr) << "kept outside a run";

  const LookupRun run;
  const HeldFolder held = OpenHeld(out);
  ASSERT_TRUE(held);
  KeepFolder(out, held, FolderLook::kEntry);
  EXPECT_EQ(FindKeptFolder(out), held);
  ForgetLookups();
  EXPECT_EQ(FindKeptFolder(out), nullptr) << "kept past a question to the operator";

  KeepFolder(out, held, FolderLook::kEntry);
  fs::rename(out, data_ / "moved");
  fs::create_directories(out);
  EXPECT_EQ(FindKeptFolder(out), nullptr) << "kept when moved away";

  // A link in a folder's place is not the folder by its entry, and is through its links.
  const fs::path link = root_ / "link";
  fs::create_directory_symlink(out, link);
  const HeldFolder linked = OpenHeld(link);
  KeepFolder(link, linked, FolderLook::kEntry);
  EXPECT_EQ(FindKeptFolder(link), nullptr);
  KeepFolder(link, linked, FolderLook::kThroughLinks);
  EXPECT_EQ(FindKeptFolder(link), linked);
}

}  // namespace
}  // namespace tarvex::files
