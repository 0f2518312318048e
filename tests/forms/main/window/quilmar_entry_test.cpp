// quilmar's entry panel beside tarvex's: the address check, the block operations, the
// designation, the temporary save, the online CSV and its view, and the designation
// dialog's defaults file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "forms/designation/tookurijyou.h"
#include "forms/postcode/postcode_record.h"
#include "platform/files/keyed_pair_record.h"
#include "platform/forms/operator_input.h"
#include "tests/support/limited_child.h"
#include "tests/forms/main/window/main_window_fixture.h"

namespace tarvex::main_window::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const fs::path kScripts = fs::path(TARVEX_TEST_DATA) / "scenarios" / "quilmar";

class QuilmarEntryTest : public MainWindowTest {
 protected:
  play::Outcome Play(const std::string& script, Edition edition) { return PlayAs(edition, kScripts, script); }

  // A dictionary in the edition's record layout (quilmar 57 bytes, tarvex 79).
  void WriteDictionary(Edition edition) const {
    fs::create_directories(PathOf("ubin"));
    const std::pair<const char*, const char*> records[] = {{"0600000", "北海道札幌市中央区"},
                                                           {"1000005", "東京都千代田区丸の内"},
                                                           {"5300001", "大阪府大阪市北区"},
                                                           {"9990000", "ﾃｽﾄ市"}};
    std::string bytes;
    for (const auto& [code, address] : records) {
      bytes += postcode::PostcodeRecord{code, address}.Encode(postcode::PostcodeRecord::AddressLength(edition));
    }
    Write("ubin/vkrubin.dic", bytes);
  }
};

// The sender's address check mark after the postcode is written, in both editions.
TEST_F(QuilmarEntryTest, AddressCheckSideBySide) {
  constexpr forms::Color kDesign = forms::Rgb(192, 255, 192);
  constexpr forms::Color kWhole = forms::Rgb(220, 255, 220);
  constexpr forms::Color kBoth = forms::Rgb(180, 255, 180);
  constexpr forms::Color kOne = forms::Rgb(255, 255, 180);
  constexpr forms::Color kNeither = forms::Rgb(255, 150, 150);
  constexpr forms::Color kNotFound = forms::Rgb(255, 220, 230);
  struct Case {
    const char* code;
    const char* line1;
    const char* search;
    const char* tarvexCaption;
    forms::Color tarvexColor;
    const char* quilmarCaption;
    forms::Color quilmarColor;
  };
  const Case cases[] = {
      {"100-0005", "千代田区丸ノ内", "", "△ 東京都千代田区丸の内", kOne, "〇 東京都千代田区丸の内", kBoth},
      {"100-0005", "千代田区丸ノ内", "x", "", kDesign, "〇 東京都千代田区丸の内", kBoth},
      {"100-0005", "丸ノ内", "", "× 東京都千代田区丸の内", kNeither, "△ 東京都千代田区丸の内", kOne},
      {"100-0005", "丸ノ内", "x", "", kDesign, "△ 東京都千代田区丸の内", kOne},
      {"100-0005", "千代田区丸の内", "", "〇 東京都千代田区丸の内", kBoth, "〇 東京都千代田区丸の内", kBoth},
      {"100-0005", "中央区", "", "× 東京都千代田区丸の内", kNeither, "× 東京都千代田区丸の内", kNeither},
      {"060-0000", "札幌市中央区北1条西", "", "〇 北海道札幌市中央区", kBoth, "〇 北海道札幌市中央区", kBoth},
      {"530-0001", "大阪府大阪市北区梅田", "", "◎ 大阪府大阪市北区", kWhole, "◎ 大阪府大阪市北区", kWhole},
      {"100-0005", "", "", "", kDesign, "", kDesign},
      {"100-0009", "千代田区", "", "  (該当なし)", kNotFound, "  (該当なし)", kNotFound},
      {"100-0009", "千代田区", "x", "", kDesign, "  (該当なし)", kNotFound},
      {"999-0000", "ﾃｽﾄ市", "", "ﾃｽﾄ市", kDesign, "ﾃｽﾄ市", kDesign},
  };
  for (const Edition edition : {Edition::Tarvex, Edition::Quilmar}) {
    const bool quilmar = edition == Edition::Quilmar;
    Program::SetEdition(edition);
    WriteDictionary(edition);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(quilmar ? "quilmar " : "tarvex ") + c.code + " " + c.line1 + " [" + c.search + "]");
      OKURISagawa& main = Start();
      main.kzText22->SetText(c.search);
      main.kzText3->SetText(c.line1);
      main.kzText1->SetText(c.code);
      EXPECT_EQ(main.Label13->Caption(), quilmar ? c.quilmarCaption : c.tarvexCaption);
      EXPECT_EQ(main.Label13->BackColor(), quilmar ? c.quilmarColor : c.tarvexColor);
      Kill();
    }
  }
}

