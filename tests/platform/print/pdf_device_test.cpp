#include "platform/print/devices/pdf_device.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/scripted_desktop.h"
#include "platform/files/fault.h"
#include "platform/print/print_control.h"
#include "poppler.h"
#include "print_fixture.h"
#include "tests/support/message_boxes.h"
#include "tests/support/processes_together.h"

namespace tarvex::print::devices {
namespace {

class PdfDeviceTest : public PrintTest {
 protected:
  // Builds and prints one document named `name` with one text.
  static bool PrintOne(PrintControl& control, const std::string& name, const std::string& text) {
    if (!control.StartDoc()) return false;
    control.SetDocName(name);
    control.SetFontName("ＭＳ Ｐゴシック");
    control.SetFontSize(11);
    control.SetCurrentX(1440);
    control.SetCurrentY(720);
    control.SetText(text);
    return control.EndDoc() && control.PrintDoc();
  }
  // A document named `name` with the one text `text`.
  static std::shared_ptr<Document> Sheet(const std::string& name, const std::string& text) {
    auto built = std::make_shared<Document>();
    built->name = name;
    built->paperWidth = 12920;
    built->paperHeight = 6580;
    built->pages.emplace_back().items.emplace_back(TextItem{1440, 720, "ＭＳ 明朝", 10, false, text, 0});
    return built;
  }
  // The names in a folder, sorted.
  static std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(PdfDeviceTest, WritesEachPrintedDocumentNumberedWithItsDisplayListBeside) {
  auto device = InstallHeadlessDevices({root_ / "out", true});
  std::vector<PrintedDocument> seen;
  SetPrintObserver([&](const PrintedDocument& printed) { seen.push_back(printed); });

  PrintControl control;
  control.SetOwner("OKURIyamato2");
  control.SetPass(1);
  ASSERT_TRUE(control.SetPaperSize(12920, 6580));
  EXPECT_EQ(control.Device(), kPdfDeviceName);
  EXPECT_EQ(control.Devices(), std::vector<std::string>{kPdfDeviceName});
  EXPECT_FALSE(control.SetDevice("Canon_LBP"));
  ASSERT_TRUE(PrintOne(control, "ヤマト運輸", "最初"));
  Document first = *control.Built();
  ASSERT_TRUE(control.PrintDoc());  // a second copy of the same document
  ASSERT_TRUE(PrintOne(control, "a/b", "三番目"));

  std::filesystem::path out = root_ / "out";
  const char* names[] = {"0001 ヤマト運輸", "0002 ヤマト運輸", "0003 a_b"};
  ASSERT_EQ(seen.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].pdf, out / (std::string(names[i]) + ".pdf"));
    EXPECT_EQ(seen[i].json, out / (std::string(names[i]) + ".json"));
    EXPECT_EQ(seen[i].form, "OKURIyamato2");
    EXPECT_EQ(seen[i].device, kPdfDeviceName);
    EXPECT_EQ(seen[i].pages, 1);
    auto words = Words(seen[i].pdf);
    ASSERT_EQ(words.size(), 1u) << names[i];
    EXPECT_EQ(words[0].text, i < 2 ? "最初" : "三番目");
  }
  EXPECT_EQ(seen[2].document, "a/b");
  EXPECT_EQ(Contents(seen[0].json), ToJson(first));
  EXPECT_NE(Contents(seen[2].json).find(R"("document": "a/b", "device": "PDFファイル", "pass": 1)"),
            std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 6);  // nothing half written left
}

// A batch: every document lands in its own numbered files, whole.
TEST_F(PdfDeviceTest, ABatchKeepsEachDocumentWithItsNumber) {
  InstallHeadlessDevices({root_ / "out", true});
  PrintControl control;
  constexpr int kDocuments = 40;
  for (int i = 1; i <= kDocuments; ++i) ASSERT_TRUE(PrintOne(control, "行", "第" + std::to_string(i)));
  for (int i = 1; i <= kDocuments; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%04d", i);
    std::filesystem::path base = root_ / "out" / (std::string(number) + " 行");
    std::string text = "第" + std::to_string(i);
    EXPECT_NE(Contents(base.string() + ".json").find("\"text\": \"" + text + "\""), std::string::npos) << i;
    auto words = Words(base.string() + ".pdf");
    ASSERT_EQ(words.size(), 1u) << i;
    EXPECT_EQ(words[0].text, text);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ / "out"), {}), 2 * kDocuments);
}

