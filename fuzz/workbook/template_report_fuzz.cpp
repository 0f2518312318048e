// Fills arbitrary bytes as a template of either kind, every step as the free-layout
// output runs them: each step answers, and what is put out opens again.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/workbook/report.h"

namespace {

namespace fs = std::filesystem;
using tarvex::workbook::Report;
using tarvex::workbook::Result;

// Outputs go to memory, so that their flushes cost nothing; the folder goes at the end.
struct Scratch {
  fs::path folder;
  Scratch() {
    std::string pattern =
        ((fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) / "template_report_fuzz.XXXXXX")
            .string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

const fs::path& OutputFolder() {
  static const Scratch scratch;
  return scratch.folder;
}

void Fill(std::unique_ptr<Report> report, const fs::path& path) {
  if (report->Open(path) != Result::kOk) return;
  report->BeginReport();
  if (report->BeginPage("sheet1", "1") != Result::kOk) return;
  report->SetCell("**氏名", "山田 太郎");
  report->SetCell("**〒", "");
  report->EndPage();
  report->EndReport(-2);
  fs::path written;
  if (report->Output(OutputFolder(), &written) != Result::kOk) return;
  // The output of a kind opens as that kind.
  const bool xlsx = written.extension() == ".xlsx";
  std::unique_ptr<Report> again = xlsx ? tarvex::workbook::MakeXlsxReport() : tarvex::workbook::MakeXlsReport();
  if (again->Open(written) != Result::kOk || again->BeginPage("sheet1", "1") != Result::kOk) std::abort();
  fs::remove(written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The same bytes under both names, in memory.
  const fs::path xls = OutputFolder() / "template.xls";
  const fs::path xlsx = OutputFolder() / "template.xlsx";
  {
    std::ofstream out(xls, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
  }
  fs::remove(xlsx);
  fs::create_hard_link(xls, xlsx);
  Fill(tarvex::workbook::MakeXlsReport(), xls);
  Fill(tarvex::workbook::MakeXlsxReport(), xlsx);
  return 0;
}
