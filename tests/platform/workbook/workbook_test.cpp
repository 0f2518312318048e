/*
 * Tests the report writer that fills named marker cells of a page sheet in .xls and .xlsx
 * templates and writes numbered copies into a folder. A report is driven through Open,
 * BeginReport, BeginPage, SetCell, EndPage, EndReport and Output. A failed Open makes every later
 * call answer kNotOpen, and a missing page sheet makes the page calls and Output answer
 * kNoPageSheet. Lower tests reach into the BIFF8 reader and filler (shared string table,
 * continuations, table index) and into the xlsx part walker (inline-string fill, nesting checks,
 * sheet lookup through relationships). Each test writes into a folder of its own, removed before
 * use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/workbook/biff8.h"
#include "platform/workbook/compound_file.h"
#include "platform/workbook/report.h"
#include "platform/workbook/xlsx_part.h"
#include "tests/support/file_bytes.h"
#include "tests/support/workbook_templates.h"

namespace tarvex::workbook {
namespace {

namespace fs = std::filesystem;
using test_support::ReadBytes;
using test_support::WorkbookTemplates;

// Chooses the writer by extension alone: ".xlsx" gets the xlsx report and anything else the xls
// one, so "binary.xlsx" and "text.xlsx" test the xlsx reader's refusal while "zip.xls" tests the
// xls reader's.
std::unique_ptr<Report> ReportFor(const fs::path& path) {
  return path.extension() == ".xlsx" ? MakeXlsxReport() : MakeXlsReport();
}

// An output folder of the running test's own, not yet made.
fs::path OutputFolder() {
  // current_test_info is only set while a test body runs, so this helper must be called from
  // inside a TEST.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Suite name, test name and pid keep parallel tests and concurrent test processes apart, e.g.
  // "WorkbookReport_AFolderThatCannotBeMadeIsTold_4711".
  const fs::path folder = fs::path(::testing::TempDir()) / "workbook-out" /
                          (std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(getpid()));
  // Leftovers of an earlier run with the same pid are cleared, since the tests that check the
  // folder is never made depend on it starting absent.
  fs::remove_all(folder);
  return folder;
}

TEST(WorkbookReport, RefusesWhatIsNotAWorkbookOfItsKindAndThenDoesNothing) {
  const fs::path folder = OutputFolder();
  // Wrong formats under both extensions plus a file that does not exist; each must fail at Open
  // and leave the report inert.
  for (const char* name : {"encrypted.xls", "excel95.xls", "zip.xls", "binary.xlsx", "text.xlsx", "missing.xls"}) {
    SCOPED_TRACE(name);
    auto report = ReportFor(name);
    EXPECT_EQ(report->Open(WorkbookTemplates() / name), Result::kUnreadable);
    EXPECT_EQ(report->BeginReport(), Result::kNotOpen);
    EXPECT_EQ(report->BeginPage("sheet1", "1"), Result::kNotOpen);
    EXPECT_EQ(report->SetCell("**氏名", "山田"), Result::kNotOpen);
    EXPECT_EQ(report->EndPage(), Result::kNotOpen);
    EXPECT_EQ(report->EndReport(-2), Result::kNotOpen);
    fs::path written;
    // Output must refuse before it makes any folder; the check after the loop depends on that.
    EXPECT_EQ(report->Output(folder, &written), Result::kNotOpen);
  }
  EXPECT_FALSE(fs::exists(folder));
}

TEST(WorkbookReport, WithoutThePageSheetNothingIsPutOut) {
  const fs::path folder = OutputFolder();
  for (const char* name : {"nosheet.xls", "nosheet.xlsx"}) {
    SCOPED_TRACE(name);
    auto report = ReportFor(name);
    // A workbook lacking the page sheet still opens, and the report-level calls succeed; only the
    // page-level calls and Output fail.
    EXPECT_EQ(report->Open(WorkbookTemplates() / name), Result::kOk);
    EXPECT_EQ(report->BeginReport(), Result::kOk);
    EXPECT_EQ(report->BeginPage("sheet1", "1"), Result::kNoPageSheet);
    EXPECT_EQ(report->SetCell("**氏名", "山田"), Result::kNoPageSheet);
    EXPECT_EQ(report->EndPage(), Result::kNoPageSheet);
    EXPECT_EQ(report->EndReport(-2), Result::kOk);
    // A null pointer for the written path is accepted.
    EXPECT_EQ(report->Output(folder, nullptr), Result::kNoPageSheet);
  }
  EXPECT_FALSE(fs::exists(folder));
}

// The page sheet is found in any case; a cell is named by its whole text, formatting
// runs joined and phonetic guides left out, blanks and width counting.
TEST(WorkbookReport, FindsTheCellsWhoseWholeTextIsTheName) {
  struct Case {
    const char* file;
    const char* name;
    Result result;
  };
  // Only an exact whole-text match counts: "**元氏名後" holds a marker only as part of its text, "氏名"
  // lacks the prefix, and full-width "ＰＡＧＥ" is not folded to narrow. The xlsx case "**氏名 " finds a
  // cell whose text ends in a blank, while " **氏名" finds none.
  const Case cases[] = {
      {"page.xls", "**氏名", Result::kOk},        {"page.xls", "**住所前", Result::kOk},
      {"page.xls", "**住所中", Result::kOk},      {"page.xls", "**氏名1", Result::kOk},
      {"page.xls", "**元氏名後", Result::kNoCell}, {"page.xls", "氏名", Result::kNoCell},
      {"page.xls", "**ＰＡＧＥ", Result::kNoCell}, {"phonetic.xls", "**電話", Result::kOk},
      {"calc.xls", "**住所前", Result::kOk},      {"page.xlsx", "**住所前", Result::kOk},
      {"page.xlsx", "**電話", Result::kOk},       {"page.xlsx", "**元氏名後", Result::kNoCell},
      {"page.xlsx", "**氏名 ", Result::kOk},      {"page.xlsx", " **氏名", Result::kNoCell},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.name);
    auto report = ReportFor(c.file);
    ASSERT_EQ(report->Open(WorkbookTemplates() / c.file), Result::kOk);
    // BeginPage is called straight after Open; these tests do without BeginReport. The sheet name
    // "sheet1" is looked up regardless of case.
    ASSERT_EQ(report->BeginPage("sheet1", "1"), Result::kOk);
    EXPECT_EQ(report->SetCell(c.name, "x"), c.result);
  }
}

TEST(WorkbookReport, OutputTakesTheFirstFreeNumberAndLeavesTheTemplate) {
  // A non-ASCII folder name checks that output paths carry UTF-8 names through.
  const fs::path folder = OutputFolder() / "自由レイアウト";
  for (const char* name : {"page.xls", "page.xlsx"}) {
    SCOPED_TRACE(name);
    const fs::path source = WorkbookTemplates() / name;
    const std::string before = ReadBytes(source);
    fs::create_directories(folder);
    // A file already named "0002 <template>" takes number 2, so the two runs below must come out
    // as 0001 and 0003: the lowest number not taken.
    std::ofstream(folder / (std::string("0002 ") + name)) << "taken";
    std::vector<std::string> written;
    // Two separate reports write into the same folder, each starting from Open, so the second sees
    // the first one's output.
    for (int run = 0; run < 2; ++run) {
      auto report = ReportFor(name);
      ASSERT_EQ(report->Open(source), Result::kOk);
      ASSERT_EQ(report->BeginPage("sheet1", "1"), Result::kOk);
      report->SetCell("**氏名", "山田");
      fs::path path;
      ASSERT_EQ(report->Output(folder, &path), Result::kOk);
      written.push_back(path.filename().string());
    }
    EXPECT_EQ(written, (std::vector<std::string>{std::string("0001 ") + name, std::string("0003 ") + name}));
    EXPECT_EQ(ReadBytes(source), before);
    // Removed so the next template starts again from a fresh folder holding only its own taken
    // number.
    fs::remove_all(folder);
  }
}

// The page sheet's part may stand anywhere in the package: a zip tool that stores the
// names in order puts it first, or last in a workbook of one sheet. The output holds the
// value, and the template's bytes stay the template's.
TEST(WorkbookReport, ThePageSheetIsFilledWhereverItsPartStands) {
  const fs::path folder = OutputFolder();
  for (const char* name : {"page-first.xlsx", "page.xlsx", "page-last.xlsx"}) {
    SCOPED_TRACE(name);
    const std::string before = ReadBytes(WorkbookTemplates() / name);
    auto report = MakeXlsxReport();
    ASSERT_EQ(report->Open(WorkbookTemplates() / name), Result::kOk);
    ASSERT_EQ(report->BeginPage("sheet1", "1"), Result::kOk);
    ASSERT_EQ(report->SetCell("**住所前", "札幌市中央区"), Result::kOk);
    fs::path path;
    ASSERT_EQ(report->Output(folder, &path), Result::kOk);
    // The writer is dropped before the template is read again and the output is reopened.
    report.reset();
    EXPECT_EQ(ReadBytes(WorkbookTemplates() / name), before);
    auto filled = MakeXlsxReport();
    ASSERT_EQ(filled->Open(path), Result::kOk);
    ASSERT_EQ(filled->BeginPage("sheet1", "1"), Result::kOk);
    // Reopening the output with the written value as the name proves the cell's whole text is now
    // that value, and the next line proves the marker is gone.
    EXPECT_EQ(filled->SetCell("札幌市中央区", ""), Result::kOk);
    EXPECT_EQ(filled->SetCell("**住所前", ""), Result::kNoCell);
  }
}

TEST(WorkbookReport, AFolderThatCannotBeMadeIsTold) {
  const fs::path base = OutputFolder();
  fs::create_directories(base);
  // A plain file stands where a folder must be created, so making the output folder below it
  // fails.
  std::ofstream(base / "file") << "not a folder";
  auto report = MakeXlsxReport();
  ASSERT_EQ(report->Open(WorkbookTemplates() / "page.xlsx"), Result::kOk);
  ASSERT_EQ(report->BeginPage("sheet1", "1"), Result::kOk);
  fs::path path;
  EXPECT_EQ(report->Output(base / "file" / "自由レイアウト", &path), Result::kNotWritten);
  // Even when writing fails, the path is set to the name the output would have had, numbered 0001
  // since the folder holds nothing.
  EXPECT_EQ(path, base / "file" / "自由レイアウト" / "0001 page.xlsx");
}

// --- BIFF8 ------------------------------------------------------------------------------

std::string WorkbookStream(const char* file) {
  // Gives an empty string when the compound file cannot be parsed or has no top-level stream named
  // "Workbook".
  std::optional<compound::Entry> root = compound::Read(ReadBytes(WorkbookTemplates() / file));
  if (!root) return {};
  for (const compound::Entry& child : root->children) {
    if (child.name == "Workbook") return child.bytes;
  }
  return {};
}

unsigned U16(std::string_view s, std::size_t at) {
  // Little-endian: bytes 0x0B, 0x02 give 0x020B. No bounds check, so callers must pass an offset
  // at least two bytes before the end.
  return static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8;
}

unsigned U32(std::string_view s, std::size_t at) {
  // Low half first: bytes 01 00 02 00 give 0x00020001.
  return U16(s, at) | U16(s, at + 2) << 16;
}

// The text of the string a sheet's text cell points at, by its row and column.
std::string CellText(std::string_view stream, const biff8::Book& book, std::size_t sheet, unsigned row, unsigned column) {
  const std::optional<std::vector<biff8::Label>> labels = biff8::SheetLabels(stream, book, sheet);
  if (!labels) return "<no sheet>";
  for (const biff8::Label& label : *labels) {
    // The label's string index lies 6 bytes past the field read as its row, and its column sits
    // between them at offset +2.
    const std::size_t record = label.indexPos - 6;
    // at() throws when a label points past the table's strings.
    if (U16(stream, record) == row && U16(stream, record + 2) == column) return book.strings.at(label.index);
  }
  return "<none>";
}

TEST(Biff8, AMarkerRunningIntoAContinuationIsFilledAndTheSheetsMoveWithTheGlobals) {
  const std::string stream = WorkbookStream("page.xls");
  std::optional<biff8::Book> book = biff8::Read(stream);
  ASSERT_TRUE(book);
  // The marker begins in the table's first record and ends in its continuation.
  ASSERT_EQ(book->sst.size(), 2u);
  const auto marker = std::find(book->strings.begin(), book->strings.end(), "**住所中") - book->strings.begin();
  ASSERT_LT(marker, static_cast<long>(book->strings.size()));
  EXPECT_LT(book->stringPositions[marker], book->sst[1].position);

  std::optional<std::string> out = biff8::Fill(stream, *book, 0, {{"**住所中", "北一条西"}, {"**氏名", "山田 太郎"}});
  ASSERT_TRUE(out);
  std::optional<biff8::Book> filled = biff8::Read(*out);
  ASSERT_TRUE(filled);
  // The filled stream still reads as two sheets, so their recorded positions were moved by the
  // growth of the globals before them.
  ASSERT_EQ(filled->sheets.size(), 2u);
  EXPECT_EQ(CellText(*out, *filled, 0, 31, 0), "北一条西");
  EXPECT_EQ(CellText(*out, *filled, 0, 0, 1), "山田 太郎");
  // One name can mark several cells; each cell gets the same value.
  EXPECT_EQ(CellText(*out, *filled, 0, 4, 1), "山田 太郎");
  // "**氏名1" is left alone because the name must match the whole text, not a prefix.
  EXPECT_EQ(CellText(*out, *filled, 0, 0, 2), "**氏名1");
  EXPECT_EQ(CellText(*out, *filled, 1, 0, 0), "**氏名");  // the other sheet is not the page
  // One new string per value.
  EXPECT_EQ(filled->strings.size(), book->strings.size() + 2);
  // The index record of the page sheet still points at its dimensions record.
  const std::size_t start = filled->sheets[0].position;
  std::size_t at = start;
  while (U16(*out, at) != 0x020B) at += 4 + U16(*out, at + 2);
  // The 4-byte stream position stored 12 bytes into the index record's body must land on a record
  // of type 0x0200.
  EXPECT_EQ(U16(*out, U32(*out, at + 4 + 12)), 0x0200u);
}

// A table that holds more than it counts (here its last string left out of the count):
// the new strings follow the counted ones, so that they read back where the cells point.
TEST(Biff8, NewStringsFollowTheStringsTheTableCounts) {
  std::string stream = WorkbookStream("page.xls");
  const std::optional<biff8::Book> whole = biff8::Read(stream);
  ASSERT_TRUE(whole);
  const std::size_t counted = whole->strings.size() - 1;
  ASSERT_LT(std::find(whole->strings.begin(), whole->strings.end(), "**氏名") - whole->strings.begin(),
            static_cast<long>(counted));
  // Skips the 4-byte record header and the table's first 4-byte field, so the second count is the
  // one rewritten below.
  const std::size_t countAt = whole->sst.front().position + 4 + 4;
  // Writes the reduced count little-endian byte by byte, so the table now holds one string more
  // than it counts.
  for (std::size_t i = 0; i < 4; ++i) stream[countAt + i] = static_cast<char>(counted >> (8 * i));
  std::optional<biff8::Book> book = biff8::Read(stream);
  ASSERT_TRUE(book);
  ASSERT_EQ(book->strings.size(), counted);

  std::optional<std::string> out = biff8::Fill(stream, *book, 0, {{"**氏名", "山田 太郎"}});
  ASSERT_TRUE(out);
  std::optional<biff8::Book> filled = biff8::Read(*out);
  ASSERT_TRUE(filled);
  // One value was filled, so the count grows from counted to counted + 1 and the new string takes
  // the slot after the counted ones.
  EXPECT_EQ(U32(*out, filled->sst.front().position + 4 + 4), counted + 1);
  EXPECT_EQ(filled->strings.size(), counted + 1);
  EXPECT_EQ(CellText(*out, *filled, 0, 0, 1), "山田 太郎");
}

TEST(Biff8, LongValuesRunIntoNewContinuationsAndTheTableIndexIsRebuilt) {
  const std::string stream = WorkbookStream("calc.xls");
  std::optional<biff8::Book> book = biff8::Read(stream);
  ASSERT_TRUE(book);
  ASSERT_TRUE(book->extsst);
  std::string wide;
  // Each "あ" is stored as two bytes, so 6000 give 12 000 bytes; with 9000 one-byte 'n' that makes
  // the 21 000 noted below.
  for (int i = 0; i < 6000; ++i) wide += "あ";
  const std::string narrow(9000, 'n');
  std::optional<std::string> out = biff8::Fill(stream, *book, 0, {{"**氏名", wide}, {"**品名1", narrow}, {"**品名2", ""}});
  ASSERT_TRUE(out);
  std::optional<biff8::Book> filled = biff8::Read(*out);
  ASSERT_TRUE(filled);
  // No record body may exceed 8224 bytes, so 21 000 new bytes force further continuation records.
  EXPECT_EQ(filled->sst.size(), 3u);  // 21 000 bytes of new strings after a short table
  for (const biff8::SstRecord& record : filled->sst) EXPECT_LE(record.size, 8224u);
  EXPECT_EQ(CellText(*out, *filled, 0, 0, 1), wide);
  EXPECT_EQ(CellText(*out, *filled, 0, 5, 0), narrow);
  // An empty value is written as an empty string, not left as the marker.
  EXPECT_EQ(CellText(*out, *filled, 0, 6, 0), "");
  // Each bucket of the index names where its first string begins.
  ASSERT_TRUE(filled->extsst);
  // The index body starts after the 4-byte header; its first 2 bytes give the strings per bucket.
  const std::size_t data = filled->extsst->position + 4;
  const unsigned perBucket = U16(*out, data);
  // Each bucket takes 8 bytes after that 2-byte count: a 4-byte stream position, a 2-byte offset
  // and 2 more. For example, 10 strings at 8 per bucket need 2 buckets.
  const std::size_t buckets = (filled->extsst->size - 2) / 8;
  EXPECT_EQ(buckets, (filled->strings.size() + perBucket - 1) / perBucket);
  for (std::size_t k = 0; k < buckets; ++k) {
    const unsigned record = U32(*out, data + 2 + 8 * k);
    const unsigned offset = U16(*out, data + 2 + 8 * k + 4);
    // 0x00FC is the string table record and 0x003C its continuation; a bucket must point into one
    // of them.
    EXPECT_TRUE(U16(*out, record) == 0x00FC || U16(*out, record) == 0x003C);
    // Only the first string of each bucket, at k * perBucket, is checked.
    EXPECT_EQ(record + offset, filled->stringPositions[k * perBucket]) << "bucket " << k;
  }
}

// --- Office Open XML -------------------------------------------------------------------

TEST(XlsxPart, FillsTextCellsInPlaceAndLeavesTheRest) {
  // A1 and G1 share string 0 and D1 holds a marker written in runs. C1 joins runs "**" and "品名1"
  // and leaves out its phonetic guide, while the " " and "**氏名 " strings match no name.
  const std::string sheet =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\r\n"
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
      R"(<row r="1"><c r="A1" s="3" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
      R"(<c r="C1" t="inlineStr"><is><r><t>**</t></r><r><t>品名1</t></r><rPh sb="0" eb="1"><t>ヒン</t></rPh></is></c>)"
      R"(<c r="D1" s="2" t="s"><v>2</v></c><c r="E1"><f>A1&amp;"x"</f><v>3</v></c><c r="F1" t="s"><v>3</v></c>)"
      R"(<c r="G1" t="s"><v>0</v></c></row></sheetData></worksheet>)";
  const std::optional<xlsx::SharedStrings> shared = xlsx::SharedStrings::Read(
      R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>**氏名</t></si>)"
      R"(<si><t xml:space="preserve"> </t></si><si><r><t>**品名</t></r><r><t>2</t></r></si><si><t>**氏名 </t></si></sst>)");
  ASSERT_TRUE(shared);
  // The first value tests XML escaping and kept blanks; the second an existing "_xHHHH_" sequence
  // and a control byte.
  const CellValues values = {{"**氏名", " 山田 <&> "}, {"**品名1", "a_x0041_\x01"}, {"**品名2", ""}};
  std::optional<std::string> out = xlsx::FillSheet(sheet, *shared, values);
  ASSERT_TRUE(out);
  // Filled cells become inline strings with their style kept. An existing "_x0041_" gets its
  // underscore escaped as _x005F_, and byte 0x01 becomes _x0001_. An empty value leaves an empty
  // styled cell, and the formula and unmatched cells stay byte for byte.
  EXPECT_EQ(*out,
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            "\r\n"
            R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
            R"(<row r="1"><c r="A1" s="3" t="inlineStr"><is><t xml:space="preserve"> 山田 &lt;&amp;&gt; </t></is></c>)"
            R"(<c r="B1" t="s"><v>1</v></c>)"
            R"(<c r="C1" t="inlineStr"><is><t xml:space="preserve">a_x005F_x0041__x0001_</t></is></c>)"
            R"(<c r="D1" s="2"/><c r="E1"><f>A1&amp;"x"</f><v>3</v></c><c r="F1" t="s"><v>3</v></c>)"
            R"(<c r="G1" t="inlineStr"><is><t xml:space="preserve"> 山田 &lt;&amp;&gt; </t></is></c>)"
            R"(</row></sheetData></worksheet>)");
}

// A part is walked, never made into one tree: its nesting and its tags are checked on
// the way, before any cell is read.
TEST(XlsxPart, NestingAndTagsAreCheckedBeforeACellIsRead) {
  // The cell's text element is the fifth level; `inner` follows it inside the cell.
  const auto page = [](const std::string& inner) {
    // Five elements enclose `inner`, so nest(n, "") inside it reaches depth 5 + n: 251 gives 256
    // and 252 gives 257.
    return "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>**x</t>" + inner + "</is></c></row></sheetData></worksheet>";
  };
  const auto nest = [](std::size_t levels, const std::string& inside) {
    std::string xml;
    for (std::size_t i = 0; i < levels; ++i) xml += "<a>";
    xml += inside;
    for (std::size_t i = 0; i < levels; ++i) xml += "</a>";
    return xml;
  };
  struct Case {
    const char* what;
    std::string xml;
    bool read;
  };
  const Case cases[] = {
      {"256 levels", page(nest(251, "")), true},
      {"257 levels", page(nest(252, "")), false},
      {"an empty element on level 257", page(nest(251, "<b/>")), false},
      {"markup that holds no elements", page("<!-- <a> --><?pi <b>?><![CDATA[<c>]]>"), true},
      {"'>' in an attribute", page("<a x='>' y=\"/>\"/>"), true},
      {"'<' in an attribute", page("<a x='<'/>"), false},
      {"an end tag of another name", page("<a></b>"), false},
      {"an element not closed", page("<a>"), false},
      {"a tag not closed", page("<a"), false},
      {"an attribute without a value", page("<a x/>"), false},
      {"a second root", page("") + "<worksheet/>", false},
      {"a document type", "<!DOCTYPE worksheet>" + page(""), false},
      {"text that opens a tag", page("< a"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No names are passed; the result holds every cell's whole text.
    const std::optional<xlsx::CellTextSet> texts = xlsx::CellTexts(c.xml, {});
    EXPECT_EQ(texts.has_value(), c.read);
    if (texts) {
      EXPECT_EQ(*texts, xlsx::CellTextSet{"**x"});
    }
  }
  // The shared strings likewise: the text element on level 256, then on 257.
  EXPECT_TRUE(xlsx::SharedStrings::Read("<sst><si>" + nest(253, "<t>x</t>") + "</si></sst>"));
  // Here sst and si make two levels, so nest(254) puts <t> on level 257.
  EXPECT_FALSE(xlsx::SharedStrings::Read("<sst><si>" + nest(254, "<t>x</t>") + "</si></sst>"));
}

TEST(XlsxPart, FindsThePageSheetsPartThroughTheRelationships) {
  const std::string book =
      R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
      R"(<sheet name="Data" sheetId="1" r:id="rId1"/><sheet name="SHEET1" sheetId="2" r:id="rId2"/>)"
      R"(<sheet name="Chart1" sheetId="3" r:id="rId3"/></sheets></workbook>)";
  const std::string relations =
      R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId2" Type="x/worksheet" Target="/xl/worksheets/page.xml"/>)"
      R"(<Relationship Id="rId3" Type="x/chartsheet" Target="../charts/c.xml"/></Relationships>)";
  // The sheet name matches regardless of case. A target starting with "/" is taken from the
  // package root without its slash, and a relative one is resolved against the workbook part's
  // folder, as "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml".
  EXPECT_EQ(xlsx::SheetPartName(book, relations, "xl/workbook.xml", "sheet1"), "xl/worksheets/page.xml");
  EXPECT_EQ(xlsx::SheetPartName(book, relations, "xl/workbook.xml", "data"), "xl/worksheets/sheet1.xml");
  // A sheet whose relationship is a chartsheet gives no part, as does a name that no sheet has.
  EXPECT_EQ(xlsx::SheetPartName(book, relations, "xl/workbook.xml", "chart1"), std::nullopt);
  EXPECT_EQ(xlsx::SheetPartName(book, relations, "xl/workbook.xml", "sheet2"), std::nullopt);
}

}  // namespace
}  // namespace tarvex::workbook
