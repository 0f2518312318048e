#include "platform/print/print_control.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/desktop.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/files/lookup_memory.h"
#include "platform/print/device.h"
#include "print_fixture.h"
#include "tests/support/limited_child.h"
#include "tests/support/message_boxes.h"

namespace tarvex::print {
namespace {

class FakeDevice : public Device {
 public:
  explicit FakeDevice(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const override { return name_; }
  int State() const override { return state; }
  bool Print(const Document& document) override {
    printed.push_back(document);
    return true;
  }
  int state = kStateReady;
  std::vector<Document> printed;

 private:
  std::string name_;
};

class PrintControlTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    AddDevice(first_);
    AddDevice(second_);
    SetDefaultDevice("Second");
  }

  const TextItem& TextAt(const Document& document, std::size_t index) {
    return std::get<TextItem>(document.pages.at(0).items.at(index));
  }

  std::shared_ptr<FakeDevice> first_ = std::make_shared<FakeDevice>("First");
  std::shared_ptr<FakeDevice> second_ = std::make_shared<FakeDevice>("Second");
};

TEST_F(PrintControlTest, StartsOnTheDefaultDeviceAndSelectsOnlyDevicesTheRunHas) {
  PrintControl control;
  EXPECT_EQ(control.Device(), "Second");
  EXPECT_EQ(control.Devices(), (std::vector<std::string>{"First", "Second"}));
  EXPECT_TRUE(control.SetDevice("First"));
  EXPECT_EQ(control.Device(), "First");
  for (const char* missing : {"", "first", "First ", "Nowhere"}) {
    EXPECT_FALSE(control.SetDevice(missing)) << missing;
    EXPECT_EQ(control.Device(), "First");
  }
}

TEST_F(PrintControlTest, StateIsTheDevicesAndADeviceThatIsGoneCannotTakeADocument) {
  PrintControl control;
  EXPECT_EQ(control.State(), kStateReady);
  second_->state = kStateUnavailable;
  EXPECT_EQ(control.State(), kStateUnavailable);
  EXPECT_FALSE(control.StartDoc());
  second_->state = kStateReady;
  RemoveAllDevices();
  EXPECT_EQ(control.State(), kStateUnavailable);
  EXPECT_FALSE(control.StartDoc());
}

TEST_F(PrintControlTest, TextsKeepTheirPositionAndTheFontCarriesOver) {
  PrintControl control;
  control.SetPass(1);
  ASSERT_TRUE(control.StartDoc());
  control.SetDocName("ヤマト運輸");
  control.SetFontName("ＭＳ ゴシック");
  ASSERT_TRUE(control.SetFontSize(22));
  control.SetCurrentY(1440.0 * 2.4 / 6 - 56.7);
  // A postcode row: the line is set once, then only the column before each character.
  for (double column : {17.0, 20.0}) {
    control.SetCurrentX(1440.0 * column / 10 + 2 * 56.7);
    EXPECT_TRUE(control.SetText("1"));
  }
  EXPECT_EQ(control.CurrentY(), 1440.0 * 2.4 / 6 - 56.7);
  control.SetFontName("ＭＳ Ｐゴシック");  // the size stays
  EXPECT_TRUE(control.SetText("     "));   // blanks are a text
  EXPECT_TRUE(control.SetText(""));        // nothing
  ASSERT_TRUE(control.SetFontSize(10.5));
  control.SetFontBold(true);
  EXPECT_TRUE(control.SetText("山田"));
  ASSERT_TRUE(control.EndDoc());

  const Document* built = control.Built();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->name, "ヤマト運輸");  // named after the start, as the frame does
  EXPECT_EQ(built->device, "Second");
  EXPECT_EQ(built->pass, 1);
  ASSERT_EQ(built->pages.size(), 1u);
  ASSERT_EQ(built->pages[0].items.size(), 4u);
  EXPECT_EQ(TextAt(*built, 0).x, 2448 + 2 * 56.7);
  EXPECT_EQ(TextAt(*built, 0).y, 576 - 56.7);
  EXPECT_EQ(TextAt(*built, 1).x, 2880 + 2 * 56.7);
  EXPECT_EQ(TextAt(*built, 1).y, TextAt(*built, 0).y);
  EXPECT_EQ(TextAt(*built, 2).face, "ＭＳ Ｐゴシック");
  EXPECT_EQ(TextAt(*built, 2).size, 22);
  EXPECT_EQ(TextAt(*built, 2).text, "     ");
  EXPECT_EQ(TextAt(*built, 3).size, 10.5);
  EXPECT_TRUE(TextAt(*built, 3).bold);
  EXPECT_FALSE(TextAt(*built, 2).bold);
}

