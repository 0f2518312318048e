#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/workbook/report.h"

namespace tarvex::workbook {

// A report that does nothing but write down its calls, one line each:
//   open <path> | begin-report | begin-page <sheet> <page> | set <name> <value> |
//   end-page | end-report <mode> | output <folder>
// (fields TAB-separated). Each step answers kOk unless told otherwise by `answers`,
// keyed by the line's first word; Output gives `outputPath` as the written path.
class RecordingReport final : public Report {
 public:
  struct Log {
    std::vector<std::string> calls;
    std::map<std::string, Result> answers;
    std::filesystem::path outputPath = "/out/0001 template.xls";
  };

  // The log is shared, so that a test keeps it after the form has dropped the report.
  explicit RecordingReport(std::shared_ptr<Log> log) : log_(std::move(log)) {}

  Result Open(const std::filesystem::path& templatePath) override;
  Result BeginReport() override;
  Result BeginPage(std::string_view sheet, std::string_view page) override;
  Result SetCell(std::string_view name, std::string_view value) override;
  Result EndPage() override;
  Result EndReport(int mode) override;
  Result Output(const std::filesystem::path& folder, std::filesystem::path* written) override;

 private:
  Result Record(const std::string& word, const std::string& rest = {});

  std::shared_ptr<Log> log_;
};

}  // namespace tarvex::workbook
