#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "forms/main/main_data/list_files.h"
#include "forms/main/window/folder_lock.h"
#include "platform/forms/operator_input.h"
#include "platform/program/program_end.h"
#include "tests/forms/main/window/main_window_fixture.h"
#include "tests/support/limited_child.h"
#include "tests/support/not_regular_file.h"

namespace tarvex::main_window::testing {
namespace {

using desktop::Answer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr char kCloseQuestion[] =
    "「×」の閉じるを使用すると、下記の住所データ類は保存しません　よろしいですか\r\r"
    "通常　(左上の)「閉じる」で処理を終了して下さい\r\r"
    "※(右上の)印字履歴は保存されます";

int LineCount(const std::string& bytes) {
  int lines = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++lines;
  return lines;
}

// The number at the start of settings record n.
std::string Record(const std::string& bytes, int n) {
  return bytes.substr((n - 1) * 20, 20);
}

TEST_F(MainWindowTest, StartUpFillsListsSettingsCodesAndHistory) {
  WriteFixtureFiles();
  OKURISagawa& main = Start();
  ASSERT_TRUE(main.IsLoaded());

  // Lists: the shipment list padded to 9 rows, the batch list with its corner colour.
  EXPECT_EQ(main.VSFlexGrid1->Rows(), 10);
  EXPECT_EQ(main.VSFlexGrid1->TextMatrix(1, 1), "Sender A");
  EXPECT_EQ(main.VSFlexGrid1->TextMatrix(2, 30), "帯12");
  EXPECT_EQ(main.VSFlexGrid9->Rows(), 2);
  EXPECT_EQ(main.VSFlexGrid9->TextMatrix(1, 41), "Item");
  EXPECT_EQ(main.VSFlexGrid9->ShownBackColor(0, 0), main_data::kBatchCorner);

  // Kept offsets and texts from their records; the unkept ones at their design value.
  EXPECT_EQ(main.kzNumber1->Value(), 5);
  EXPECT_EQ(main.kzNumber3->Value(), 12);
  EXPECT_EQ(main.kzNumber4->Value(), -7);
  EXPECT_EQ(main.kzNumber26->Value(), 3);
  EXPECT_EQ(main.kzNumber27->Value(), 8);
  EXPECT_EQ(main.kzNumber35->Value(), 0);
  EXPECT_EQ(main.kzNumber36->Value(), -2);
  EXPECT_EQ(main.kzNumber29->Text(), "0");
  EXPECT_EQ(main.kzText25->Text(), "00120-4-56789" + std::string(12, ' '));
  EXPECT_EQ(main.kzText26->Text(), "ABCDEFGHIJKLMNO" + std::string(15, ' '));

  // The carrier codes: tags, variables, tooltips, the Fukuyama texts.
  EXPECT_EQ(main.Label9->Tag(), "YO123");
  EXPECT_EQ(main.YamatoOriginCode, "YO123");
  EXPECT_EQ(main.Label9->ToolTipText(), "発店コード= YO123");
  EXPECT_EQ(main.Label39->Tag(), "FK77");
  EXPECT_EQ(main.FukuyamaOriginCode, "FK77");
  EXPECT_EQ(main.Label39->ToolTipText(), "発店コード= FK77");
  EXPECT_EQ(main.Label10->Tag(), "CUST9");
  EXPECT_EQ(main.YamatoCustomerCode, "CUST9");
  EXPECT_EQ(main.Label10->ToolTipText(), "");
  EXPECT_EQ(Program::Mailbox().BillingPhone, "03-1111-2222");
  EXPECT_EQ(Program::Mailbox().CompanyName, "ACME");

  // Code tables, the date, the history.
  EXPECT_EQ(main.VSFlexGrid4->Rows(), 16);
  EXPECT_EQ(main.VSFlexGrid5->Rows(), 10);
  EXPECT_EQ(main.VSFlexGrid6->Rows(), 6);
  EXPECT_EQ(main.kzDate1->Text(), "2010年03月05日");
  EXPECT_EQ(main.VSFlexGrid7->Rows(), 6);
  EXPECT_EQ(main.VSFlexGrid7->TextMatrix(3, 0), "1");
  EXPECT_EQ(main.VSFlexGrid7->TextMatrix(4, 2), "Recipient A");

  // The start values nothing loads.
  EXPECT_EQ(main.ClosedByButton, 0);
  EXPECT_EQ(main.kzText27->Text(), "");
  for (auto* check : {&main.Check1, &main.Check2, &main.Check3, &main.Check4})
    EXPECT_EQ((*check)->Value(), 1);
  EXPECT_EQ(main.Check5->Value(), 0);
  EXPECT_FALSE(main.Option1->Value() || main.Option2->Value() || main.Option3->Value());
  EXPECT_EQ(main.Label11->Caption(), "");
  EXPECT_EQ(main.ProgramFolder, files::ProgramFolder());
  EXPECT_THAT(desktop_.GetTranscript().Records(), IsEmpty());
}

TEST_F(MainWindowTest, FirstStartInAnEmptyFolderReportsNothing) {
  OKURISagawa& main = Start();
  ASSERT_TRUE(main.IsLoaded());
  EXPECT_EQ(main.VSFlexGrid1->Rows(), 10);
  EXPECT_EQ(main.VSFlexGrid9->Rows(), 1);
  EXPECT_EQ(main.VSFlexGrid7->Rows(), 3);
  EXPECT_EQ(main.kzNumber3->Value(), 0);
  // No code registered yet: the origin code labels show the bare prefix.
  EXPECT_EQ(main.Label9->ToolTipText(), "発店コード= ");
  EXPECT_EQ(main.Label39->ToolTipText(), "発店コード= ");
  EXPECT_THAT(desktop_.GetTranscript().Records(), IsEmpty());
  // Reading creates the settings file empty; the lock file exists and holds nothing.
  EXPECT_EQ(Snapshot(), (std::map<std::string, std::string>{{"okriichi.vkr", ""}, {"okuril.lan", ""}}));
}

TEST_F(MainWindowTest, CloseButtonKeepsSettingsAndListsAndTheRestartFindsThem) {
  WriteFixtureFiles();
  OKURISagawa& main = Start();
  main.kzNumber3->SetValue(25);  // kept in record 3
  main.kzNumber29->SetValue(9);  // Yu-Pack X: not kept
  main.VSFlexGrid7->SetTextMatrix(3, 2, "Changed");
  ASSERT_TRUE(forms::input::Click(*main.Command1));
  EXPECT_FALSE(main.IsLoaded());
  EXPECT_THAT(desktop_.GetTranscript().Records(), IsEmpty());  // no question

  const std::string settings = Read("okriichi.vkr");
  EXPECT_GE(settings.size(), 204u * 20);
  EXPECT_EQ(Record(settings, 3), "25" + std::string(18, ' '));
  EXPECT_EQ(Record(settings, 200), "YO123" + std::string(15, ' '));
  EXPECT_EQ(LineCount(Read("TOOKRIDD.vkr")), 9);  // the padded rows are kept too
  EXPECT_EQ(LineCount(Read("TOOKRIDD9.vkr")), 1);
  EXPECT_EQ(Read("okuril.lan"), std::string(20, ' '));
  EXPECT_NE(Read("okridatast.vkr").find("Changed"), std::string::npos);

  OKURISagawa& again = Start();
  EXPECT_EQ(again.kzNumber3->Value(), 25);
  EXPECT_EQ(again.kzNumber29->Value(), 0);
  EXPECT_EQ(again.VSFlexGrid1->TextMatrix(2, 1), "Sender B");
  EXPECT_EQ(again.kzText25->Text(), "00120-4-56789" + std::string(12, ' '));
}

// A list the program writes is a list it reads: 100,004 rows of one column (a 12 MB
// file), pasted and saved, all come back at the next start. A list file of 10 MB of bare
// line ends, ten million rows that no command of the program makes, is put aside at the
// start, which takes next to no memory for it (in a child under an address-space limit).
TEST_F(MainWindowTest, AListThePasteMakesLoadsWholeAndALineEndFloodIsPutAside) {
  constexpr int kRows = 100'004;
  std::string clip;
  for (int row = 1; row <= kRows; ++row) clip += "東京都千代田区丸の内" + std::to_string(row) + "\r\n";
  OKURISagawa& main = Start();
  desktop_.SetClipboardText(clip);
  main.VSFlexGrid1->Select(1, 1, 1, 1);
  main.Command4_Click();
  ASSERT_EQ(main.VSFlexGrid1->Rows(), kRows + 1);
  ASSERT_TRUE(forms::input::Click(*main.Command1));
  EXPECT_GT(fs::file_size(PathOf("TOOKRIDD.vkr")), 12'000'000u);

  desktop_.GetTranscript().Clear();
  OKURISagawa& again = Start();
  EXPECT_EQ(again.VSFlexGrid1->Rows(), kRows + 1);
  EXPECT_EQ(again.VSFlexGrid1->TextMatrix(kRows, 1), "東京都千代田区丸の内100004");
  EXPECT_EQ(again.VSFlexGrid1->TextMatrix(kRows, 0), "100004");
  EXPECT_THAT(Records("box"), IsEmpty());
  EXPECT_FALSE(fs::exists(PathOf("TOOKRIDD.vkr.bak")));
  Kill();

  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  const std::string flood(std::size_t{10} << 20, '\n');
  Write("TOOKRIDD.vkr", flood);
  const test_support::ChildEnd end = test_support::RunLimited(512, 60, [&] {
    OKURISagawa& flooded = Start();
    return flooded.VSFlexGrid1->Rows() == 10 && Read("TOOKRIDD.vkr.bak") == flood &&
           Records("box") == std::vector<std::string>{
                                 "none | ご案内 | TOOKRIDD.vkr を読めませんでした。元のファイルを TOOKRIDD.vkr.bak "
                                 "に残しました | ok | ok | ok | default"};
  });
  EXPECT_TRUE(end.passed) << end.how;
}

// A list or the history the start puts aside for want of memory is told so, that the
// operator knows the file under its .bak name comes back with more memory: the history
// larger than the memory left takes with its rows, judged from its size (sparse, unread),
// and a list whose rows the memory runs out for on the way. A history put aside for what
// it is, bare line ends past the rows a file of its size may make where the memory would
// hold more, is told as a damaged file. Each start runs in a child under an address-space
// limit of 1 GB, the list's limited further to what the child holds and a little more.
TEST_F(MainWindowTest, AFilePutAsideForWantOfMemoryIsToldSo) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  std::string list;
  for (int row = 1; row <= 100'000; ++row) list += ListLine({{1, "名前" + std::to_string(row)}, {48, "1"}});
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;
    std::uintmax_t size;      // the file, sparse beyond its bytes
    std::size_t headroomMiB;  // what the start may take beyond what the child holds; 0: the limit alone
    bool forMemory;           // told as put aside for want of memory
  };
  const Case cases[] = {
      {"a history larger than the memory left takes", "okridatast.vkr", "", std::uintmax_t{512} << 20, 0,
       true},
      {"a list whose rows the memory cannot hold", "TOOKRIDD.vkr", list, list.size(), (list.size() >> 20) + 4,
       true},
      {"a history of bare line ends", "okridatast.vkr", std::string(std::size_t{10} << 20, '\n'), 10u << 20,
       0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
    Write(c.file, c.bytes);
    fs::resize_file(PathOf(c.file), c.size);
    const std::string told = std::string(c.forMemory ? "メモリが足りないため " : "") + c.file +
                             " を読めませんでした。元のファイルを " + c.file + ".bak に残しました";
    const test_support::ChildEnd end = test_support::RunLimited(1024, 60, [&] {
      if (c.headroomMiB != 0) {
        Start();  // what every start takes once in a process is taken before the limit
        Kill();
        desktop_.GetTranscript().Clear();
        if (!test_support::LimitToHeldAnd(c.headroomMiB)) return false;
      }
      OKURISagawa& main = Start();
      std::string boxes;
      for (const std::string& box : Records("box")) boxes += box + "\n";
      Write("told.txt", boxes);
      return main.IsLoaded() && main.VSFlexGrid1->TextMatrix(1, 1).empty() && main.VSFlexGrid7->Rows() == 3;
    });
    EXPECT_TRUE(end.passed) << end.how;
    EXPECT_EQ(Read("told.txt"), "none | ご案内 | " + told + " | ok | ok | ok | default\n");
    EXPECT_FALSE(fs::exists(PathOf(c.file)));
    ASSERT_EQ(fs::file_size(PathOf(std::string(c.file) + ".bak")), c.size);
    if (!c.bytes.empty()) {
      EXPECT_TRUE(Read(std::string(c.file) + ".bak") == c.bytes);
    }
  }
}

TEST_F(MainWindowTest, CloseButtonLeavesTheShipmentListFileWhenTheListHasNoRows) {
  WriteFixtureFiles();
  const std::string before = Read("TOOKRIDD.vkr");
  OKURISagawa& main = Start();
  main.VSFlexGrid1->SetRows(1);
  main.VSFlexGrid9->SetRows(1);
  main.Command1_Click();
  EXPECT_FALSE(main.IsLoaded());
  EXPECT_EQ(Read("TOOKRIDD.vkr"), before);
  EXPECT_EQ(Read("TOOKRIDD9.vkr"), "");  // the batch list is written even empty
}

// Characters that code page 932 holds under more than one code, in the codes Windows
// writes (髙橋, 山﨑, ⅰ, ∵, ￢, №, ㈱), come back as they were.
TEST_F(MainWindowTest, ListsInWindowsCodesComeBackByteForByte) {
  std::string line = "\xFB\xFC\x8B\xB4\t\x8E\x52\xFA\xB1\t\xFA\x40\t\x81\xE6\t\x81\xCA\t\x87\x82\t\x87\x8A\t";
  for (int col = 8; col <= 50; ++col) line += " \t";
  line += " \r\n";
  std::string shipments = line;
  for (int row = 2; row <= 9; ++row) shipments += ListLine({});
  Write("TOOKRIDD.vkr", shipments);
  Write("TOOKRIDD9.vkr", line);
  OKURISagawa& main = Start();
  EXPECT_EQ(main.VSFlexGrid1->TextMatrix(1, 1), "髙橋");
  main.Command1_Click();
  EXPECT_FALSE(main.IsLoaded());
  EXPECT_EQ(Read("TOOKRIDD.vkr"), shipments);
  EXPECT_EQ(Read("TOOKRIDD9.vkr"), line);
}

TEST_F(MainWindowTest, EscapeClosesOnlyFromTheCloseButton) {
  OKURISagawa& main = Start();
  ASSERT_TRUE(forms::input::Key(*main.kzText1, 27));
  EXPECT_TRUE(main.IsLoaded());
  ASSERT_TRUE(forms::input::Key(*main.Command1, 13));
  EXPECT_TRUE(main.IsLoaded());
  ASSERT_TRUE(forms::input::Key(*main.Command1, 27));
  EXPECT_FALSE(main.IsLoaded());
  EXPECT_EQ(Read("okuril.lan"), std::string(20, ' '));
  EXPECT_TRUE(fs::exists(PathOf("TOOKRIDD9.vkr")));
}

TEST_F(MainWindowTest, CloseBoxAnsweredOtherThanYesKeepsEverything) {
  for (Answer answer : {Answer::No, Answer::Cancel}) {
    SCOPED_TRACE(static_cast<int>(answer));
    WriteFixtureFiles();
    OKURISagawa& main = Start();
    main.kzText6->SetText("typed");
    const auto before = Snapshot();
    desktop_.GetTranscript().Clear();
    desktop_.QueueAnswer(answer);
    EXPECT_TRUE(forms::input::CloseBox(main));
    EXPECT_TRUE(main.IsLoaded());
    EXPECT_EQ(main.kzText6->Text(), "typed");
    EXPECT_EQ(Snapshot(), before);
    const auto& records = desktop_.GetTranscript().Records();
    ASSERT_THAT(records, SizeIs(1));
    EXPECT_THAT(records[0].fields, ElementsAre("none", "ご案内", kCloseQuestion, "yes-no-cancel", "cancel",
                                               answer == Answer::No ? "no" : "cancel", "queued"));
    Kill();
  }
}

TEST_F(MainWindowTest, CloseBoxAnsweredYesWritesOnlyLockAndHistory) {
  WriteFixtureFiles();
  OKURISagawa& main = Start();
  main.kzNumber3->SetValue(25);
  main.VSFlexGrid7->SetTextMatrix(3, 2, "Changed");
  auto before = Snapshot();
  desktop_.QueueAnswer(Answer::Yes, "「×」の閉じる");
  EXPECT_TRUE(forms::input::CloseBox(main));
  EXPECT_FALSE(main.IsLoaded());
  auto after = Snapshot();
  EXPECT_EQ(after["okuril.lan"], std::string(20, ' '));
  EXPECT_NE(after["okridatast.vkr"].find("Changed"), std::string::npos);
  for (const char* kept : {"okriichi.vkr", "TOOKRIDD.vkr", "TOOKRIDD9.vkr"})
    EXPECT_EQ(after[kept], before[kept]);
  EXPECT_EQ(desktop_.UnusedAnswers(), 0u);
}

// The desktop's session ends (or a signal comes) while the close box's question is up: the
// question gets no answer and the window keeps what the close box keeps.
TEST_F(MainWindowTest, SessionEndingWhileTheCloseQuestionIsUpKeepsOnlyLockAndHistory) {
  struct Ended {};
  class EndingDesktop : public desktop::ScriptedDesktop {
   public:
    Answer ShowMessageBox(const desktop::MessageBoxRequest& request) override {
      ScriptedDesktop::ShowMessageBox(request);  // the box is up
      Program::Forms().EndSession();
      return Answer::Cancel;
    }
  };
  WriteFixtureFiles();
  OKURISagawa& main = Start();
  main.kzNumber3->SetValue(25);
  main.VSFlexGrid7->SetTextMatrix(3, 2, "Changed");
  auto before = Snapshot();
  EndingDesktop ending;
  desktop::ScopedDesktop installed(ending);
  Program::SetEndHandler([] { throw Ended{}; });
  EXPECT_THROW(forms::input::CloseBox(main), Ended);
  Program::SetEndHandler(nullptr);

  EXPECT_FALSE(main.IsLoaded());
  EXPECT_THAT(ending.GetTranscript().Records(), SizeIs(1));  // the question alone
  auto after = Snapshot();
  EXPECT_EQ(after["okuril.lan"], std::string(20, ' '));
  EXPECT_NE(after["okridatast.vkr"].find("Changed"), std::string::npos);
  for (const char* kept : {"okriichi.vkr", "TOOKRIDD.vkr", "TOOKRIDD9.vkr"})
    EXPECT_EQ(after[kept], before[kept]);
}

TEST_F(MainWindowTest, FailedSettingsSaveAsksAndCancelKeepsTheWindow) {
  fs::create_directory(PathOf("okriichi.vkr"));  // a file nobody can write
  OKURISagawa& main = Start();
  ASSERT_TRUE(main.IsLoaded());
  const auto before = Snapshot();

  desktop_.QueueAnswer(Answer::Cancel);
  main.Command1_Click();
  EXPECT_TRUE(main.IsLoaded());
  EXPECT_EQ(main.ClosedByButton, 0);
  EXPECT_EQ(Snapshot(), before);  // no list, no lock record, no history
  auto records = desktop_.GetTranscript().Records();
  ASSERT_THAT(records, SizeIs(1));
  EXPECT_THAT(records[0].fields,
              ElementsAre("none", "ご案内", "保存できませんでした\r\r" + main.MainSettingsPath.string(),
                          "ok-cancel", "cancel", "cancel", "queued"));

  // A later close box asks its question again, as the button did not close.
  desktop_.QueueAnswer(Answer::No, "「×」");
  EXPECT_TRUE(forms::input::CloseBox(main));
  EXPECT_TRUE(main.IsLoaded());

  desktop_.QueueAnswer(Answer::Ok, "保存できませんでした");
  main.Command1_Click();
  EXPECT_FALSE(main.IsLoaded());
  EXPECT_TRUE(fs::is_directory(PathOf("okriichi.vkr")));
  EXPECT_TRUE(fs::exists(PathOf("TOOKRIDD.vkr")));
  EXPECT_TRUE(fs::exists(PathOf("TOOKRIDD9.vkr")));
  EXPECT_EQ(Read("okuril.lan"), std::string(20, ' '));
  EXPECT_EQ(desktop_.UnusedAnswers(), 0u);
}

TEST_F(MainWindowTest, FailedHistorySaveIsReportedAndTheProgramEnds) {
  OKURISagawa& main = Start();
  fs::create_directory(PathOf("okridatast.vkr"));  // appears while the program runs
  desktop_.QueueAnswer(Answer::Yes);
  EXPECT_TRUE(forms::input::CloseBox(main));
  EXPECT_FALSE(main.IsLoaded());
  const auto& records = desktop_.GetTranscript().Records();
  ASSERT_THAT(records, SizeIs(2));
  EXPECT_THAT(records[1].fields,
              ElementsAre("none", "ご案内", "保存できませんでした\r\r" + main.PrintHistoryPath.string(), "ok",
                          "ok", "ok", "default"));
  EXPECT_EQ(Read("okuril.lan"), std::string(20, ' '));
}

TEST_F(MainWindowTest, SecondProgramOnTheSameFolderIsRefused) {
  WriteFixtureFiles();
  const auto before = Snapshot();
  {
    // Another program holds the folder.
    const int fd = ::open(PathOf("okuril.lan").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    OKURISagawa& main = Start();
    EXPECT_FALSE(main.IsLoaded());
    const auto& records = desktop_.GetTranscript().Records();
    ASSERT_THAT(records, SizeIs(1));
    EXPECT_THAT(records[0].fields,
                ElementsAre("none", "ご案内", "このデータフォルダは使用中です", "ok", "ok", "ok", "default"));
    ::close(fd);
  }
  auto after = Snapshot();
  after.erase("okuril.lan");  // made by the other program
  EXPECT_EQ(after, before);

  // Once it has gone, the folder is free; a running window holds it in turn, and a
  // killed one leaves it free.
  OKURISagawa& main = Start();
  EXPECT_TRUE(main.IsLoaded());
  std::unique_ptr<FolderLock> lock;
  EXPECT_EQ(FolderLock::Take(PathOf("okuril.lan"), lock), FolderLock::Outcome::kBusy);
  Kill();
  EXPECT_EQ(FolderLock::Take(PathOf("okuril.lan"), lock), FolderLock::Outcome::kTaken);
  lock.reset();
  EXPECT_TRUE(Start().IsLoaded());
}

// The lists, the history and the settings met as a FIFO or as a link to a device are
// never read: the start neither waits nor floods. Each list and the history is told and
// put aside as an unreadable one is, moved as it is (it cannot be copied); the settings
// are taken as unreadable settings are: the boxes keep their start values, and the Close
// button's save of them fails as there, leaving the FIFO or the link in place. The run
// is a child limited in time and memory; what it was told is kept in a file.
TEST_F(MainWindowTest, DataFilesThatAreNotRegularFilesAreNeverRead) {
  const char* const names[] = {"TOOKRIDD.vkr", "TOOKRIDD9.vkr", "okridatast.vkr", "okriichi.vkr"};
  for (const test_support::NotRegular kind : test_support::kEachNotRegular) {
    SCOPED_TRACE(test_support::Describe(kind));
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
    for (const char* name : names) ASSERT_TRUE(test_support::MakeNotRegular(kind, PathOf(name)));
    const test_support::ChildEnd end = test_support::RunLimited(test_support::AddressSpaceMiB(512), 30, [&] {
      OKURISagawa& main = Start();
      const bool started = main.IsLoaded() && main.kzNumber3->Value() == 0 && main.kzText25->Text().empty();
      desktop_.QueueAnswer(Answer::Ok, "保存できませんでした");
      main.Command1_Click();
      std::string told;
      for (const std::string& box : Records("box")) told += box + "\n";
      Write("told.txt", told);
      return started && !main.IsLoaded();
    });
    ASSERT_TRUE(end.passed) << end.how;
    std::string expected;
    for (const char* name : {"TOOKRIDD.vkr", "TOOKRIDD9.vkr", "okridatast.vkr"}) {
      expected += std::string("none | ご案内 | ") + name + " を読めませんでした。元のファイルを " + name +
                  ".bak に残しました | ok | ok | ok | default\n";
    }
    expected += "none | ご案内 | 保存できませんでした\r\r" + PathOf("okriichi.vkr").string() +
                " | ok-cancel | cancel | ok | queued\n";
    EXPECT_EQ(Read("told.txt"), expected);
    for (const char* name : {"TOOKRIDD.vkr.bak", "TOOKRIDD9.vkr.bak", "okridatast.vkr.bak", "okriichi.vkr"})
      EXPECT_TRUE(test_support::IsStill(kind, PathOf(name))) << name;
    // The Close button and the unload wrote the lists and the history anew.
    for (const char* name : {"TOOKRIDD.vkr", "TOOKRIDD9.vkr", "okridatast.vkr"})
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(PathOf(name)))) << name;
  }
}

// A lock file that is a FIFO or a link to a device is not waited on, and no lock record
// is ever written into it: the folder is not worked on, as one that cannot be locked.
TEST_F(MainWindowTest, ALockFileThatIsNotARegularFileKeepsTheFolderUnused) {
  for (const test_support::NotRegular kind : test_support::kEachNotRegular) {
    SCOPED_TRACE(test_support::Describe(kind));
    fs::remove(PathOf("okuril.lan"));
    ASSERT_TRUE(test_support::MakeNotRegular(kind, PathOf("okuril.lan")));
    const test_support::ChildEnd end = test_support::RunLimited(test_support::AddressSpaceMiB(512), 30, [&] {
      const bool refused = !Start().IsLoaded();
      std::string told;
      for (const std::string& box : Records("box")) told += box + "\n";
      Write("told.txt", told);
      return refused;
    });
    ASSERT_TRUE(end.passed) << end.how;
    EXPECT_EQ(Read("told.txt"), "none | ご案内 | このデータフォルダをロックできませんでした\r\r" +
                                    PathOf("okuril.lan").string() + " | ok | ok | ok | default\n");
    EXPECT_TRUE(test_support::IsStill(kind, PathOf("okuril.lan")));
  }
}

TEST_F(MainWindowTest, ResizeFitsTheListsAndTheHistory) {
  OKURISagawa& main = Start();
  main.SetWidth(18000);
  main.SetHeight(11900);
  EXPECT_EQ(main.VSFlexGrid1->Width(), 17750);
  EXPECT_EQ(main.VSFlexGrid1->Height(), 11900 - main.VSFlexGrid1->Top() - 600);
  EXPECT_EQ(main.VSFlexGrid7->Width(), 18000 - 12105 - 250);
  main.SetWidth(13000);
  EXPECT_EQ(main.VSFlexGrid1->Width(), 12750);
  EXPECT_EQ(main.VSFlexGrid7->Width(), 645);
  main.SetWidth(1000);  // too narrow: the list keeps its width, the history refuses a negative one
  EXPECT_EQ(main.VSFlexGrid1->Width(), 12750);
  EXPECT_EQ(main.VSFlexGrid7->Width(), 645);
  const auto& list = *main.VSFlexGrid1;
  const auto& batch = *main.VSFlexGrid9;
  EXPECT_EQ(std::vector<int>({batch.Left(), batch.Top(), batch.Width(), batch.Height()}),
            std::vector<int>({list.Left(), list.Top(), list.Width(), list.Height()}));
}

}  // namespace
}  // namespace tarvex::main_window::testing
