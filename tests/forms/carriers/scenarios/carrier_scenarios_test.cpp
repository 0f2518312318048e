// The carrier waybills end to end: the operator's scripts of this folder type a shipment
// into the main window, open the carrier form, print two copies on the PDF device and
// close it. The printed files are then read back: one page per print command, the parties
// and goods where the display list says, on the stock. The Sagawa and Yu-Pack forms' further
// scripts cover their questions, a cancelled printer dialog, batch printing and quilmar.
// A batch run's system calls are counted with strace on the player run as a process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/files/paths.h"
#include "tests/forms/main/window/main_window_fixture.h"
#include "tests/platform/print/poppler.h"
#include "tests/support/small_disk.h"
#include "tests/support/test_data_folder.h"
#include "tests/support/under_ci.h"
#include "tools/tarvex-play/player.h"

namespace tarvex::carriers {
namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(TARVEX_TEST_DATA);
const char* const kStrace = "/usr/bin/strace";
// Half a millimetre, in points.
constexpr double kTolerance = 1.5;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
  return fields;
}

// A text of the display list, positions in points from the stock's top-left corner.
struct DumpedText {
  double x, y, size;
  std::string text;
};

// The texts of the JSON dump a print wrote beside its PDF.
std::vector<DumpedText> TextsOfDump(const std::string& json) {
  static const std::regex item(
      R"re(\{"type": "text", "x": ([-0-9.e]+), "y": ([-0-9.e]+), "face": "(?:[^"\\]|\\.)*", )re"
      R"re("size": ([-0-9.e]+), "bold": (?:true|false), "text": "((?:[^"\\]|\\.)*)")re");
  std::vector<DumpedText> texts;
  for (std::sregex_iterator it(json.begin(), json.end(), item), end; it != end; ++it) {
    const auto& m = *it;
    // The texts hold no control characters: a backslash escapes a backslash or a quote.
    const std::string text = std::regex_replace(m[4].str(), std::regex(R"re(\\(.))re"), "$1");
    texts.push_back({std::stod(m[1]) / 20, std::stod(m[2]) / 20, std::stod(m[3]), text});
  }
  return texts;
}

// The user-defined tick U+E000 and the check mark the renderer draws for it where the
// face has no glyph of its own, as pdftotext reads it back.
constexpr const char* kTick = "\xEE\x80\x80";
constexpr const char* kCheckMark = "\xE2\x9C\x93";

// The text as a word of the page may read: a tick may come back as the check mark drawn.
bool ReadsAs(const std::string& word, const std::string& text) {
  return word == text || word == std::regex_replace(text, std::regex(kTick), kCheckMark);
}

// The text without its leading and trailing half-width and full-width blanks.
std::string Trimmed(std::string text) {
  static const std::regex blanks(R"re(^(?: |\xE3\x80\x80)+|(?: |\xE3\x80\x80)+$)re");
  return std::regex_replace(text, blanks, "");
}

bool PopplerInstalled() {
  return std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") == 0;
}

// pdftotext may break one text into words where the glyphs of a bold face come from
// another font; words that touch on one line are one text again.
std::vector<print::Word> JoinTouchingWords(const std::vector<print::Word>& words) {
  std::vector<print::Word> joined;
  for (const print::Word& word : words) {
    if (!joined.empty() && std::abs(joined.back().yMin - word.yMin) < 0.01 &&
        std::abs(word.xMin - joined.back().xMax) < 0.01) {
      joined.back().text += word.text;
      joined.back().xMax = word.xMax;
    } else {
      joined.push_back(word);
    }
  }
  return joined;
}

// A text of the dump at its place, in twips.
struct Placed {
  std::string text;
  double x, y;
};

bool Holds(const std::vector<DumpedText>& texts, const Placed& placed) {
  return std::any_of(texts.begin(), texts.end(), [&](const DumpedText& text) {
    return text.text == placed.text && std::abs(text.x * 20 - placed.x) < 0.01 &&
           std::abs(text.y * 20 - placed.y) < 0.01;
  });
}

// The notice circles of the Yu-Pack waybills in twips, the offsets added: 必要, 不用.
Placed NoticeNeeded(double dx = 0, double dy = 0) { return {" 〇", 6940.8 + dx, 912 + dy}; }
Placed NoticeNotNeeded(double dx = 0, double dy = 0) { return {" 〇", 7344 + dx, 912 + dy}; }

// The message boxes of a transcript, each as "title|text|default|answer|queued or default".
std::vector<std::string> BoxesOf(const std::string& transcript) {
  std::vector<std::string> boxes;
  for (const std::string& line : Split(transcript, '\n')) {
    const std::vector<std::string> fields = Split(line, '\t');
    if (fields.size() == 8 && fields[0] == "box")
      boxes.push_back(fields[2] + "|" + fields[3] + "|" + fields[5] + "|" + fields[6] + "|" + fields[7]);
  }
  return boxes;
}

struct Carrier {
  const char* script;
  const char* document;
  double pageWidth, pageHeight;  // points
  const char* printerFile;       // in the data folder after the print
  // Texts that the shipment of the script must put on the page, as the page prints them.
  std::vector<std::string> shown;
  // The marks that the choices of the script put on the page, at their places.
  std::vector<Placed> placed = {};
  // Where given, every message box of the run.
  std::vector<std::string> boxes = {};
};

// A script run by the player on a fresh data folder, its output in a folder beside it.
class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = test_support::FreshTestDataFolder("carrier_scenario_");
    out_ = test_support::FreshFolderBeside(data_, "_out");
  }
  void TearDown() override {
    files::ResetDataFolder();
    fs::remove_all(data_);
    fs::remove_all(out_);
  }

  play::Outcome Play(const std::string& script, Edition edition = Edition::Tarvex) {
    return PlayText(Contents(kScripts / script), edition);
  }
  play::Outcome PlayText(const std::string& text, Edition edition = Edition::Tarvex) {
    play::Options options;
    options.edition = edition;
    options.data = data_;
    options.out = out_;
    options.today = desktop::Date{2010, 3, 5};
    return play::Play(options, text, kScripts, StartProgram);
  }

  // The documents the run printed, as the transcript names them.
  static std::vector<std::string> Printed(const play::Outcome& outcome) {
    std::vector<std::string> pdfs;
    for (const std::string& line : Split(outcome.transcript, '\n')) {
      const std::vector<std::string> fields = Split(line, '\t');
      if (fields.size() == 7 && fields[0] == "print") pdfs.push_back(fields[5]);
    }
    return pdfs;
  }

  fs::path data_, out_;
};

class CarrierScenarioTest : public ScenarioTest, public ::testing::WithParamInterface<Carrier> {};

// A waybill whose file cannot be written (its disk full) is not reported as printed: the
// operator sees which file, the press makes no history entry, and nothing of it is left.
TEST_F(ScenarioTest, AWaybillThatWasNotWrittenIsNotPrinted) {
  const test_support::SmallDisk disk(out_, "nr_inodes=1");  // room for no file
  if (!disk.Mounted()) TARVEX_SKIP_OUTSIDE_CI("a small disk cannot be mounted here (only the superuser mounts)");
  const play::Outcome outcome = Play("yamato_not_written.play");
  ASSERT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;
  EXPECT_THAT(outcome.transcript,
              ::testing::HasSubstr("\ttarvex\t印字できませんでした\\r\\r" +
                                   (out_ / "0001 ヤマト運輸.pdf").string() + "\tok\tok\tok\tqueued\n"));
  EXPECT_EQ(std::distance(fs::directory_iterator(out_), {}), 0);
}

// A batch run stops at the sheet that was not written; its count and the history hold
// only what reached the device.
TEST_F(ScenarioTest, ABatchRunStopsAtTheSheetThatWasNotWritten) {
  fs::create_directories(data_);
  std::ofstream(data_ / "TOOKRIDD9.vkr", std::ios::binary)
      << main_window::testing::ListLine({{1, "依頼1"}, {21, "一号"}, {48, "3"}})
      << main_window::testing::ListLine({{1, "依頼2"}, {21, "二号"}})
      << main_window::testing::ListLine({{1, "依頼3"}, {21, "三号"}});
  const test_support::SmallDisk disk(out_, "nr_inodes=7");  // room for three sheets and their dumps
  if (!disk.Mounted()) TARVEX_SKIP_OUTSIDE_CI("a small disk cannot be mounted here (only the superuser mounts)");
  const play::Outcome outcome = Play("pelican_batch_not_written.play");
  ASSERT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;
  EXPECT_THAT(BoxesOf(outcome.transcript),
              ::testing::ElementsAre(
                  ::testing::StartsWith("ご案内|一括実行を実行してよろしいですか"),
                  "tarvex|印字できませんでした\\r\\r" + (out_ / "0004 日通.pdf").string() + "|ok|ok|queued",
                  "ご案内|一括印字処理を完了\\r\\r3枚　印字しました|ok|ok|queued"));
  EXPECT_EQ(Printed(outcome), (std::vector<std::string>{"0001 日通.pdf", "0002 日通.pdf", "0003 日通.pdf"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(out_), {}), 6);  // three PDFs and their dumps
}

// The program started a second time on the same output folder, as on the next day: its
// sheets count on from the first run's, and every file of both runs is kept as written.
TEST_F(ScenarioTest, ASecondRunKeepsEverySheetOfTheFirst) {
  const play::Outcome first = Play("yamato.play");
  ASSERT_EQ(first.exitCode, play::kPassed) << first.FailureText() << "\n" << first.transcript;
  std::map<fs::path, std::string> written;
  for (const auto& entry : fs::directory_iterator(out_)) written[entry.path()] = Contents(entry.path());
  const play::Outcome second = Play("yamato.play");
  ASSERT_EQ(second.exitCode, play::kPassed) << second.FailureText() << "\n" << second.transcript;
  EXPECT_EQ(Printed(first), (std::vector<std::string>{"0001 ヤマト運輸.pdf", "0002 ヤマト運輸.pdf"}));
  EXPECT_EQ(Printed(second), (std::vector<std::string>{"0003 ヤマト運輸.pdf", "0004 ヤマト運輸.pdf"}));
  ASSERT_EQ(written.size(), 4u);
  for (const auto& [path, bytes] : written) EXPECT_EQ(Contents(path), bytes) << path;
  EXPECT_EQ(std::distance(fs::directory_iterator(out_), {}), 8);
}

// A printer-name file that cannot be written is told once; every press still prints.
TEST_F(ScenarioTest, APrinterNameFileThatCannotBeWrittenIsToldOnce) {
  fs::create_directories(data_);
  const fs::path file = data_ / "vkrkuromepr.vkr";
  std::ofstream(file, std::ios::binary) << "short";
  fs::permissions(file, fs::perms(0444));
  const play::Outcome outcome = Play("yamato_printer_file_read_only.play");
  ASSERT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;
  const std::vector<std::string> boxes = BoxesOf(outcome.transcript);
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "tarvex|保存できませんでした\\r\\r" + file.string() + "|ok|ok|queued"),
            1);
  EXPECT_EQ(Printed(outcome).size(), 4u);
  EXPECT_EQ(Contents(file), "short");
}

TEST_P(CarrierScenarioTest, TwoCopiesPrintOnePageEachWhereTheDumpSays) {
  const Carrier& carrier = GetParam();
  const play::Outcome outcome = Play(carrier.script);
  ASSERT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;

  // One document per print command, each of one page, in the output folder.
  std::vector<fs::path> pdfs;
  for (const std::string& line : Split(outcome.transcript, '\n')) {
    const std::vector<std::string> fields = Split(line, '\t');
    if (fields.empty() || fields[0] != "print") continue;
    ASSERT_EQ(fields.size(), 7u) << line;
    EXPECT_EQ(fields[2], carrier.document);
    EXPECT_EQ(fields[3], "PDFファイル");
    EXPECT_EQ(fields[4], "1") << "pages";
    pdfs.push_back(out_ / fields[5]);
    EXPECT_EQ(fields[6], fs::path(fields[5]).replace_extension(".json").string());
  }
  ASSERT_EQ(pdfs.size(), 2u) << outcome.transcript;
  EXPECT_TRUE(fs::exists(data_ / carrier.printerFile));
  for (const fs::path& pdf : pdfs) {
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    ASSERT_TRUE(fs::exists(fs::path(pdf).replace_extension(".json"))) << pdf;
  }
  const std::string dump = Contents(fs::path(pdfs[0]).replace_extension(".json"));
  EXPECT_EQ(Contents(fs::path(pdfs[1]).replace_extension(".json")), dump) << "the copies differ";
  const std::vector<DumpedText> texts = TextsOfDump(dump);
  for (const std::string& shown : carrier.shown) {
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [&](const DumpedText& text) { return Trimmed(text.text) == shown; }))
        << "not in the dump: " << shown;
  }
  for (const Placed& placed : carrier.placed)
    EXPECT_TRUE(Holds(texts, placed)) << "not in the dump: \"" << placed.text << "\" at " << placed.x << ", "
                                      << placed.y << " twips";
  if (!carrier.boxes.empty()) {
    EXPECT_THAT(BoxesOf(outcome.transcript), ::testing::ElementsAreArray(carrier.boxes));
  }

  if (!PopplerInstalled()) TARVEX_SKIP_OUTSIDE_CI("pdfinfo and pdftotext are not installed");
  for (const fs::path& pdf : pdfs) {
    SCOPED_TRACE(pdf.filename().string());
    const std::string info = print::RunTool("pdfinfo", pdf);
    EXPECT_THAT(info, ::testing::ContainsRegex("Pages: +1\n"));
    std::smatch size;
    ASSERT_TRUE(std::regex_search(info, size, std::regex(R"(Page size: +([0-9.]+) x ([0-9.]+) pts)")));
    // The PDF gives the page in whole points.
    EXPECT_NEAR(std::stod(size[1]), carrier.pageWidth, 0.5);
    EXPECT_NEAR(std::stod(size[2]), carrier.pageHeight, 0.5);

    const std::vector<print::Word> words = JoinTouchingWords(print::Words(pdf));
    // Every word on the stock.
    for (const print::Word& word : words) {
      EXPECT_GE(word.xMin, 0) << word.text;
      EXPECT_GE(word.yMin, 0) << word.text;
      EXPECT_LE(word.xMax, carrier.pageWidth) << word.text;
      EXPECT_LE(word.yMax, carrier.pageHeight) << word.text;
    }
    // Every text of the dump is a word of the page at its place: the same top, and the same
    // left edge unless blanks go in front of it. Texts set close together on one line (the
    // boxes of a postcode) may come back as one word, which then holds each of them where
    // it stands. Every word of the page is such a text.
    std::set<const print::Word*> matched;
    for (const DumpedText& text : texts) {
      const std::string visible = Trimmed(text.text);
      if (visible.empty()) continue;
      const bool indented = text.text.rfind(visible, 0) != 0;
      // A text with blanks inside is one word per part, the first where the text begins.
      const std::vector<std::string> parts = Split(visible, ' ');
      for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto found = std::find_if(words.begin(), words.end(), [&](const print::Word& word) {
          if (std::abs(word.yMin - text.y) >= kTolerance) return false;
          if (!ReadsAs(word.text, parts[i])) {
            return word.text.find(parts[i]) != std::string::npos && word.xMin < text.x + kTolerance &&
                   text.x < word.xMax;
          }
          return indented || i > 0 ? word.xMin > text.x - kTolerance : std::abs(word.xMin - text.x) < kTolerance;
        });
        if (found == words.end()) {
          ADD_FAILURE() << "\"" << text.text << "\" at " << text.x << ", " << text.y << " pt";
        } else {
          matched.insert(&*found);
        }
      }
    }
    EXPECT_EQ(matched.size(), words.size());
  }
}

