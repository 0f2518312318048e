#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <string>

#include "platform/files/lookup_memory.h"
#include "platform/print/render/font_map.h"
#include "platform/print/render/renderer.h"
#include "poppler.h"
#include "print_fixture.h"
#include "tests/support/limited_child.h"

namespace tarvex::print::render {
namespace {

constexpr double kTwipsPerMillimetre = 1440 / 25.4;

class RenderTest : public PrintTest {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }

  static Document Waybill() {
    Document document;
    document.name = "ヤマト運輸";
    document.paperWidth = 12920;
    document.paperHeight = 6580;
    document.pages.resize(1);
    return document;
  }
  static void Add(Document& document, double x, double y, const char* face, double size, std::string text,
                  bool bold = false) {
    document.pages[0].items.push_back(TextItem{x, y, face, size, bold, std::move(text)});
  }
};

TEST(FontMapTest, SystemFacesGoToTheInstalledJapaneseFonts) {
  EXPECT_EQ(FamilyFor("ＭＳ Ｐゴシック"), "IPAPGothic");
  EXPECT_EQ(FamilyFor("ＭＳ ゴシック"), "IPAGothic");
  EXPECT_EQ(FamilyFor("ＭＳ 明朝"), "IPAMincho");
  EXPECT_EQ(FamilyFor("ＭＳ Ｐ明朝"), "IPAPMincho");
  EXPECT_EQ(FamilyFor("Arial"), "Arial");
}

// A text's characters as the PDF writer decodes them are those of the text as Qt
// decodes it, broken UTF-8 included, with the user-defined mark as a tick where the
// font lacks it.
TEST(FontMapTest, ShownCharsAreTheShownTextsCharacters) {
  PrintFace withMark, withoutMark;
  withMark.hasPrivateMark = true;
  const std::string texts[] = {"",
                               "AB-12 ｽｽﾞｷ",
                               "東京都～〜髙﨑①",
                               "𠮷野家 \xF0\x9F\x93\xA6",
                               "済\uE000",
                               "a\x80" "b",
                               "\xE6\x9D",
                               "\xC0\xAF/",
                               "\xED\xA0\x80",
                               "\xF4\x90\x80\x80",
                               "x\xE3\x81"};
  std::vector<char32_t> chars;
  for (const PrintFace* face : {&withMark, &withoutMark}) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(text);
      ShownChars(*face, text, chars);
      const QList<uint> expected = ShownText(*face, text).toUcs4();
      EXPECT_EQ(std::vector<char32_t>(chars), std::vector<char32_t>(expected.begin(), expected.end()));
    }
  }
}

// Each text's top-left corner lands on its position, in every size the forms use.
TEST_F(RenderTest, TextsLandOnTheirTwipPositionsInThePdf) {
  struct Case {
    double x, y;
    const char* face;
    double size;
    const char* text;
    bool bold = false;
  };
  const Case cases[] = {
      {2561.4, 519.3, "ＭＳ ゴシック", 22, "１"},
      {2448 + 2 * 56.7, 1200 - 56.7, "ＭＳ ゴシック", 18, "03-1234-5678"},
      {2160, 1800, "ＭＳ Ｐゴシック", 12, "東京都千代田区"},
      {2160, 2280, "ＭＳ Ｐゴシック", 10.5, "丸の内一丁目"},
      {1872.3, 3216, "ＭＳ Ｐゴシック", 26, "山田"},
      {7000.7, 4000.25, "ＭＳ 明朝", 9, "精密機器"},
      {9000, 5736, "ＭＳ Ｐ明朝", 12, "ワレモノ"},
      {150, 100, "ＭＳ Ｐゴシック", 10.5, "ABCxyz"},
      {5000.5, 960, "ＭＳ Ｐゴシック", 11, "佐川急便", true},
      {5000.5, 1440, "ＭＳ ゴシック", 16, "●凍", true},
  };
  Document document = Waybill();
  for (const auto& c : cases) Add(document, c.x, c.y, c.face, c.size, c.text, c.bold);
  std::filesystem::path pdf = root_ / "page.pdf";
  std::string error;
  ASSERT_TRUE(ThreadRenderer().WritePdf(document, pdf, &error)) << error;

  auto words = Words(pdf);
  ASSERT_EQ(words.size(), std::size(cases)) << RunTool("pdftotext -bbox", pdf);
  for (const auto& c : cases) {
    auto word = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == c.text; });
    ASSERT_NE(word, words.end()) << c.text;
    EXPECT_NEAR(word->xMin * 20, c.x, 0.5 * kTwipsPerMillimetre) << c.text << " at " << c.size;
    EXPECT_NEAR(word->yMin * 20, c.y, 0.5 * kTwipsPerMillimetre) << c.text << " at " << c.size;
    // The line box is one em high.
    EXPECT_NEAR((word->yMax - word->yMin), c.size, 0.1 * c.size) << c.text;
  }

  std::string fonts = RunTool("pdffonts", pdf);
  for (const char* family : {"IPAGothic", "IPAPGothic", "IPAMincho", "IPAPMincho"}) {
    std::regex embedded(std::string(family) + R"( +CID TrueType +Identity-H +yes)");
    EXPECT_TRUE(std::regex_search(fonts, embedded)) << family << "\n" << fonts;
  }
}