TEST_F(PrintControlTest, RefusesWhatHasNoMeaning) {
  PrintControl control;
  EXPECT_FALSE(control.SetText("before the start"));
  EXPECT_FALSE(control.EndDoc());
  EXPECT_FALSE(control.NewPage());
  EXPECT_FALSE(control.PrintDoc());  // nothing built yet
  for (double size : {0.0, -1.0, 5000.0}) EXPECT_FALSE(control.SetFontSize(size)) << size;
  EXPECT_EQ(control.FontSize(), 10);
  EXPECT_FALSE(control.SetZoom(0));
  EXPECT_TRUE(control.SetZoom(85));
  EXPECT_EQ(control.Zoom(), 85);
  EXPECT_FALSE(control.SetPaperSize(0, 100));
  EXPECT_FALSE(control.SetAction(3));
}

TEST_F(PrintControlTest, PrintCommandSendsTheDocumentBuiltLast) {
  PrintControl control;
  control.SetOwner("OKURIyamato2");
  ASSERT_TRUE(control.SetPaperSize(12920, 6580));
  for (const char* name : {"first", "second"}) {
    ASSERT_TRUE(control.StartDoc());
    control.SetDocName(name);
    ASSERT_TRUE(control.EndDoc());
  }
  // A document left open does not replace the one built last.
  ASSERT_TRUE(control.StartDoc());
  control.SetDocName("unfinished");
  EXPECT_TRUE(control.SetAction(11));
  ASSERT_EQ(second_->printed.size(), 1u);
  EXPECT_EQ(second_->printed[0].name, "second");
  EXPECT_EQ(second_->printed[0].owner, "OKURIyamato2");
  EXPECT_EQ(second_->printed[0].paperWidth, 12920);
  EXPECT_EQ(second_->printed[0].paperHeight, 6580);

  // Sent to the device selected now, and named so.
  ASSERT_TRUE(control.SetDevice("First"));
  EXPECT_TRUE(control.PrintDoc());
  ASSERT_EQ(first_->printed.size(), 1u);
  EXPECT_EQ(first_->printed[0].device, "First");

  first_->state = kStateUnavailable;
  EXPECT_FALSE(control.PrintDoc());
  EXPECT_EQ(first_->printed.size(), 1u);

  control.Clear();
  EXPECT_EQ(control.Built(), nullptr);
  first_->state = kStateReady;
  EXPECT_FALSE(control.PrintDoc());
}

// The two halves of the print command answer as the whole does, telling the operator at
// the answer.
TEST_F(PrintControlTest, PrintCommandInTwoHalvesAnswersAtTheSecond) {
  desktop::ScriptedDesktop operatorDesk;
  desktop::ScopedDesktop installed(operatorDesk);
  PrintControl control;
  EXPECT_FALSE(control.StartPrintDoc());  // nothing built
  EXPECT_FALSE(control.FinishPrintDoc());
  ASSERT_TRUE(control.StartDoc());
  control.SetDocName("first");
  ASSERT_TRUE(control.EndDoc());
  ASSERT_TRUE(control.StartPrintDoc());
  EXPECT_TRUE(control.FinishPrintDoc());
  ASSERT_EQ(second_->printed.size(), 1u);

  second_->state = kStateUnavailable;
  ASSERT_TRUE(control.StartPrintDoc());
  EXPECT_TRUE(test_support::ShownBoxes(operatorDesk).empty());
  EXPECT_FALSE(control.FinishPrintDoc());
  EXPECT_EQ(test_support::ShownBoxes(operatorDesk),
            std::vector<std::string>{"tarvex | 印字できませんでした\r\rSecond | ok | ok | ok"});
  EXPECT_EQ(second_->printed.size(), 1u);
}

TEST_F(PrintControlTest, WithThePreviewOffEndingTheDocumentPrintsIt) {
  PrintControl control;
  control.SetPreview(false);
  ASSERT_TRUE(control.StartDoc());
  ASSERT_TRUE(control.NewPage());
  ASSERT_TRUE(control.EndDoc());
  ASSERT_EQ(second_->printed.size(), 1u);
  EXPECT_EQ(second_->printed[0].pages.size(), 2u);
  EXPECT_EQ(control.Built(), nullptr);
}

