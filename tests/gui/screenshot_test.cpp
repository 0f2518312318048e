// The README's pictures: the main window with the batch list, and a carrier page in its
// preview. Each is written into the folder TARVEX_SCREENSHOTS names (the gui_screenshot
// target passes docs/screenshots); without it the tests only check that the windows draw.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "app/startup.h"
#include "forms/import/csvtxt.h"
#include "forms/main/main_data/list_files.h"
#include "forms/main/window/okuri_sagawa.h"
#include "gui/preview_view.h"
#include "platform/forms/static_controls.h"
#include "platform/grid/grid_control.h"
#include "platform/print/devices/pdf_device.h"
#include "platform/print/print_preview_control.h"
#include "platform/text/cp932.h"
#include "tests/gui/carrier_window.h"
#include "tests/gui/gui_fixture.h"

namespace tarvex::gui::testing {
namespace {

// The pending events are handled first, so the layout and painting queued by the calls before
// reach the grab. The pixmap is in device pixels, so on a screen with ratio 2 a 600×400 window
// gives 1200×800. The name is joined to the folder with "/", and a failed save fails the test.
void Save(QWidget& window, const char* name) {
  QApplication::processEvents();
  const QPixmap picture = window.grab();
  EXPECT_EQ(picture.size(), window.size() * picture.devicePixelRatio());
  if (const char* folder = std::getenv("TARVEX_SCREENSHOTS")) {
    EXPECT_TRUE(picture.save(QString::fromUtf8(folder) + "/" + name));
  }
}

// Scans the header row (row 0) from the left and returns the first column whose text equals
// `header`, or -1 when no column has it.
int ColumnOf(const grid::Grid& grid, std::string_view header) {
  for (int col = 0; col < grid.Cols(); ++col) {
    if (grid.TextMatrix(0, col) == header) return col;
  }
  return -1;
}

// Fills VSFlexGrid9 with 24 made-up shipments, drags a selection over some rows, and grabs the
// main window with that list showing.
TEST(Screenshots, MainWindowWithTheBatchList) {
  DesktopRun run(StartProgram);
  FormView& view = run.ShowMain();
  auto& main = static_cast<main_window::OKURISagawa&>(run.Main());
  grid::GridControl& list = *main.VSFlexGrid9;
  // VSFlexGrid1 is hidden and the batch list made visible, so the picture shows the list rather
  // than VSFlexGrid1.
  main.VSFlexGrid1->SetVisible(false);
  list.SetVisible(true);
  const char* senders[] = {"山田", "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "中村"};
  const char* places[] = {"東京都千代田区丸の内", "大阪府大阪市北区梅田", "愛知県名古屋市中村区名駅",
                          "福岡県福岡市博多区博多駅前", "北海道札幌市中央区北一条西"};
  // One header row plus 24 shipments, so the loop below writes rows 1 to 24 and leaves row 0 as it
  // is.
  list.SetRows(1 + 24);
  for (int row = 1; row < list.Rows(); ++row) {
    // Cycles through a name or place array by row plus `shift`, modulo its length. Row 1 with
    // shift 3 over the eight senders gives index 4, "田中", while its sender (shift 0) is index 1,
    // "佐藤". Each row therefore gets a recipient that differs from its sender.
    const auto pick = [row](const auto& texts, int shift) { return texts[(row + shift) % std::size(texts)]; };
    list.SetTextMatrix(row, 0, std::to_string(row));
    list.SetTextMatrix(row, ColumnOf(list, "元氏名0"), pick(senders, 0));
    list.SetTextMatrix(row, ColumnOf(list, "元氏名1"), "商店");
    // The last four digits are 1000 plus 7 times the row, 1007 for row 1 and 1168 for row 24, so
    // they stay four digits for every row here.
    list.SetTextMatrix(row, ColumnOf(list, "元TEL"), "03-3211-" + std::to_string(1000 + row * 7));
    list.SetTextMatrix(row, ColumnOf(list, "元住所1"), pick(places, 0));
    list.SetTextMatrix(row, ColumnOf(list, "氏名0"), pick(senders, 3));
    list.SetTextMatrix(row, ColumnOf(list, "氏名1"), "様");
    list.SetTextMatrix(row, ColumnOf(list, "住所1"), pick(places, 2));
    // Every third row carries books and the others clothes.
    list.SetTextMatrix(row, ColumnOf(list, "品名1"), row % 3 == 0 ? "書籍" : "衣類");
  }
  // Widths are fitted only after all rows are filled, so they match the made-up texts. The ASSERT
  // stops the test if any of these five headers is not found.
  for (std::string_view header : {"元氏名0", "元住所1", "氏名0", "住所1", "元TEL"}) {
    const int col = ColumnOf(list, header);
    ASSERT_GE(col, 0) << header;
    list.AutoSize(col, col);
  }
  // The operator drags over a few rows.
  auto* table = static_cast<QTableView*>(view.WidgetOf("VSFlexGrid9"));
  // Gives a cell's centre in viewport coordinates, which is where QTest's mouse events on the
  // viewport are aimed.
  auto centre = [table](int row, int col) {
    return table->visualRect(GridIndex(*table, row, col)).center();
  };
  // Pressing on row 3 and releasing on row 6 is a drag; the check below confirms that the grid's
  // own selection follows it down to row 6.
  QTest::mousePress(table->viewport(), Qt::LeftButton, {}, centre(3, 1));
  QTest::mouseMove(table->viewport(), centre(6, 6));
  QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, centre(6, 6));
  EXPECT_EQ(list.NormalizedSelection().row2, 6);
  Save(view, "main-window-batch-list.png");
}

// quilmar's own main window, a few shipments in its list.
TEST(Screenshots, QuilmarMainWindow) {
  // The edition is program-wide state. The DesktopRun lives in the inner block, so it ends before
  // the edition is set back to Tarvex below. Nothing in the block leaves early on failure, since
  // the check there is an EXPECT.
  Program::SetEdition(Edition::Quilmar);
  {
    DesktopRun run(StartProgram);
    FormView& view = run.ShowMain();
    auto& main = static_cast<main_window::OKURISagawa&>(run.Main());
    grid::GridControl& list = *main.VSFlexGrid1;
    const char* senders[] = {"山田商店", "佐藤書房", "鈴木製作所", "高橋農園", "田中酒店"};
    const char* places[] = {"東京都千代田区丸の内", "大阪府大阪市北区梅田", "愛知県名古屋市中村区名駅"};
    // This list is VSFlexGrid1, filled by fixed column numbers (1, 6, 21, 26, 41) rather than by
    // header.
    list.SetRows(1 + 8);
    for (int row = 1; row < list.Rows(); ++row) {
      list.SetTextMatrix(row, 0, std::to_string(row));
      // The sender is taken at index row % 5 and the recipient at (row + 2) % 5. For row 3 that
      // gives "佐藤書房" and "山田商店".
      list.SetTextMatrix(row, 1, senders[row % std::size(senders)]);
      list.SetTextMatrix(row, 6, places[row % std::size(places)]);
      list.SetTextMatrix(row, 21, senders[(row + 2) % std::size(senders)]);
      list.SetTextMatrix(row, 26, places[(row + 1) % std::size(places)]);
      list.SetTextMatrix(row, 41, row % 2 == 0 ? "書籍" : "衣類");
    }
    for (int col : {1, 6, 21, 26, 41}) list.AutoSize(col, col);
    // The bands are painted after the rows are filled and sized, so they cover all eight shipments
    // in the picture.
    main_data::PaintShipmentBands(list, Edition::Quilmar);
    EXPECT_EQ(main.Caption(), "送り状・荷札");
    Save(view, "quilmar-main-window.png");
  }
  Program::SetEdition(Edition::Tarvex);
}

// Draws a 1224×816 stock picture. A filled title bar sits at the top. Three boxes run down the
// left: 230 pixels high, except 180 for the goods box at 590. Each has rules every 50 pixels,
// starting 80 below its top; for the box at 110 those are at 190, 240 and 290. A tall box fills
// the right side.
void DrawWaybillStock(const std::filesystem::path& path) {
  QImage stock(1224, 816, QImage::Format_RGB32);
  stock.fill(QColor(255, 248, 240));
  QPainter painter(&stock);
  const QColor ink(40, 120, 60);
  painter.setPen(QPen(ink, 3));
  painter.drawRect(20, 20, 1184, 776);
  painter.fillRect(20, 20, 1184, 70, ink);
  painter.setPen(Qt::white);
  QFont title(QStringLiteral("IPAPGothic"));
  title.setPixelSize(40);
  title.setBold(true);
  painter.setFont(title);
  painter.drawText(QRect(20, 20, 1184, 70), Qt::AlignCenter, QStringLiteral("宅 急 便　送 り 状"));
  painter.setPen(QPen(ink, 2));
  QFont label(QStringLiteral("IPAPGothic"));
  label.setPixelSize(22);
  painter.setFont(label);
  const std::pair<int, const char*> boxes[] = {{110, "お届け先"}, {360, "ご依頼主"}, {590, "品名"}};
  for (const auto& [top, name] : boxes) {
    painter.drawRect(40, top, 760, top == 590 ? 180 : 230);
    painter.drawText(52, top + 30, QString::fromUtf8(name));
    for (int y = top + 80; y < top + (top == 590 ? 180 : 230); y += 50) painter.drawLine(52, y, 788, y);
  }
  painter.drawRect(830, 110, 354, 660);
  painter.drawText(842, 140, QStringLiteral("お問い合わせ伝票番号"));
  painter.end();
  // Written as BMP at the caller's path; the test below puts it in the run's data folder and hands
  // StartWaybill only its file name.
  stock.save(QString::fromStdString(path.string()), "BMP");
}

// Prints a made-up waybill over the drawn stock and grabs the preview window.
TEST(Screenshots, CarrierPageInItsPreview) {
  DesktopRun run(RegisterPreviewForm);
  DrawWaybillStock(run.Data() / "waybill.bmp");
  // The returned devices are held in `pdf` until the end of the test.
  const auto pdf = print::devices::InstallHeadlessDevices({run.Data() / "printed"});
  FormView& view = run.ShowMain();
  print::PrintPreviewControl& printer = *static_cast<PreviewForm&>(run.Main()).VSPrinter1;
  StartWaybill(printer, "waybill.bmp");
  // Size and position are set before each SetText, because SetText draws at the printer's current
  // size and place.
  auto text = [&](double x, double y, double size, const char* shown) {
    printer.SetFontSize(size);
    printer.SetCurrentX(x);
    printer.SetCurrentY(y);
    printer.SetText(shown);
  };
  text(900, 1520, 12, "〒１００－０００５");
  text(900, 2020, 14, "東京都千代田区丸の内一丁目９番１号");
  text(900, 2470, 18, "佐藤　花子　様");
  text(900, 4020, 12, "大阪府大阪市北区梅田三丁目１番");
  text(900, 4480, 16, "山田商店");
  text(900, 6320, 14, "書籍");
  text(8600, 1720, 16, "1234-5678-9012");
  // The document is ended before the grab, so the preview shows the finished page.
  ASSERT_TRUE(printer.EndDoc());
  Save(view, "carrier-preview.png");
}

// `windows` as the screen shows them, frames and all (ScreenPicture).
void SaveFromScreen(const std::vector<QWidget*>& windows, const char* name) {
  QApplication::processEvents();
  // Unlike Save, this takes what the screen shows, window frames included, so the picture can show
  // several windows as placed.
  const QPixmap picture = ScreenPicture(windows);
  EXPECT_FALSE(picture.isNull());
  if (const char* folder = std::getenv("TARVEX_SCREENSHOTS")) {
    EXPECT_TRUE(picture.save(QString::fromUtf8(folder) + "/" + name));
  }
}

// The carrier form's window where the desktop put it over the main window's, as one picture.
void SaveOver(QWidget& main, QWidget& form, const char* name) {
  QApplication::processEvents();
  // The canvas spans both windows. Each grab is drawn at its offset from the canvas's top-left:
  // main at (100,100) and form at (300,150) put the form at (200,50). The form is drawn second, so
  // it covers the main window where they overlap, and dark grey fills what neither covers.
  const QRect area = main.geometry().united(form.geometry());
  QPixmap picture(area.size());
  picture.fill(Qt::darkGray);
  QPainter painter(&picture);
  painter.drawPixmap(main.geometry().topLeft() - area.topLeft(), main.grab());
  painter.drawPixmap(form.geometry().topLeft() - area.topLeft(), form.grab());
  painter.end();
  // The composed picture must be at least as wide as the form itself.
  EXPECT_GT(picture.width(), form.width() - 1);
  if (const char* folder = std::getenv("TARVEX_SCREENSHOTS")) {
    EXPECT_TRUE(picture.save(QString::fromUtf8(folder) + "/" + name));
  }
}

// The carrier forms as the program shows them: a shipment in the main window,
// the form opened by its button, its preview of the page over the stock's picture (drawn
// here, as the carriers' pictures are not part of the program).
TEST(Screenshots, CarrierFormsOverTheMainWindow) {
  // One carrier form to open and picture. It holds the main-window button and the form it opens,
  // and the stock picture's file name with the colour, rectangle and boxes to draw on it. It also
  // holds the answers queued for the boxes the form asks, the PNG name, and the mouse button that
  // opens it (right for the tag forms).
  struct Shot {
    const char* button;
    const char* form;
    const char* picture;
    QColor band;
    QRectF pictureRect;
    std::vector<QRectF> boxes;  // consignee, sender, date, goods, marks
    std::vector<desktop::Answer> answers;
    const char* file;
    bool cashOnDelivery = false;  // an amount with "代引"
    Qt::MouseButton mouse = Qt::LeftButton;
    // Defaults to 12345; the postal-mail label uses 30000 to reach the case noted above it.
    double amount = 12345;  // the amount with "代引"
  };
  using desktop::Answer;
  const Shot shots[] = {
      {"Command8",
       "OKURIyamato2",
       "クロネコ.bmp",
       QColor(0, 130, 60),
       QRectF(QPointF(-280, -200), QPointF(12920, 6380)),
       {QRectF(1900, 450, 3900, 3150), QRectF(1900, 3620, 3900, 2500), QRectF(5650, 880, 1950, 420),
        QRectF(5650, 1780, 3100, 1620), QRectF(9800, 450, 1600, 3300)},
       {desktop::Answer::No},
       "yamato-preview.png"},
      {"Command52",
       "OKyuupak1",
       "ゆうパック.bmp",
       QColor(220, 60, 30),
       QRectF(QPointF(-50, 0), QPointF(11750, 6390)),
       {QRectF(3100, 600, 3200, 2450), QRectF(3100, 3500, 3200, 2300), QRectF(6900, 1550, 1300, 400),
        QRectF(6900, 3000, 1800, 900), QRectF(9600, 2900, 1100, 1200)},
       {desktop::Answer::Yes},
       "yupack-preview.png"},
      {"Command9",
       "ok_fukuyama",
       "福山通運.bmp",
       QColor(30, 60, 170),
       QRectF(QPointF(0, -200), QPointF(11400, 6140)),
       {QRectF(1300, 500, 4200, 2950), QRectF(1300, 3400, 4200, 1950), QRectF(1000, 220, 3000, 340),
        QRectF(5650, 1780, 3100, 1620), QRectF(7950, 900, 3100, 600)},
       {},
       "fukuyama-preview.png"},
      {"Command40",
       "OKcyuuetu",
       "中越.bmp",
       QColor(200, 40, 40),
       QRectF(QPointF(-280, -50), QPointF(13780, 5650)),
       {QRectF(1700, 3850, 4500, 1500), QRectF(6300, 3850, 4500, 1500), QRectF(1700, 1100, 4300, 1500),
        QRectF(6200, 1300, 1800, 1000), QRectF(2600, 150, 2400, 450)},
       {},
       "chuetsu-preview.png",
       true},
      {"Command39",
       "OKdaiichi",
       "第一貨物.bmp",
       QColor(20, 110, 180),
       QRectF(QPointF(-280, -50), QPointF(13980, 5650)),
       {QRectF(2100, 1800, 4200, 1700), QRectF(2100, 3650, 4200, 1650), QRectF(7900, 2550, 4000, 1300),
        QRectF(6700, 3200, 1000, 900), QRectF(1900, 850, 2300, 350)},
       {},
       "daiichi-preview.png",
       true},
      {"Command41",
       "OKkanngaru",
       "濃飛.bmp",
       QColor(230, 140, 0),
       QRectF(QPointF(-280, -50), QPointF(14280, 5650)),
       {QRectF(1300, 3350, 4300, 1950), QRectF(5200, 3350, 4300, 1950), QRectF(1300, 1350, 4200, 1500),
        QRectF(8500, 4450, 1200, 900), QRectF(1800, 650, 2700, 400)},
       {},
       "kangaroo-preview.png",
       true},
      {"Command51",
       "OKniigata",
       "新潟.bmp",
       QColor(40, 140, 90),
       QRectF(QPointF(-200, -50), QPointF(13400, 5650)),
       {QRectF(1450, 3450, 3600, 1850), QRectF(4900, 3450, 3600, 1850), QRectF(1500, 1350, 4200, 1500),
        QRectF(7900, 4200, 1500, 900), QRectF(1900, 650, 2300, 400)},
       {},
       "niigata-preview.png"},
      {"Command2",
       "OKurijs",
       "佐川.bmp",
       QColor(0, 90, 170),
       QRectF(QPointF(-160, -50), QPointF(10680, 5650)),
       {QRectF(5100, 880, 3500, 1600), QRectF(1100, 880, 3500, 1600), QRectF(7950, 600, 2000, 280),
        QRectF(1100, 3550, 3000, 1400), QRectF(8900, 950, 1200, 1200)},
       {desktop::Answer::No},
       "sagawa-preview.png"},
      {"Command36",
       "OKUriperi",
       "ペリカン.bmp",
       QColor(200, 80, 0),
       QRectF(QPointF(-280, -40), QPointF(12920, 5660)),
       {QRectF(1950, 300, 3800, 2600), QRectF(1950, 3050, 3800, 1900), QRectF(5600, 550, 1900, 300),
        QRectF(8000, 1400, 1700, 1300), QRectF(5700, 1500, 1900, 1900)},
       {},
       "pelican-preview.png"},
      {"Command18",
       "OKUriperJP",
       "JPエクスプレス.bmp",
       QColor(150, 0, 120),
       QRectF(QPointF(-360, 0), QPointF(12920, 5660)),
       {QRectF(1950, 300, 3800, 2600), QRectF(1950, 3050, 3800, 1900), QRectF(5600, 550, 1900, 300),
        QRectF(8000, 1400, 1700, 1300), QRectF(5700, 1500, 1900, 1900)},
       {},
       "jpexpress-preview.png"},
      {"Command40", "OK_cyuuetu", "中越荷札.bmp", QColor(200, 40, 40), QRectF(QPointF(-260, 30), QPointF(7050, 4300)),
       {QRectF(1000, 850, 5000, 1900), QRectF(1000, 2800, 5000, 1200)}, {}, "chuetsu-tag-preview.png", false,
       Qt::RightButton},
      {"Command39", "OK_daiichi", "第一貨物荷札.bmp", QColor(20, 110, 180), QRectF(QPointF(-260, 30), QPointF(7050, 3730)),
       {QRectF(900, 150, 5800, 1300), QRectF(900, 2200, 5800, 1000)}, {}, "daiichi-tag-preview.png", false,
       Qt::RightButton},
      {"Command2", "OK_sagawa", "佐川荷札.bmp", QColor(30, 60, 170), QRectF(QPointF(0, 0), QPointF(6050, 7550)),
       {QRectF(350, 300, 4400, 1200), QRectF(350, 1650, 4400, 1400), QRectF(1800, 4750, 4000, 800)}, {Answer::Yes},
       "sagawa-tag-preview.png", false, Qt::RightButton},
      {"Command41", "OK_seino", "濃飛荷札.bmp", QColor(230, 140, 0), QRectF(QPointF(-260, 30), QPointF(7050, 3730)),
       {QRectF(1100, 150, 3500, 1300), QRectF(1100, 2200, 3500, 1200)}, {Answer::No}, "seino-tag-preview.png", false,
       Qt::RightButton},
      {"Command41", "OK_t_seino", "濃飛手書荷札.bmp", QColor(230, 140, 0), QRectF(QPointF(0, 80), QPointF(8050, 4730)),
       {QRectF(1100, 700, 4500, 1700), QRectF(1100, 2850, 4500, 1600)}, {Answer::Yes},
       "seino-handwritten-tag-preview.png", false, Qt::RightButton},
      {"Command21", "OK_sagawa_REN", "佐川連続荷札.bmp", QColor(30, 60, 170),
       QRectF(QPointF(500, 200), QPointF(8300, 6500)), {QRectF(1800, 2450, 4500, 1450), QRectF(1800, 5300, 4500, 900)},
       {Answer::Yes}, "sagawa-continuous-tag-preview.png"},
      {"Command42",
       "OKyuubinF",
       "郵便振替(2007).bmp",
       QColor(0, 120, 200),
       QRectF(QPointF(-20, -20), QPointF(10200, 6520)),
       {QRectF(200, 800, 4300, 400), QRectF(800, 3500, 3800, 1500), QRectF(700, 2100, 3500, 1300),
        QRectF(4200, 850, 2700, 250), QRectF(7400, 700, 2600, 2300)},
       {desktop::Answer::Yes},
       "postal-transfer-preview.png"},
      // From 30000 yen the label shows the amount less 200 and the tick.
      {"Command33",
       "OKyumeru",
       "ゆうメールＣ.bmp",
       QColor(210, 30, 40),
       QRectF(QPointF(-200, -40), QPointF(11900, 6750)),
       {QRectF(1350, 2750, 3650, 2700), QRectF(5100, 2650, 2900, 2800), QRectF(6350, 1050, 2000, 420),
        QRectF(6350, 1480, 2000, 420), QRectF(8550, 2700, 2800, 800)},
       {},
       "yumail-preview.png",
       true,
       Qt::LeftButton,
       30000},
  };
  // Each shot gets its own DesktopRun, so no state is carried from one form to the next. Its stock
  // picture is drawn under the file name that form loads.
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.form);
    DesktopRun run(StartProgram);
    DrawCarrierStock(run.Data() / shot.picture, shot.band, shot.pictureRect, shot.boxes);
    const auto pdf = print::devices::InstallHeadlessDevices({run.Data() / "printed"});
    FormView& mainView = run.ShowMain();
    auto& main = static_cast<main_window::OKURISagawa&>(run.Main());
    // The same shipment is entered on the main window for every form, so each preview prints the
    // same addresses, goods and copies.
    main.kzText9->SetText("100-0005");
    main.kzText15->SetText("03-3211-0001");
    main.kzText10->SetText("東京都千代田区丸の内");
    main.kzText11->SetText("一丁目９番１号");
    main.kzText14->SetText("佐藤花子");
    main.kzText1->SetText("530-0001");
    main.kzText8->SetText("06-6345-0002");
    main.kzText3->SetText("大阪府大阪市北区梅田");
    main.kzText4->SetText("三丁目１番");
    main.kzText6->SetText("山田商店");
    main.kzText7->SetText("山田太郎");
    main.kzText16->SetText("書籍");
    main.kzText17->SetText("文房具");
    main.kzTovel2->SetValue(3.0);
    // Only the cash-on-delivery shots set an amount and the "=代引" text; the others leave both as
    // the new run has them.
    if (shot.cashOnDelivery) {
      main.kzTovel1->SetValue(shot.amount);
      main.kzText24->SetText("=代引");
    }
    // Opens the shot's form with its queued answers. Only the Yamato form is taken from the real
    // screen; the others are composed from their grabs. OpenCarrierForm's result is checked, so a
    // form that did not open fails its own shot.
    const bool opened = OpenCarrierForm(
        run, shot.button, shot.form, shot.answers,
        [&](FormView& view) {
          // The README's picture of a carrier window on the screen.
          if (std::string_view(shot.form) == "OKURIyamato2") {
            SaveFromScreen({&mainView, &view}, shot.file);
          } else {
            SaveOver(mainView, view, shot.file);
          }
        },
        shot.mouse);
    EXPECT_TRUE(opened);
  }
}