TEST_F(RenderTest, PageIsTheStockSize) {
  Document document = Waybill();
  Add(document, 0, 0, "ＭＳ Ｐゴシック", 11, "x");
  std::filesystem::path pdf = root_ / "size.pdf";
  ASSERT_TRUE(ThreadRenderer().WritePdf(document, pdf));
  std::string html = RunTool("pdftotext -bbox", pdf);
  EXPECT_NE(html.find(R"(<page width="646.000000" height="329.000000">)"), std::string::npos) << html;
  EXPECT_FALSE(std::filesystem::exists(root_ / "size.pdf.part"));
}

TEST_F(RenderTest, UserDefinedCheckMarkIsDrawnAsATick) {
  Document document = Waybill();
  Add(document, 1000, 1000, "ＭＳ ゴシック", 14, "\uE000");
  Add(document, 3000, 1000, "ＭＳ Ｐゴシック", 14, "済\uE000");
  std::filesystem::path pdf = root_ / "tick.pdf";
  ASSERT_TRUE(ThreadRenderer().WritePdf(document, pdf));
  auto words = Words(pdf);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].text, "✓");
  EXPECT_EQ(words[1].text, "済✓");
}

// The stock picture fills its rectangle behind the texts; one that cannot be read is
// left out and the rest of the page is drawn.
TEST_F(RenderTest, PictureIsStretchedIntoItsRectangleAndAnUnreadableOneIsLeftOut) {
  QImage stock(4, 2, QImage::Format_RGB32);
  stock.fill(QColor(255, 0, 0));
  std::filesystem::path bmp = data_ / "stock.bmp";
  std::filesystem::create_directories(data_);
  ASSERT_TRUE(stock.save(QString::fromStdString(bmp.string()), "BMP"));
  MakeFile(data_ / "broken.bmp", "BM not a picture");

  Document document = Waybill();
  document.pages[0].items.push_back(PictureItem{"stock.bmp", bmp, 1440, 1440, 4320, 2880});
  document.pages[0].items.push_back(PictureItem{"broken.bmp", data_ / "broken.bmp", 5760, 1440, 7200, 2880});
  document.pages[0].items.push_back(PictureItem{"gone.bmp", data_ / "gone.bmp", 7200, 1440, 8640, 2880});
  Add(document, 1440, 2160, "ＭＳ ゴシック", 72, "■");

  QImage page = ThreadRenderer().PageImage(document, 0, 96);
  EXPECT_EQ(page.width(), static_cast<int>(std::ceil(12920 * 96 / 1440.0)));
  auto at = [&](double x, double y) { return page.pixelColor(int(x * 96 / 1440), int(y * 96 / 1440)); };
  EXPECT_EQ(at(3000, 1600), QColor(255, 0, 0));  // inside the picture
  EXPECT_EQ(at(1300, 1600), QColor(Qt::white));  // left of it
  EXPECT_EQ(at(3000, 3000), QColor(Qt::white));  // below it
  EXPECT_EQ(at(6000, 2000), QColor(Qt::white));  // the unreadable picture
  EXPECT_EQ(at(7500, 2000), QColor(Qt::white));  // the missing picture
  EXPECT_LT(at(1800, 2600).red(), 80);           // the text over the picture
  EXPECT_TRUE(ThreadRenderer().WritePng(document, 0, 96, root_ / "page.png"));
}