// Offsets typed with a fraction shift the page by the whole millimetres their boxes show, and
// the settings file keeps those.
TEST_F(ScenarioTest, FractionalOffsetsPrintAndAreKeptAsTheWholeNumbersShown) {
  const play::Outcome outcome = Play("yamato_offsets.play");
  ASSERT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;
  const std::vector<std::string> pdfs = Printed(outcome);
  ASSERT_EQ(pdfs.size(), 1u) << outcome.transcript;

  // The consignee postcode's first digit: column 17, line 2.4, plus 3 mm and -2 mm.
  const std::vector<DumpedText> texts = TextsOfDump(Contents(out_ / fs::path(pdfs[0]).replace_extension(".json")));
  const auto digit = std::find_if(texts.begin(), texts.end(), [](const DumpedText& text) {
    return text.text == "9" && std::abs(text.x * 20 - 2618.1) < 1e-6 && std::abs(text.y * 20 - 462.6) < 1e-6;
  });
  EXPECT_NE(digit, texts.end());

  const std::string settings = Contents(data_ / "okriichi.vkr");
  ASSERT_GE(settings.size(), 4u * 20);
  EXPECT_EQ(settings.substr(2 * 20, 20), "-2" + std::string(18, ' '));  // record 3, Y
  EXPECT_EQ(settings.substr(3 * 20, 20), "3" + std::string(19, ' '));   // record 4, X
}