TEST_F(QuilmarEntryTest, EntryPanelTools) {
  Play("entry_panel.play", Edition::Quilmar);
}

TEST_F(QuilmarEntryTest, AddressCheckAndSearchByCode) {
  WriteDictionary(Edition::Quilmar);
  Play("address_check.play", Edition::Quilmar);
  WriteDictionary(Edition::Tarvex);
  Play("address_check_tarvex.play", Edition::Tarvex);
}

TEST_F(QuilmarEntryTest, DesignationWithoutAmountQuestionOrRule) {
  const play::Outcome outcome = Play("designation.play", Edition::Quilmar);
  EXPECT_THAT(outcome.transcript, Not(HasSubstr("input\t")));
  Play("designation_tarvex.play", Edition::Tarvex);
}

TEST_F(QuilmarEntryTest, TemporarySaveKeepsRecordsOneToTwentyTwo) {
  std::string old(50 * 200, ' ');
  old.replace(22 * 200, 3, "ABC");
  old.replace(23 * 200, 3, "DEF");
  Write("okri.vkr", old);
  Play("temporary_save.play", Edition::Quilmar);
  const std::string bytes = Read("okri.vkr");
  ASSERT_EQ(bytes.size(), 10000u);
  EXPECT_EQ(bytes.substr(4400), std::string(5600, ' '));
  const auto record = [&bytes](int n) { return text::DecodeCp932(bytes.substr((n - 1) * 200, 200)); };
  EXPECT_EQ(record(1), "100-0005" + std::string(192, ' '));
  EXPECT_EQ(record(2), std::string(200, ' '));
  EXPECT_TRUE(record(3).starts_with("東京都千代田区丸の内 "));
  EXPECT_TRUE(record(21).starts_with("品名6 "));
  EXPECT_TRUE(record(22).starts_with("=2010年03月05日数(1) "));

  Play("temporary_save_tarvex.play", Edition::Tarvex);
  EXPECT_TRUE(Read("okri.vkr").substr(22 * 200).starts_with(text::EncodeCp932("ｶﾅ ")));
}

// A desktop that looks at the CSV view whenever a message box comes up.
class WatchingDesktop : public desktop::ScriptedDesktop {
 public:
  std::function<void()> onBox;
  desktop::Answer ShowMessageBox(const desktop::MessageBoxRequest& request) override {
    if (onBox) onBox();
    return ScriptedDesktop::ShowMessageBox(request);
  }
};

TEST_F(QuilmarEntryTest, OnlineCsvShowsTheFileBeforeItsQuestion) {
  Play("csv.play", Edition::Quilmar);

  WatchingDesktop watching;
  desktop::ScopedDesktop installed(watching);
  Program::SetEdition(Edition::Quilmar);
  OKURISagawa& main = Start();
  std::vector<std::string> seen;
  watching.onBox = [&main, &seen] {
    const grid::GridControl& view = *main.VSFlexGrid11;
    seen.push_back(std::string(view.Visible() ? "shown " : "hidden ") + std::to_string(view.Rows()) + " " +
                   std::string(view.TextMatrix(0, 0)) + " " + std::string(view.TextMatrix(0, 23)));
  };
  watching.QueueAnswer(desktop::Answer::No);
  main.WriteOnlineCsv(true);
  EXPECT_THAT(seen, ::testing::ElementsAre("shown 1 ★発送人 5000"));
  EXPECT_FALSE(main.VSFlexGrid11->Visible());
}

