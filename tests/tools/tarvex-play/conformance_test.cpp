// The conformance table: every scripts/NAME.play runs through the tool's command line
// against the test forms, and its transcript must equal NAME.expected whole (the data
// folder written as DATA). What the tool prints on failure must equal NAME.stderr, or
// be empty when there is none. A first line "#! OPTIONS" adds command-line options.
// TARVEX_PLAY_UPDATE=1 writes the outputs as the expected files instead, for review.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/files/regular_file.h"
#include "tests/tools/tarvex-play/play_forms.h"
#include "tools/tarvex-play/command_line.h"

namespace tarvex::play {
namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(TARVEX_TEST_DATA) / "scripts";

std::vector<std::string> ScriptNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kScripts)) {
    if (entry.path().extension() == ".play") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadOrEmpty(const fs::path& path) {
  return files::ReadFile(path).value_or("");
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

class Conformance : public ::testing::TestWithParam<std::string> {};

TEST_P(Conformance, TranscriptIsExpected) {
  const std::string name = GetParam();
  const fs::path script = kScripts / (name + ".play");
  const fs::path work =
      fs::temp_directory_path() / ("tarvex-play-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(work);
  const fs::path data = work / "data";
  const fs::path out = work / "out";

  std::vector<std::string> args = {"tarvex-play", "--data",  data.string(), "--out",
                                   out.string(),  "--today", "2024-04-01"};
  std::string firstLine;
  std::getline(std::ifstream(script) >> std::ws, firstLine);
  if (firstLine.starts_with("#! ")) {
    std::istringstream extra(firstLine.substr(3));
    for (std::string word; extra >> word;) args.push_back(word);
  }
  args.push_back(script.string());
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());

  std::istringstream in;
  std::ostringstream err;
  RunTool(static_cast<int>(argv.size()), argv.data(), testing::RegisterPlayForms, in, err);
  std::string transcript = ReadOrEmpty(out / "transcript.txt");
  ReplaceAll(transcript, fs::weakly_canonical(data).string(), "DATA");

  const fs::path expected = kScripts / (name + ".expected");
  const fs::path expectedErr = kScripts / (name + ".stderr");
  if (std::getenv("TARVEX_PLAY_UPDATE") != nullptr) {
    files::WriteFileAtomic(expected, transcript);
    if (err.str().empty()) {
      fs::remove(expectedErr);
    } else {
      files::WriteFileAtomic(expectedErr, err.str());
    }
  }
  EXPECT_EQ(transcript, ReadOrEmpty(expected));
  EXPECT_EQ(err.str(), ReadOrEmpty(expectedErr));
  fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Scripts, Conformance, ::testing::ValuesIn(ScriptNames()), [](const auto& test) {
  std::string name = test.param;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

}  // namespace
}  // namespace tarvex::play