const std::vector<std::string> kParties = {"03-3211-0001",   "東京都千代田区丸の内",
                                           "一丁目９番１号", "佐藤花子",
                                           "06-6345-0002",   "山田商店",
                                           "山田太郎",       "書籍",
                                           "文房具",         "衣類"};

const std::vector<std::string> kNipponExpressParties = {
    "東京都千代田区丸の内", "一丁目９番１号", "佐藤花子", "山田商店", "山田太郎", "書籍", "文房具", "衣類"};

std::vector<std::string> With(std::vector<std::string> texts, const std::vector<std::string>& more) {
  texts.insert(texts.end(), more.begin(), more.end());
  return texts;
}

// The regional waybills: the parties without their phones, the sender's address, the
// packages and the weight.
const std::vector<std::string> kRegionalNames = {"東京都千代田区大手町", "一丁目９番１号", "佐藤花子", "山田商店",
                                                 "山田太郎", "書籍", "文房具", "衣類", "大阪府大阪市北区梅田",
                                                 "三丁目１番", "３", "１２"};
const std::vector<std::string> kRegional = With(kRegionalNames, {"03-3211-0001", "06-6345-0002"});

// The tags: the consignee's address and name, the packages.
const std::vector<std::string> kTagNames = {"東京都千代田区大手町", "佐藤花子", "３"};

