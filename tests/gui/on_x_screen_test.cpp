// Every window of the program on a real X screen under a window manager: the main window,
// then each window it opens (the carrier and tag forms, the import window, the
// free-layout window, the dialogs of its buttons and the questions and printer dialogs on
// the way), one after the other, in the edition the test names. Each window must show
// painted on the screen within 2 s, read from the X server's own pixels (the root
// window's, not what the widget would paint), and its frame must lie on the screen; a
// window larger than the screen starts at the screen's top left corner instead.
//
// Runs through on_x_screen.sh, which starts the X server at a size and openbox; on any
// other platform it skips.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_set>

#include "app/startup.h"
#include "gui/scale.h"
#include "platform/desktop/names.h"
#include "platform/print/devices/pdf_device.h"
#include "platform/program/program.h"
#include "tests/gui/carrier_window.h"
#include "tests/gui/gui_fixture.h"

// Points in the failures' messages as x,y.
void PrintTo(const QPoint& point, std::ostream* out) {
  *out << point.x() << "," << point.y();
}

namespace tarvex::gui::testing {
namespace {

using desktop::Answer;

constexpr qint64 kPaintedWithinMs = 2000;
// A window the X server shows unpainted is one colour (black, or its background); a
// painted one shows its texts' and frames' shades.
constexpr std::size_t kFewColours = 8;

// How many colours the screen shows in `area` (up to kFewColours + 1): the root window's
// pixels as the X server holds them.
std::size_t ColoursOnScreen(QScreen& screen, QRect area) {
  area &= screen.geometry();
  if (area.isEmpty()) return 0;
  const QImage shown = screen
                           .grabWindow(0, area.x() - screen.geometry().x(), area.y() - screen.geometry().y(),
                                       area.width(), area.height())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  std::unordered_set<QRgb> colours;
  for (int y = 0; y < shown.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
    for (int x = 0; x < shown.width(); ++x) {
      colours.insert(line[x]);
      if (colours.size() > kFewColours) return colours.size();
    }
  }
  return colours.size();
}

// Where the frame departs from the screen's available area; empty when it lies on it. Along
// a side where the frame is larger than the area, it must start at the area's edge.
std::string OffTheScreen(const QRect& frame, const QRect& area) {
  std::ostringstream told;
  const auto side = [&](const char* axis, int start, int length, int areaStart, int areaLength) {
    const bool fits = length <= areaLength;
    if (fits ? start < areaStart || start + length > areaStart + areaLength : start != areaStart) {
      told << axis << " " << start << "+" << length << " against " << areaStart << "+" << areaLength << "; ";
    }
  };
  side("x", frame.x(), frame.width(), area.x(), area.width());
  side("y", frame.y(), frame.height(), area.y(), area.height());
  return told.str();
}

std::string NameOf(QWidget& window) {
  if (auto* view = dynamic_cast<FormView*>(&window)) return view->Model().Name();
  const std::string title = window.windowTitle().toStdString();
  if (qobject_cast<QMessageBox*>(&window) != nullptr) return "message box 「" + title + "」";
  if (dynamic_cast<PrinterDialog*>(&window) != nullptr) return "printer dialog";
  if (qobject_cast<QFileDialog*>(&window) != nullptr) return "file dialog 「" + title + "」";
  if (qobject_cast<QInputDialog*>(&window) != nullptr) return "input box 「" + title + "」";
  return window.metaObject()->className() + std::string(" 「") + title + "」";
}

// The window's place on the X server: its client area, and the frame round it (the window
// manager's window that holds it, the root's child), in the root's pixels. Qt's own idea of
// the frame is not used: it is worked out once and may be taken while the window manager
// is still building the frame.
struct OnServer {
  QRect client;
  QRect frame;
};

OnServer PlaceOnServer(QWidget& window) {
  xcb_connection_t* x = App().nativeInterface<QNativeInterface::QX11Application>()->connection();
  const auto geometry = [x](xcb_window_t id) {
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(x, xcb_get_geometry(x, id), nullptr);
    if (reply == nullptr) return QRect();
    const QRect rect(reply->x, reply->y, reply->width + 2 * reply->border_width,
                     reply->height + 2 * reply->border_width);
    std::free(reply);
    return rect;
  };
  OnServer place;
  xcb_window_t id = static_cast<xcb_window_t>(window.winId());
  xcb_window_t root = 0;
  for (;;) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, id), nullptr);
    if (tree == nullptr) return {};
    const xcb_window_t parent = tree->parent;
    root = tree->root;
    std::free(tree);
    if (parent == root) break;
    id = parent;
  }
  place.frame = geometry(id);
  const xcb_window_t client = static_cast<xcb_window_t>(window.winId());
  xcb_translate_coordinates_reply_t* corner =
      xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, client, root, 0, 0), nullptr);
  if (corner == nullptr) return {};
  place.client = QRect(QPoint(corner->dst_x, corner->dst_y), geometry(client).size());
  std::free(corner);
  return place;
}

