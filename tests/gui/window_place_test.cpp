// Where the windows open: by each form's StartUpPosition, on the offscreen platform's
// screen of 800 x 800 pixels (at 96 dpi, 15 twips a pixel).
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

#include "app/startup.h"
#include "forms/main/window/okuri_sagawa.h"
#include "platform/print/devices/pdf_device.h"
#include "tests/gui/carrier_window.h"
#include "tests/support/under_ci.h"
#include "tests/tools/tarvex-play/play_forms.h"

namespace tarvex::gui::testing {
namespace {

using desktop::Answer;

// The positions below are for the offscreen platform's one screen.
bool OnTheOffscreenScreen(const QWidget& window) {
  return window.screen()->availableGeometry() == QRect(0, 0, 800, 800) && window.logicalDpiX() == 96;
}

// The corner of the window the next modal form opens in, read while it is up.
QPoint CornerOfNextModal(const std::string& form, const std::function<void()>& open) {
  QPoint corner(-1, -1);
  WhenModal(form, [&corner](FormView& view) {
    corner = view.pos();
    view.Model().Unload();
  });
  open();
  return corner;
}

TEST(QtWindowPlace, EachStartUpPositionPlacesTheWindowOverItsOwnerAndOnTheScreen) {
  DesktopRun run(play::testing::RegisterPlayForms);
  FormView& main = run.ShowMain();
  if (!OnTheOffscreenScreen(main)) TARVEX_SKIP_OUTSIDE_CI("the positions are the offscreen screen's");
  // The start-up form opens where the system places a first window: a step in from the
  // screen's corner.
  EXPECT_EQ(main.pos(), QPoint(30, 30));

  forms::Form& dialog = *Program::Forms().Get("Dialog");
  // 200 x 100 pixels, and the platform's frame of 2 pixels round it: 204 x 104. The main
  // window is 316 x 210 with its frame.
  dialog.SetClientSize(3000, 1500);
  struct Case {
    forms::StartUpPosition position;
    QPoint mainAt;
    QPoint opensAt;
    QPoint leftTop{4500, 6000};  // the dialog's Left and Top, in twips
  };
  const Case cases[] = {
      {forms::StartUpPosition::WindowsDefault, {100, 100}, {130, 130}},
      // Near the screen's corner it stays whole on the screen.
      {forms::StartUpPosition::WindowsDefault, {650, 750}, {596, 696}},
      {forms::StartUpPosition::CenterOwner, {100, 100}, {156, 153}},
      {forms::StartUpPosition::CenterOwner, {600, 700}, {596, 696}},
      {forms::StartUpPosition::CenterScreen, {100, 100}, {298, 348}},
      // At its Left and Top: 4500 and 6000 twips.
      {forms::StartUpPosition::Manual, {100, 100}, {300, 400}},
      // Partly off the screen there (733, 800): moved onto it.
      {forms::StartUpPosition::Manual, {100, 100}, {596, 696}, {11000, 12000}},
  };
  for (const Case& c : cases) {
    main.move(c.mainAt);
    dialog.SetStartUpPosition(c.position);
    dialog.Move(c.leftTop.x(), c.leftTop.y());
    EXPECT_EQ(CornerOfNextModal("Dialog", [&] { Click(*main.WidgetOf("Dialog")); }), c.opensAt)
        << static_cast<int>(c.position) << " over the main window at " << c.mainAt.x() << "," << c.mainAt.y();
  }
  // The window's place is the form's Left and Top, wherever the operator moved it.
  main.move(200, 40);
  EXPECT_EQ(run.Main().Left(), 3000);
  EXPECT_EQ(run.Main().Top(), 600);
  // A window shown again without a load between stays where it was.
  dialog.SetStartUpPosition(forms::StartUpPosition::CenterScreen);
  WhenModal("Dialog", [](FormView& view) {
    EXPECT_EQ(view.pos(), QPoint(298, 348));
    view.move(20, 20);
    view.Model().Hide();
  });
  Click(*main.WidgetOf("Dialog"));
  dialog.Show();
  EXPECT_EQ(run.ViewOf(dialog).pos(), QPoint(20, 20));
  dialog.Unload();
}

// The program's own windows: the waybills of Yamato, Sagawa and Yu-Pack centred on the
// screen, the settings a step below the main window's corner, the import window 1000
// twips right of and 3000 twips below it, wherever the main window stands, as far as the
// screen lets it.
TEST(QtWindowPlace, TheProgramsWindowsOpenWhereTheirDesignPutsThem) {
  DesktopRun run(StartProgram);
  const auto pdf = print::devices::InstallHeadlessDevices({run.Data() / "printed"});
  FormView& main = run.ShowMain();
  if (!OnTheOffscreenScreen(main)) TARVEX_SKIP_OUTSIDE_CI("the positions are the offscreen screen's");
  // 1075 pixels wide, wider than the screen: its corner stays on it.
  EXPECT_EQ(main.pos(), QPoint(0, 30));

  struct Carrier {
    const char* button;
    std::vector<Answer> answers;
    const char* form;
    QPoint opensAt;
  };
  const Carrier carriers[] = {
      {"Command8", {Answer::No}, "OKURIyamato2", {4, 144}},  // 792 x 512 with the frame
      {"Command2", {Answer::No}, "OKurijs", {14, 159}},      // 772 x 481
      {"Command52", {Answer::Yes}, "OKyuupak1", {6, 149}},   // 787 x 502
      {"Command52", {Answer::No}, "OKyuupak2", {5, 147}},    // 790 x 505
  };
  for (const Carrier& carrier : carriers) {
    QPoint corner(-1, -1);
    EXPECT_TRUE(OpenCarrierForm(run, carrier.button, carrier.form, carrier.answers,
                                [&corner](FormView& view) { corner = view.pos(); }))
        << carrier.form;
    EXPECT_EQ(corner, carrier.opensAt) << carrier.form;
  }

  EXPECT_EQ(CornerOfNextModal("okuri", [&] { Click(run.WidgetOf(run.Main(), "Command5")); }), QPoint(30, 60));

  auto& window = static_cast<main_window::OKURISagawa&>(run.Main());
  const auto openImport = [&] {
    AnswerNextBox(Answer::Yes);  // csv､txt処理を開きますか
    window.Check5->SetValue(1);
    window.Check5->SetValue(0);
  };
  // 1006 x 644 with its frame, wider than the screen: at the screen's left edge, and as far
  // down as its frame's bottom stays on the screen (67, 230 would leave it below).
  EXPECT_EQ(CornerOfNextModal("csvtxt", openImport), QPoint(0, 156));
  main.move(120, 10);
  EXPECT_EQ(CornerOfNextModal("csvtxt", openImport), QPoint(0, 156));
}

}  // namespace
}  // namespace tarvex::gui::testing
