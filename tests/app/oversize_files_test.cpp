// Every file the program reads that an operator or another program can put into the data
// folder, replaced by a file larger than its reader takes: the program, run by the player
// as a process of its own under a 2 GB address-space limit (what a small office machine
// leaves it), refuses the file with the message that reader gives for a file it cannot
// take, or puts it aside, loses nothing, and goes on to the Close button, which saves the
// settings and the lists, while the unload saves the history. A refusal comes from the
// file's size alone: the process stays under 100 MB.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "tests/app/oversize_readers.h"
#include "tests/support/file_bytes.h"
#include "tests/support/limited_child.h"
#include "tests/support/test_data_folder.h"
#include "tests/support/transcript_boxes.h"
#if TARVEX_PAINTED_PREVIEW
#include <QColor>
#include <QImage>

#include "app/startup.h"
#include "gui/preview_view.h"
#include "platform/print/devices/pdf_device.h"
#include "tests/gui/carrier_window.h"
#endif

namespace tarvex {
namespace {

namespace fs = std::filesystem;
using namespace test_support::oversize;

constexpr std::size_t kMostPeakKiB = 100 << 10;

// The questions the scripts answer; no refusal.
bool Asked(const std::string& box) {
  return box == "csv､txt処理を開きますか" || box == "クール伝票ですか" || box == "呼出をしますか";
}

// Each reader meets a file of 3 GB, which the address space cannot hold, and one a byte
// larger than it takes, which it could read: both refused from their size.
TEST(OversizeFiles, EachReaderRefusesAFileLargerThanItTakesFromItsSizeAndTheProgramGoesOn) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  for (const Reader& reader : kReaders) {
    for (const std::uintmax_t size : {kThreeGigabytes, reader.most + 1}) {
      SCOPED_TRACE(std::string(reader.what) + ", " + std::to_string(size) + " bytes");
      const fs::path data = test_support::FreshTestDataFolder("oversize_");
      const fs::path out = test_support::FreshFolderBeside(data, "_out");
      MakeDataFolder(data);
      const fs::path big = data / reader.file;
      WriteFile(big, "");
      ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(size)), 0);  // sparse: it takes no disk

      const test_support::ChildEnd end = test_support::RunProgramLimited(
          {TARVEX_PLAY_PROGRAM, "--data", data.string(), "--out", out.string(), "--today", "2010-03-05",
           (fs::path(TARVEX_OVERSIZE_SCRIPTS) / reader.script).string()},
          kAddressSpaceMiB, 120);
      const std::string transcript = test_support::ReadBytes(out / "transcript.txt");
      EXPECT_TRUE(end.passed) << end.how << "\n" << transcript;
      EXPECT_LT(end.peakKiB, kMostPeakKiB);

      // Told once, with the path where the message ends in one.
      std::vector<std::string> told;
      if (reader.message != nullptr) {
        std::string message = reader.message;
        if (message.ends_with("\\r\\r")) message += big.string();
        told.push_back(message);
      }
      std::vector<std::string> boxes = test_support::BoxTexts(transcript);
      std::erase_if(boxes, Asked);
      EXPECT_EQ(boxes, told);

      // Nothing lost: the file as it was, where it was or put aside; the settings, the
      // list and the history of the folder written back at the close, the history with
      // the waybill printed.
      const std::string file = reader.file;
      const fs::path kept = reader.putAside ? fs::path(big.string() + ".bak") : big;
      EXPECT_EQ(fs::file_size(kept), size);
      const std::string settings = test_support::ReadBytes(data / "okriichi.vkr");
      EXPECT_EQ(settings.size(), 204u * 20);
      EXPECT_EQ(settings.substr(199 * 20, 6) == kCode, file != "okriichi.vkr");
      const std::string list = test_support::ReadBytes(data / "TOOKRIDD.vkr");
      EXPECT_EQ(list.find(text::EncodeCp932(kShipment)) != std::string::npos, file != "TOOKRIDD.vkr");
      EXPECT_TRUE(fs::is_regular_file(data / "TOOKRIDD9.vkr"));
      const std::string history = test_support::ReadBytes(data / "okridatast.vkr");
      EXPECT_EQ(history.find(text::EncodeCp932(kEntry)) != std::string::npos,
                file != "okridatast.vkr" || file == "クロネコ.bmp");
      fs::remove_all(out);
      fs::remove_all(data);
    }
  }
}

