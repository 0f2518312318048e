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

}  // namespace
}  // namespace tarvex