// The program's default: the data folder's printed folder, the PDF alone.
TEST_F(PdfDeviceTest, GoesToThePrintedFolderOfTheDataFolderByDefault) {
  InstallHeadlessDevices();
  std::vector<PrintedDocument> seen;
  SetPrintObserver([&](const PrintedDocument& printed) { seen.push_back(printed); });
  PrintControl control;
  ASSERT_TRUE(PrintOne(control, "福山運輸", "x"));
  EXPECT_TRUE(std::filesystem::exists(data_ / "printed" / "0001 福山運輸.pdf"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data_ / "printed"), {}), 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].json.empty());
}

// The print command in two halves: the sheet is written while its control builds the
// next page, as it was when sent, and each answer is for its own document, in order.
TEST_F(PdfDeviceTest, ASheetOnItsWayIsWrittenAsSentWhileTheNextIsBuilt) {
  auto device = InstallHeadlessDevices({root_ / "out", true});
  std::vector<PrintedDocument> seen;
  SetPrintObserver([&](const PrintedDocument& printed) { seen.push_back(printed); });
  PrintControl control;
  ASSERT_TRUE(control.StartDoc());
  control.SetDocName("ヤマト運輸");
  control.SetCurrentX(1440);
  control.SetCurrentY(720);
  control.SetText("一枚目");
  ASSERT_TRUE(control.EndDoc());
  const std::string sentList = ToJson(*control.Built());
  ASSERT_TRUE(control.StartPrintDoc());
  control.Clear();
  ASSERT_TRUE(control.StartDoc());
  control.SetText("預かり");
  ASSERT_TRUE(control.EndDoc());
  EXPECT_TRUE(seen.empty());  // told once it has been answered for
  ASSERT_TRUE(control.FinishPrintDoc());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(Words(seen[0].pdf).at(0).text, "一枚目");
  EXPECT_EQ(Contents(seen[0].json), sentList);
  EXPECT_FALSE(control.FinishPrintDoc());  // nothing on its way

  // Started twice before an answer: the first is finished by the second start.
  auto document = [](const char* text) { return Sheet(text, text); };
  device->StartPrint(document("二"));
  device->StartPrint(document("三"));
  EXPECT_TRUE(device->FinishPrint());
  EXPECT_TRUE(device->FinishPrint());
  EXPECT_FALSE(device->FinishPrint());
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].pdf.filename(), "0002 二.pdf");
  EXPECT_EQ(Words(seen[1].pdf).at(0).text, "二");
  EXPECT_EQ(Words(seen[2].pdf).at(0).text, "三");

  // A whole print while a sheet is on its way answers for its own document; the sheet's
  // answer waits for its finish. A disk full as the sheet's PDF is written fails only it.
  files::InjectFault({files::FaultPoint::kWrite, 1, ENOSPC});
  device->StartPrint(document("四"));
  EXPECT_TRUE(device->Print(*document("五")));
  EXPECT_FALSE(device->FinishPrint());
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[3].pdf.filename(), "0004 五.pdf");
}

// Names sort in print order past 9999 documents.
TEST(DocumentNumberTest, NamesSortInPrintOrder) {
  const std::pair<int, const char*> cases[] = {{1, "0001"},         {42, "0042"},         {9999, "9999"},
                                               {10000, "A10000"},   {99999, "A99999"},    {100000, "B100000"},
                                               {123456, "B123456"}, {1000000, "C1000000"}};
  for (const auto& [n, expected] : cases) EXPECT_EQ(DocumentNumber(n), expected) << n;
  for (std::size_t i = 1; i < std::size(cases); ++i) {
    EXPECT_LT(DocumentNumber(cases[i - 1].first) + " 行", DocumentNumber(cases[i].first) + " 行")
        << cases[i].first;
  }
}

