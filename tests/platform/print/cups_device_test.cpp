#include "platform/print/devices/cups_device.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/desktop.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/print/devices/pdf_device.h"
#include "platform/print/print_control.h"
#include "poppler.h"
#include "print_fixture.h"
#include "tests/support/under_ci.h"

// These tests print to a real CUPS queue of the cups-pdf driver. CI (.ci/run) starts
// cupsd, adds the queue and names it and its output folder in TARVEX_CUPS_QUEUE and
// TARVEX_CUPS_PDF_OUT. The queues that a test stops or refuses are its own, made from the
// named queue's driver and removed at its end, since ctest runs the tests side by side.
// TARVEX_KEEP_PDF=1 leaves the printed waybill in the output folder for a person to look at.
namespace tarvex::print::devices {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr double kTwipsPerPoint = 20;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

bool Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A queue of the cups-pdf driver of its own, removed with the object.
class TemporaryQueue {
 public:
  TemporaryQueue(std::string name, const std::string& model) : name_(std::move(name)) {
    made_ = Shell("lpadmin -p '" + name_ + "' -E -v cups-pdf:/ -P '/etc/cups/ppd/" + model + ".ppd'");
  }
  ~TemporaryQueue() {
    if (made_) Shell("lpadmin -x '" + name_ + "'");
  }
  TemporaryQueue(const TemporaryQueue&) = delete;
  TemporaryQueue& operator=(const TemporaryQueue&) = delete;
  bool Made() const { return made_; }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  bool made_ = false;
};

struct Job {
  int id = 0;
  ipp_jstate_t state = IPP_JSTATE_PENDING;
};

// The jobs of the queue titled `title`.
std::vector<Job> JobsTitled(const std::string& queue, const std::string& title) {
  cups_job_t* jobs = nullptr;
  int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::vector<Job> found;
  for (int i = 0; i < count; ++i) {
    if (jobs[i].title != nullptr && title == jobs[i].title) found.push_back({jobs[i].id, jobs[i].state});
  }
  cupsFreeJobs(count, jobs);
  return found;
}

class CupsDeviceTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    queue_ = Env("TARVEX_CUPS_QUEUE");
    out_ = Env("TARVEX_CUPS_PDF_OUT");
    std::string missing;
    if (queue_.empty() || out_.empty()) {
      missing = "TARVEX_CUPS_QUEUE and TARVEX_CUPS_PDF_OUT are not set (.ci/run sets them)";
    } else if (!CupsQueueStatus(queue_).present) {
      missing = "CUPS has no queue \"" + queue_ + "\" (is cupsd running?)";
    }
    if (!missing.empty()) TARVEX_SKIP_OUTSIDE_CI("no CUPS printer to print to: " + missing);
  }

  // A name no other test uses at the same time.
  static std::string Unique(const std::string& stem) { return stem + "-" + std::to_string(::getpid()); }

  std::string queue_;
  fs::path out_;
};