// The Yu-Pack waybills: the parties, the goods, the month and day of the date token.
const std::vector<std::string> kYuPack = With(kParties, {"大阪府大阪市北区梅田", "三丁目１番", "０３", "０６"});

// The main window's question answered, then the "D" question of five builds answered alike.
std::vector<std::string> YuPackBoxes(const std::string& answer) {
  std::vector<std::string> boxes = {"ご案内|ゆうパックですか　　「いいえ」は着払ゆうパックになります|cancel|" + answer +
                                    "|queued"};
  boxes.insert(boxes.end(), 5,
               "確認のご案内|「その他」の指定　「はい」はビン類　「いいえ」は逆さま厳禁　になります　選択して下さい|"
               "cancel|" + answer + "|queued");
  return boxes;
}

INSTANTIATE_TEST_SUITE_P(Carriers, CarrierScenarioTest,
                         ::testing::Values(Carrier{"yamato.play", "ヤマト運輸", 576, 324, "vkrkuromepr.vkr",
                                                   With(kParties,
                                                        {"大阪府大阪市北区梅田", "三丁目１番", "12345"})},
                                           Carrier{"fukuyama.play", "福山運輸", 792, 288, "vkrfukuyapr.vkr",
                                                   With(kParties, {"大阪府大阪市北区梅田三丁目１番", "３"})},
                                           // The 佐川 button widens the telephones.
                                           Carrier{"sagawa.play", "佐川急便", 576, 288, "vkrsagawapr.vkr",
                                                   {"０３－３２１１－０００１", "東京都千代田区丸の内",
                                                    "一丁目９番１号", "佐藤花子", "０６－６３４５－０００２",
                                                    "山田商店", "山田太郎", "書籍", "文房具", "衣類",
                                                    "100-0005", "530-0001", "大阪府大阪市北区梅田", "三丁目１番",
                                                    "３", "１２３４５"}},
                                           Carrier{"chuetsu.play", "中越", 792, 288, "vkrcyuuetupr.vkr", kRegional},
                                           Carrier{"daiichi.play", "第一", 792, 288, "vkrdaiichiupr.vkr", kRegional},
                                           Carrier{"kangaroo.play", "カンガルー", 792, 288, "vkrkanngarupr.vkr",
                                                   kRegional},
                                           Carrier{"niigata.play", "新潟運輸", 576, 288, "vkrniigatapr.vkr",
                                                   With(kRegionalNames, {"０３－３２１１－０００１",
                                                                         "０６－６３４５－０００２", "100-0005",
                                                                         "530-0001"})},
                                           // 日通 widens the telephones; JPｴｸ converts nothing
                                           // and prints no amount.
                                           Carrier{"pelican.play", "日通", 576, 288, "vkrperimepr.vkr",
                                                   With(kNipponExpressParties, {"０３－３２１１－０００１", "12345"})},
                                           Carrier{"jpexpress.play", "日通", 576, 288, "vkrperimepr.vkr",
                                                   With(kNipponExpressParties, {"03-3211-0001"})},
                                           Carrier{"chuetsu_tag.play", "中越運送荷札", 352.8, 216,
                                                   "vkrcyuuetupr_n.vkr", kTagNames},
                                           Carrier{"daiichi_tag.play", "第一貨物荷札", 352.8, 180,
                                                   "vkrdaiichipr_n.vkr", With(kTagNames, {"山田商店山田太郎"})},
                                           Carrier{"sagawa_tag.play", "佐川急便荷札", 309.6, 396, "vkrsagawapr_n.vkr",
                                                   With(kTagNames, {"大阪府大阪市北区梅田三丁目１番"})},
                                           Carrier{"seino_tag.play", "濃飛濃西運輸荷札", 352.8, 180,
                                                   "vkrseinopr_n.vkr", With(kTagNames, {"大阪府大阪市北区梅田"})},
                                           Carrier{"seino_handwritten_tag.play", "濃飛濃西運輸荷札", 403.2, 230.4,
                                                   "vkrseino_tpr_n.vkr", With(kTagNames, {"山田商店"})},
                                           Carrier{"sagawa_continuous_tag.play", "佐川連続荷札", 417.6, 324,
                                                   "vkrsagawapr_n_r.vkr",
                                                   With(kTagNames, {"大阪府大阪市北区梅田三丁目１番", "山田商店"})},
                                           // The sender pays: its address lines 1 and 2 on one line.
                                           Carrier{"postal.play", "郵便振替", 511.2, 324, "vkrperyuubinF.vkr",
                                                   {"見本商事", "530-0001", "大阪府大阪市北区梅田三丁目１番",
                                                    "山田商店", "山田太郎", "06-6345-0002", "P-001", "書籍",
                                                    "文房具", "衣類", "5", "-"}},
                                           // The form's 不用 circle, the 12 o'clock band and
                                           // the "D" mark of the answer, asked at the opening
                                           // and at both passes of each copy; with Check1
                                           // ticked, as the program starts, the marks are circles.
                                           Carrier{"yupack.play", "ゆうパック", 583.2, 324, "vkrkuromepr.vkr",
                                                   kYuPack,
                                                   {NoticeNotNeeded(), {" 〇", 7516.8, 2040}, {" 〇", 9720, 3552}},
                                                   YuPackBoxes("yes")},
                                           Carrier{"yupack_collect.play", "ゆうパック(着払)", 590.4, 360,
                                                   "vkrkuromepr.vkr", kYuPack,
                                                   {NoticeNotNeeded(), {"●⑫", 7473.6, 1992}, {"●", 9907.2, 3144}},
                                                   YuPackBoxes("no")},
                                           // The kana of both parties; 30000 yen as 29800 and
                                           // 30000 in the boxes, the yen signs in box 5, and
                                           // the tick.
                                           Carrier{"yumail.play", "ゆうﾒｰﾙ", 604.8, 336, "vkryumerupr.vkr",
                                                   With(kParties, {"ｻﾄｳﾊﾅｺ", "ﾔﾏﾀﾞｼｮｳﾃﾝ", "大阪府大阪市北区梅田",
                                                                   "三丁目１番", "530", "0001"}),
                                                   {{"2", 6981.12, 1104},
                                                    {"\\", 6696, 1104},
                                                    {"3", 6981.12, 1512},
                                                    {"\\", 6696, 1512},
                                                    {kTick, 7516.8, 2376}},
                                                   {}}),
                         [](const ::testing::TestParamInfo<Carrier>& param) {
                           const std::string script = param.param.script;
                           return script.substr(0, script.find('.'));
                         });

