#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/workbook/report.h"

namespace tarvex::workbook {

// The largest template taken: four times the most one part of it may inflate to (64 MB),
// far beyond any workbook of a page of variables. A larger one is refused as unreadable
// from its size, before it is read.
inline constexpr std::size_t kMostTemplateBytes = std::size_t{256} << 20;

// Variable name to value: what a page receives.
using CellValues = std::map<std::string, std::string, std::less<>>;

// The order of the steps, the reading of the template and the writing of the output,
// shared by both formats; a format supplies the reading of its bytes and the filling.
class TemplateReport : public Report {
 public:
  Result Open(const std::filesystem::path& templatePath) override;
  Result BeginReport() override;
  Result BeginPage(std::string_view sheet, std::string_view page) override;
  Result SetCell(std::string_view name, std::string_view value) override;
  Result EndPage() override;
  Result EndReport(int mode) override;
  Result Output(const std::filesystem::path& folder, std::filesystem::path* written) override;

 protected:
  // Takes the template's bytes; false when they are not a workbook of this format.
  virtual bool Load(std::string bytes) = 0;
  // Chooses the page sheet by its name, compared without regard to ASCII case: kOk,
  // kNoPageSheet when the workbook has no worksheet of that name, kUnreadable when it has
  // one that cannot be read.
  virtual Result SelectSheet(std::string_view name) = 0;
  // Whether a cell of the page sheet holds exactly this text.
  virtual bool PageHasCell(std::string_view name) const = 0;
  // The bytes of the filled workbook; nothing when they cannot be made.
  virtual std::optional<std::string> Fill(const CellValues& values) = 0;

 private:
  std::filesystem::path template_;
  bool open_ = false;
  bool page_ = false;
  CellValues values_;
};

// Whether two sheet names are the same but for ASCII case.
bool SameSheetName(std::string_view a, std::string_view b);

// "NNNN name" in `folder` with the first number from 1 whose file does not exist.
std::filesystem::path FirstFreeOutputPath(const std::filesystem::path& folder, const std::string& name);

}  // namespace tarvex::workbook
