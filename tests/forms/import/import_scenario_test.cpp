// The import end to end: the operator's script of scenarios/ imports a shipment file into
// the batch list and prints every row on the Yamato waybill. The file comes in code page
// 932 and in UTF-8; both give the same cells, and every printed waybill carries its row's
// recipient.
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

INSTANTIATE_TEST_SUITE_P(Encodings, ImportScenarioTest,
                         ::testing::Values("shipments-sjis.csv", "shipments-utf8.csv"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           return std::string(param.param).find("sjis") != std::string::npos ? "Cp932" : "Utf8";
                         });

}  // namespace
}  // namespace tarvex::import