TEST_F(ScenarioTest, SagawaCoolAnswerAndACancelledPrinterDialog) {
  const play::Outcome outcome = Play("sagawa_cool.play");
  EXPECT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;
}

TEST_F(ScenarioTest, SagawaInTheEarlierEdition) {
  const play::Outcome outcome = Play("sagawa_quilmar.play", Edition::Quilmar);
  EXPECT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;
}

// The Pelican, JP Express and postal transfer batch runs over three blue rows: copies 3,
// an amount written with a comma, a plain row.
TEST_F(ScenarioTest, NipponExpressBatchPrinting) {
  for (const char* script : {"pelican_batch.play", "jpexpress_batch.play", "postal_batch.play"}) {
    SCOPED_TRACE(script);
    fs::create_directories(data_);
    std::ofstream(data_ / "TOOKRIDD9.vkr", std::ios::binary)
        << main_window::testing::ListLine({{1, "依頼1"}, {21, "一号"}, {48, "3"}})
        << main_window::testing::ListLine({{1, "依頼2"}, {21, "二号"}, {47, "1,500"}})
        << main_window::testing::ListLine({{1, "依頼3"}, {21, "三号"}});
    const play::Outcome outcome = Play(script);
    EXPECT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;
    fs::remove_all(data_);
    fs::remove_all(out_);
  }
}

