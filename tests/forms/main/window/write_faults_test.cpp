// Every file the program writes, saved the way the operator saves it while the disk
// fails or the process is killed at each step of the save: each file is left as it was
// or as the save makes it, whole, and a failure is told to the operator by the writer's
// own message.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "forms/postcode/rebuild.h"
#include "platform/files/fault.h"
#include "tests/forms/main/window/main_window_fixture.h"

namespace tarvex::main_window::testing {
namespace {

const fs::path kScenarios = fs::path(TARVEX_TEST_DATA) / "scenarios";

// How the operator saves, and what each file that save writes says when it fails, as
// the transcript shows it ("{DATA}" and "{OUT}" are the folders, "{ERROR}" the reason).
struct Saving {
  const char* name;
  const char* script;
  std::vector<const char*> messages;
  // The save replaces its file through a rename; an append writes into the file itself.
  bool renames = true;
};

const Saving kSavings[] = {
    {"Lists_settings_and_history_at_the_close_button",
     "type OKURISagawa.kzNumber3 \"25\"\n"
     "type OKURISagawa.kzText25 \"ACC-9\"\n"
     "click OKURISagawa.Command1\n",
     {"保存できませんでした\\r\\r{DATA}/okriichi.vkr", "保存できませんでした\\r\\r{DATA}/TOOKRIDD.vkr",
      "保存できませんでした\\r\\r{DATA}/TOOKRIDD9.vkr", "保存できませんでした\\r\\r{DATA}/okridatast.vkr"}},
    {"Saved_list",
     "answer yes \"保存をしますか\"\n"
     "file \"saved.VKR\"\n"
     "click OKURISagawa.Command57\n",
     {"保存できませんでした\\r\\r{DATA}/saved.VKR"}},
    {"Temporary_save",
     "type OKURISagawa.kzText1 \"530-0000\"\n"
     "type OKURISagawa.kzText6 \"大阪商店\"\n"
     "click OKURISagawa.Command3\n",
     {"一時保存できませんでした\\r\\r{DATA}/okri.vkr: {ERROR}"}},
    {"Designation_defaults",
     "click OKURISagawa.Label19\n"
     "tick Tookurijyou.Check2\n"
     "answer yes \"現在の設定を保存しますか\"\n"
     "click Tookurijyou.Command8\n",
     {"保存できませんでした\\r\\r{DATA}/takyukn.vkr"}},
    {"Postcode_file_list",
     "click OKURISagawa.Command29\n"
     "click TUUbin.Command2\n",
     {"ファイル一覧を保存できません\\r\\r{DATA}/ubin/ubindd.vkr"}},
    {"Postcode_dictionary",
     "click OKURISagawa.Command29\n"
     "input \"473016\"\n"
     "answer yes \"〒辞書を作成しますか\"\n"
     "click TUUbin.Label7\n",
     {"辞書を書き込めません\\r\\r{DATA}/ubin/vkrubin.dic"}},
    {"Online_csv",
     "type OKURISagawa.kzText6 \"大阪商店\"\n"
     "answer yes \"ＣＳＶで新規に処理しますか\"\n"
     "click OKURISagawa.Command34\n",
     {"ＣＳＶを書き込めませんでした\\r\\r{DATA}/送りＣＳＶ.csv"}},
    {"Online_csv_appended",
     "type OKURISagawa.kzText6 \"大阪商店\"\n"
     "answer yes \"ＣＳＶに追記処理しますか\"\n"
     "click OKURISagawa.Command32\n",
     {"ＣＳＶを書き込めませんでした\\r\\r{DATA}/送りＣＳＶ.csv"},
     false},
    {"History_report_and_its_margins",
     "pick OKURISagawa.VSFlexGrid7 12 2\n"
     "input \"12.5\"\n"
     "input \"10\"\n"
     "answer yes \"用紙方向は横でよろしいですか\"\n"
     "printer \"PDFファイル\"\n"
     "click OKURISagawa.Command43\n",
     {"保存できませんでした\\r\\r{DATA}/yousiic.vkr",
      "印字できませんでした\\r\\r{OUT}/0001 送り状印字　出力日=2010年03月01日.pdf",
      "印字できませんでした\\r\\r{OUT}/0001 送り状印字　出力日=2010年03月01日.json"}},
    {"Waybill_and_its_printer_name",
     "type OKURISagawa.kzText14 \"佐藤花子\"\n"
     "type OKURISagawa.kzText7 \"山田太郎\"\n"
     "answer no \"クール伝票ですか\"\n"
     "printer \"PDFファイル\"\n"
     "click OKURISagawa.Command8\n"
     "click OKURIyamato2.prp\n",
     {"保存できませんでした\\r\\r{DATA}/vkrkuromepr.vkr", "印字できませんでした\\r\\r{OUT}/0001 ヤマト運輸.pdf",
      "印字できませんでした\\r\\r{OUT}/0001 ヤマト運輸.json"}},
};

// Files of the folders by their path inside them ("out/" for the output folder), with
// their bytes.
using Files = std::map<std::string, std::string>;

bool Temporary(const std::string& name) {
  return name.find(".saving.") != std::string::npos;
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// A PDF without the moment it was made, which is all that differs between two prints of
// the same page.
std::string WithoutDate(std::string bytes) {
  for (const std::string key : {"/CreationDate (", "/ModDate ("}) {
    const std::size_t at = bytes.find(key);
    if (at == std::string::npos) continue;
    const std::size_t end = bytes.find(')', at);
    if (end != std::string::npos) bytes.erase(at + key.size(), end - at - key.size());
  }
  return bytes;
}

class WriteFaultTest : public MainWindowTest, public ::testing::WithParamInterface<Saving> {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    base_ = test_support::FreshFolderBeside(folder_, "_base");
    out_ = test_support::FreshFolderBeside(folder_, "_out");
    fs::copy(kScenarios / "data", base_, fs::copy_options::recursive);
    fs::copy_file(kScenarios / "history" / "okridatast.vkr", base_ / "okridatast.vkr",
                  fs::copy_options::overwrite_existing);
    const postcode::RebuildResult built = postcode::RebuildDictionary(
        base_ / "ubin" / "Ken_all.csv", base_ / "ubin" / "vkrubin.dic", Edition::Tarvex);
    ASSERT_EQ(built.status, postcode::RebuildStatus::Done) << built.error;
    // Earlier saves of every file, so that a failure has something to keep; the printer-name
    // file shorter than a record, so that it names no printer yet.
    for (const char* name :
         {"okri.vkr", "takyukn.vkr", "saved.VKR", "送りＣＳＶ.csv", "yousiic.vkr", "ubin/ubindd.vkr"})
      std::ofstream(base_ / name, std::ios::binary) << std::string(1000, 'o');
    std::ofstream(base_ / "vkrkuromepr.vkr", std::ios::binary) << std::string(100, 'o');
    // A first start fills what every start would (the class registry).
    Run(base_, "");
    ClearOutput();
    before_ = Contents(base_);
    clean_ = Clean();
  }

  void TearDown() override {
    files::ClearFault();
    fs::remove_all(base_);
    fs::remove_all(out_);
    MainWindowTest::TearDown();
  }

  play::Outcome Run(const fs::path& data, const std::string& script) {
    play::Options options;
    options.data = data;
    options.out = out_;
    options.today = desktop::Date{2010, 3, 5};
    return play::Play(options, script, kScenarios, StartProgram);
  }

  void ClearOutput() {
    fs::remove_all(out_);
    fs::create_directories(out_);
  }

  // A fresh copy of the folder before the save.
  void Restore() {
    fs::remove_all(folder_);
    fs::copy(base_, folder_, fs::copy_options::recursive);
    ClearOutput();
  }

  Files Contents(const fs::path& data) const {
    Files files;
    for (const auto& [root, prefix] : {std::pair{data, std::string()}, std::pair{out_, std::string("out/")}}) {
      for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = test_support::ReadBytes(entry.path());
        files[prefix + fs::relative(entry.path(), root).string()] =
            entry.path().extension() == ".pdf" ? WithoutDate(bytes) : bytes;
      }
    }
    return files;
  }

