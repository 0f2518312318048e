// The preview draws the page the PDF prints: a carrier form's page in its preview and the
// same page written as a PDF and drawn by poppler at the preview's scale have the same ink,
// bold texts as bold as on paper.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>

#include "gui/preview_view.h"
#include "platform/print/devices/pdf_device.h"
#include "platform/print/render/renderer.h"
#include "tests/gui/gui_fixture.h"
#include "tests/platform/print/raster.h"

namespace tarvex::gui::testing {
namespace {

// The ink of a band of an image: where it lies (pixels darker than mid grey) and how much
// there is (the darkness of every pixel summed, in pixels of full black).
struct Ink {
  QRect box;
  double amount = 0;
};

Ink InkIn(const QImage& image, const QRect& band) {
  Ink ink;
  const QRect inside = band.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const int gray = qGray(image.pixel(x, y));
      ink.amount += (255 - gray) / 255.0;
      if (gray < 128) ink.box |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

TEST(QtPreviewView, ThePreviewDrawsWhatThePdfPrints) {
  DesktopRun run(RegisterPreviewForm);
  const auto devices = print::devices::InstallHeadlessDevices({run.Data() / "printed"});
  FormView& view = run.ShowMain();
  auto& printer = *static_cast<PreviewForm&>(run.Main()).VSPrinter1;
  auto* preview = dynamic_cast<PreviewView*>(view.ViewOf("VSPrinter1"));
  ASSERT_NE(preview, nullptr);

  // Texts as the carrier forms print them: the same words regular and bold, bold in two
  // sizes, and bold narrowed into a box.
  struct Line {
    double size;
    bool bold;
    double fitWidth;
  };
  const Line lines[] = {{10.5, false, 0}, {10.5, true, 0}, {14, true, 0}, {14, true, 3000}};
  const std::string words = "佐川急便 営業所止め ABC-123";
  constexpr double kLeft = 300, kFirst = 200, kPitch = 500;
  printer.SetPaperSize(7200, 2400);
  printer.SetZoom(100);
  ASSERT_TRUE(printer.StartDoc());
  printer.SetFontName("ＭＳ Ｐゴシック");
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    printer.SetFontSize(lines[i].size);
    printer.SetFontBold(lines[i].bold);
    printer.SetCurrentX(kLeft);
    printer.SetCurrentY(kFirst + kPitch * static_cast<double>(i));
    if (lines[i].fitWidth > 0) {
      printer.SetText(words, lines[i].fitWidth);
    } else {
      printer.SetText(words);
    }
  }
  ASSERT_TRUE(printer.EndDoc());
  QApplication::processEvents();

  const QImage grabbed = preview->Pages()->grab().toImage();
  const qreal ratio = grabbed.devicePixelRatio();
  const QRect page = preview->PageRect(0);
  const QImage shown = grabbed.copy(QRect(page.topLeft() * ratio, page.size() * ratio));
  const double perTwip = preview->Scale() * ratio;
  const std::filesystem::path pdf = run.Data() / "page.pdf";
  ASSERT_TRUE(print::render::ThreadRenderer().WritePdf(*printer.Built(), pdf));
  const QImage printed = print::RasterPage(pdf, perTwip * 1440);
  ASSERT_EQ(printed.size(), shown.size());

  std::vector<double> amounts;
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    SCOPED_TRACE(i);
    const double top = kFirst + kPitch * static_cast<double>(i);
    // The line's band, clear of the lines above and below.
    const QRect band(0, static_cast<int>(std::floor(top * perTwip)) - 2, shown.width(),
                     static_cast<int>(kPitch * perTwip) - 2);
    const Ink onScreen = InkIn(shown, band);
    const Ink onPaper = InkIn(printed, band);
    ASSERT_FALSE(onPaper.box.isEmpty());
    // Where the ink lies, within a pixel on every side.
    EXPECT_NEAR(onScreen.box.left(), onPaper.box.left(), 1);
    EXPECT_NEAR(onScreen.box.right(), onPaper.box.right(), 1);
    EXPECT_NEAR(onScreen.box.top(), onPaper.box.top(), 1);
    EXPECT_NEAR(onScreen.box.bottom(), onPaper.box.bottom(), 1);
    // How much of it there is: the strokes as wide on screen as on paper.
    EXPECT_NEAR(onScreen.amount, onPaper.amount, onPaper.amount * 0.06);
    amounts.push_back(onScreen.amount);
  }
  // The comparison tells the weights apart: the bold line carries far more ink than the
  // same words in regular.
  EXPECT_GT(amounts[1], amounts[0] * 1.2);
}

}  // namespace
}  // namespace tarvex::gui::testing