// The batch run's questions, with the buttons they default to.
TEST_F(ScenarioTest, SagawaBatchPrinting) {
  std::ofstream(data_ / "TOOKRIDD9.vkr", std::ios::binary)
      << main_window::testing::ListLine({{1, "依頼1"}, {21, "一号"}})
      << main_window::testing::ListLine({{1, "依頼2"}, {21, "二号"}, {48, "3"}})
      << main_window::testing::ListLine({{1, "依頼3"}, {21, "三号"}})
      << main_window::testing::ListLine({{1, "依頼4"}, {21, "四号"}, {30, "帯12"}, {48, "2"}});
  const play::Outcome outcome = Play("sagawa_batch.play");
  ASSERT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;
  EXPECT_THAT(
      BoxesOf(outcome.transcript),
      ::testing::ElementsAre(
          "ご確認|クール伝票ですか|no|no|queued",
          "ご案内|一括実行を実行してよろしいですか(青色行/現在セル位置より最終行まで)\\r\\r「いいえ」は逐次確認("
          "青色行/現在セル位置より最終行まで)|yes|yes|default",
          "ご案内|一括印字処理を完了\\r\\r4枚　印字しました|ok|ok|default",
          "途中からの処理　確認のご案内|4　行目からです。よろしいですか\\r\\r「いいえ」は先頭(1行目)からにセット"
          "します|cancel|cancel|default",
          "途中からの処理　確認のご案内|4　行目からです。よろしいですか\\r\\r「いいえ」は先頭(1行目)からにセット"
          "します|cancel|yes|queued",
          ::testing::StartsWith("ご案内|一括実行を実行してよろしいですか"),
          "ご案内  4行目|四号　様を 印字しますか|yes|yes|queued",
          "ご案内|一括印字処理を完了\\r\\r2枚　印字しました|ok|ok|queued",
          ::testing::StartsWith("途中からの処理"), ::testing::StartsWith("ご案内|一括実行"),
          "ご案内  1行目|一号　様を 印字しますか|yes|no|queued",
          "ご案内  2行目|二号　様を 印字しますか|yes|cancel|queued",
          "ご案内|一括印字処理を完了\\r\\r0枚　印字しました|ok|ok|queued"));
}

// The notice circle that each print of a run shows, in order, the offsets added.
enum class Circle { Needed, NotNeeded, None };
void ExpectCircles(const fs::path& out, const std::vector<std::string>& pdfs, const std::vector<Circle>& circles,
                   double dx = 0, double dy = 0) {
  ASSERT_EQ(pdfs.size(), circles.size());
  for (std::size_t i = 0; i < pdfs.size(); ++i) {
    SCOPED_TRACE(pdfs[i]);
    const std::vector<DumpedText> texts = TextsOfDump(Contents(out / fs::path(pdfs[i]).replace_extension(".json")));
    EXPECT_EQ(Holds(texts, NoticeNeeded(dx, dy)), circles[i] == Circle::Needed);
    EXPECT_EQ(Holds(texts, NoticeNotNeeded(dx, dy)), circles[i] == Circle::NotNeeded);
  }
}

// The first printer dialog cancelled on both Yu-Pack forms: the ordinary one closes at once,
// the freight-collect one when 印字実行 takes the focus.
TEST_F(ScenarioTest, YuPackCancelledFirstDialog) {
  const play::Outcome outcome = Play("yupack_cancel.play");
  EXPECT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;
}

