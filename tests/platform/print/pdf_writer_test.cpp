#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "platform/print/render/pdf_writer.h"
#include "platform/print/render/renderer.h"
#include "poppler.h"
#include "print_fixture.h"
#include "raster.h"

namespace tarvex::print::render {
namespace {

class PdfWriterTest : public PrintTest {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }

  static Document Sheet(double width = 12920, double height = 6580) {
    Document document;
    document.name = "ヤマト運輸";
    document.paperWidth = width;
    document.paperHeight = height;
    document.pages.resize(1);
    return document;
  }
  static TextItem Text(double x, double y, const char* face, double size, std::string text, bool bold = false,
                       double fitWidth = 0) {
    return TextItem{x, y, face, size, bold, std::move(text), fitWidth};
  }
};

// Our writer puts every text where Qt's PDF writer puts it (as pdftotext reads it back:
// within 0.5 pt), embeds subset fonts, and draws the same page.
TEST_F(PdfWriterTest, DrawsWhatQtsWriterDrawsWithSubsetFonts) {
  struct Case {
    const char* name;
    Document document;
  };
  std::vector<Case> cases;
  {
    Document faces = Sheet();
    const char* names[] = {"ＭＳ Ｐゴシック", "ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"};
    const double sizes[] = {9, 10.5, 12, 18, 26};
    double y = 100;
    for (const char* face : names) {
      double x = 150;
      for (double size : sizes) {
        faces.pages[0].items.push_back(Text(x, y, face, size, "東京都ｽｽﾞｷ03-12"));
        x += size * 20 * 9;
      }
      y += 1500;
    }
    cases.push_back({"four faces in five sizes", std::move(faces)});
  }
  {
    Document bold = Sheet();
    bold.pages[0].items = {Text(300, 300, "ＭＳ Ｐゴシック", 11, "佐川急便 Bold", true),
                           Text(300, 1500, "ＭＳ ゴシック", 16, "●凍結ＡＢ", true),
                           Text(300, 3000, "ＭＳ 明朝", 26, "代引金額", true),
                           Text(6000, 300, "ＭＳ Ｐゴシック", 11, "佐川急便 Bold")};
    cases.push_back({"bold", std::move(bold)});
  }
  {
    Document fitted = Sheet();
    fitted.pages[0].items = {Text(300, 300, "ＭＳ Ｐゴシック", 12, "株式会社髙橋工務店　営業部", false, 1500),
                             Text(300, 1000, "ＭＳ ゴシック", 12, "短い", false, 3000),
                             Text(300, 1700, "ＭＳ ゴシック", 14, "ABCDEFGHIJKLMNOP", true, 1200)};
    cases.push_back({"fit widths", std::move(fitted)});
  }
  {
    Document marks = Sheet();
    marks.pages[0].items = {Text(1000, 1000, "ＭＳ ゴシック", 14, "\uE000"),
                            Text(3000, 1000, "ＭＳ Ｐゴシック", 14, "済\uE000"),
                            Text(5000, 1000, "ＭＳ Ｐゴシック", 14, "価格₹100"),
                            Text(7000, 1000, "ＭＳ Ｐ明朝", 12, "①㈱髙﨑 ｶﾌﾞ"),
                            Text(5000, 2000, "ＭＳ Ｐゴシック", 14, "Lẫn")};
    // ₹ and ẫ come from another font, ẫ as a glyph made of others.
    cases.push_back({"check mark, characters from another font, code page 932 specials", std::move(marks)});
  }
  {
    // A4 is no whole number of points; two pages; boxes under and over texts.
    Document report = Sheet(11906, 16838);
    report.pages.resize(2);
    report.pages[0].items = {BoxItem{720, 720, 4000, 1100, 0x00C0FFFF, true},
                             Text(765, 800, "ＭＳ Ｐゴシック", 10, "お届け先"),
                             BoxItem{4000, 720, 9000, 1100, std::nullopt, true},
                             BoxItem{720, 1100, 9000, 1500, 0x00404040, false},
                             Text(4045, 800, "ＭＳ Ｐゴシック", 10, "品名")};
    report.pages[1].items = {Text(720, 720, "ＭＳ 明朝", 9, "２ページ目")};
    cases.push_back({"boxes on two A4 pages", std::move(report)});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path ours = root_ / "ours.pdf", qts = root_ / "qts.pdf";
    std::string error;
    ASSERT_TRUE(ThreadRenderer().WritePdf(c.document, ours, &error)) << error;
    QByteArray qt = ThreadRenderer().QtPdfBytes({&c.document});
    MakeFile(qts, std::string(qt.constData(), static_cast<std::size_t>(qt.size())));

    // Poppler reads ours without a complaint (a wrong offset or length, a font it
    // cannot load).
    std::string complaints;
    if (FILE* pipe = popen(("pdftoppm -r 20 '" + ours.string() + "' 2>&1 >/dev/null").c_str(), "r")) {
      char buffer[512];
      std::size_t n;
      while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) complaints.append(buffer, n);
      pclose(pipe);
    }
    EXPECT_EQ(complaints, "");

    // Subset fonts of ours, each embedded with its character map: "yes yes yes".
    std::string fonts = RunTool("pdffonts", ours);
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"([A-Z]{6}\+IPA\w+ +CID TrueType +Identity-H +yes yes yes)")))
        << fonts;
    EXPECT_EQ(fonts.find(" no "), std::string::npos) << fonts;

    for (int page = 1; page <= static_cast<int>(c.document.pages.size()); ++page) {
      auto expected = Words(qts, page), got = Words(ours, page);
      ASSERT_EQ(got.size(), expected.size()) << RunTool("pdftotext -bbox", ours) << RunTool("pdftotext -bbox", qts);
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, expected[i].text);
        EXPECT_NEAR(got[i].xMin, expected[i].xMin, 0.5) << expected[i].text;
        EXPECT_NEAR(got[i].yMin, expected[i].yMin, 0.5) << expected[i].text;
        EXPECT_NEAR(got[i].xMax, expected[i].xMax, 0.5) << expected[i].text;
        EXPECT_NEAR(got[i].yMax, expected[i].yMax, 0.5) << expected[i].text;
      }

      // The same page, pixel for pixel but for antialiasing at the edges: a glyph, a
      // weight, a fill or an edge of its own would differ over whole strokes.
      QImage a = RasterPage(ours, 150, page).convertToFormat(QImage::Format_Grayscale8);
      QImage b = RasterPage(qts, 150, page).convertToFormat(QImage::Format_Grayscale8);
      ASSERT_EQ(a.size(), b.size());
      ASSERT_FALSE(a.isNull());
      long differing = 0, inked = 0;
      for (int y = 0; y < a.height(); ++y) {
        const uchar* pa = a.constScanLine(y);
        const uchar* pb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
          if (pb[x] < 200) ++inked;
          if (std::abs(pa[x] - pb[x]) > 48) ++differing;
        }
      }
      EXPECT_GT(inked, 0);
      EXPECT_LE(differing, inked / 100) << differing << " of " << inked << " inked pixels differ on page " << page;
    }
  }
}

