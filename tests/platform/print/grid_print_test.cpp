#include "platform/print/grid_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/desktop/desktop.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/print/devices/pdf_device.h"
#include "poppler.h"
#include "print_fixture.h"

namespace tarvex::print {
namespace {

constexpr double kTwipsPerPoint = 20;
constexpr double kMargin = 18 * 56.7;  // the report's default margin, 18 mm
constexpr int kDataRows = 200;

// A print history as the report leaves it before printing: a header row, 200 entries,
// 15 columns fitted at 8 points, the first and the last six hidden.
class GridPrintTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    pdf_ = devices::InstallHeadlessDevices({root_ / "out", true});
    const char* headers[] = {"No", "日付", "氏名", "〒", "住所", "電話", "品名", "指定", "個数"};
    grid_.SetFontSize(8);
    for (int col = 0; col < grid_.Cols(); ++col) {
      grid_.SetTextMatrix(0, col, col < 9 ? headers[col] : "予備");
    }
    for (int row = 1; row <= kDataRows; ++row) {
      char number[16];
      std::snprintf(number, sizeof number, "%03d", row);
      grid_.SetTextMatrix(row, 0, number);
      grid_.SetTextMatrix(row, 1, "2026/12/12");
      grid_.SetTextMatrix(row, 2, std::string("山田太郎") + number);
      grid_.SetTextMatrix(row, 3, "100-0005");
      grid_.SetTextMatrix(row, 4, "東京都千代田区丸の内一丁目" + std::string(number));
      grid_.SetTextMatrix(row, 5, "03-1234-5678");
      grid_.SetTextMatrix(row, 6, "りんご");
      grid_.SetTextMatrix(row, 7, "午前中");
      grid_.SetTextMatrix(row, 8, "1");
      grid_.SetTextMatrix(row, 9, "見えない列");
    }
    grid_.AutoSize(0, 14);
    grid_.SetRowHeightAll(200);
    grid_.SetColHidden(0, true);
    for (int col = 9; col <= 14; ++col) grid_.SetColHidden(col, true);
  }

  // Prints through a control on "PDFファイル", the dialog answered with it; the PDF.
  std::filesystem::path Print(const GridPrintOptions& options) {
    desktop::ScriptedDesktop operatorDesk;
    desktop::ScopedDesktop installed(operatorDesk);
    operatorDesk.QueuePrinter(devices::kPdfDeviceName);
    PrintControl control;
    std::vector<PrintedDocument> printed;
    SetPrintObserver([&](const PrintedDocument& p) { printed.push_back(p); });
    EXPECT_TRUE(PrintGrid(grid_, control, options));
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_EQ(operatorDesk.UnusedAnswers(), 0u);  // the dialog was shown
    return printed.empty() ? std::filesystem::path() : printed[0].pdf;
  }

  static GridPrintOptions Report() {
    GridPrintOptions options;
    options.docName = "送り状印字　出力日=2026/12/12";
    options.orientation = kLandscape;
    options.marginX = kMargin;
    options.marginY = kMargin;
    return options;
  }

  static int Pages(const std::filesystem::path& pdf) {
    std::smatch m;
    std::string info = RunTool("pdfinfo", pdf);
    return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1]) : 0;
  }
  // The word that holds the text: pdftotext runs the texts of neighbouring cells into one
  // word where no blank parts them, as it does with Japanese.
  static const Word* Find(const std::vector<Word>& words, const std::string& text) {
    auto it = std::find_if(words.begin(), words.end(),
                           [&](const Word& w) { return w.text.find(text) != std::string::npos; });
    return it == words.end() ? nullptr : &*it;
  }

  grid::Grid grid_{kDataRows + 1, 15, 1, 1};
  std::shared_ptr<devices::PdfDevice> pdf_;
};