// A national postcode file within its size, 16 MB of bare lines ("0,0,0"), every one of its
// 2.4 million lines a hit for "0": the address search says it finds too many and lists
// nothing, the rebuild refuses the file from its count of lines, the dictionary stays, and
// the program goes on to the Close button, small: listed whole, the hits took some 300 MB
// (a file of 128 MB of them, all of the 2 GB).
TEST(OversizeFiles, APostcodeFileOfMillionsOfBareLinesIsRefusedByTheSearchAndTheRebuild) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  const fs::path data = test_support::FreshTestDataFolder("oversize_");
  const fs::path out = test_support::FreshFolderBeside(data, "_out");
  MakeDataFolder(data);
  fs::create_directories(data / "ubin");
  std::string bare;
  for (std::size_t line = 0; line < (std::size_t{16} << 20) / 7; ++line) bare += "0,0,0\r\n";
  WriteFile(data / "ubin" / "Ken_all.csv", bare);
  const std::string dictionary = "9999999" + std::string(72, ' ');
  WriteFile(data / "ubin" / "vkrubin.dic", dictionary);

  const test_support::ChildEnd end = test_support::RunProgramLimited(
      {TARVEX_PLAY_PROGRAM, "--data", data.string(), "--out", out.string(), "--today", "2010-03-05",
       (fs::path(TARVEX_OVERSIZE_SCRIPTS) / "postcode_bare_lines.play").string()},
      kAddressSpaceMiB, 120);
  EXPECT_TRUE(end.passed) << end.how << "\n" << test_support::ReadBytes(out / "transcript.txt");
  EXPECT_LT(end.peakKiB, kMostPeakKiB + (16 << 10));  // the file's bytes beside the program
  EXPECT_EQ(test_support::ReadBytes(data / "ubin" / "vkrubin.dic"), dictionary);
  fs::remove_all(out);
  fs::remove_all(data);
}

#if TARVEX_PAINTED_PREVIEW
// The stock picture is read where a preview is painted, never by a print: the Yamato
// form's preview on the Qt desktop (offscreen), in a child under the same 2 GB limit, over
// a picture file of exactly the most a picture may be (a small picture and zeros after
// it), which is read and shown, and of a byte more, which is refused from its size before
// a byte of it is read: the preview shows the page without it. Either way the waybill
// prints and the program goes on.
TEST(OversizeFiles, APaintedPreviewReadsTheStockPictureUpToItsMostAndNoFurther) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  for (const std::uintmax_t size : {kMostPictureBytes, kMostPictureBytes + 1}) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    const test_support::ChildEnd end = test_support::RunLimited(kAddressSpaceMiB, 120, [&] {
      gui::testing::DesktopRun run(StartProgram);
      const QColor band(0, 130, 60);
      const fs::path picture = run.Data() / "クロネコ.bmp";
      gui::testing::DrawCarrierStock(picture, band, QRectF(QPointF(-280, -200), QPointF(12920, 6380)));
      fs::resize_file(picture, size);
      const auto pdf = print::devices::InstallHeadlessDevices({run.Data() / "printed"});
      run.ShowMain();
      QColor shown;
      bool printed = false;
      const bool opened = gui::testing::OpenCarrierForm(
          run, "Command8", "OKURIyamato2", {desktop::Answer::No}, [&](gui::FormView& view) {
            auto* preview = dynamic_cast<gui::PreviewView*>(view.ViewOf("VSPrinter1"));
            if (preview == nullptr) return;
            // The picture's band along the stock's top, 8000 twips in.
            const QImage painted = preview->Pages()->grab().toImage();
            const QPointF inBand =
                (QPointF(preview->PageRect(0).topLeft()) + QPointF(8000, 0) * preview->Scale()) *
                painted.devicePixelRatio();
            shown = painted.pixelColor(inBand.toPoint());
            gui::testing::Click(*view.WidgetOf("prp"));
            printed = fs::exists(run.Data() / "printed") && !fs::is_empty(run.Data() / "printed");
          });
      const bool read = size <= kMostPictureBytes;
      return opened && printed && (shown == band) == read && Program::Forms().Main().IsLoaded() &&
             fs::file_size(picture) == size;
    });
    EXPECT_TRUE(end.passed) << end.how;
    // Read, the picture's bytes were in memory; refused, they never were.
    if (size <= kMostPictureBytes) {
      EXPECT_GT(end.peakKiB, kMostPictureBytes >> 10);
    } else {
      EXPECT_LT(end.peakKiB, kMostPictureBytes >> 10);
    }
  }
}
#endif

}  // namespace
}  // namespace tarvex
