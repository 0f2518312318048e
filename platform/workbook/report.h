#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tarvex::workbook {

// What a step of a report did.
enum class Result {
  kOk,
  kNotOpen,       // an earlier open failed: the step does nothing
  kUnreadable,    // the template cannot be read, or is not a workbook this report takes
  kNoPageSheet,   // the template has no page sheet of the name asked for
  kNoCell,        // the page sheet has no cell of that name
  kNotWritten,    // the filled workbook could not be written
};

// Fills a spreadsheet template the operator designed: the cells of one page sheet whose
// whole text is a variable's name ("**氏名") receive the variable's value as text; the
// filled workbook is written as a new file and the template is only read.
//
// The steps run in this order: Open, BeginReport, BeginPage, SetCell for each
// variable, EndPage, EndReport, Output. Each step fails on its own and the next still
// runs; after a failed Open every step does nothing and answers kNotOpen.
class Report {
 public:
  virtual ~Report() = default;

  virtual Result Open(const std::filesystem::path& templatePath) = 0;
  virtual Result BeginReport() = 0;
  // The page is made from the sheet named `sheet`, the name compared without regard to
  // ASCII case; `page` numbers it ("1"). kNoPageSheet when there is no such sheet,
  // kUnreadable when there is one but it cannot be read.
  virtual Result BeginPage(std::string_view sheet, std::string_view page) = 0;
  // Every cell of the page sheet whose whole text equals `name` receives `value`.
  virtual Result SetCell(std::string_view name, std::string_view value) = 0;
  virtual Result EndPage() = 0;
  virtual Result EndReport(int mode) = 0;
  // Writes the filled workbook into `folder` (made when missing) as "NNNN " followed by
  // the template's file name, NNNN the first number from 0001 whose name is free; the
  // file appears whole or not at all. `written` receives the file's path, or on failure
  // the path it was to have.
  virtual Result Output(const std::filesystem::path& folder, std::filesystem::path* written) = 0;
};

// The report for .xls templates (BIFF8 in a compound file).
std::unique_ptr<Report> MakeXlsReport();
// The report for .xlsx templates (Office Open XML).
std::unique_ptr<Report> MakeXlsxReport();

}  // namespace tarvex::workbook
