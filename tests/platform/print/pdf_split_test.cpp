/*
 * Tests cutting one PDF that holds several documents' pages into one file per document. The first
 * test renders three documents through ThreadRenderer's WritePdfs and reads each file back with
 * poppler's tools to check its words, page widths, fonts and title. The second builds a three-page
 * PDF in memory with Qt's writer, calls SplitPdf directly with page counts and titles, and then
 * checks the inputs it refuses.
 */
#include "platform/print/render/pdf_split.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <string>
#include <vector>

#include "platform/print/render/renderer.h"
#include "poppler.h"
#include "print_fixture.h"

namespace tarvex::print::render {
namespace {

class PdfSplitTest : public PrintTest {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }

  // Each given text becomes one page holding a single 12-point item at 720, 720 in the named face,
  // and width and height become the paper size as given.
  static Document OneText(std::string name, double width, double height, std::vector<std::string> pageTexts) {
    Document document;
    document.name = std::move(name);
    document.paperWidth = width;
    document.paperHeight = height;
    for (auto& text : pageTexts) {
      document.pages.emplace_back();
      document.pages.back().items.push_back(
          TextItem{720, 720, "ＭＳ Ｐゴシック", 12, false, std::move(text)});
    }
    return document;
  }

  // Collects the width attribute of every page element that pdftotext writes, each followed by
  // ';'. The value starts 13 characters after the match, the length of the searched prefix, and
  // runs to the next quote. Stepping by 12 only has to move past the match start.
  static std::string PageSizes(const std::filesystem::path& pdf) {
    std::string html = RunTool("pdftotext -bbox", pdf), sizes;
    for (std::size_t at = 0; (at = html.find("<page width=\"", at)) != std::string::npos; at += 12) {
      sizes += html.substr(at + 13, html.find('"', at + 13) - at - 13) + ";";
    }
    return sizes;
  }
};

// Documents drawn as one PDF come apart into files that hold their own pages only, each
// in its own stock size and under its own title.
TEST_F(PdfSplitTest, AGroupOfDocumentsIsWrittenAsOneFileEach) {
  Document waybill = OneText("ヤマト運輸", 12920, 6580, {"最初の一枚"});
  Document twoPages = OneText("福山運輸", 11400, 6340, {"二枚目の上", "二枚目の下"});
  Document last = OneText("ゆうメール", 8000, 5000, {"三つ目"});
  std::vector<std::filesystem::path> paths = {root_ / "a.pdf", root_ / "b.pdf", root_ / "c.pdf"};
  auto errors = ThreadRenderer().WritePdfs({&waybill, &twoPages, &last}, paths);
  ASSERT_EQ(errors, (std::vector<std::string>{"", "", ""}));

  const std::vector<std::vector<std::string>> expected = {
      {"最初の一枚"}, {"二枚目の上", "二枚目の下"}, {"三つ目"}};
  // The paper sizes are in twips, 20 to the point: 12920 / 20 = 646, 11400 / 20 = 570 on both
  // pages of the second document, and 8000 / 20 = 400.
  const char* sizes[] = {"646.000000;", "570.000000;570.000000;", "400.000000;"};
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::vector<std::string> texts;
    for (const auto& word : Words(paths[i])) texts.push_back(word.text);
    EXPECT_EQ(texts, expected[i]) << i;
    EXPECT_EQ(PageSizes(paths[i]), sizes[i]) << i;
    std::string fonts = RunTool("pdffonts", paths[i]);
    // Each part must still carry the font its text was drawn in, which pdffonts reports as
    // IPAPGothic for the face that OneText uses.
    EXPECT_NE(fonts.find("IPAPGothic"), std::string::npos) << fonts;
  }
  std::string info = RunTool("pdfinfo", paths[1]);
  EXPECT_NE(info.find("福山運輸"), std::string::npos) << info;
  // Split, not written one by one (which Qt would sign as producer).
  EXPECT_EQ(info.find("Producer"), std::string::npos) << info;
}

TEST_F(PdfSplitTest, SplitsQtsLayoutAndRefusesAnythingElse) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    for (const char* text : {"one", "two", "three"}) {
      // Only "one" has 'n' as its second letter, so newPage runs before "two" and "three", which
      // gives three pages.
      if (text[1] != 'n') writer.newPage();
      painter.drawText(QPointF(100, 100), QString::fromLatin1(text));
    }
  }
  std::string pdf(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // The counts 2 and 1 add up to the three pages, so the first part holds pages one and two and
  // the second holds page three.
  auto parts = SplitPdf(pdf, {{2, "first two"}, {1, "last"}});
  ASSERT_TRUE(parts);
  ASSERT_EQ(parts->size(), 2u);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < 2; ++i) {
    std::filesystem::path file = root_ / ("part" + std::to_string(i) + ".pdf");
    ASSERT_TRUE(WriteFileReplacing(file, (*parts)[i]));
    // pdfinfo must report no syntax error for either part on its own.
    EXPECT_EQ(RunTool("pdfinfo", file).find("Syntax"), std::string::npos);
    std::string words;
    for (const auto& word : Words(file)) words += word.text + " ";
    texts.push_back(words);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"one two ", "three "}));

  EXPECT_FALSE(SplitPdf(pdf, {{1, ""}, {1, ""}}));  // pages that do not add up
  // A header with no body behind it is refused.
  EXPECT_FALSE(SplitPdf("%PDF-1.4\nnot a pdf", {{1, ""}}));
  // The same PDF cut to half its bytes is refused even though the page count matches.
  EXPECT_FALSE(SplitPdf(pdf.substr(0, pdf.size() / 2), {{3, ""}}));
}

}  // namespace
}  // namespace tarvex::print::render
