// Fills a template from the command line for the reader checks:
//   workbook_fill TEMPLATE FOLDER NAME=VALUE...
// runs every step of a report of the template's kind and prints the written path.
#include <cstdio>
#include <string>

#include "platform/workbook/report.h"

int main(int argc, char** argv) {
  using tarvex::workbook::Result;
  if (argc < 3) {
    std::fprintf(stderr, "usage: workbook_fill TEMPLATE FOLDER NAME=VALUE...\n");
    return 2;
  }
  const std::string name = argv[1];
  const bool xlsx = name.size() > 5 && name.substr(name.size() - 5) == ".xlsx";
  auto report = xlsx ? tarvex::workbook::MakeXlsxReport() : tarvex::workbook::MakeXlsReport();
  int failures = 0;
  auto step = [&](const char* what, Result result) {
    if (result != Result::kOk) {
      std::fprintf(stderr, "%s: result %d\n", what, static_cast<int>(result));
      ++failures;
    }
  };
  step("open", report->Open(name));
  step("begin report", report->BeginReport());
  step("begin page", report->BeginPage("sheet1", "1"));
  for (int i = 3; i < argc; ++i) {
    const std::string pair = argv[i];
    const std::size_t equals = pair.find('=');
    if (equals == std::string::npos) continue;
    // A name the template lacks is passed over, as the program passes it over.
    report->SetCell(pair.substr(0, equals), pair.substr(equals + 1));
  }
  step("end page", report->EndPage());
  step("end report", report->EndReport(-2));
  std::filesystem::path written;
  step("output", report->Output(argv[2], &written));
  std::printf("%s\n", written.c_str());
  return failures == 0 ? 0 : 1;
}