// The number at the start of a file name, read back as DocumentNumber writes it and for
// nothing else.
TEST(DocumentNumberTest, ANameTellsItsNumber) {
  for (int n : {1, 42, 9999, 10000, 99999, 100000, 1234567, 999999999}) {
    EXPECT_EQ(DocumentNumberOf(DocumentNumber(n) + " ヤマト運輸.pdf"), n) << n;
    EXPECT_EQ(DocumentNumberOf(DocumentNumber(n) + ".json"), n) << n;
    EXPECT_EQ(DocumentNumberOf(DocumentNumber(n)), n) << n;
  }
  for (const char* name :
       {"note.txt", "", "12345 x.pdf", "123 x.pdf", "0042x.pdf", "A1234 x.pdf", "A01234 x.pdf",
        "B10000 x.pdf", "F1000000000 x.pdf", ".0042 x.pdf.saving.Ab12Cd", "004２ x.pdf"}) {
    EXPECT_EQ(DocumentNumberOf(name), std::nullopt) << name;
  }
}

// A start counts on from the highest number the folder holds, its own or an earlier
// run's, past 9999 too; names that only look alike do not count.
TEST_F(PdfDeviceTest, AStartCountsOnFromTheHighestNumberInTheFolder) {
  struct Case {
    std::vector<const char*> before;
    const char* first;
  };
  const Case cases[] = {
      {{}, "0001 行.pdf"},
      {{"0007 前日.pdf", "0007 前日.json", "0003 x.json", "note.txt", "12345 z.pdf",
        ".0099 w.pdf.saving.Ab12Cd"},
       "0008 行.pdf"},
      {{"9999 前日.pdf"}, "A10000 行.pdf"},
      {{"A10041.json"}, "A10042 行.pdf"},
  };
  int folder = 0;
  for (const Case& c : cases) {
    const std::filesystem::path out = root_ / ("out" + std::to_string(++folder));
    for (const char* name : c.before) MakeFile(out / name, "前日");
    std::vector<PrintedDocument> seen;
    SetPrintObserver([&](const PrintedDocument& printed) { seen.push_back(printed); });
    for (int start = 0; start < 2; ++start) {
      PdfDevice device({out, true});
      for (int sheet = 0; sheet < 2; ++sheet) ASSERT_TRUE(device.Print(*Sheet("行", "x"))) << c.first;
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].pdf.filename(), c.first);
    for (std::size_t i = 1; i < seen.size(); ++i) {
      EXPECT_EQ(DocumentNumberOf(seen[i].pdf.filename().native()),
                *DocumentNumberOf(c.first) + static_cast<int>(i))
          << c.first;
    }
    for (const char* name : c.before) EXPECT_EQ(Contents(out / name), "前日") << name;
    EXPECT_EQ(Names(out).size(), c.before.size() + 8) << c.first;
  }
}