// A waybill-like page printed by device name arrives from cups-pdf as one job titled with
// the document name, its texts where the page put them.
TEST_F(CupsDeviceTest, PrintsAWaybillToTheQueueByNameAsOneTitledJob) {
  InstallProgramDevices({root_ / "pdf"});
  std::vector<std::string> printed;
  SetPrintObserver(
      [&](const PrintedDocument& p) { printed.push_back(p.device + " " + std::to_string(p.pages)); });

  PrintControl control;
  ASSERT_TRUE(control.SetDevice(queue_));
  EXPECT_EQ(control.State(), kStateReady);
  ASSERT_TRUE(control.SetPaperSize(12920, 6580));  // the Yamato stock, wider than high
  const std::string title = Unique("ヤマト運輸 送り状");
  control.SetDocName(title);
  ASSERT_TRUE(control.StartDoc());
  struct Text {
    double x, y;
    const char* face;
    double size;
    const char* text;
  };
  const Text texts[] = {
      {2561.4, 519.3, "ＭＳ ゴシック", 22, "１５０"},
      {1500, 1800, "ＭＳ Ｐゴシック", 10.5, "東京都千代田区丸の内"},
      {1500, 2400, "ＭＳ 明朝", 14, "山田太郎"},
      {7200, 2400, "ＭＳ Ｐゴシック", 9, "03-1234-5678"},
      {11500, 6000, "ＭＳ ゴシック", 12, "ｸｰﾙ"},
  };
  for (const Text& t : texts) {
    control.SetFontName(t.face);
    ASSERT_TRUE(control.SetFontSize(t.size));
    control.SetCurrentX(t.x);
    control.SetCurrentY(t.y);
    control.SetText(t.text);
  }
  ASSERT_TRUE(control.EndDoc());
  ASSERT_TRUE(control.PrintDoc());
  EXPECT_EQ(printed, std::vector<std::string>{queue_ + " 1"});

  // One job with the document name as its title, then its file (cups-pdf ends each file
  // name with "-job_<id>").
  std::vector<Job> jobs = JobsTitled(queue_, title);
  ASSERT_EQ(jobs.size(), 1u);
  const std::string suffix = "-job_" + std::to_string(jobs[0].id) + ".pdf";
  std::optional<fs::path> pdf;
  for (auto waited = 0ms; !pdf && waited < 60s; waited += 200ms) {
    std::this_thread::sleep_for(200ms);
    std::vector<Job> now = JobsTitled(queue_, title);
    if (now.empty() || now[0].state != IPP_JSTATE_COMPLETED) continue;
    std::error_code error;
    for (fs::directory_iterator it(out_, error), end; !error && it != end; it.increment(error)) {
      std::string name = it->path().filename().string();
      if (name.size() > suffix.size() && name.ends_with(suffix)) pdf = it->path();
    }
  }
  ASSERT_TRUE(pdf) << "no file ending in " << suffix << " arrived in " << out_;

  std::string info = RunTool("pdfinfo", *pdf);
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  std::vector<Word> words = Words(*pdf);
  for (const Text& t : texts) {
    SCOPED_TRACE(t.text);
    auto word = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == t.text; });
    ASSERT_NE(word, words.end());
    // Within about half a millimetre (1.5 points) of the position, after the spooler redrew the page.
    EXPECT_NEAR(word->xMin, t.x / kTwipsPerPoint, 1.5);
    EXPECT_NEAR(word->yMin, t.y / kTwipsPerPoint, 1.5);
  }
  if (Env("TARVEX_KEEP_PDF").empty()) {
    std::error_code ignored;
    fs::remove(*pdf, ignored);
  }
}

// Names are CUPS names, exact: an unknown name and a printer that has gone fail and leave
// the device as it was; the control on a vanished printer reports state 3.
TEST_F(CupsDeviceTest, SelectsPrintersByTheirCupsNamesAndRefusesUnknownOrVanishedOnes) {
  InstallProgramDevices({root_ / "pdf"});
  PrintControl control;
  std::vector<std::string> devices = control.Devices();
  EXPECT_EQ(devices.front(), kPdfDeviceName);
  EXPECT_NE(std::find(devices.begin(), devices.end(), queue_), devices.end());

  ASSERT_TRUE(control.SetDevice(queue_));
  EXPECT_FALSE(control.SetDevice("NoSuchQueue"));
  EXPECT_FALSE(control.SetDevice(queue_ + " "));
  EXPECT_EQ(control.Device(), queue_);

  std::string gone;
  {
    TemporaryQueue added(Unique("TarvexGone"), queue_);
    ASSERT_TRUE(added.Made());
    gone = added.Name();
    // A printer added while the program runs is offered without a restart.
    devices = control.Devices();
    EXPECT_NE(std::find(devices.begin(), devices.end(), gone), devices.end());
    ASSERT_TRUE(control.SetDevice(gone));
    EXPECT_EQ(control.State(), kStateReady);
  }
  EXPECT_EQ(control.State(), kStateUnavailable);
  EXPECT_FALSE(control.StartDoc());
  EXPECT_FALSE(control.SetDevice(gone));
  devices = control.Devices();
  EXPECT_EQ(std::find(devices.begin(), devices.end(), gone), devices.end());
  EXPECT_TRUE(control.SetDevice(queue_));
}