// The free-layout window over the main window with a template chosen, and the variable
// list that its 変数 button opens.
TEST(Screenshots, FreeLayoutAndItsVariableList) {
  // Opens the free-layout window from the main window, then the variable list from it, and
  // pictures both.
  DesktopRun run(StartProgram);
  run.ShowMain();
  bool shown = false;
  // Both handlers are registered before the clicks that open the windows. The inner one handles
  // the variable list opened by Command21 and closes it with its Command1. Then the outer one sets
  // the label and closes the free-layout window.
  WhenModal("jiyuuRi", [&](FormView& output) {
    WhenModal("helpokuri", [&](FormView& help) {
      shown = true;
      QApplication::processEvents();
      Save(help, "template-variables.png");
      Click(*help.WidgetOf("Command1"));
    });
    Click(*output.WidgetOf("Command21"));
    forms::Form& form = *Program::Forms().Get("jiyuuRi");
    // The label is given a template path directly on the form, so the picture shows a chosen
    // template without going through the file dialog.
    dynamic_cast<forms::Label&>(*form.FindControl("Label1")).SetCaption("/home/operator/送り状テンプレート.xlsx");
    Save(output, "free-layout.png");
    Click(*output.WidgetOf("Command1"));
  });
  // This click opens the free-layout window; everything above runs while it is modal, and `shown`
  // proves the inner handler ran.
  Click(run.WidgetOf(run.Main(), "Command20"));
  EXPECT_TRUE(shown);
}