// A name taken after the folder was read (a file or folder of another program's, a display
// list without its PDF, a link) is left as it is: the document goes under the next number
// that is free for both its files, and nothing of it stays at the taken one.
TEST_F(PdfDeviceTest, ANameThatIsTakenIsNeverWrittenOver) {
  const std::filesystem::path out = root_ / "out";
  PdfDevice device({out, true});
  ASSERT_TRUE(device.Print(*Sheet("行", "一")));
  MakeFile(out / "0002 行.pdf", "theirs");
  MakeFile(out / "0003 行.pdf" / "inside", "theirs");
  MakeFile(out / "0004 行.json", "theirs");
  std::filesystem::create_symlink(root_ / "nowhere", out / "0005 行.pdf");
  std::vector<PrintedDocument> seen;
  SetPrintObserver([&](const PrintedDocument& printed) { seen.push_back(printed); });
  ASSERT_TRUE(device.Print(*Sheet("行", "二")));
  ASSERT_TRUE(device.Print(*Sheet("行", "三")));

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].pdf, out / "0006 行.pdf");
  EXPECT_EQ(seen[0].json, out / "0006 行.json");
  EXPECT_EQ(Words(seen[0].pdf).at(0).text, "二");
  EXPECT_NE(Contents(seen[0].json).find("\"二\""), std::string::npos);
  EXPECT_EQ(seen[1].pdf, out / "0007 行.pdf");
  EXPECT_EQ(Contents(out / "0002 行.pdf"), "theirs");
  EXPECT_EQ(Contents(out / "0003 行.pdf" / "inside"), "theirs");
  EXPECT_EQ(Contents(out / "0004 行.json"), "theirs");
  EXPECT_TRUE(std::filesystem::is_symlink(out / "0005 行.pdf"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "nowhere"));
  EXPECT_EQ(Names(out), (std::vector<std::string>{"0001 行.json", "0001 行.pdf", "0002 行.pdf", "0003 行.pdf",
                                                  "0004 行.json", "0005 行.pdf", "0006 行.json",
                                                  "0006 行.pdf", "0007 行.json", "0007 行.pdf"}));
}

// Two programs printing into one folder at the same time, both having found it empty:
// every sheet of both is kept, each under a number of its own with its display list.
TEST_F(PdfDeviceTest, TwoProgramsPrintingIntoOneFolderKeepEverySheet) {
  constexpr int kPrograms = 2;
  constexpr int kSheets = 6;
  const std::filesystem::path out = root_ / "out";
  std::filesystem::create_directories(out);
  const std::vector<bool> printed = test_support::RunTogether(kPrograms, [&](int p) {
    auto device = std::make_shared<PdfDevice>(PdfDeviceOptions{out, true});
    return std::function<bool()>([device, p] {
      bool all = true;
      for (int sheet = 0; sheet < kSheets; ++sheet) {
        all = device->Print(*Sheet("行", "P" + std::to_string(p) + "-" + std::to_string(sheet))) && all;
      }
      return all;
    });
  });
  EXPECT_EQ(printed, std::vector<bool>(kPrograms, true));

  std::vector<std::string> texts;
  for (int n = 1; n <= kPrograms * kSheets; ++n) {
    const std::string base = (out / (DocumentNumber(n) + " 行")).string();
    const auto words = Words(base + ".pdf");
    ASSERT_EQ(words.size(), 1u) << n;
    texts.push_back(words[0].text);
    EXPECT_NE(Contents(base + ".json").find("\"" + words[0].text + "\""), std::string::npos) << n;
  }
  std::sort(texts.begin(), texts.end());
  std::vector<std::string> expected;
  for (int p = 0; p < kPrograms; ++p) {
    for (int sheet = 0; sheet < kSheets; ++sheet)
      expected.push_back("P" + std::to_string(p) + "-" + std::to_string(sheet));
  }
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(Names(out).size(), 2u * kPrograms * kSheets);
}

// A taken name is told by its write's own answer, not by a look afterwards: a name found
// taken as the file was put in place moves the document on even where it is free again by
// the time the print ends, as when another program that drew the same number took one of
// its two names and let go of its file as it moved on in turn. The rename's answer stands
// in for that program, at the PDF and at the display list.
TEST_F(PdfDeviceTest, ANameItsWriteFoundTakenMovesTheDocumentOn) {
  for (const int rename : {1, 2}) {
    const std::filesystem::path out = root_ / ("out" + std::to_string(rename));
    PdfDevice device({out, true});
    files::InjectFault({files::FaultPoint::kNoReplaceRename, rename, EEXIST});
    EXPECT_TRUE(device.Print(*Sheet("行", "一"))) << rename;
    EXPECT_FALSE(files::FaultPending());
    files::ClearFault();
    EXPECT_EQ(Names(out), (std::vector<std::string>{"0002 行.json", "0002 行.pdf"})) << rename;
  }
}