// 追加CSV出力 adds its line at the end of a file of any size without reading it, in both
// editions: a file larger than any reader of the program takes whole but the import
// (sparse, 300 MB) keeps its bytes before the line, which follows them. quilmar's view shows the file within the read budget: one too
// large from its size, or whose rows take more than it while they are made (short lines,
// each a row), is not shown and says so, and the append goes on. Each append runs in a
// child whose address space holds little more than the program: reading the file would
// not fit.
TEST_F(QuilmarEntryTest, AnAppendKeepsAFileOfAnySizeAndAViewTooLargeSaysSo) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  constexpr off_t kPastTheOldLimit = off_t{300} << 20;
  const std::string head = text::EncodeCp932("★発送人,先頭の行,\r\n");
  const std::string tail = text::EncodeCp932("★発送人,最後の行,\r\n");
  // Bare line ends: each an empty row, which takes more than 16 times its byte.
  const std::string shortLines(6'000'000, '\n');
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    bool shown;
    std::size_t mib;  // the address space the append may take beside the program's
  };
  const Case cases[] = {
      {"a sparse file larger than the view shows",
       [&](const fs::path& path) {
         Write("送りＣＳＶ.csv", head);
         ASSERT_EQ(truncate(path.c_str(), kPastTheOldLimit), 0);
         std::ofstream file(path, std::ios::binary | std::ios::in | std::ios::out);
         file.seekp(kPastTheOldLimit - static_cast<off_t>(tail.size()));
         file << tail;
       },
       false, 64},
      {"rows past the budget", [&](const fs::path&) { Write("送りＣＳＶ.csv", head + shortLines + tail); }, false,
       512},
      {"a file the view shows", [&](const fs::path&) { Write("送りＣＳＶ.csv", head + tail); }, true, 64},
  };
  const fs::path path = PathOf("送りＣＳＶ.csv");
  const std::string csvBox = " | ご案内 | ＣＳＶが大きすぎるため表示できません\r\r" + path.string() + " | ok | ok | ok | queued";
  const std::string question = " | ご案内 現在の内容を表示しています | ＣＳＶに追記処理しますか\r\r保存名 = " +
                               path.string() + " | yes-no-cancel | yes | yes | queued";
  for (const Edition edition : {Edition::Tarvex, Edition::Quilmar}) {
    const bool quilmar = edition == Edition::Quilmar;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(quilmar ? "quilmar, " : "tarvex, ") + c.what);
      fs::remove(path);
      c.make(path);
      const auto size = static_cast<std::size_t>(fs::file_size(path));
      const test_support::ChildEnd end = test_support::RunLimited(test_support::AddressSpaceMiB(4096), 60, [&] {
        Program::SetEdition(edition);
        OKURISagawa& main = Start();
        Write("line.csv", text::EncodeCp932(main.OnlineCsvLine(true)));
        if (quilmar && !c.shown) desktop_.QueueAnswer(desktop::Answer::Ok);
        desktop_.QueueAnswer(desktop::Answer::Yes);
        if (!test_support::LimitToHeldAnd(c.mib)) return false;
        if (!forms::input::Click(*main.Command32)) return false;
        std::string told;
        for (const std::string& box : Records("box")) told += box + "\n";
        Write("told.txt", told);
        // quilmar's view hidden again, showing the file's two lines or nothing.
        return !quilmar || (!main.VSFlexGrid11->Visible() && main.VSFlexGrid11->Rows() == (c.shown ? 2 : 0));
      });
      ASSERT_TRUE(end.passed) << end.how;
      EXPECT_EQ(Read("told.txt"), (quilmar && !c.shown ? "none" + csvBox + "\n" : "") + "none" + question + "\n");
      // The bytes before stay; the line follows them.
      const std::string line = Read("line.csv");
      ASSERT_EQ(fs::file_size(path), size + line.size());
      std::ifstream file(path, std::ios::binary);
      std::string before(head.size(), '\0');
      std::string after(tail.size() + line.size(), '\0');
      file.read(before.data(), static_cast<std::streamsize>(before.size()));
      file.seekg(static_cast<std::streamoff>(size - tail.size()));
      file.read(after.data(), static_cast<std::streamsize>(after.size()));
      EXPECT_EQ(before, head);
      EXPECT_EQ(after, tail + line);
    }
  }
  fs::remove(path);
}

TEST_F(QuilmarEntryTest, DesignationDefaultsWhereDor00wSays) {
  files::KeyedPairRecord named;
  named.key = "仕入";
  named.text1 = "C:\\dvwinv5\\";
  files::KeyedPairRecord other;
  other.key = "売上";
  other.text1 = "C:\\other\\";
  Write("dor00w.vkr", other.Encode() + named.Encode());
  fs::create_directories(PathOf("dvwinv5"));
  Play("defaults.play", Edition::Quilmar);
  const std::string stored = Read("dvwinv5/takyukn.vkr");
  ASSERT_EQ(stored.size(), 8u * 410);
  for (int n = 2; n <= 8; ++n) EXPECT_EQ(stored.substr((n - 1) * 410, 10), "0" + std::string(9, ' ')) << n;
  EXPECT_FALSE(fs::exists(PathOf("takyukn.vkr")));

  fs::remove(PathOf("dor00w.vkr"));
  Play("defaults.play", Edition::Quilmar);
  EXPECT_EQ(fs::file_size(PathOf("dor00w.vkr")), 0u);
  EXPECT_EQ(fs::file_size(PathOf("takyukn.vkr")), 8u * 410);
}

}  // namespace
}  // namespace tarvex::main_window::testing
