// Page build and batch printing to PDF: a waybill page of 40 texts, built in the print
// control and printed by the PDF device, one PDF per document as a batch run prints them.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/print/devices/pdf_device.h"
#include "platform/print/print_control.h"
#include "platform/print/render/pdf_writer.h"
#include "platform/print/render/renderer.h"

namespace tarvex::print {
namespace {

double Column(double c) {
  return 1440 * c / 10 + 2 * 56.7;
}
double Line(double l) {
  return 1440 * l / 6 - 1 * 56.7;
}

void Place(PrintControl& control, double column, double line, const std::string& text) {
  control.SetCurrentX(Column(column));
  control.SetCurrentY(Line(line));
  control.SetText(text);
}

// Forty texts in the fonts and sizes of a Yamato waybill; `row` makes each page differ.
void BuildWaybill(PrintControl& control, int row) {
  control.StartDoc();
  control.SetDocName("ヤマト運輸");
  control.SetFontName("ＭＳ Ｐゴシック");
  control.SetFontSize(11);
  control.SetZoom(85);
  std::string n = std::to_string(row % 10);
  for (double line : {2.4, 15.3}) {  // two postcode rows: 14 texts
    control.SetFontName("ＭＳ ゴシック");
    control.SetFontSize(22);
    control.SetCurrentY(Line(line));
    const char* digits[] = {"1", "0", "0", "0", "0", "0", n.c_str()};
    double columns[] = {17, 20, 23, 27, 30, 33, 36};
    for (int i = 0; i < 7; ++i) {
      control.SetCurrentX(Column(columns[i]));
      control.SetText(digits[i]);
    }
  }
  control.SetFontSize(18);
  Place(control, 17, 5, "03-1234-56" + n + n);
  Place(control, 17, 17.5, "06-9876-54" + n + n);
  control.SetFontName("ＭＳ Ｐゴシック");
  control.SetFontSize(12);
  Place(control, 15, 7.5, "東京都千代田区丸の内一丁目" + n + "番地");
  control.SetFontSize(10.5);
  Place(control, 15, 9.5, "     丸の内ビルディング" + n + "階");
  Place(control, 15, 11.5, "受付窓口");
  control.SetFontSize(17);
  Place(control, 14, 13.4, "          山田太郎");
  control.SetFontSize(12);
  Place(control, 15, 19.8, "大阪府大阪市北区梅田三丁目" + n);
  Place(control, 15, 21.8, "     梅田センター");
  Place(control, 15, 23, "株式会社タルベクス");
  Place(control, 15, 23.9, "出荷係 " + n);
  control.SetFontSize(11);
  for (int g = 0; g < 4; ++g)
    Place(control, 44, 7 + 1.2 * g, "品名 精密機器 第" + std::to_string(g + 1) + "行");
  control.SetFontSize(10);
  Place(control, 60, 2.4, "２０２６");
  Place(control, 64, 2.4, "１２");
  Place(control, 67, 2.4, "１２");
  control.SetFontName("ＭＳ ゴシック");
  control.SetFontSize(14);
  Place(control, 44, 13, "￥１２，３" + n + "０");
  control.SetFontSize(16);
  Place(control, 60, 9, "１２");
  Place(control, 64, 9, "２" + n);
  control.SetFontSize(12);
  for (int m = 0; m < 3; ++m) Place(control, 50 + 3 * ((row + m) % 5), 16, "●");
  control.SetFontSize(9);
  Place(control, 70, 25, "0123" + n);
  Place(control, 74, 25, "4567890" + n);
  Place(control, 60, 25, "\uE000");
  control.EndDoc();
  control.SetFontName("ＭＳ 明朝");
}

// The waybills of `count` rows, as a batch run builds them one after the other.
std::vector<Document> BuildWaybills(int count) {
  PrintControl control;
  control.SetPaperSize(12920, 6580);
  std::vector<Document> documents;
  for (int row = 0; row < count; ++row) {
    BuildWaybill(control, row);
    documents.push_back(*control.Built());
  }
  return documents;
}

std::size_t CountTexts(const Document& document) {
  return document.pages.at(0).items.size();
}

long CurrentRssKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct Folder {
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "print_bench.XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
    files::SetDataFolder(path / "data");
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

// The display list alone.
void BM_BuildWaybillPage(benchmark::State& state) {
  Folder folder;
  devices::InstallHeadlessDevices({folder.path / "out"});
  PrintControl control;
  control.SetPaperSize(12920, 6580);
  int row = 0;
  for (auto _ : state) {
    BuildWaybill(control, row++);
    benchmark::DoNotOptimize(control.Built());
  }
  state.counters["texts"] = static_cast<double>(CountTexts(*control.Built()));
}
BENCHMARK(BM_BuildWaybillPage);

// One PDF on the calling thread: the cost of a document without the spooler's threads.
void BM_RenderWaybillPdf(benchmark::State& state) {
  Folder folder;
  devices::InstallHeadlessDevices({folder.path / "out"});
  PrintControl control;
  control.SetPaperSize(12920, 6580);
  BuildWaybill(control, 0);
  std::filesystem::path pdf = folder.path / "one.pdf";
  for (auto _ : state) render::ThreadRenderer().WritePdf(*control.Built(), pdf);
}
BENCHMARK(BM_RenderWaybillPdf)->Unit(benchmark::kMillisecond);

// The PDF writer alone, a different waybill each time as a batch run gives it; the
// bytes of a PDF beside its CPU.
void BM_WriteWaybillPdf(benchmark::State& state) {
  Folder folder;
  devices::InstallHeadlessDevices({folder.path / "out"});
  const std::vector<Document> documents = BuildWaybills(10);
  render::PdfWriter writer;
  std::size_t bytes = 0, written = 0;
  for (auto _ : state) {
    auto pdf = writer.Write(documents[written++ % documents.size()]);
    if (!pdf) {
      state.SkipWithError("the writer gave no PDF");
      return;
    }
    bytes += pdf->size();
  }
  state.counters["bytes_per_pdf"] = static_cast<double>(bytes) / static_cast<double>(written);
}
BENCHMARK(BM_WriteWaybillPdf)->Unit(benchmark::kMicrosecond);

// Eight documents drawn as one PDF and split into their files, on the calling thread:
// what one writer of the PDF device does with a group. Time per iteration is per group.
void BM_RenderWaybillPdfGroup(benchmark::State& state) {
  Folder folder;
  devices::InstallHeadlessDevices({folder.path / "out"});
  const std::vector<Document> documents = BuildWaybills(8);
  std::vector<std::filesystem::path> paths;
  for (int row = 0; row < 8; ++row) paths.push_back(folder.path / (std::to_string(row) + ".pdf"));
  std::vector<const Document*> group;
  for (const auto& document : documents) group.push_back(&document);
  for (auto _ : state) render::ThreadRenderer().WritePdfs(group, paths);
  state.counters["docs_per_s"] =
      benchmark::Counter(8.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderWaybillPdfGroup)->Unit(benchmark::kMillisecond);

// A batch run: build, print command, next row; every document its own PDF and JSON,
// each print command answering once its files are written. The CPU time is the whole
// process's, the device's own threads included.
void BM_BatchPrintToPdf(benchmark::State& state) {
  const int documents = static_cast<int>(state.range(0));
  Folder folder;
  devices::InstallHeadlessDevices({folder.path / "out"});
  PrintControl control;
  control.SetPaperSize(12920, 6580);
  control.SetPass(1);
  long rssBefore = CurrentRssKb();
  int failed = 0;
  for (auto _ : state) {
    for (int row = 0; row < documents; ++row) {
      BuildWaybill(control, row);
      if (!control.PrintDoc()) ++failed;
    }
  }
  state.counters["docs_per_s"] = benchmark::Counter(
      static_cast<double>(documents) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["failed"] = failed;
  state.counters["rss_growth_kb"] = static_cast<double>(CurrentRssKb() - rssBefore);
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKb());
}
BENCHMARK(BM_BatchPrintToPdf)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The first print of a run into a folder that earlier runs filled: the device reads the
// folder's names once, to count on from the highest number there.
void BM_FirstPrintIntoAFolderOfEarlierSheets(benchmark::State& state) {
  const int earlier = static_cast<int>(state.range(0));
  Folder folder;
  const std::filesystem::path out = folder.path / "out";
  devices::InstallHeadlessDevices({out});
  std::filesystem::create_directories(out);
  for (int n = 1; n <= earlier; ++n) std::ofstream(out / (devices::DocumentNumber(n) + " ヤマト運輸.pdf"));
  const std::vector<Document> documents = BuildWaybills(1);
  const std::filesystem::path next = out / (devices::DocumentNumber(earlier + 1) + " ヤマト運輸.pdf");
  for (auto _ : state) {
    devices::PdfDevice device({out});
    if (!device.Print(documents[0])) {
      state.SkipWithError("the sheet was not printed");
      return;
    }
    state.PauseTiming();
    std::filesystem::remove(next);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstPrintIntoAFolderOfEarlierSheets)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvex::print

int main(int argc, char** argv) {
  tarvex::print::render::EnsureApplication();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
