/*
 * Holds the format-independent part of a template report: steps keep the open, page and
 * collected-value state, and Output finds a free numbered name and writes the filled bytes without
 * replacing any file. Template reading, sheet choice, cell checks and filling come from Load,
 * SelectSheet, PageHasCell and Fill.
 */
#include "platform/workbook/template_report.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/files/atomic_file.h"
#include "platform/files/regular_file.h"

namespace tarvex::workbook {

namespace fs = std::filesystem;

namespace {

// Only A to Z are folded, so bytes of multibyte UTF-8 names are compared unchanged.
char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool SameSheetName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// Counts up with no bound until a name is free; number 7 gives "0007 " before the name.
// symlink_status makes a link count as taken even when its target is missing.
fs::path FirstFreeOutputPath(const fs::path& folder, const std::string& name) {
  for (int number = 1;; ++number) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%04d ", number);
    fs::path candidate = folder / (prefix + name);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
  }
}

// State is reset first, so after a failed Open every later step answers kNotOpen.
Result TemplateReport::Open(const fs::path& templatePath) {
  open_ = false;
  page_ = false;
  values_.clear();
  template_ = templatePath;
  std::optional<std::string> bytes = files::ReadFileWithin(templatePath, kMostTemplateBytes);
  if (!bytes || !Load(std::move(*bytes))) return Result::kUnreadable;
  open_ = true;
  return Result::kOk;
}

Result TemplateReport::BeginReport() {
  return open_ ? Result::kOk : Result::kNotOpen;
}

// Values from an earlier page are dropped, and page_ is set only when the sheet was found and
// read.
Result TemplateReport::BeginPage(std::string_view sheet, std::string_view) {
  if (!open_) return Result::kNotOpen;
  values_.clear();
  const Result selected = SelectSheet(sheet);
  page_ = selected == Result::kOk;
  return selected;
}

Result TemplateReport::SetCell(std::string_view name, std::string_view value) {
  if (!open_) return Result::kNotOpen;
  if (!page_) return Result::kNoPageSheet;
  if (!PageHasCell(name)) return Result::kNoCell;
  // A second SetCell of the same name replaces the earlier value.
  values_.insert_or_assign(std::string(name), std::string(value));
  return Result::kOk;
}

Result TemplateReport::EndPage() {
  if (!open_) return Result::kNotOpen;
  return page_ ? Result::kOk : Result::kNoPageSheet;
}

Result TemplateReport::EndReport(int) {
  return open_ ? Result::kOk : Result::kNotOpen;
}

Result TemplateReport::Output(const fs::path& folder, fs::path* written) {
  if (!open_) return Result::kNotOpen;
  // Without a page there is nothing to put out.
  if (!page_) return Result::kNoPageSheet;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Fill runs once before the loop; when it fails, `written` still receives the path the file was
  // to have.
  std::optional<std::string> bytes = Fill(values_);
  // A name another program takes between the look and the write is passed over: an
  // output never replaces a file.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path path = FirstFreeOutputPath(folder, template_.filename().string());
    if (written) *written = path;
    if (!bytes) return Result::kNotWritten;
    if (files::WriteFileAtomic(path, *bytes, nullptr, files::Durability::kRecord, files::IfExists::kKeep)) {
      return Result::kOk;
    }
    // Only EEXIST, a name taken meanwhile, retries, up to 100 times.
    if (errno != EEXIST) break;
  }
  return Result::kNotWritten;
}

}  // namespace tarvex::workbook
