// Templates made to cost far more than their size: each is refused as unreadable, or
// filled, within bounds that hold under a real limit. The templates are made by
// make_hostile_templates.py for each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/workbook/compound_file.h"
#include "platform/workbook/report.h"
#include "tests/support/file_bytes.h"
#include "tests/support/limited_child.h"

namespace tarvex::workbook {
namespace {

namespace fs = std::filesystem;
using test_support::kAddressSanitizer;
using test_support::RunLimited;

// Room for the test program itself and a real template many times over; far less than
// any of the templates below would take if read without care.
constexpr std::size_t kAddressLimitMiB = 512;
constexpr unsigned kSeconds = 120;

// A folder of the process's own holding the templates named and nothing else: what a test
// before wrote there (its output) is gone.
fs::path HostileTemplates(const std::vector<std::string>& names) {
  const fs::path folder = fs::path(::testing::TempDir()) / ("workbook-hostile-" + std::to_string(getpid()));
  fs::remove_all(folder);
  const fs::path script = fs::path(TARVEX_SOURCE_DIR) / "tests/platform/workbook/make_hostile_templates.py";
  std::string command = "/usr/bin/python3 '" + script.string() + "' '" + folder.string() + "'";
  for (const std::string& name : names) command += " " + name;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return folder;
}

std::unique_ptr<Report> ReportFor(const fs::path& path) {
  return path.extension() == ".xlsx" ? MakeXlsxReport() : MakeXlsReport();
}

struct Answers {
  Result open;
  Result page;
  Result output;
};

struct Case {
  const char* file;
  Answers answers;
};

template <std::size_t N>
fs::path HostileTemplates(const Case (&cases)[N]) {
  std::vector<std::string> names;
  for (const Case& c : cases) names.emplace_back(c.file);
  return HostileTemplates(names);
}

// Fills the two markers every hostile template holds ("**氏名", "**〒") and tells on
// stderr where the answers differ from those expected.
bool FillAnswers(const fs::path& path, const fs::path& out, const Answers& expected) {
  auto report = ReportFor(path);
  const Result open = report->Open(path);
  const Result page = report->BeginPage("sheet1", "1");
  report->SetCell("**氏名", "山田");
  report->SetCell("**〒", "0600001");
  const Result output = report->Output(out, nullptr);
  const bool as = open == expected.open && page == expected.page && output == expected.output;
  if (!as) {
    std::fprintf(stderr, "%s: open %d page %d output %d\n", path.filename().c_str(), static_cast<int>(open),
                 static_cast<int>(page), static_cast<int>(output));
  }
  return as;
}

// A page sheet whose entry states or inflates to more than a part may hold, a shared
// string longer than a cell, more storages and streams than a workbook holds, streams
// that claim the same sectors over and over: each refused before it is built.
TEST(TemplateLimits, WhatWouldCostFarMoreThanItsFileIsRefusedAsUnreadable) {
  if (kAddressSanitizer) GTEST_SKIP() << "a sanitized build cannot run under an address-space limit";
  const Case cases[] = {
      {"stated-4gb.xlsx", {Result::kOk, Result::kUnreadable, Result::kNoPageSheet}},
      {"bomb.xlsx", {Result::kOk, Result::kUnreadable, Result::kNoPageSheet}},
      {"bomb-understated.xlsx", {Result::kOk, Result::kUnreadable, Result::kNoPageSheet}},
      {"long-string.xlsx", {Result::kUnreadable, Result::kNotOpen, Result::kNotOpen}},
      {"chain-40000.xls", {Result::kUnreadable, Result::kNotOpen, Result::kNotOpen}},
      {"shared-sectors.xls", {Result::kUnreadable, Result::kNotOpen, Result::kNotOpen}},
  };
  const fs::path folder = HostileTemplates(cases);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const test_support::ChildEnd end = RunLimited(
        kAddressLimitMiB, kSeconds, [&] { return FillAnswers(folder / c.file, folder / "out", c.answers); });
    EXPECT_TRUE(end.passed) << end.how;
  }
  EXPECT_FALSE(fs::exists(folder / "out"));
}

// 5 000 000 shared strings from 128 KB, and 1 000 000 cells that show one string of a
// megabyte: a string is made when a cell first asks for it, once, and the markers still
// name their cells.
TEST(TemplateLimits, LargeStringTablesAreFilledInBoundedMemory) {
  if (kAddressSanitizer) GTEST_SKIP() << "a sanitized build cannot run under an address-space limit";
  const fs::path folder = HostileTemplates({"many-strings.xlsx", "many-cells.xlsx"});
  for (const char* file : {"many-strings.xlsx", "many-cells.xlsx"}) {
    SCOPED_TRACE(file);
    const test_support::ChildEnd end = RunLimited(kAddressLimitMiB, kSeconds, [&] {
      if (!FillAnswers(folder / file, folder / "out", {Result::kOk, Result::kOk, Result::kOk})) {
        return false;
      }
      // The output's cells hold the values.
      auto filled = MakeXlsxReport();
      return filled->Open(folder / "out" / (std::string("0001 ") + file)) == Result::kOk &&
             filled->BeginPage("sheet1", "1") == Result::kOk && filled->SetCell("山田", "") == Result::kOk &&
             filled->SetCell("0600001", "") == Result::kOk && filled->SetCell("**〒", "") == Result::kNoCell;
    });
    EXPECT_TRUE(end.passed) << end.how;
  }
}

// Elements nested 2 000 000 deep in a marked cell or a shared string, storages nested
// 40 000 or 65 deep: refused before anything recursive meets them. 64 storages deep is
// still a workbook.
TEST(TemplateLimits, NestingPastAnyWorkbookIsRefusedAsUnreadable) {
  const Case cases[] = {
      {"deep-cell.xlsx", {Result::kOk, Result::kUnreadable, Result::kNoPageSheet}},
      {"deep-strings.xlsx", {Result::kUnreadable, Result::kNotOpen, Result::kNotOpen}},
      {"nested-40000.xls", {Result::kUnreadable, Result::kNotOpen, Result::kNotOpen}},
      {"nested-65.xls", {Result::kUnreadable, Result::kNotOpen, Result::kNotOpen}},
      {"nested-64.xls", {Result::kOk, Result::kOk, Result::kOk}},
  };
  const fs::path folder = HostileTemplates(cases);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_TRUE(FillAnswers(folder / c.file, folder / "out", c.answers));
  }
  // The output keeps the 64 storages, and its cell its value.
  const fs::path output = folder / "out" / "0001 nested-64.xls";
  std::optional<compound::Entry> root = compound::Read(test_support::ReadBytes(output));
  ASSERT_TRUE(root);
  std::size_t depth = 0;
  for (const compound::Entry* storage = &*root; storage;) {
    auto inner = std::find_if(storage->children.begin(), storage->children.end(),
                              [](const compound::Entry& child) { return child.storage; });
    storage = inner == storage->children.end() ? nullptr : &*inner;
    depth += storage ? 1 : 0;
  }
  EXPECT_EQ(depth, 64u);
  auto filled = MakeXlsReport();
  EXPECT_EQ(filled->Open(output), Result::kOk);
  EXPECT_EQ(filled->BeginPage("sheet1", "1"), Result::kOk);
  EXPECT_EQ(filled->SetCell("山田", ""), Result::kOk);
}

}  // namespace
}  // namespace tarvex::workbook