struct Seen {
  std::string name;
  QRect frame;
  QRect area;
  qint64 msToPaint = -1;             // -1: not painted within the limit
  std::optional<QPoint> formCorner;  // a form's Left and Top, in pixels
};

void ExpectFitsAndPaints(const Seen& seen) {
  EXPECT_GE(seen.msToPaint, 0) << seen.name << " not painted on the screen within " << kPaintedWithinMs
                               << " ms";
  EXPECT_EQ(OffTheScreen(seen.frame, seen.area), "")
      << seen.name << "'s frame " << seen.frame.x() << "," << seen.frame.y() << " " << seen.frame.width()
      << "x" << seen.frame.height();
  // The form's place is its frame's corner, wherever the window stands.
  if (seen.formCorner) {
    EXPECT_EQ(*seen.formCorner, seen.frame.topLeft()) << seen.name << "'s Left and Top";
  }
}

// A window coming up: painted once its client area shows more than a few colours on the
// screen, and looked at once its frame has stood still for a moment too.
class Arrival {
 public:
  explicit Arrival(QWidget& window) : window_(&window) { since_.start(); }
  QWidget* Window() const { return window_; }

  // The record once the window is painted and stands still, or once the time for painting
  // has passed; nothing before.
  std::optional<Seen> Look() {
    QWindow* handle = window_->windowHandle();
    const OnServer place = handle != nullptr && handle->isExposed() ? PlaceOnServer(*window_) : OnServer{};
    const bool painted = ColoursOnScreen(*window_->screen(), place.client) > kFewColours;
    const bool still = painted && place.frame == lastFrame_;
    lastFrame_ = place.frame;
    if (!still && since_.elapsed() < kPaintedWithinMs) return std::nullopt;
    Seen seen{NameOf(*window_),
              place.frame,
              window_->screen()->availableGeometry(),
              still ? since_.elapsed() : -1,
              {}};
    if (auto* view = dynamic_cast<FormView*>(window_)) {
      seen.formCorner = QPoint(ToPixels(view->Model().Left()), ToPixels(view->Model().Top()));
    }
    return seen;
  }

 private:
  QWidget* window_;
  QElapsedTimer since_;
  QRect lastFrame_;
};

