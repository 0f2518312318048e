// The import end to end: the operator's script of scenarios/ imports a shipment file into
// the batch list and prints every row on the Yamato waybill. The file comes in code page
// 932 and in UTF-8; both give the same cells, and every printed waybill carries its row's
// recipient. Reads the import refuses and transfers short of memory, each run by the player
// as a process of its own, leave the work grid and the batch list as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/files/paths.h"
#include "platform/text/cp932.h"
#include "tests/platform/print/poppler.h"
#include "tests/support/file_bytes.h"
#include "tests/support/limited_child.h"
#include "tests/support/test_data_folder.h"
#include "tests/support/under_ci.h"
#include "tools/tarvex-play/player.h"

namespace tarvex::import {
namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(TARVEX_TEST_DATA) / "scenarios";

// The PDF file of every print record of the transcript, in order.
std::vector<std::string> PrintedFiles(const std::string& transcript) {
  std::vector<std::string> files;
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    if (fields.size() == 7 && fields[0] == "print") files.push_back(fields[5]);
  }
  return files;
}

class ImportScenarioTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    data_ = test_support::FreshTestDataFolder("import_scenario_");
    out_ = test_support::FreshFolderBeside(data_, "_out");
  }
  void TearDown() override {
    files::ResetDataFolder();
    fs::remove_all(data_);
    fs::remove_all(out_);
  }
  fs::path data_, out_;
};

TEST_P(ImportScenarioTest, ImportedRowsPrintAsOftenAsTheyAsk) {
  fs::copy_file(kScripts / GetParam(), data_ / "shipments.csv");
  play::Options options;
  options.data = data_;
  options.out = out_;
  options.today = desktop::Date{2010, 3, 5};
  const play::Outcome outcome =
      play::Play(options, test_support::ReadBytes(kScripts / "import.play"), kScripts, StartProgram);
  ASSERT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;

  const std::vector<std::string> printed = PrintedFiles(outcome.transcript);
  ASSERT_EQ(printed.size(), 6u) << outcome.transcript;
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) TARVEX_SKIP_OUTSIDE_CI("pdftotext is not installed");
  const char* recipients[] = {"山田太郎", "山田太郎", "佐藤花子", "鈴木一郎", "鈴木一郎", "鈴木一郎"};
  for (std::size_t i = 0; i < printed.size(); ++i) {
    const std::string words = print::RunTool("pdftotext", out_ / printed[i]);
    EXPECT_NE(words.find(recipients[i]), std::string::npos) << printed[i] << ":\n" << words;
  }
}

// A replacing import starts the batch list at its first row, whatever row was current:
// Yamato's batch run over it then prints every new shipment and asks nothing about where
// to start.
TEST_F(ImportScenarioTest, AReplacingImportStartsTheBatchRunAtItsFirstRow) {
  const auto shipments = [&](const char* file, const std::string& name, int rows) {
    std::string text;
    for (int row = 1; row <= rows; ++row) text += name + std::to_string(row) + ",東京都\r\n";
    std::ofstream(data_ / file, std::ios::binary) << text::EncodeCp932(text);
  };
  shipments("fifty.csv", "旧", 50);
  shipments("hundred.csv", "新", 100);
  play::Options options;
  options.data = data_;
  options.out = out_;
  options.today = desktop::Date{2010, 3, 5};
  const play::Outcome outcome = play::Play(
      options, test_support::ReadBytes(kScripts / "replace_from_row_30.play"), kScripts, StartProgram);
  ASSERT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;
  EXPECT_EQ(PrintedFiles(outcome.transcript).size(), 100u);
  EXPECT_EQ(outcome.transcript.find("行目からです"), std::string::npos) << outcome.transcript;
}

