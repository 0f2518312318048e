/*
 * Tests the tarvex-play command line at two levels: ParseCommandLine alone, which answers either a
 * CommandLine of options and script or the error message as a string, and RunTool whole. The Tool
 * fixture runs RunTool in this process against the test forms, with standard input taken from a
 * string. It captures the error stream and reads the transcript written under the out folder.
 */
#include "tools/tarvex-play/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/regular_file.h"
#include "tests/tools/tarvex-play/play_forms.h"

namespace tarvex::play {
namespace {

namespace fs = std::filesystem;

TEST(CommandLine, TakesEveryOption) {
  auto parsed = ParseCommandLine({"--edition", "quilmar", "--data", "d", "--out", "o", "--today",
                                  "2024-02-29", "--printers", "system", "s.play"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << std::get<std::string>(parsed);
  const CommandLine& line = std::get<CommandLine>(parsed);
  EXPECT_EQ(line.options.edition, Edition::Quilmar);
  EXPECT_EQ(line.options.data, "d");
  EXPECT_EQ(line.options.out, "o");
  EXPECT_EQ(line.options.today, (desktop::Date{2024, 2, 29}));
  EXPECT_EQ(line.options.printers, Printers::System);
  EXPECT_EQ(line.script, "s.play");

  // With only the required options and "-" as the script, the edition falls back to Tarvex, the
  // printers to Pdf, and today stays unset.
  parsed = ParseCommandLine({"--data", "d", "--out", "o", "-"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
  EXPECT_EQ(std::get<CommandLine>(parsed).options.edition, Edition::Tarvex);
  EXPECT_EQ(std::get<CommandLine>(parsed).options.printers, Printers::Pdf);
  EXPECT_FALSE(std::get<CommandLine>(parsed).options.today);
}

TEST(CommandLine, RefusesWhatItCannotUse) {
  // Each case pairs arguments with the exact message expected. 2023-02-29 is refused because 2023
  // has no leap day, while 2024-02-29 passes above. The last case ends on an option that takes a
  // value.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--out", "o", "s"}, "--data is missing"},
      {{"--data", "d", "s"}, "--out is missing"},
      {{"--data", "d", "--out", "o"}, "the script is missing"},
      {{"--data", "d", "--out", "o", "s", "t"}, "more than one script: t"},
      {{"--data", "d", "--out", "o", "--edition", "other", "s"}, "unknown edition other"},
      {{"--data", "d", "--out", "o", "--printers", "cups", "s"}, "unknown printers cups"},
      {{"--data", "d", "--out", "o", "--today", "2023-02-29", "s"}, "not a date (YYYY-MM-DD): 2023-02-29"},
      {{"--data", "d", "--out", "o", "--today", "2024/04/01", "s"}, "not a date (YYYY-MM-DD): 2024/04/01"},
      {{"--data", "d", "--out", "o", "--verbose", "s"}, "unknown option --verbose"},
      {{"--data", "d", "s", "--out"}, "--out needs a value"},
  };
  for (const auto& [args, message] : cases) {
    auto parsed = ParseCommandLine(args);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << message;
    EXPECT_EQ(std::get<std::string>(parsed), message);
  }
}

class Tool : public ::testing::Test {
 protected:
  // The work folder is named after the process id, so separate test processes do not share one. It
  // is removed first, so leftovers from an earlier run count for nothing.
  Tool() : work_(fs::temp_directory_path() / ("tarvex-play-tool-" + std::to_string(::getpid()))) {
    fs::remove_all(work_);
  }
  ~Tool() override { fs::remove_all(work_); }

  // args is taken by value, so the argv pointers point into this copy, which outlives RunTool.
  // err_ is cleared so each run's messages stand alone.
  int Run(std::vector<std::string> args, const std::string& stdinText = "") {
    args.insert(args.begin(), "tarvex-play");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::istringstream in(stdinText);
    err_.str("");
    return RunTool(static_cast<int>(argv.size()), argv.data(), testing::RegisterPlayForms, in, err_);
  }
  std::string Transcript() const {
    return files::ReadFile(work_ / "out" / "transcript.txt").value_or("(none)");
  }

  fs::path work_;
  std::ostringstream err_;
};

TEST_F(Tool, ReadsTheScriptFromStandardInput) {
  const std::string data = (work_ / "data").string();
  const std::string out = (work_ / "out").string();
  EXPECT_EQ(Run({"--data", data, "--out", out, "-"}, "expect Main.Text1 \"x\"\nexpect Main.Text1 \"y\"\n"),
            1);
  EXPECT_EQ(err_.str(), "2: Main.Text1 is \"x\", not \"y\"\n");
  EXPECT_EQ(Transcript(),
            "note\tText1 GotFocus\ncheck\t1\tok\ncheck\t2\tfailed: Main.Text1 is \"x\", not \"y\"\nend\t1\n");
}

TEST_F(Tool, ABadCommandLineOrScriptFileIsExitCodeTwo) {
  // A missing --out ends with kScriptError: the message is prefixed with the tool's name and
  // followed by the usage text.
  EXPECT_EQ(Run({"--data", (work_ / "data").string(), "script.play"}), kScriptError);
  EXPECT_EQ(err_.str(), std::string("tarvex-play: --out is missing\n") + kUsage + "\n");

  EXPECT_EQ(Run({"--data", (work_ / "data").string(), "--out", (work_ / "out").string(),
                 (work_ / "missing.play").string()}),
            kScriptError);
  EXPECT_TRUE(err_.str().starts_with("tarvex-play: cannot read ")) << err_.str();
}

}  // namespace
}  // namespace tarvex::play