// The PDF's name is the document's claim on its number: the display list, made beside it,
// takes the number's other name only once the PDF holds it, so that two programs that drew
// the same number never take one of its names each (and both move on, leaving it empty).
// The names the folder's entries take are watched as a PDF finds its name taken.
TEST_F(PdfDeviceTest, TheDisplayListTakesANumbersNameOnlyOnceThePdfHoldsIt) {
  const std::filesystem::path out = root_ / "out";
  PdfDevice device({out, true});
  ASSERT_TRUE(device.Print(*Sheet("行", "一")));
  MakeFile(out / "0002 行.pdf", "theirs");
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, out.c_str(), IN_CREATE | IN_MOVED_TO), 0);
  ASSERT_TRUE(device.Print(*Sheet("行", "二")));
  std::vector<std::string> named;
  alignas(inotify_event) char events[16384];
  for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;) {
    for (const char* at = events; at < events + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      const std::string name = event->len > 0 ? event->name : "";
      if (!name.starts_with(".saving.")) named.push_back(name);
      at += sizeof(inotify_event) + event->len;
    }
  }
  close(watch);
  EXPECT_EQ(named, (std::vector<std::string>{"0003 行.pdf", "0003 行.json"}));
}

TEST_F(PdfDeviceTest, AnOutputFolderThatCannotBeWrittenRefusesDocuments) {
  MakeFile(root_ / "file", "not a folder");
  InstallHeadlessDevices({root_ / "file" / "out"});
  std::vector<PrintedDocument> seen;
  SetPrintObserver([&](const PrintedDocument& printed) { seen.push_back(printed); });
  PrintControl control;
  EXPECT_EQ(control.State(), kStateUnavailable);
  EXPECT_FALSE(control.StartDoc());
  EXPECT_FALSE(control.PrintDoc());
  EXPECT_TRUE(seen.empty());

  // The output folder itself: ready when it is a folder (made when missing, or reached
  // through a link), not when it is a file.
  std::filesystem::create_directories(root_ / "real");
  std::filesystem::create_directory_symlink(root_ / "real", root_ / "linked");
  const std::pair<const char*, int> folders[] = {
      {"file", kStateUnavailable}, {"missing/out", kStateReady}, {"linked", kStateReady}};
  for (const auto& [folder, state] : folders) {
    EXPECT_EQ(PdfDevice({root_ / folder}).State(), state) << folder;
  }
  EXPECT_TRUE(std::filesystem::is_directory(root_ / "missing" / "out"));
}

// The print command answers for its own file: a document that could not be written is
// not printed, the operator is told which file, nothing of it is left and its number
// goes to the next document that is written.
TEST_F(PdfDeviceTest, ADocumentThatWasNotWrittenIsNotReportedAsPrinted) {
  desktop::ScriptedDesktop operatorDesk;
  desktop::ScopedDesktop installed(operatorDesk);
  InstallHeadlessDevices({root_ / "out", true});
  std::vector<PrintedDocument> seen;
  SetPrintObserver([&](const PrintedDocument& printed) { seen.push_back(printed); });
  const std::filesystem::path taken = root_ / "out" / "0001 佐川急便.pdf";
  files::InjectFault({files::FaultPoint::kWrite, 1, ENOSPC});  // the disk full as the PDF is written

  PrintControl control;
  EXPECT_FALSE(PrintOne(control, "佐川急便", "一枚目"));
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(std::filesystem::exists(taken));
  EXPECT_FALSE(std::filesystem::exists(root_ / "out" / "0001 佐川急便.json"));
  EXPECT_EQ(
      test_support::ShownBoxes(operatorDesk),
      std::vector<std::string>{"tarvex | 印字できませんでした\r\r" + taken.string() + " | ok | ok | ok"});

  ASSERT_TRUE(PrintOne(control, "佐川急便", "二枚目"));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].pdf, taken);
  EXPECT_EQ(Words(taken).at(0).text, "二枚目");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ / "out"), {}), 2);
}

}  // namespace
}  // namespace tarvex::print::devices
