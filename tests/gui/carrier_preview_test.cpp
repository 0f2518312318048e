// The real Yamato waybill form over the main window on the Qt desktop: its preview shows the
// page the layout built over the stock's picture, as the renderer prints it.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "app/startup.h"
#include "forms/main/window/okuri_sagawa.h"
#include "gui/preview_view.h"
#include "platform/print/devices/pdf_device.h"
#include "tests/gui/carrier_window.h"

namespace tarvex::gui::testing {
namespace {

TEST(QtCarrierPreview, TheYamatoPageShowsOverItsStockPicture) {
  DesktopRun run(StartProgram);
  const QColor band(0, 130, 60);
  DrawCarrierStock(run.Data() / "クロネコ.bmp", band, QRectF(QPointF(-280, -200), QPointF(12920, 6380)));
  const auto pdf = print::devices::InstallHeadlessDevices({run.Data() / "printed"});
  run.ShowMain();
  auto& main = static_cast<main_window::OKURISagawa&>(run.Main());
  main.kzText9->SetText("100-0005");
  main.kzText15->SetText("03-3211-0001");
  main.kzText10->SetText("東京都千代田区丸の内");
  main.kzText14->SetText("佐藤花子");
  main.kzText16->SetText("書籍");

  QImage shown;
  QRect page;
  double scale = 0;
  std::size_t pages = 0;
  const bool opened =
      OpenCarrierForm(run, "Command8", "OKURIyamato2", {desktop::Answer::No}, [&](FormView& view) {
        auto* preview = dynamic_cast<PreviewView*>(view.ViewOf("VSPrinter1"));
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(preview->Printer().Built(), nullptr);
        pages = preview->Printer().Built()->pages.size();
        page = preview->PageRect(0);
        scale = preview->Scale();
        shown = preview->Pages()->grab().toImage();
      });
  ASSERT_TRUE(opened);
  ASSERT_EQ(pages, 1u);
  ASSERT_FALSE(shown.isNull());
  const qreal ratio = shown.devicePixelRatio();
  auto pixel = [&](double x, double y) {
    return QPointF((QPointF(page.topLeft()) + QPointF(x, y) * scale) * ratio).toPoint();
  };
  // The stock of 11520 x 6480 twips at the form's zoom of 85 %.
  EXPECT_NEAR(page.width(), 11520 * scale, 1.0);
  EXPECT_NEAR(page.height(), 6480 * scale, 1.0);
  // The picture, stretched from (-280, -200) to (12920, 6380): its band at the top, its
  // sheet where nothing prints.
  EXPECT_EQ(QColor(shown.pixel(pixel(8000, 0))), band);
  EXPECT_EQ(QColor(shown.pixel(pixel(10500, 5800))), QColor(255, 248, 240));
  // The consignee's phone, 18 points at column 17, line 5, is ink over the sheet; so is the
  // first goods line at column 40, line 8.
  const auto inkIn = [&](double x, double y, double width, double height) {
    return DarkPixels(shown, QRect(pixel(x, y), pixel(x + width, y + height)));
  };
  EXPECT_GT(inkIn(2448, 1200, 12 * 180, 360), 100);
  EXPECT_GT(inkIn(5760, 1920, 2 * 240, 240), 20);
  EXPECT_EQ(inkIn(9000, 4000, 1500, 1000), 0);
}

}  // namespace
}  // namespace tarvex::gui::testing