class OwnProcessScenarioTest : public ImportScenarioTest {
 protected:
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(data_ / name, std::ios::binary) << bytes;
  }
  // Plays the script as a process of its own: tarvex-play, or with `shortOfMemory` (read
  // or set, the press, the MB left) the import window short of memory there. True when
  // every line ran and every check held, else what went wrong and the transcript in `told`.
  bool Play(const char* script, const std::vector<std::string>& shortOfMemory, std::string& told) {
    std::vector<std::string> argv{shortOfMemory.empty() ? TARVEX_PLAY_PROGRAM : TARVEX_SHORT_OF_MEMORY_PROGRAM};
    argv.insert(argv.end(), shortOfMemory.begin(), shortOfMemory.end());
    argv.insert(argv.end(), {"--data", data_.string(), "--out", out_.string(), "--today", "2010-03-05",
                             (kScripts / script).string()});
    const test_support::ChildEnd end =
        test_support::RunProgramLimited(argv, test_support::AddressSpaceMiB(4096), 120);
    told = end.how + "\n" + test_support::ReadBytes(out_ / "transcript.txt");
    fs::remove_all(out_);
    return end.passed;
  }
  // The two ways the grid is emptied of its rows: a file of blank lines, which the operator
  // deletes, or of only a Ctrl-Z.
  static constexpr const char* kEmptying[][2] = {{"blank lines", "\r\n\r\n\r\n"}, {"only a Ctrl-Z", "\x1A"}};
  // Three shipments, set into the batch list before the grid is emptied.
  static constexpr const char* kFew = "few1\r\nfew2\r\nfew3\r\n";
};

// The work grid emptied of its rows, then a file of 3,000,000 one-byte lines, refused for
// the rows it makes past its read's budget (96 MB for a file of 6 MB): "ファイルが大きすぎます",
// the grid back at its caption row, and セット then leaves the batch list as it was.
TEST_F(OwnProcessScenarioTest, AnEmptiedGridStaysAtItsCaptionRowWhenAFileIsRefusedForItsBudget) {
  std::string lines;
  for (int line = 0; line < 3'000'000; ++line) lines += "x\n";
  Write("refused.csv", lines);
  Write("few.csv", kFew);
  for (const auto& [what, bytes] : kEmptying) {
    Write("emptying.csv", bytes);
    std::string told;
    EXPECT_TRUE(Play("refused_after_emptied.play", {}, told)) << what << ": " << told;
  }
}

// The same with 200,000 shipments refused for the memory left at that read: the file's
// bytes and 8 MB more.
TEST_F(OwnProcessScenarioTest, AnEmptiedGridStaysAtItsCaptionRowWhenAFileIsRefusedForMemory) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  std::string shipments;
  for (int row = 1; row <= 200'000; ++row) {
    const std::string n = std::to_string(row);
    shipments += "山田太郎" + n + ",03-3211-0001,1000005,東京都千代田区丸の内1-9-1 丸の内ビル" + n +
                 ",書籍,1980,2,2010/3/5,14時～16時\r\n";
  }
  Write("refused.csv", shipments);
  Write("few.csv", kFew);
  for (const auto& [what, bytes] : kEmptying) {
    Write("emptying.csv", bytes);
    std::string told;
    EXPECT_TRUE(Play("refused_after_emptied.play", {"read", "3", std::to_string((shipments.size() >> 20) + 8)}, told))
        << what << ": " << told;
  }
}

// セット short of memory, replacing the batch list's rows and then appending to them: the
// batch list as it was each time (the append takes the list's empty tail aside, the
// replace its rows).
TEST_F(OwnProcessScenarioTest, ATransferShortOfMemoryLeavesTheBatchListAsItWas) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  Write("few.csv", kFew);
  std::string many;
  for (int row = 1; row <= 100'000; ++row) many += "many" + std::to_string(row) + "\r\n";
  Write("many.csv", many);
  std::string told;
  EXPECT_TRUE(Play("transfer_short_of_memory.play", {"set", "2", "4"}, told)) << told;
}

INSTANTIATE_TEST_SUITE_P(Encodings, ImportScenarioTest,
                         ::testing::Values("shipments-sjis.csv", "shipments-utf8.csv"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           return std::string(param.param).find("sjis") != std::string::npos ? "Cp932" : "Utf8";
                         });

}  // namespace
}  // namespace tarvex::import
