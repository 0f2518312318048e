/*
 * Checks that SplitLines ends a line at CR LF, at a lone LF or at a lone CR. JoinLinesCrLf and
 * WriteLines end every line with CR LF, and ReadLines gives back the split lines. A missing file
 * reads as no value with an error, never as an empty list.
 */
#include "platform/files/line_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/files/files_fixture.h"

namespace tarvex::files {
namespace {

using Lines = std::vector<std::string>;

TEST(SplitLinesTest, EndsALineAtCrLfOrCrLf) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // A final ending is optional: "a\r" and "a" each give one line. LF then CR counts as two
  // endings, and CR then CR LF leaves an empty line between them. NUL and other bytes stay inside
  // a line.
  const std::vector<Case> cases = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"last line has no ending", {"last line has no ending"}},
      {"a\r", {"a"}},
      {"\r", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\n\r", {"a", ""}},  // LF CR is two endings
      {"a\r\r\nb", {"a", "", "b"}},
      {"\n\nx", {"", "", "x"}},
      {std::string("n\0l\r\n", 5), {std::string("n\0l", 3)}},
      {"\x83\x5c\r\n\x83\x41", {"\x83\x5c", "\x83\x41"}},  // a trail byte 0x5C is just a byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitLines(c.bytes), c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST(JoinLinesTest, EndsEveryLineWithCrLf) {
  EXPECT_EQ(JoinLinesCrLf({}), "");
  EXPECT_EQ(JoinLinesCrLf({""}), "\r\n");
  EXPECT_EQ(JoinLinesCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

class LineFileTest : public FilesTest {};

TEST_F(LineFileTest, WritesCrLfAndReadsItBack) {
  const std::filesystem::path file = data_ / "list.txt";
  MakeFile(file, "old\nfile\n");
  const Lines lines = {"\x83\x84\x83\x7D\x83\x67", "", "second"};
  std::string error;
  ASSERT_TRUE(WriteLines(file, lines, &error)) << error;
  EXPECT_EQ(Contents(file), "\x83\x84\x83\x7D\x83\x67\r\n\r\nsecond\r\n");
  EXPECT_EQ(ReadLines(file), lines);

  // A file with mixed endings reads the same way SplitLines splits it.
  MakeFile(file, "unix\nmac\rdos\r\nend");
  EXPECT_EQ(ReadLines(file), (Lines{"unix", "mac", "dos", "end"}));
}

TEST_F(LineFileTest, AMissingFileIsNotAnEmptyOne) {
  std::string error;
  EXPECT_EQ(ReadLines(data_ / "missing.txt", &error), std::nullopt);
  EXPECT_FALSE(error.empty());
  MakeFile(data_ / "empty.txt");
  EXPECT_EQ(ReadLines(data_ / "empty.txt"), Lines{});
}

}  // namespace
}  // namespace tarvex::files
