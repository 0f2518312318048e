// The box as a host window's in-place editor, and its keyboard mnemonics.
#include "control/numeric/embedded_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/engine/engine_messages.h"
#include "control/numeric/tovel_control.h"
#include "platform/com/bstr.h"
#include "platform/winmsg/messages.h"
#include "tests/control/numeric/recording_engine.h"

namespace tarvex::tovel {
namespace {

using namespace com;
using testing::TheLog;
using Lines = std::vector<std::string>;
namespace wm = winmsg;

// Logs each partner notification, navigation key, plain key and command the partner window
// receives, then hands every message to default handling, so a test can assert what reached the
// partner by reading the log.
wm::LRESULT PartnerProc(wm::Hwnd hwnd, wm::UINT message, wm::WPARAM wParam, wm::LPARAM lParam) {
  if (message == PNM_CHANGED) TheLog().Add("partner changed");
  if (message == PNM_NAVKEYDOWN) TheLog().Add("partner nav down " + std::to_string(wParam));
  if (message == PNM_NAVKEYUP) TheLog().Add("partner nav up " + std::to_string(wParam));
  if (message == wm::WM_KEYDOWN) TheLog().Add("partner key down " + std::to_string(wParam));
  if (message == wm::WM_KEYUP) TheLog().Add("partner key up " + std::to_string(wParam));
  if (message == wm::WM_COMMAND) {
    char buffer[48];
    // The whole wParam is printed as eight hex digits, so one log line keeps both 16-bit halves of
    // the command.
    std::snprintf(buffer, sizeof buffer, "partner command 0x%08X", static_cast<unsigned>(wParam));
    TheLog().Add(buffer);
  }
  return wm::DefWindowProc(hwnd, message, wParam, lParam);
}

// Each test starts with the partner window already exchanged with the box's window and with an
// empty log.
class TovelEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wm::WindowClass partnerClass;
    partnerClass.name = "TovelTestPartner";
    partnerClass.wndProc = PartnerProc;
    wm::RegisterClass(partnerClass);
    partner_ = wm::CreateWindowEx(0, "TovelTestPartner", "", 0, 0, 0, 200, 100, wm::kNoWindow, 0, 0);
    box_ = testing::MakeControl();
    editor_ = box_.control.As<IEmbeddedEditor>();
    ASSERT_TRUE(editor_);
    // ExchangeWindows takes the partner's handle in and writes the box's own window back through
    // the same pointer.
    wm::Hwnd exchanged = partner_;
    ASSERT_EQ(editor_->ExchangeWindows(&exchanged), S_OK);
    EXPECT_EQ(exchanged, box_.window);
    // Cleared so that messages from creating and exchanging the windows never show up in a test's
    // expected lines.
    TheLog().Clear();
  }
  // The partner window is destroyed before its class is unregistered, the reverse of SetUp.
  void TearDown() override {
    wm::DestroyWindow(partner_);
    wm::UnregisterClass("TovelTestPartner");
  }
  // Sends a key message, with lParam 1, to the box's TranslateAccelerator. In these tests S_OK
  // means the box took the key and S_FALSE means it left the key to the container.
  HRESULT Offer(wm::UINT message, wm::WPARAM key) {
    wm::Msg msg{box_.window, message, key, 1};
    return box_.control.As<control::IOleInPlaceActiveObject>()->TranslateAccelerator(&msg);
  }

  // Declared first, so it is built before box_ and editor_ and destroyed after them.
  testing::RecordingEngine engine_;
  wm::Hwnd partner_ = wm::kNoWindow;
  testing::SitedControl box_;
  ComPtr<IEmbeddedEditor> editor_;
};

TEST_F(TovelEditorTest, ChangesAreReportedToThePartnerExceptItsOwn) {
  EXPECT_EQ(editor_->ExchangeWindows(nullptr), E_FAIL);
  // Imitates the engine's change notification, with its code in the high 16 bits of wParam and 0
  // in the low half.
  wm::SendMessage(box_.window, wm::WM_COMMAND, static_cast<wm::WPARAM>(engine::ENGN_CHANGE) << 16, 0);
  EXPECT_EQ(TheLog().Lines(),
            (Lines{"changed 70", "event Change", "partner changed", "partner command 0x040031D7"}));
  std::int16_t mark = 0;
  editor_->GetChangedMark(&mark);
  EXPECT_EQ(mark, -1);

  // A value the partner puts changes the box without an echo back.
  testing::Engine().notifyValueWrites = true;
  // Resetting the mark first means the -1 read below can only come from PutValue.
  editor_->SetChangedMark(0);
  TheLog().Clear();
  // rfind at position 0 is a starts-with test, so no logged line may begin with "partner".
  EXPECT_EQ(editor_->PutValue(Variant(5.0)), S_OK);
  for (const std::string& line : TheLog().Lines())
    EXPECT_EQ(line.rfind("partner", 0), std::string::npos) << line;
  editor_->GetChangedMark(&mark);
  // The value the partner puts still sets the changed mark, even though the partner is not
  // notified.
  EXPECT_EQ(mark, -1);

  // Formatting leaves the box's own value.
  BSTR text = nullptr;
  // The formatted text is discarded. Only the engine's value, still 5.0, is checked.
  EXPECT_EQ(editor_->FormatValue(Variant(7.0), &text), S_OK);
  SysFreeString(text);
  EXPECT_EQ(testing::Engine().value.AsDouble(), 5.0);
}