// A glyph that two characters share (～ U+FF5E, 〜 U+301C) reads back as the one the
// page holds, where Qt's writer names the first of them (〜, which code page 932 has not).
TEST_F(PdfWriterTest, AGlyphTwoCharactersShareReadsBackAsTheOneDrawn) {
  Document document = Sheet();
  document.pages[0].items = {Text(1000, 1000, "ＭＳ Ｐゴシック", 12, "1～5")};
  const std::filesystem::path pdf = root_ / "tilde.pdf";
  ASSERT_TRUE(ThreadRenderer().WritePdf(document, pdf));
  auto words = Words(pdf);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].text, "1～5");
}

// A page with a picture is drawn by Qt's writer, picture included.
TEST_F(PdfWriterTest, APageWithAPictureStillShowsIt) {
  QImage stock(4, 2, QImage::Format_RGB32);
  stock.fill(QColor(255, 0, 0));
  std::filesystem::create_directories(data_);
  const std::filesystem::path bmp = data_ / "stock.bmp";
  ASSERT_TRUE(stock.save(QString::fromStdString(bmp.string()), "BMP"));
  Document document = Sheet();
  document.pages[0].items = {PictureItem{"stock.bmp", bmp, 1440, 1440, 4320, 2880},
                             Text(1440, 3000, "ＭＳ ゴシック", 12, "伝票")};
  const std::filesystem::path pdf = root_ / "picture.pdf";
  ASSERT_TRUE(ThreadRenderer().WritePdf(document, pdf));
  QImage page = RasterPage(pdf, 72);
  QColor inside = page.pixelColor(150, 100);
  EXPECT_TRUE(inside.red() > 240 && inside.green() < 16 && inside.blue() < 16) << inside.name().toStdString();
  ASSERT_EQ(Words(pdf).size(), 1u);
}

