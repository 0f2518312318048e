// A whole fill of an .xlsx template, from Open to the written output: a page sheet of
// many rows whose cells show shared strings (the argument is the number of rows), and a
// page sheet of two cells beside a table of 5 000 000 shared strings. peak_MB is the
// peak resident memory of the fills, the making of the template left out.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/workbook/report.h"

namespace {

namespace fs = std::filesystem;
using tarvex::workbook::Result;

// The peak resident memory is counted again from the current one.
void ResetPeak() {
  std::FILE* file = std::fopen("/proc/self/clear_refs", "w");
  if (file) {
    std::fputs("5", file);
    std::fclose(file);
  }
}

double PeakMegabytes() {
  std::FILE* file = std::fopen("/proc/self/status", "r");
  if (!file) return 0;
  char line[256];
  double kilobytes = 0;
  while (std::fgets(line, sizeof line, file)) {
    if (std::sscanf(line, "VmHWM: %lf kB", &kilobytes) == 1) break;
  }
  std::fclose(file);
  return kilobytes / 1024.0;
}

fs::path Folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "workbook_bench.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return fs::path(pattern);
  }();
  return folder;
}

constexpr char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kOffice[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char kRels[] = "http://schemas.openxmlformats.org/package/2006/relationships";

// A package of one page sheet whose first row holds the markers, then `rows` rows of a
// shared string and a number each, beside `extra` more shared strings nobody shows.
fs::path MakeTemplate(const std::string& name, int rows, int extra) {
  std::string strings = std::string("<sst xmlns=\"") + kMain + "\"><si><t>**氏名</t></si><si><t>**〒</t></si>";
  std::string sheet = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<worksheet xmlns=\"") +
                      kMain + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>";
  for (int i = 0; i < rows; ++i) {
    const std::string row = std::to_string(i + 2);
    strings += "<si><t>品名 " + row + "</t></si>";
    sheet += "<row r=\"" + row + "\"><c r=\"A" + row + "\" s=\"1\" t=\"s\"><v>" + std::to_string(i + 2) +
             "</v></c><c r=\"B" + row + "\"><v>" + row + "</v></c></row>";
  }
  for (int i = 0; i < extra; ++i) strings += "<si><t/></si>";
  strings += "</sst>";
  sheet += "</sheetData></worksheet>";
  const std::vector<std::pair<std::string, std::string>> parts = {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
      {"_rels/.rels", std::string("<Relationships xmlns=\"") + kRels + "\"><Relationship Id=\"rId1\" Type=\"" + kOffice +
                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kOffice +
                              "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       std::string("<Relationships xmlns=\"") + kRels + "\"><Relationship Id=\"rId1\" Type=\"" + kOffice +
           "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + kOffice +
           "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
      {"xl/sharedStrings.xml", strings},
      {"xl/worksheets/sheet1.xml", sheet},
  };
  const fs::path path = Folder() / name;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) std::abort();
  for (const auto& [part, bytes] : parts) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source || zip_file_add(archive, part.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) std::abort();
  }
  if (zip_close(archive) != 0) std::abort();
  return path;
}

void Fill(benchmark::State& state, const fs::path& path) {
  ResetPeak();
  for (auto _ : state) {
    auto report = tarvex::workbook::MakeXlsxReport();
    fs::path written;
    if (report->Open(path) != Result::kOk || report->BeginPage("sheet1", "1") != Result::kOk ||
        report->SetCell("**氏名", "山田 太郎") != Result::kOk || report->SetCell("**〒", "0600001") != Result::kOk ||
        report->Output(Folder() / "out", &written) != Result::kOk) {
      state.SkipWithError("the fill failed");
      break;
    }
    state.PauseTiming();
    fs::remove(written);
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = PeakMegabytes();
}

void BM_FillRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Fill(state, MakeTemplate("rows-" + std::to_string(rows) + ".xlsx", rows, 0));
}
BENCHMARK(BM_FillRows)->Arg(100)->Arg(200'000)->Unit(benchmark::kMillisecond);

void BM_FillBesideFiveMillionStrings(benchmark::State& state) {
  Fill(state, MakeTemplate("strings.xlsx", 0, 5'000'000));
}
BENCHMARK(BM_FillBesideFiveMillionStrings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