TEST_F(TovelEditorTest, KeysGoToThePartner) {
  EXPECT_EQ(Offer(wm::WM_KEYDOWN, wm::VK_DOWN), S_OK);
  EXPECT_EQ(Offer(wm::WM_KEYUP, wm::VK_DOWN), S_OK);
  // Tab stays with the container until the partner asks for it; then no exit action is noted.
  EXPECT_EQ(Offer(wm::WM_KEYDOWN, wm::VK_TAB), S_FALSE);
  // After this call, Tab is taken by the box and the focus moves to the partner.
  editor_->SetTabToPartner(1);
  wm::SetFocus(box_.window);
  EXPECT_EQ(Offer(wm::WM_KEYDOWN, wm::VK_TAB), S_OK);
  EXPECT_EQ(wm::GetFocus(), partner_);
  // The pump delivers the posted messages that carry the forwarded keys to the partner.
  wm::PumpMessages();
  const Lines& log = TheLog().Lines();
  // The earlier Down key reaches the partner as navigation notifications, and the Tab arrives at
  // the end as plain key down and up messages.
  EXPECT_EQ(Lines(log.begin(), log.begin() + 2), (Lines{"partner nav down 40", "partner nav up 40"}));
  EXPECT_EQ(Lines(log.end() - 2, log.end()), (Lines{"partner key down 9", "partner key up 9"}));
}

TEST_F(TovelEditorTest, SelectAndCommand) {
  // Each selection kind and the engine lines it produces. Kind 5 sends nothing to the engine and
  // still returns S_OK.
  const struct {
    std::int16_t kind;
    Lines engine;
  } selections[] = {{0, {"SETSELSTART 0", "SETSELLENGTH 65535"}},
                    {1, {"SETSELSTART 65535", "SETSELLENGTH 65535"}},
                    {2, {"SETSELSTART 0", "SETSELLENGTH 0"}},
                    {5, {}}};
  for (const auto& s : selections) {
    TheLog().Clear();
    EXPECT_EQ(editor_->Select(s.kind), S_OK);
    EXPECT_EQ(TheLog().Lines(), s.engine) << s.kind;
  }
  EXPECT_EQ(editor_->Command(17 | 0x200), S_OK);  // read-only, overwrite
  VARIANT_BOOL readOnly = 0;
  std::int32_t mode = 0;
  box_.control->get_ReadOnly(&readOnly);
  box_.control->get_EditMode(&mode);
  EXPECT_EQ(readOnly, VARIANT_TRUE);
  EXPECT_EQ(mode, 3);
  // The 0x100 form of command 17 clears read-only and puts the edit mode back to 0.
  EXPECT_EQ(editor_->Command(17 | 0x100), S_OK);
  box_.control->get_ReadOnly(&readOnly);
  box_.control->get_EditMode(&mode);
  EXPECT_EQ(readOnly, VARIANT_FALSE);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(editor_->Command(12), S_OK);
  // Command 5 is refused with E_NOTIMPL, while command 12 above is accepted.
  EXPECT_EQ(editor_->Command(5), E_NOTIMPL);
  EXPECT_EQ(editor_->Reserved(), E_NOTIMPL);
}

TEST_F(TovelEditorTest, ControlInfoWithoutMnemonicHasNoAccelerator) {
  auto control = box_.control.As<control::IOleControl>();
  EXPECT_EQ(control->GetControlInfo(nullptr), E_POINTER);
  control::ControlInfo info;
  // Set to a nonzero value beforehand so the test can show that GetControlInfo writes the count of
  // 0.
  info.cAccel = 9;
  ASSERT_EQ(control->GetControlInfo(&info), S_OK);
  EXPECT_EQ(info.cAccel, 0);
  EXPECT_TRUE(info.accelerators.empty());
}

}  // namespace
}  // namespace tarvex::tovel
