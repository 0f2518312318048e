// The number box's property pages and about box on the Qt desktop: opened from a box of the
// real library, edited through their widgets, applied to the box.
#include "gui/control_dialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <source_location>

#include "control/host/numeric_control_loader.h"
#include "control/numeric/ole_control.h"
#include "control/numeric/tovel.h"
#include "platform/com/class_factory.h"
#include "platform/com/drag_drop.h"
#include "platform/files/paths.h"
#include "tests/gui/gui_fixture.h"

namespace tarvex::gui {
namespace {

using namespace com;

// A client site whose ShowObject and OnShowWindow both succeed. SetUp hands it to the box through
// SetClientSite, and TearDown takes it back before the box is released.
class Site final : public Implements<control::IOleClientSite> {
 public:
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(bool) override { return S_OK; }
};

// Runs `act` with the modal dialog of the given name once it is up.
void WhenDialog(const QString& name, std::function<void(QWidget&)> act,
                std::source_location where = std::source_location::current()) {
  // The matcher picks the modal by its objectName only, so a modal with any other name is left to
  // other handlers. The first argument is the text that describes the dialog being waited for.
  testing::ActOnNextModal(
      "the modal dialog " + name.toStdString(), [name](QWidget& window) { return window.objectName() == name; },
      [act = std::move(act)](QWidget& dialog) {
        act(dialog);
        // True is returned whatever act did, even when an ASSERT inside it returned early. That is
        // why each test sets its own flag at the end of act and checks it after the call.
        return true;
      },
      where);
}

// Each test gets a fresh data folder, the numeric control registered, the dialogs installed, and
// one box that already has a client site.
class QtControlDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::App();
    // The process id in the folder name keeps test processes running side by side from sharing,
    // and then deleting, the same folder.
    folder_ = std::filesystem::temp_directory_path() / ("tarvex-dialogs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    files::SetDataFolder(folder_);
    // CoCreateInstance below relies on this registration. A failed ASSERT here ends SetUp before
    // the box is made.
    ASSERT_TRUE(tovelhost::EnsureNumericControlRegistered().ok);
    InstallControlDialogs();
    ASSERT_EQ(CoCreateInstance(tovel::CLSID_kzTovel, nullptr, CLSCTX_INPROC_SERVER, tovel::ITovel::kIid,
                               box_.PutVoid()),
              S_OK);
    ole_ = box_.As<control::IOleObject>();
    ole_->SetClientSite(site_.Get());
  }
  void TearDown() override {
    // The property frame, AboutBox runner and drag wait hooks are set back to null, so a later
    // test does not run with this test's handlers.
    SetPropertyFrame(nullptr);
    SetDialogRunner("AboutBox", nullptr);
    SetDragWait(nullptr);
    // ole_ is still null when SetUp stopped at an ASSERT before the query. The site is detached
    // before the box pointers are released.
    if (ole_) ole_->SetClientSite(nullptr);
    ole_ = nullptr;
    box_ = nullptr;
    std::error_code error;
    // The error_code overload keeps a folder that cannot be removed from throwing out of TearDown.
    std::filesystem::remove_all(folder_, error);
  }
  Variant Get(DISPID id) {
    Variant v;
    // The HRESULT of DispatchGet is not checked. A failed read leaves v as a default-constructed
    // Variant.
    DispatchGet(box_.Get(), id, &v);
    return v;
  }

  std::filesystem::path folder_;
  ComPtr<tovel::ITovel> box_;
  ComPtr<control::IOleObject> ole_;
  ComPtr<Site> site_ = MakeObject<Site>();
};

// The properties verb runs the frame modally. The handler edits two fields and presses OK, and the
// box reads back the new values only once DoVerb has returned.
TEST_F(QtControlDialogs, PropertyPagesOpenFromTheBoxAndApplyAChange) {
  bool edited = false;
  WhenDialog(QStringLiteral("propertyFrame"), [&](QWidget& frame) {
    auto* pointer = frame.findChild<QComboBox*>(QStringLiteral("control_219"));
    auto* integer = frame.findChild<QLineEdit*>(QStringLiteral("control_248"));
    auto* ok = frame.findChild<QPushButton*>(QStringLiteral("ok"));
    ASSERT_TRUE(pointer && integer && ok);
    // Seventeen entries with the first selected, and "0" in the integer box, are what a newly
    // created box shows.
    EXPECT_EQ(pointer->count(), 17);
    EXPECT_EQ(pointer->currentIndex(), 0);
    EXPECT_EQ(integer->text(), QStringLiteral("0"));
    pointer->setCurrentIndex(16);  // "99 - ﾕｰｻﾞｰ定義"
    // Everything is selected first so that the typed "5" replaces the "0" instead of being added
    // to it.
    integer->selectAll();
    QTest::keyClicks(integer, QStringLiteral("5"));
    edited = true;
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  // DoVerb blocks until the frame closes, which is why WhenDialog is set up before this call.
  EXPECT_EQ(ole_->DoVerb(control::OLEIVERB_PROPERTIES, nullptr, nullptr, winmsg::kNoWindow, nullptr), S_OK);
  EXPECT_TRUE(edited);
  EXPECT_EQ(Get(DISPID_MOUSEPOINTER).AsInt(), 99);
  EXPECT_EQ(Get(tovel::kDispIntegerPlaces).AsInt(), 5);
}

// Pressing Shift, Ctrl and then both on the picture, followed by a click just below OK, swaps the
// build text for the running credits.
TEST_F(QtControlDialogs, AboutBoxShowsItsTextsAndItsCredits) {
  bool seen = false;
  WhenDialog(QStringLiteral("aboutBox"), [&](QWidget& dialog) {
    auto* build = dialog.findChild<QLabel*>(QStringLiteral("control_7005"));
    auto* systemInfo = dialog.findChild<QPushButton*>(QStringLiteral("control_7004"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("control_1"));
    auto* picture = dialog.findChild<QLabel*>(QStringLiteral("picture"));
    ASSERT_TRUE(build && systemInfo && ok && picture);
    // The build line is compared whole, including both spaces before the parenthesis.
    EXPECT_EQ(build->text(), QStringLiteral("kzTovel ActiveX Control -  (Build:7.0.0.11)"));
    EXPECT_FALSE(systemInfo->isEnabled());
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::ShiftModifier | Qt::ControlModifier}) {
      QTest::mouseClick(picture, Qt::LeftButton, modifiers);
    }
    // Between OK and the system-information button, inside the trigger area.
    QTest::mouseClick(&dialog, Qt::LeftButton, {},
                      QPoint(ok->geometry().center().x(), ok->geometry().bottom() + 2));
    auto* credits = dialog.findChild<QWidget*>(QStringLiteral("control_7008"));
    ASSERT_TRUE(credits);
    EXPECT_TRUE(credits->isVisible());
    EXPECT_FALSE(build->isVisible());
    QTest::qWait(700);  // more than 15 ticks of 40 ms: the first line is rising
    // The cast relies on the dialog named aboutBox being an AboutDialog.
    EXPECT_TRUE(static_cast<AboutDialog&>(dialog).Model()->CreditsRunning());
    seen = true;
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  // AboutBox returns once the OK click inside the handler has closed the dialog.
  EXPECT_EQ(box_->AboutBox(), S_OK);
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace tarvex::gui
