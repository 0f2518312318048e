/*
 * Checks how ResolvePath and ShownPath turn Windows-style paths into native ones. A drive, a
 * leading separator or the program folder each lead into the data folder, repeated separators
 * collapse, and "." and ".." are applied. Each component is matched against existing names with
 * ASCII-only case folding. Native absolute paths keep their place, and the data folder is made
 * again whenever a path is resolved. Its default comes from XDG_DATA_HOME, else HOME, plus the
 * edition's name.
 */
#include "platform/files/paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program/program.h"
#include "tests/platform/files/files_fixture.h"
#include "tests/support/scoped_env.h"

namespace tarvex::files {
namespace {

namespace fs = std::filesystem;

class PathsTest : public FilesTest {};

struct PathCase {
  const char* what;
  std::vector<std::string> existing;  // Files made in the data folder first.
  std::string systemPath;             // "<P>" stands for the program folder.
  std::string expected;               // Relative to the data folder.
};

TEST_F(PathsTest, ResolvesTheSystemsPathsIntoTheDataFolder) {
  // An exact spelling wins over case variants. Among several variants, the first in byte order
  // wins, so uppercase "KEN_ALL.CSV" beats "Ken_All.csv". A component with no match keeps its
  // spelling, except that the C:\DVWINV5 prefix is lowered when nothing exists there. ".." never
  // climbs above the data folder.
  const std::vector<PathCase> cases = {
      {"program folder name", {}, "<P>\\settings.dat", "settings.dat"},
      {"program folder, forward slash", {}, "<P>/settings.dat", "settings.dat"},
      {"drive root", {}, "\\printer.txt", "printer.txt"},
      {"drive root with a drive", {}, "D:\\printer.txt", "printer.txt"},
      {"fixed folder in capitals", {}, "C:\\DVWINV5\\ubin\\x", "dvwinv5/ubin/x"},
      {"fixed folder, other drive and case", {}, "e:\\DvWinV5\\a.dat", "dvwinv5/a.dat"},
      {"fixed folder already there in capitals",
       {"DVWINV5/UBIN/old"},
       "c:\\dvwinv5\\ubin\\x",
       "DVWINV5/UBIN/x"},
      {"doubled separators", {}, "C:\\\\dvwinv5\\\\ubin\\\\\\x", "dvwinv5/ubin/x"},
      {"doubled separator after the program folder", {}, "<P>\\\\a.txt", "a.txt"},
      {"trailing separator", {}, "C:\\dvwinv5\\", "dvwinv5"},
      {"relative name", {}, "sub\\file.txt", "sub/file.txt"},
      {"case-insensitive match", {"KEN_ALL.CSV"}, "<P>\\Ken_all.csv", "KEN_ALL.CSV"},
      {"case-insensitive folder and file", {"Post/KEN_ALL.CSV"}, "\\POST\\ken_all.csv", "Post/KEN_ALL.CSV"},
      {"several variants: first in byte order",
       {"ken_all.csv", "Ken_All.csv", "KEN_ALL.CSV"},
       "\\kEN_aLL.cSV",
       "KEN_ALL.CSV"},
      {"exact match before variants",
       {"ken_all.csv", "Ken_All.csv", "KEN_ALL.CSV"},
       "\\Ken_All.csv",
       "Ken_All.csv"},
      {"new file keeps its spelling", {"other.txt"}, "\\NewFile.TXT", "NewFile.TXT"},
      {"new folder keeps the rest as spelled", {}, "\\New\\Ken_All.Csv", "New/Ken_All.Csv"},
      {"UTF-8 names", {"住所/ｶﾅ.csv"}, "\\住所\\ｶﾅ.csv", "住所/ｶﾅ.csv"},
      {"case folding is ASCII only", {"Ａ.txt", "É.txt"}, "\\ａ.txt", "ａ.txt"},
      {"case folding is ASCII only (Latin)", {"É.txt"}, "\\é.txt", "é.txt"},
      {"dot components dropped", {}, "C:\\.\\dvwinv5\\.\\x", "dvwinv5/x"},
      {"dot-dot inside the data folder", {}, "\\a\\..\\b.txt", "b.txt"},
      {"dot-dot cannot leave the data folder", {}, "\\..\\..\\etc\\passwd", "etc/passwd"},
      {"dot-dot after the program folder", {}, "<P>\\..\\x.txt", "x.txt"},
      {"dot-dot in a relative name", {}, "../../x.txt", "x.txt"},
      {"empty path is the data folder", {}, "", ""},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the data folder for each case keeps files made by one case from being matched in
    // the next.
    fs::remove_all(data_);
    for (const std::string& file : c.existing) MakeFile(data_ / fs::u8path(file));
    std::string systemPath = c.systemPath;
    // Only a leading "<P>" is replaced, and ProgramFolder equals the data folder as a native path.
    if (systemPath.rfind("<P>", 0) == 0) systemPath.replace(0, 3, ProgramFolder());
    // An empty expected value stands for the data folder itself, because data_ / "" would carry a
    // trailing separator and compare unequal.
    fs::path expected = c.expected.empty() ? data_ : data_ / fs::u8path(c.expected);
    EXPECT_EQ(ResolvePath(systemPath), expected) << systemPath;
    // ShownPath must give the same place as ResolvePath, as a string.
    EXPECT_EQ(ShownPath(systemPath), expected.string());
  }
}

TEST_F(PathsTest, NativeAbsolutePathStaysWhereItIsWithTheSameMatching) {
  MakeFile(root_ / "Outside" / "Report.TXT");
  // Outside the data folder the same case-insensitive matching applies, a new name keeps its
  // spelling, and ".." works normally instead of being clamped.
  EXPECT_EQ(ResolvePath((root_ / "outside" / "report.txt").string()), root_ / "Outside" / "Report.TXT");
  EXPECT_EQ(ResolvePath((root_ / "outside" / "new.txt").string()), root_ / "Outside" / "new.txt");
  EXPECT_EQ(ResolvePath((root_ / "outside" / ".." / "x").string()), root_ / "x");
}

TEST_F(PathsTest, ProgramFolderIsTheDataFolderAsANativePath) {
  EXPECT_EQ(ProgramFolder(), data_.string());
  // A trailing separator given to SetDataFolder does not appear in ProgramFolder's text.
  SetDataFolder(root_ / "trailing" / "");
  EXPECT_EQ(ProgramFolder(), (root_ / "trailing").string());
}

TEST_F(PathsTest, DataFolderIsCreatedWithItsParents) {
  SetDataFolder(root_ / "a" / "b" / "c");
  EXPECT_TRUE(fs::is_directory(DataFolder()));
  EXPECT_EQ(DataFolder(), root_ / "a" / "b" / "c");
  EXPECT_EQ(ResolvePath("\\x"), root_ / "a" / "b" / "c" / "x");
}

// The data folder removed while the program runs comes back when a path is resolved,
// whatever the path.
TEST_F(PathsTest, ResolvingAPathMakesTheDataFolderAgain) {
  for (const std::string& systemPath :
       std::vector<std::string>{"\\x.txt", "C:\\dvwinv5\\x", "", (root_ / "elsewhere").string()}) {
    SCOPED_TRACE(systemPath);
    fs::remove_all(data_);
    ResolvePath(systemPath);
    EXPECT_TRUE(fs::is_directory(data_));
  }
}

using test_support::ScopedEnv;

TEST_F(PathsTest, DefaultDataFolderFollowsXdgThenHomeAndTheProgramName) {
  ScopedEnv home("HOME", (root_ / "home").c_str());
  {
    ScopedEnv xdg("XDG_DATA_HOME", (root_ / "xdg").c_str());
    // ResetDataFolder drops the current choice, so DataFolder is worked out again from the
    // environment. It has to follow every environment change here.
    ResetDataFolder();
    EXPECT_EQ(DataFolder(), root_ / "xdg" / "tarvex");
    EXPECT_TRUE(fs::is_directory(root_ / "xdg" / "tarvex"));

    // The final folder name follows the edition set on Program, which is put back afterwards so
    // later tests see the default.
    Program::SetEdition(Edition::Quilmar);
    ResetDataFolder();
    EXPECT_EQ(DataFolder(), root_ / "xdg" / "quilmar");
    Program::SetEdition(Edition::Tarvex);
  }
  // An unset, empty or relative XDG_DATA_HOME is each ignored in favour of HOME/.local/share.
  for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/xdg"}) {
    ScopedEnv xdg("XDG_DATA_HOME", xdgValue);
    ResetDataFolder();
    EXPECT_EQ(DataFolder(), root_ / "home" / ".local" / "share" / "tarvex");
  }
  EXPECT_TRUE(fs::is_directory(root_ / "home" / ".local" / "share" / "tarvex"));
  // An explicit SetDataFolder overrides whatever the environment would choose.
  SetDataFolder(root_ / "chosen");
  EXPECT_EQ(DataFolder(), root_ / "chosen");
}

}  // namespace
}  // namespace tarvex::files