// Where a reader puts each glyph of a shown string or array (`<ids> Tj`, `[<ids> move
// <ids>] TJ`), from the pen at `pen`: by the font's widths, a move taking the pen back
// by thousandths of the em. Answers the glyphs with their places; `pen` is left after them.
std::vector<std::pair<std::uint32_t, double>> ReadShown(const std::string& shown, const std::vector<ShownGlyph>& font,
                                                        double size, double& pen) {
  std::vector<std::pair<std::uint32_t, double>> placed;
  std::size_t i = shown.front() == '[' ? 1 : 0;
  while (i < shown.size() && shown[i] != ']' && shown[i] != 'T') {
    if (shown[i] == '<') {
      for (++i; shown[i] != '>'; i += 4) {
        const auto id = static_cast<std::uint32_t>(std::stoul(shown.substr(i, 4), nullptr, 16));
        placed.emplace_back(id, pen);
        auto glyph = std::find_if(font.begin(), font.end(), [&](const ShownGlyph& g) { return g.id == id; });
        pen += glyph->width * size / 1000;
      }
      ++i;
    } else {
      std::size_t used = 0;
      pen -= std::stod(shown.substr(i), &used) * size / 1000;
      i += used;
    }
  }
  return placed;
}

// A run's glyphs land where Qt's advances put them, however those differ from the
// font's widths, and the pen is left where the reader has it.
TEST(AppendShownTest, EachGlyphLandsAtItsPlaceByTheAdvances) {
  struct Case {
    const char* name;
    std::vector<ShownGlyph> glyphs;
    double size, at, pen;
    std::vector<double> places;  // twips along the line
    bool moved;                  // anything moved from where the widths put it
  };
  const Case cases[] = {
      {"advances as the widths", {{1, 500, 200}, {2, 1000, 400}, {3, 500, 200}}, 400, 0, 0, {0, 200, 600}, false},
      {"a glyph wider than its width", {{1, 500, 200}, {2, 500, 260}, {3, 500, 200}}, 400, 0, 0, {0, 200, 460}, true},
      {"one narrower", {{1, 1000, 400}, {2, 1000, 350}, {3, 1000, 400}}, 400, 0, 0, {0, 400, 750}, true},
      {"drawn again a little to the left", {{4, 500, 110}, {5, 500, 110}}, 220, -7.5, 220, {-7.5, 102.5}, true},
      {"after that, back in place", {{6, 500, 110}}, 220, 220, 212.5, {220}, true},
      {"advances off by a little each, adding up",
       std::vector<ShownGlyph>(10, {7, 600, 108.02}),
       180,
       0,
       0,
       {0, 108.02, 216.04, 324.06, 432.08, 540.1, 648.12, 756.14, 864.16, 972.18},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    const double end = AppendShown(out, c.glyphs.data(), c.glyphs.size(), c.size, c.at, c.pen);
    EXPECT_EQ(out.substr(out.size() - 4), c.moved ? "]TJ\n" : ">Tj\n") << out;
    double pen = c.pen;
    const auto placed = ReadShown(out, c.glyphs, c.size, pen);
    ASSERT_EQ(placed.size(), c.places.size()) << out;
    for (std::size_t i = 0; i < placed.size(); ++i) {
      EXPECT_EQ(placed[i].first, c.glyphs[i].id);
      EXPECT_NEAR(placed[i].second, c.places[i], 0.05) << i << ' ' << out;
    }
    EXPECT_NEAR(end, pen, 1e-6);
  }
}

}  // namespace
}  // namespace tarvex::print::render