// A stopped queue and one that refuses jobs give state 3: the page build does not start
// and nothing is sent. Enabled and accepting again, the queue is ready.
TEST_F(CupsDeviceTest, AStoppedOrRefusingQueueGivesState3AndNoDocumentStarts) {
  TemporaryQueue queue(Unique("TarvexStopped"), queue_);
  ASSERT_TRUE(queue.Made());
  InstallProgramDevices({root_ / "pdf"});
  PrintControl control;
  ASSERT_TRUE(control.SetDevice(queue.Name()));
  ASSERT_EQ(control.State(), kStateReady);
  control.SetDocName("福山通運");
  ASSERT_TRUE(control.StartDoc());
  ASSERT_TRUE(control.EndDoc());  // a document built while the queue still ran

  struct Case {
    const char* stop;
    const char* resume;
  };
  for (const Case& c : {Case{"cupsdisable", "cupsenable"}, Case{"cupsreject", "cupsaccept"}}) {
    SCOPED_TRACE(c.stop);
    ASSERT_TRUE(Shell(std::string(c.stop) + " '" + queue.Name() + "'"));
    EXPECT_EQ(control.State(), kStateUnavailable);
    EXPECT_FALSE(control.StartDoc());
    EXPECT_FALSE(control.Building());
    EXPECT_FALSE(control.PrintDoc());
    EXPECT_TRUE(JobsTitled(queue.Name(), "福山通運").empty());
    ASSERT_TRUE(Shell(std::string(c.resume) + " '" + queue.Name() + "'"));
    EXPECT_EQ(control.State(), kStateReady);
  }
}

// The dialog offers "PDFファイル" and the machine's printers; a printer chosen there is the
// device.
TEST_F(CupsDeviceTest, ThePrinterDialogOffersThePrintersBesideThePdfDevice) {
  struct Recording : desktop::ScriptedDesktop {
    std::optional<std::string> PrinterDialog(const desktop::PrinterDialogRequest& request) override {
      offered = request.devices;
      return ScriptedDesktop::PrinterDialog(request);
    }
    std::vector<std::string> offered;
  } operatorDesk;
  desktop::ScopedDesktop installed(operatorDesk);
  InstallProgramDevices({root_ / "pdf"});
  PrintControl control;
  ASSERT_TRUE(control.SetDevice(kPdfDeviceName));
  operatorDesk.QueuePrinter(queue_);
  ASSERT_TRUE(control.PrintDialog(0));
  EXPECT_EQ(control.Device(), queue_);
  ASSERT_FALSE(operatorDesk.offered.empty());
  EXPECT_EQ(operatorDesk.offered.front(), kPdfDeviceName);
  EXPECT_NE(std::find(operatorDesk.offered.begin(), operatorDesk.offered.end(), queue_),
            operatorDesk.offered.end());
  EXPECT_TRUE(operatorDesk.Problems().empty());
}

// A new control starts on the machine's default destination (here given to CUPS through
// LPDEST, as an operator can), else on "PDFファイル".
TEST_F(CupsDeviceTest, ANewControlStartsOnTheMachinesDefaultPrinter) {
  std::string before = Env("LPDEST");
  ::setenv("LPDEST", queue_.c_str(), 1);
  InstallProgramDevices({root_ / "pdf"});
  EXPECT_EQ(PrintControl().Device(), queue_);
  ::unsetenv("LPDEST");
  if (CupsDefaultPrinter().empty()) {
    EXPECT_EQ(PrintControl().Device(), kPdfDeviceName);
  }
  if (before.empty()) {
    ::unsetenv("LPDEST");
  } else {
    ::setenv("LPDEST", before.c_str(), 1);
  }
}

}  // namespace
}  // namespace tarvex::print::devices