  // The folders after the save went through.
  Files Clean() {
    Restore();
    const play::Outcome outcome = Run(folder_, GetParam().script);
    EXPECT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;
    for (const std::string& text : BoxTexts(outcome.transcript)) EXPECT_FALSE(Message(text, 0)) << text;
    return Contents(folder_);
  }

  // Which of the saving's messages the text is, counted from 1; 0 for none.
  std::size_t Message(const std::string& text, int error) const {
    const std::vector<const char*>& messages = GetParam().messages;
    for (std::size_t n = 0; n < messages.size(); ++n) {
      std::string expected = Replace(messages[n], "{DATA}", folder_.string());
      expected = Replace(expected, "{OUT}", out_.string());
      expected = Replace(expected, "{ERROR}", error != 0 ? std::strerror(error) : "");
      if (text == expected) return n + 1;
    }
    return 0;
  }

  // Every file is as it was before the save or as the save makes it, whole; temporary
  // files are checked apart.
  void ExpectOldOrNew(const Files& now, const std::string& where) const {
    std::set<std::string> names;
    for (const Files* files : {&before_, &clean_, &now}) {
      for (const auto& [name, bytes] : *files) names.insert(name);
    }
    for (const std::string& name : names) {
      if (Temporary(name)) continue;
      const auto find = [&name](const Files& files) {
        const auto it = files.find(name);
        return it == files.end() ? std::string("<none>") : it->second;
      };
      const std::string bytes = find(now);
      EXPECT_TRUE(bytes == find(before_) || bytes == find(clean_))
          << where << ": " << name << " is neither the old file nor the new one (" << bytes.size() << " bytes)";
    }
  }