// A Yu-Pack batch run: column 32 sets the main window's notice at every load and the form's
// own options at the row steps only; each printed page circles its row's notice.
TEST_F(ScenarioTest, YuPackBatchPrinting) {
  using main_window::testing::ListLine;
  std::ofstream(data_ / "TOOKRIDD9.vkr", std::ios::binary)
      << ListLine({{1, "依頼1"}, {21, "一号"}, {32, "必要"}})
      << ListLine({{1, "依頼2"}, {21, "二号"}, {32, "不要"}, {48, "3"}})
      << ListLine({{1, "依頼3"}, {21, "三号"}, {32, "不用"}})
      << ListLine({{1, "依頼4"}, {21, "四号"}})
      << ListLine({{1, "依頼5"}, {21, "五号"}, {32, "不必要"}});
  const play::Outcome outcome = Play("yupack_batch.play");
  ASSERT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;
  // Rows 1 to 3: one copy circling 必要, three circling 不用, one without a circle.
  ExpectCircles(out_, Printed(outcome),
                {Circle::Needed, Circle::NotNeeded, Circle::NotNeeded, Circle::NotNeeded, Circle::None});
}

// A Yu-Mail batch run over three blue rows: three copies of row 1, row 2 with its amount
// in the boxes and its "送料" line left off, row 3; each page its row's consignee.
TEST_F(ScenarioTest, YuMailBatchPrinting) {
  using main_window::testing::ListLine;
  std::ofstream(data_ / "TOOKRIDD9.vkr", std::ios::binary)
      << ListLine({{1, "依頼1"}, {21, "一号"}, {48, "3"}})
      << ListLine({{1, "依頼2"}, {21, "二号"}, {41, "送料込み"}, {42, "書籍"}, {47, "1,500"}})
      << ListLine({{1, "依頼3"}, {21, "三号"}});
  const play::Outcome outcome = Play("yumail_batch.play");
  ASSERT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;
  const std::vector<std::string> pdfs = Printed(outcome);
  ASSERT_EQ(pdfs.size(), 5u);
  const char* names[] = {"一号", "一号", "一号", "二号", "三号"};
  for (std::size_t i = 0; i < pdfs.size(); ++i) {
    SCOPED_TRACE(pdfs[i]);
    const std::vector<DumpedText> texts = TextsOfDump(Contents(out_ / fs::path(pdfs[i]).replace_extension(".json")));
    // The consignee's name line 1 at column 13, line 19.4.
    EXPECT_TRUE(Holds(texts, {names[i], 1872, 4656}));
    // 1500 yen: "\" in box 6, "1" in box 7 (columns 48.48 and 50.46, line 4.6).
    EXPECT_EQ(Holds(texts, {"\\", 6981.12, 1104}) && Holds(texts, {"1", 7266.24, 1104}), i == 3);
    EXPECT_EQ(Holds(texts, {"書籍", 8640, 2952}), i == 3);
    EXPECT_FALSE(std::any_of(texts.begin(), texts.end(),
                             [](const DumpedText& text) { return text.text == "送料込み" || text.text == kTick; }));
  }
}

// quilmar's freight-collect waybill asks for the notice at every build and places by
// kzNumber29 and kzNumber30 in twips; it has no notice frame and no batch buttons.
TEST_F(ScenarioTest, YuPackInTheEarlierEdition) {
  const play::Outcome outcome = Play("yupack_quilmar.play", Edition::Quilmar);
  ASSERT_EQ(outcome.exitCode, play::kPassed) << outcome.FailureText() << "\n" << outcome.transcript;
  const std::vector<std::string> boxes = BoxesOf(outcome.transcript);
  EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                          [](const std::string& box) {
                            return box.starts_with(
                                "確認のご案内|「お届け通知」　「はい」は必要、「いいえ」は不要、「キャンセル」は未記入で"
                                "処理します|yes|");
                          }),
            7);
  // Yes, No and Cancel at the print passes.
  ExpectCircles(out_, Printed(outcome), {Circle::Needed, Circle::NotNeeded, Circle::None}, 100, -50);

  for (const char* control : {"Frame4", "Option2", "Command1"}) {
    SCOPED_TRACE(control);
    const std::string script = std::string("answer no \"ゆうパックですか\"\nprinter \"PDFファイル\"\n") +
                               "click OKURISagawa.Command52\nclick OKyuupak2." + control + "\n";
    const play::Outcome absent = PlayText(script, Edition::Quilmar);
    EXPECT_EQ(absent.exitCode, play::kScriptError);
    EXPECT_THAT(absent.FailureText(), ::testing::HasSubstr(std::string("OKyuupak2 has no control ") + control));
  }
}

// --- What a batch run asks of the system ---------------------------------------------------