TEST_F(PrintControlTest, PictureGoesBehindThePageAndAMissingOneIsNotDrawn) {
  MakeFile(data_ / "クロネコ.bmp", "BM");
  PrintControl control;
  ASSERT_TRUE(control.StartDoc());
  control.SetCurrentX(100);
  ASSERT_TRUE(control.SetText("text first"));
  std::string picture = files::ProgramFolder() + "\\クロネコ.bmp";
  EXPECT_FALSE(control.DrawPicture(picture));  // the rectangle is still empty
  control.SetPictureLeft(-280 + 56.7);
  control.SetPictureTop(-200);
  control.SetPictureRight(12920 + 56.7);
  control.SetPictureBottom(6380);
  EXPECT_TRUE(control.DrawPicture(picture));
  EXPECT_FALSE(control.DrawPicture(files::ProgramFolder() + "\\クロネコクール.bmp"));
  ASSERT_TRUE(control.EndDoc());

  const auto& items = control.Built()->pages[0].items;
  ASSERT_EQ(items.size(), 2u);
  const auto& item = std::get<PictureItem>(items[0]);
  EXPECT_EQ(item.file, "クロネコ.bmp");
  EXPECT_EQ(item.path, data_ / "クロネコ.bmp");
  EXPECT_EQ(item.left, -280 + 56.7);
  EXPECT_EQ(item.top, -200);
  EXPECT_EQ(item.right, 12920 + 56.7);
  EXPECT_EQ(item.bottom, 6380);
  EXPECT_EQ(std::get<TextItem>(items[1]).text, "text first");
}

// Within a run of work a picture found missing is not looked for again at every sheet,
// until the operator has had a dialog up, here a file dialog, and may have put it there.
TEST_F(PrintControlTest, AMissingPictureIsLookedForAgainAfterAFileDialog) {
  desktop::ScriptedDesktop operatorDesk;
  const desktop::ScopedDesktop installed(operatorDesk);
  const files::LookupRun run;
  PrintControl control;
  ASSERT_TRUE(control.StartDoc());
  control.SetPictureRight(1000);
  control.SetPictureBottom(1000);
  const std::string picture = files::ProgramFolder() + "\\クロネコ.bmp";
  EXPECT_FALSE(control.DrawPicture(picture));
  MakeFile(data_ / "クロネコ.bmp", "BM");
  EXPECT_FALSE(control.DrawPicture(picture)) << "found missing earlier in the run";
  desktop::Current().OpenFileDialog({"開く", "BMP|*.bmp", files::ProgramFolder(), ""});
  EXPECT_TRUE(control.DrawPicture(picture));
}

// A FIFO or a device (here through a link) in a picture's place is not drawn, and is
// looked at without waiting on it: in a child limited in time.
TEST_F(PrintControlTest, APictureThatIsNotARegularFileIsNotDrawn) {
  std::filesystem::create_directories(data_);
  ASSERT_EQ(mkfifo((data_ / "クロネコ.bmp").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", data_ / "クロネコクール.bmp");
  for (const char* name : {"\\クロネコ.bmp", "\\クロネコクール.bmp"}) {
    const test_support::ChildEnd end = test_support::RunLimited(256, 10, [&] {
      PrintControl control;
      control.SetPictureRight(1000);
      control.SetPictureBottom(1000);
      return control.StartDoc() && !control.DrawPicture(files::ProgramFolder() + name);
    });
    EXPECT_TRUE(end.passed) << name << ": " << end.how;
  }
}

TEST_F(PrintControlTest, PrinterDialogGoesThroughTheDesktop) {
  desktop::ScriptedDesktop scripted;
  desktop::ScopedDesktop installed(scripted);
  PrintControl control;
  scripted.QueuePrinter("First");
  EXPECT_TRUE(control.PrintDialog(0));
  EXPECT_EQ(control.Device(), "First");
  scripted.QueuePrinter(std::nullopt);
  EXPECT_FALSE(control.PrintDialog(0));
  EXPECT_EQ(control.Device(), "First");
  EXPECT_TRUE(control.PrintDialog(0));  // nothing queued: OK on the device in use
  EXPECT_EQ(control.Device(), "First");
}

// The machine's printers are asked where a control is made or a name chosen or listed,
// but within a run of work (a batch run's sheets) once, and again after the operator was
// handed control (a printer dialog), who may have changed them meanwhile.
TEST_F(PrintControlTest, TheMachinesPrintersAreAskedOncePerRunOfWork) {
  desktop::ScriptedDesktop scripted;
  desktop::ScopedDesktop installed(scripted);
  int asked = 0;
  SetDeviceRefresher([&asked] { ++asked; });
  {
    PrintControl first;
    PrintControl second;
    EXPECT_EQ(asked, 2);  // outside a run every control asks
  }
  asked = 0;
  {
    const files::LookupRun run;
    for (int sheet = 0; sheet < 5; ++sheet) {
      PrintControl control;
      EXPECT_TRUE(control.SetDevice("First"));
    }
    EXPECT_EQ(asked, 1);
    PrintControl control;
    EXPECT_TRUE(control.PrintDialog(0));
    EXPECT_EQ(control.Devices().size(), 2u);
    EXPECT_EQ(asked, 2);  // the dialog handed the operator control
  }
  PrintControl after;
  EXPECT_EQ(asked, 3);
  SetDeviceRefresher(nullptr);
}

}  // namespace
}  // namespace tarvex::print