  fs::path base_;
  fs::path out_;
  Files before_;
  Files clean_;
};

const files::FaultPoint kPoints[] = {files::FaultPoint::kWrite, files::FaultPoint::kSync,
                                     files::FaultPoint::kRename};
const char* const kPointNames[] = {"write", "sync", "rename"};

// Each step of the save, the first time it is reached, then the second ..., fails as a
// full or broken disk fails it, until the save no longer reaches that step.
TEST_P(WriteFaultTest, AFailedStepLeavesEveryFileOldOrNewAndTellsTheOperator) {
  std::set<std::size_t> told;
  for (std::size_t p = 0; p < std::size(kPoints); ++p) {
    for (const int error : {ENOSPC, EIO}) {
      int nth = 1;
      for (;; ++nth) {
        ASSERT_LT(nth, 50) << "the save never ends";
        const std::string where = std::string(kPointNames[p]) + ":" + std::to_string(nth) + ":" + std::strerror(error);
        Restore();
        files::InjectFault({kPoints[p], nth, error});
        const play::Outcome outcome = Run(folder_, GetParam().script);
        files::ClearFault();
        const Files now = Contents(folder_);
        std::size_t messages = 0;
        for (const std::string& text : BoxTexts(outcome.transcript)) {
          if (const std::size_t n = Message(text, error)) {
            told.insert(n);
            ++messages;
          }
        }
        if (messages == 0 && now == clean_) break;  // the save never reached that step
        ExpectOldOrNew(now, where);
        for (const auto& [name, bytes] : now) EXPECT_FALSE(Temporary(name)) << where << ": " << name << " left";
        EXPECT_GT(messages, 0u) << where << ": nothing told\n" << outcome.transcript;
      }
      // Every save writes a record file: each step is reached at least once, but the
      // rename of a save that appends.
      EXPECT_EQ(nth > 1, kPoints[p] != files::FaultPoint::kRename || GetParam().renames)
          << kPointNames[p] << " reached " << nth - 1 << " times";
    }
  }
  EXPECT_EQ(told.size(), GetParam().messages.size()) << "a file of the save never failed";
}

// The process is killed at each step instead: the files are old or new, whole, and the
// next start removes what the save left half written.
TEST_P(WriteFaultTest, AKillAtAnyStepLeavesEveryFileOldOrNew) {
  for (std::size_t p = 0; p < std::size(kPoints); ++p) {
    int nth = 1;
    for (;; ++nth) {
      ASSERT_LT(nth, 50) << "the save never ends";
      const std::string where = std::string(kPointNames[p]) + ":" + std::to_string(nth) + ":kill";
      Restore();
      // A fork: the child saves and is killed at the step, or ends when it never reaches it.
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        files::InjectFault({kPoints[p], nth, 0});
        Run(folder_, GetParam().script);
        std::_Exit(0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        EXPECT_EQ(Contents(folder_), clean_) << where;
        break;
      }
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << where << ": " << status;
      ExpectOldOrNew(Contents(folder_), where);
      ClearOutput();
      Run(folder_, "");
      for (const auto& [name, bytes] : Contents(folder_)) EXPECT_FALSE(Temporary(name)) << where << ": " << name;
    }
    EXPECT_EQ(nth > 1, kPoints[p] != files::FaultPoint::kRename || GetParam().renames)
        << kPointNames[p] << " reached " << nth - 1 << " times";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, WriteFaultTest, ::testing::ValuesIn(kSavings),
                         [](const ::testing::TestParamInfo<Saving>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tarvex::main_window::testing
