// The free-layout output end to end: the operator's script types a shipment, opens the
// variable list and prints it, writes the shipment into an .xls and an .xlsx template and
// closes the window. The workbooks the desktop was asked to open are read back by openpyxl
// and xlrd.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/files/paths.h"
#include "platform/text/cp932.h"
#include "tests/support/file_bytes.h"
#include "tests/support/test_data_folder.h"
#include "tests/support/workbook_templates.h"
#include "tools/tarvex-play/player.h"

namespace tarvex::freelayout {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::string> Fields(const std::string& transcript, const std::string& kind) {
  std::vector<std::string> fields;
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(kind + "\t", 0) == 0) fields.push_back(line.substr(kind.size() + 1));
  }
  return fields;
}

// The text of cell B1 (the recipient's "**氏名") of a workbook, as python reads it.
std::string NameCell(const fs::path& workbook) {
  const fs::path result = workbook.parent_path() / "cell.txt";
  const std::string command =
      "/usr/bin/python3 -c \"import sys, openpyxl, xlrd\n"
      "p = sys.argv[1]\n"
      "v = openpyxl.load_workbook(p).worksheets[0]['B1'].value if p.endswith('.xlsx') "
      "else xlrd.open_workbook(p).sheet_by_index(0).cell_value(0, 1)\n"
      "open(sys.argv[2], 'w', encoding='utf-8').write(v)\" '" +
      workbook.string() + "' '" + result.string() + "'";
  if (std::system(command.c_str()) != 0) return "<unreadable>";
  return test_support::ReadBytes(result);
}

TEST(FreeLayoutScenario, TwoTemplatesFilledAndTheListPrinted) {
  const fs::path data = test_support::FreshTestDataFolder("freelayout_scenario_");
  const fs::path out = test_support::FreshFolderBeside(data, "_out");
  const fs::path scripts = test_support::FreshFolderBeside(data, "_script");
  fs::create_directories(data / "templates");
  fs::create_directories(scripts);
  // The templates go into the data folder and, as the fixtures they must still equal,
  // beside the script.
  for (const char* name : {"calc.xls", "page.xlsx"}) {
    fs::copy_file(test_support::WorkbookTemplates() / name, data / "templates" / name);
    fs::copy_file(test_support::WorkbookTemplates() / name, scripts / name);
  }
  const fs::path source = fs::path(TARVEX_SOURCE_DIR) / "tests/forms/freelayout/scenario/freelayout.play";

  play::Options options;
  options.data = data;
  options.out = out;
  options.today = desktop::Date{2010, 3, 5};
  const play::Outcome outcome = play::Play(options, test_support::ReadBytes(source), scripts, StartProgram);
  ASSERT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;

  const fs::path folder = data / "自由レイアウト";
  EXPECT_THAT(Fields(outcome.transcript, "url"),
              ElementsAre((folder / "0001 calc.xls").string(), (folder / "0001 page.xlsx").string()));
  EXPECT_EQ(NameCell(folder / "0001 calc.xls"), "佐藤 花子");
  EXPECT_EQ(NameCell(folder / "0001 page.xlsx"), "佐藤 花子");
  const std::vector<std::string> printed = Fields(outcome.transcript, "print");
  ASSERT_EQ(printed.size(), 1u);
  // The grid prints through a print control of its own, which no form owns: two pages.
  EXPECT_THAT(printed[0], ::testing::StartsWith("\t*請求/見積書変数\tPDFファイル\t2\t"));
  fs::remove_all(out);
  fs::remove_all(scripts);
}

// The whole path of a refused template in the program: the message, then the program
// going on to fill a template whose page sheet is its package's last part, and the close
// box writing the print history of the session, the waybill printed before included.
TEST(FreeLayoutScenario, ARefusedTemplateIsToldAndTheProgramGoesOn) {
  const fs::path data = test_support::FreshTestDataFolder("freelayout_refused_");
  const fs::path out = test_support::FreshFolderBeside(data, "_out");
  const fs::path hostile = test_support::FreshFolderBeside(data, "_hostile");
  fs::create_directories(data / "templates");
  const std::string make = "/usr/bin/python3 '" + (fs::path(TARVEX_SOURCE_DIR) /
                                                   "tests/platform/workbook/make_hostile_templates.py").string() +
                           "' '" + hostile.string() + "' bomb.xlsx";
  ASSERT_EQ(std::system(make.c_str()), 0);
  fs::copy_file(hostile / "bomb.xlsx", data / "templates" / "bomb.xlsx");
  fs::copy_file(test_support::WorkbookTemplates() / "page-last.xlsx", data / "templates" / "page-last.xlsx");
  const fs::path source = fs::path(TARVEX_SOURCE_DIR) / "tests/forms/freelayout/scenario/refused_template.play";

  play::Options options;
  options.data = data;
  options.out = out;
  options.today = desktop::Date{2010, 3, 5};
  const play::Outcome outcome = play::Play(options, test_support::ReadBytes(source), source.parent_path(), StartProgram);
  ASSERT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;

  const std::string refused = "ご案内\tテンプレートを読めませんでした\\r\\r" + (data / "templates" / "bomb.xlsx").string();
  EXPECT_THAT(Fields(outcome.transcript, "box"), Contains(HasSubstr(refused)));
  const fs::path written = data / "自由レイアウト" / "0001 page-last.xlsx";
  EXPECT_THAT(Fields(outcome.transcript, "url"), ElementsAre(written.string()));
  EXPECT_EQ(NameCell(written), "佐藤 花子");
  // The history holds the waybill's entry: the recipient as typed.
  const std::string history = test_support::ReadBytes(data / "okridatast.vkr");
  EXPECT_NE(history.find(text::EncodeCp932("佐藤")), std::string::npos);
  fs::remove_all(out);
  fs::remove_all(hostile);
}

}  // namespace
}  // namespace tarvex::freelayout