// 200 rows on landscape A4 with 18 mm margins: the header row heads every page, the
// rows follow in order as the pages fill, columns at the widths the grid holds.
TEST_F(GridPrintTest, TwoHundredRowsFillLandscapePagesUnderTheHeaderRow) {
  std::filesystem::path pdf = Print(Report());
  ASSERT_FALSE(pdf.empty());

  // 11906 twips high less two margins, less the header row: whole 200-twip rows per page.
  const int rowsPerPage = static_cast<int>((11906 - 2 * kMargin - 200) / 200);
  const int pages = (kDataRows + rowsPerPage - 1) / rowsPerPage;
  ASSERT_EQ(pages, 5);
  EXPECT_EQ(Pages(pdf), pages);
  EXPECT_NE(RunTool("pdfinfo", pdf).find("842 x 595"), std::string::npos) << RunTool("pdfinfo", pdf);

  const double left = kMargin / kTwipsPerPoint;
  const double top = kMargin / kTwipsPerPoint;
  const double nameLeft = (kMargin + grid_.ColWidth(1)) / kTwipsPerPoint;
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    std::vector<Word> words = Words(pdf, page);
    const Word* date = Find(words, "日付");
    const Word* name = Find(words, "氏名");
    ASSERT_TRUE(date && name);
    EXPECT_NEAR(date->xMin, left + 45 / kTwipsPerPoint, 1);
    EXPECT_NEAR(name->xMin, nameLeft + 45 / kTwipsPerPoint, 1);
    EXPECT_NEAR(date->yMin, top, 3);
    EXPECT_EQ(Find(words, "No"), nullptr);  // hidden columns stay out
    EXPECT_EQ(Find(words, "予備"), nullptr);

    // The page's first and last row, one row under the header and then row by row.
    int first = (page - 1) * rowsPerPage + 1;
    int last = std::min(kDataRows, page * rowsPerPage);
    char firstName[32], lastName[32];
    std::snprintf(firstName, sizeof firstName, "山田太郎%03d", first);
    std::snprintf(lastName, sizeof lastName, "山田太郎%03d", last);
    const Word* firstRow = Find(words, firstName);
    const Word* lastRow = Find(words, lastName);
    ASSERT_TRUE(firstRow && lastRow) << firstName << " " << lastName;
    EXPECT_NEAR(firstRow->yMin - date->yMin, 200 / kTwipsPerPoint, 0.5);
    EXPECT_NEAR(lastRow->yMin - firstRow->yMin, (last - first) * 200 / kTwipsPerPoint, 0.5);
  }
  // A text the printed font makes wider than its column stays inside its cell.
  const std::vector<Word> firstPage = Words(pdf, 1);
  const Word* firstDate = Find(firstPage, "2026/12/12");
  ASSERT_NE(firstDate, nullptr);
  EXPECT_EQ(firstDate->text, "2026/12/12");
  EXPECT_LE(firstDate->xMax, nameLeft);
  EXPECT_NE(Find(firstPage, "東京都千代田区丸の内一丁目001"), nullptr);
  EXPECT_NE(Find(Words(pdf, pages), "東京都千代田区丸の内一丁目200"), nullptr);
  EXPECT_EQ(Find(Words(pdf, pages), "見えない列"), nullptr);
}

// Rows a filter hid are left out; a grid wider than the room is drawn smaller to fit;
// the cells are boxes behind their texts, the fixed row in its colour.
TEST_F(GridPrintTest, LeavesHiddenRowsOutAndShrinksAGridWiderThanThePage) {
  for (int row = 11; row <= kDataRows; ++row) grid_.SetRowHidden(row, true);
  for (int col = 9; col <= 14; ++col) grid_.SetColHidden(col, false);  // far too wide for portrait
  GridPrintOptions options = Report();
  options.orientation = kPortrait;
  std::filesystem::path pdf = Print(options);
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(Pages(pdf), 1);
  std::vector<Word> words = Words(pdf, 1);
  EXPECT_NE(Find(words, "山田太郎010"), nullptr);
  EXPECT_EQ(Find(words, "山田太郎011"), nullptr);
  EXPECT_NE(Find(words, "見えない列"), nullptr);
  double right = 0;
  for (const Word& w : words) right = std::max(right, w.xMax);
  EXPECT_LE(right, (11906 - kMargin) / kTwipsPerPoint);

  std::string json = Contents(std::filesystem::path(pdf).replace_extension(".json"));
  EXPECT_NE(json.find(R"({"type": "box", "left": 1020.6)"), std::string::npos);
  EXPECT_NE(json.find(R"("fill": "#F0F0F0", "frame": true})"), std::string::npos);  // the header row
  EXPECT_LT(json.find(R"("type": "box")"), json.find(R"("type": "text")"));
}

// Cancel at the dialog, margins that leave no room and a device that refuses print
// nothing.
TEST_F(GridPrintTest, PrintsNothingAfterCancelOrWithoutRoom) {
  desktop::ScriptedDesktop operatorDesk;
  desktop::ScopedDesktop installed(operatorDesk);
  int printed = 0;
  SetPrintObserver([&](const PrintedDocument&) { ++printed; });
  PrintControl control;
  operatorDesk.QueuePrinter(std::nullopt);
  EXPECT_FALSE(PrintGrid(grid_, control, Report()));

  GridPrintOptions options = Report();
  options.showDialog = false;
  options.marginX = 1500 * 56.7;
  EXPECT_FALSE(PrintGrid(grid_, control, options));
  options.marginX = kMargin;
  options.marginY = 11906 / 2;
  EXPECT_FALSE(PrintGrid(grid_, control, options));
  EXPECT_EQ(printed, 0);
  EXPECT_EQ(control.Built(), nullptr);
}

}  // namespace
}  // namespace tarvex::print