// Looks at each modal window as it comes up, then answers it as the operator would: a
// question with the next of the given answers (its default button once they are used
// up), the printer dialog with "PDFファイル", a file dialog or an input box with
// キャンセル, a form by unloading it.
class WindowWatch {
 public:
  explicit WindowWatch(std::vector<Answer> answers, std::source_location where = std::source_location::current())
      : answers_(answers.begin(), answers.end()), where_(where) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start(10);
  }
  const std::vector<Seen>& Windows() const { return seen_; }

 private:
  void Tick() {
    QWidget* window = QApplication::activeModalWidget();
    if (answered_ != nullptr && (answered_ != window || !answered_->isVisible())) answered_ = nullptr;
    if (answered_ != nullptr && answeredAt_.hasExpired(std::chrono::milliseconds(WindowWaitLimit()).count())) {
      GiveUpWaiting("gave up waiting for the " + NameOf(*answered_) + " answered to close", where_);
      answered_ = nullptr;
      return;
    }
    if (window == nullptr || !window->isVisible() || window == answered_) return;
    if (!arrival_ || arrival_->Window() != window) arrival_.emplace(*window);
    const std::optional<Seen> seen = arrival_->Look();
    if (!seen) return;
    seen_.push_back(*seen);
    arrival_.reset();
    answered_ = window;
    answeredAt_.start();
    AnswerIt(*window);
  }

  void AnswerIt(QWidget& window) {
    if (auto* view = dynamic_cast<FormView*>(&window)) {
      view->Model().Unload();
    } else if (auto* box = qobject_cast<QMessageBox*>(&window)) {
      QAbstractButton* button = box->defaultButton();
      if (!answers_.empty()) {
        button =
            box->findChild<QAbstractButton*>(QString::fromUtf8(desktop::AnswerName(answers_.front()).data()));
        answers_.pop_front();
      }
      ASSERT_NE(button, nullptr) << NameOf(window);
      button->click();
    } else if (auto* printer = dynamic_cast<PrinterDialog*>(&window)) {
      ChoosePdf(*printer);
    } else if (auto* dialog = qobject_cast<QDialog*>(&window)) {
      dialog->reject();
    } else {
      window.close();
    }
  }

  QTimer timer_;
  std::deque<Answer> answers_;
  std::optional<Arrival> arrival_;
  QPointer<QWidget> answered_;
  QElapsedTimer answeredAt_;
  std::vector<Seen> seen_;
  std::source_location where_;
};

const std::set<std::string> kCentred = {"OKURIyamato2", "OKurijs", "OKyuupak1", "OKyuupak2"};

struct Opener {
  const char* control;  // what the operator clicks in the main window
  Qt::MouseButton mouse;
  std::vector<Answer> answers;  // to the questions on the way, in order
  const char* opens;            // the form whose window comes up; none for a button's dialogs
};

// The windows both editions open from their main window.
const Opener kBothEditions[] = {
    {"Command8", Qt::LeftButton, {Answer::No}, "OKURIyamato2"},
    {"Command2", Qt::LeftButton, {Answer::No}, "OKurijs"},
    {"Command2", Qt::RightButton, {Answer::Yes}, "OK_sagawa"},
    {"Command52", Qt::LeftButton, {Answer::Yes}, "OKyuupak1"},
    {"Command52", Qt::LeftButton, {Answer::No}, "OKyuupak2"},
    {"Command36", Qt::LeftButton, {}, "OKUriperi"},
    {"Command42", Qt::LeftButton, {Answer::Yes}, "OKyuubinF"},
    {"Command40", Qt::LeftButton, {}, "OKcyuuetu"},
    {"Command40", Qt::RightButton, {}, "OK_cyuuetu"},
    {"Command39", Qt::LeftButton, {}, "OKdaiichi"},
    {"Command39", Qt::RightButton, {}, "OK_daiichi"},
    {"Command41", Qt::LeftButton, {}, "OKkanngaru"},
    {"Command41", Qt::RightButton, {Answer::No}, "OK_seino"},
    {"Command41", Qt::RightButton, {Answer::Yes}, "OK_t_seino"},
    {"Command51", Qt::LeftButton, {}, "OKniigata"},
    {"Command29", Qt::LeftButton, {}, "TUUbin"},
    {"kzText24", Qt::LeftButton, {}, "Tookurijyou"},
    {"Command34", Qt::LeftButton, {}, nullptr},  // 新規CSV出力
    {"Command43", Qt::LeftButton, {}, nullptr},  // 印字
};