// The system calls a run made, by name, from strace's summary; nothing when there are none.
std::optional<std::map<std::string, long>> SummedCalls(const fs::path& summary) {
  std::ifstream in(summary);
  std::map<std::string, long> calls;
  for (std::string line; std::getline(in, line);) {
    // "% time  seconds  usecs/call  calls  [errors]  syscall": the counted rows.
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first.empty() || std::isdigit(static_cast<unsigned char>(first[0])) == 0) continue;
    std::vector<std::string> rest;
    for (std::string field; fields >> field;) rest.push_back(field);
    if (rest.size() < 4 || rest.back() == "total") continue;
    calls[rest.back()] = std::stol(rest[2]);
  }
  if (calls.empty()) return std::nullopt;
  return calls;
}

// The Yamato batch run over `rows` shipments, each to another postcode, on a data folder
// that holds nothing else, the player run as a process of its own under strace: the calls
// of the whole run, apart from those that hand work between threads (futex) and manage
// memory. Nothing when the run failed or did not print every row.
std::optional<std::map<std::string, long>> TracedBatchRun(const fs::path& data, const fs::path& out,
                                                          int rows) {
  static const char* const kPostcodes[] = {"100-0005", "530-0001", "450-0002", "812-0011", "060-0005"};
  std::string list;
  for (int row = 1; row <= rows; ++row) {
    list += main_window::testing::ListLine({{1, "山田商店"},
                                            {5, "530-0001"},
                                            {6, "大阪府大阪市北区梅田"},
                                            {21, "受取人" + std::to_string(row)},
                                            {25, kPostcodes[row % 5]},
                                            {26, "東京都千代田区丸の内"},
                                            {41, "書籍"},
                                            {48, "1"}});
  }
  // Each run on a data folder of its own making, so that runs start alike.
  fs::remove_all(data);
  fs::create_directories(data);
  fs::remove_all(out);
  std::ofstream(data / "TOOKRIDD9.vkr", std::ios::binary) << list;
  const fs::path summary = out.string() + ".calls";
  const fs::path script = kScripts / "yamato_batch.play";
  const pid_t child = fork();
  if (child == 0) {
    // LeakSanitizer cannot work under a tracer.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", ((asan != nullptr ? std::string(asan) + ":" : "") + "detect_leaks=0").c_str(), 1);
    execl(kStrace, kStrace, "-f", "-qq", "-c", "-o", summary.c_str(), TARVEX_PLAY_PROGRAM, "--data",
          data.c_str(), "--out", out.c_str(), script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  std::optional<std::map<std::string, long>> calls = SummedCalls(summary);
  fs::remove(summary);
  int pdfs = 0;
  for (const auto& entry : fs::directory_iterator(out)) pdfs += entry.path().extension() == ".pdf";
  if (!calls || pdfs != rows) return std::nullopt;
  // Memory and locks, and the clock a sanitizer's own thread wakes by, whose calls follow
  // the run's length rather than its sheets (a slow run under ThreadSanitizer makes more).
  for (const char* name :
       {"futex", "brk", "mmap", "munmap", "mremap", "madvise", "mprotect", "nanosleep", "clock_nanosleep", "gettimeofday"})
    calls->erase(name);
  return calls;
}

// Nothing when strace may trace here; else what it said when it tried.
std::string WhyStraceCannotTrace() {
  FILE* run = popen("/usr/bin/strace -qq -o /dev/null /bin/true 2>&1", "r");
  if (run == nullptr) return "strace could not be started";
  std::string said;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, run) != nullptr) said += buffer;
  if (pclose(run) == 0) return "";
  return said.empty() ? "strace failed without a word" : said;
}

// A sheet of a batch run writes its PDF and its display list and looks nothing up again
// that the run has found before: the printer-name file, the stock picture and the postcode
// dictionary that are not there, the output folder. Where strace is missing or may not
// trace (ptrace refused to a container), skipped, and under CI failed.
TEST_F(ScenarioTest, ASheetOfABatchRunWritesItsFilesAndLooksNothingUpAgain) {
  if (access(kStrace, X_OK) != 0) TARVEX_SKIP_OUTSIDE_CI(std::string(kStrace) + " is not installed");
  if (const std::string refused = WhyStraceCannotTrace(); !refused.empty())
    TARVEX_SKIP_OUTSIDE_CI("strace may not trace here (ptrace refused): " + refused);
  const auto ten = TracedBatchRun(data_, out_, 10);
  const auto thirty = TracedBatchRun(data_, out_, 30);
  ASSERT_TRUE(ten && thirty) << "the traced runs failed: see " << out_;
  long more = 0;
  std::string calls;
  for (const auto& [name, count] : *thirty) {
    const auto before = ten->find(name);
    const long added = count - (before == ten->end() ? 0 : before->second);
    more += added;
    if (added != 0) calls += " " + name + " " + std::to_string(static_cast<double>(added) / 20);
  }
  // Each of a sheet's two files: its folder looked at, the temporary made, written,
  // closed and renamed; and now and then a call of the run's own that is no sheet's (a
  // sanitizer's, the event loop's), far fewer than one a sheet.
  EXPECT_LE(more, 20 * 10 + 10) << "calls per sheet:" << calls;
}

}  // namespace
}  // namespace tarvex::carriers