// Writes a CP932 CSV and an import map into the data folder, opens the import window on that file,
// and pictures it.
TEST(Screenshots, ImportWindowWithAFileAndAMap) {
  DesktopRun run(StartProgram);
  const std::string rows[] = {
      "氏名,電話,郵便番号,住所,品名,金額,枚数,指定日,指定時間",
      "山田太郎,03-3211-0001,1000005,\"東京都千代田区丸の内1-9-1, 丸の内ビル5F\",書籍,1980,2,2010/3/5,14時",
      "佐藤花子,06-6345-0002,5300001,大阪府大阪市北区梅田3-1,衣類,0,1,,午前中",
      "鈴木一郎,052-000-0003,4500002,愛知県名古屋市中村区名駅1-1,文房具,,3,3月6日,",
      "高橋次郎,011-000-0004,0600001,北海道札幌市中央区北一条西2,食品,500,1,2010/3/8,18時",
  };
  std::string text;
  for (const std::string& row : rows) text += row + "\r\n";
  // Rows end in CRLF and are encoded to CP932, then written in binary so the line endings reach
  // the file unchanged.
  std::ofstream(run.Data() / "shipments.csv", std::ios::binary) << text::EncodeCp932(text);
  // The map: recipient name, telephone, postcode and address, goods, amount, copies, date, time.
  std::ofstream(run.Data() / "in外部.vkr", std::ios::binary)
      << "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n5\r\n0\r\n0\r\n0\r\n7\r\n0\r\n1\r\n0\r\n2\r\n3\r\n4\r\n"
         "0\r\n0\r\n0\r\n0\r\n0\r\n6\r\n8\r\n9\r\n0\r\n";
  run.ShowMain();
  auto& main = static_cast<main_window::OKURISagawa&>(run.Main());
  bool shown = false;
  // The answer, and the handler below, are queued before Check5 is set at the end, because setting
  // it brings up the question and then the window.
  AnswerNextBox(desktop::Answer::Yes);  // csv､txt処理を開きますか
  WhenModal("csvtxt", [&](FormView& view) {
    auto& window = static_cast<import::csvtxt&>(view.Model());
    // The file choice is queued before Command1, whose click opens the file dialog.
    ChooseInNextFileDialog(QString::fromStdString((run.Data() / "shipments.csv").string()));
    Click(*view.WidgetOf("Command1"));
    EXPECT_EQ(window.VSFlexGrid1->Rows(), 6);
    EXPECT_EQ(window.VSFlexGrid1->TextMatrix(0, 4), "4/先住所1");
    // Columns 1 to 9 are fitted after loading, for the nine fields of the CSV.
    window.VSFlexGrid1->AutoSize(1, 9);
    SaveFromScreen({&view}, "import-window.png");
    shown = true;
    // Answering No to the question brought up by Command3's click closes the window without
    // setting the rows into the main window.
    AnswerNextBox(desktop::Answer::No);  // データをセットしますか
    Click(*view.WidgetOf("Command3"));
  });
  // Setting Check5 starts the sequence above; `shown` proves the import window was reached.
  main.Check5->SetValue(1);
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace tarvex::gui::testing