// A picture is drawn from what it was read from while that stays the file at its path,
// unchanged: one replaced by another of the same modification time (as a copy that keeps
// times makes) but another file and size is read anew.
TEST_F(RenderTest, APictureReplacedByAnotherOfTheSameTimeIsReadAnew) {
  std::filesystem::create_directories(data_);
  const std::filesystem::path bmp = data_ / "stock.bmp";
  auto save = [](const std::filesystem::path& path, int width, QColor color) {
    QImage picture(width, 2, QImage::Format_RGB32);
    picture.fill(color);
    return picture.save(QString::fromStdString(path.string()), "BMP");
  };
  ASSERT_TRUE(save(bmp, 4, QColor(255, 0, 0)));
  Document document = Waybill();
  document.pages[0].items.push_back(PictureItem{"stock.bmp", bmp, 1440, 1440, 4320, 2880});
  auto drawn = [&] { return ThreadRenderer().PageImage(document, 0, 96).pixelColor(200, 100); };
  EXPECT_EQ(drawn(), QColor(255, 0, 0));

  struct stat first {};
  ASSERT_EQ(stat(bmp.c_str(), &first), 0);
  const std::filesystem::path copy = data_ / "copy.bmp";
  ASSERT_TRUE(save(copy, 8, QColor(0, 0, 255)));
  const timespec times[2] = {first.st_atim, first.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
  std::filesystem::rename(copy, bmp);
  EXPECT_EQ(drawn(), QColor(0, 0, 255));
}

// A picture found in a run of work and gone when its page is drawn: what the run found
// about the files is looked for again, so the next sheet finds it missing.
TEST_F(RenderTest, APictureGoneSinceItWasFoundHasTheRunLookAgain) {
  QImage stock(4, 2, QImage::Format_RGB32);
  stock.fill(QColor(255, 0, 0));
  const std::filesystem::path bmp = data_ / "gone-later.bmp";
  std::filesystem::create_directories(data_);
  ASSERT_TRUE(stock.save(QString::fromStdString(bmp.string()), "BMP"));
  Document document = Waybill();
  document.pages[0].items.push_back(PictureItem{"gone-later.bmp", bmp, 1440, 1440, 4320, 2880});

  const files::LookupRun run;
  files::LookupStamp found;
  EXPECT_EQ(ThreadRenderer().PageImage(document, 0, 96).pixelColor(200, 100), QColor(255, 0, 0));
  found.Stamp();
  ThreadRenderer().PageImage(document, 0, 96);
  EXPECT_TRUE(found.Fresh()) << "drawn again from what was read";
  std::filesystem::remove(bmp);
  EXPECT_EQ(ThreadRenderer().PageImage(document, 0, 96).pixelColor(200, 100), QColor(Qt::white));
  EXPECT_FALSE(found.Fresh());
}

// A picture that became a FIFO or a device after it was placed on the page is left out
// unread: Qt's reader would wait on the FIFO and read the device without end. In a
// child limited in time and memory.
TEST_F(RenderTest, APictureThatIsNotARegularFileIsLeftOutUnread) {
  std::filesystem::create_directories(data_);
  ASSERT_EQ(mkfifo((data_ / "fifo.bmp").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", data_ / "zero.bmp");
  Document document = Waybill();
  document.pages[0].items.push_back(PictureItem{"fifo.bmp", data_ / "fifo.bmp", 1440, 1440, 4320, 2880});
  document.pages[0].items.push_back(PictureItem{"zero.bmp", data_ / "zero.bmp", 5760, 1440, 7200, 2880});
  const test_support::ChildEnd end = test_support::RunLimited(test_support::AddressSpaceMiB(1024), 20, [&] {
    const QImage page = ThreadRenderer().PageImage(document, 0, 96);
    return !page.isNull() && page.pixelColor(200, 130) == QColor(Qt::white) &&
           page.pixelColor(420, 130) == QColor(Qt::white);
  });
  EXPECT_TRUE(end.passed) << end.how;
}

}  // namespace
}  // namespace tarvex::print::render