const Opener kTarvexOnly[] = {
    {"Command9", Qt::LeftButton, {}, "ok_fukuyama"},
    {"Command21", Qt::LeftButton, {Answer::Yes}, "OK_sagawa_REN"},
    {"Command18", Qt::LeftButton, {}, "OKUriperJP"},
    {"Command33", Qt::LeftButton, {}, "OKyumeru"},
    {"Command5", Qt::LeftButton, {}, "okuri"},
    {"Command20", Qt::LeftButton, {}, "jiyuuRi"},
    {"Check5", Qt::LeftButton, {Answer::Yes}, "csvtxt"},
    {"Command57", Qt::LeftButton, {Answer::Yes}, nullptr},  // 保存: the list's name
    {"Command58", Qt::LeftButton, {Answer::Yes}, nullptr},  // 呼出: the list to load
};

const Opener kQuilmarOnly[] = {
    {"Command59", Qt::LeftButton, {}, "helpokuri"},
    {"Command20", Qt::LeftButton, {}, nullptr},  // 自由ﾚｲｱｳﾄ: the template to fill
};

void EveryWindowFitsAndPaints(Edition edition) {
  if (App().platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "runs on an X screen under a window manager (on_x_screen.sh)";
  }
  Program::SetEdition(edition);
  {
    DesktopRun run(StartProgram);
    const auto pdf = print::devices::InstallHeadlessDevices({run.Data() / "printed"});
    // The address search opens on a postcode folder, however empty.
    std::filesystem::create_directories(run.Data() / "ubin");
    FormView& main = run.ShowMain();
    Arrival arrival(main);
    std::optional<Seen> shown;
    ASSERT_TRUE(WaitUntil("the main window painted on the screen", [&] { return (shown = arrival.Look()).has_value(); }));
    ExpectFitsAndPaints(*shown);
    // The start-up window opens a step in from the screen's corner, as far as it fits.
    const std::map<std::pair<int, int>, QPoint> mainCorners = {
        {{1366, 768}, {30, 17}}, {{1600, 1000}, {30, 30}}, {{1024, 768}, {0, 17}}};
    const QSize screen = main.screen()->size();
    if (auto corner = mainCorners.find({screen.width(), screen.height()}); corner != mainCorners.end()) {
      EXPECT_EQ(shown->frame.topLeft(), corner->second);
    }

    std::vector<Opener> openers(std::begin(kBothEditions), std::end(kBothEditions));
    if (edition == Edition::Tarvex) {
      openers.insert(openers.end(), std::begin(kTarvexOnly), std::end(kTarvexOnly));
    } else {
      openers.insert(openers.end(), std::begin(kQuilmarOnly), std::end(kQuilmarOnly));
    }
    for (const Opener& opener : openers) {
      SCOPED_TRACE(std::string(opener.control) + (opener.mouse == Qt::RightButton ? " (right button)" : ""));
      WindowWatch watch(opener.answers);
      Click(run.WidgetOf(run.Main(), opener.control), opener.mouse);
      const std::vector<Seen>& windows = watch.Windows();
      EXPECT_FALSE(windows.empty()) << "no window came up";
      bool opened = opener.opens == nullptr;
      for (const Seen& seen : windows) {
        ExpectFitsAndPaints(seen);
        if (opener.opens != nullptr && seen.name == opener.opens) opened = true;
        // The waybills open centred on the screen, frame and all.
        if (kCentred.count(seen.name) != 0 && seen.frame.width() <= seen.area.width() &&
            seen.frame.height() <= seen.area.height()) {
          const QPoint off = seen.frame.center() - seen.area.center();
          EXPECT_LE(off.manhattanLength(), 2)
              << seen.name << " is " << off.x() << "," << off.y() << " off the centre";
        }
      }
      EXPECT_TRUE(opened) << opener.opens << " never came up";
    }
  }
  Program::SetEdition(Edition::Tarvex);
}

TEST(OnTheXScreen, TarvexWindowsFitTheScreenAndPaint) {
  EveryWindowFitsAndPaints(Edition::Tarvex);
}

TEST(OnTheXScreen, QuilmarWindowsFitTheScreenAndPaint) {
  EveryWindowFitsAndPaints(Edition::Quilmar);
}

}  // namespace
}  // namespace tarvex::gui::testing
