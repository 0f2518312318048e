// The events of a box served by libqelt60.so with the real engine, driven as a desktop drives
// it: input fed to the window system and the message pump run, with keyboard messages offered
// to the active box first (as the forms runtime does).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/engine/sub_objects.h"
#include "control/numeric/ole_control.h"
#include "control/numeric/tovel.h"
#include "platform/com/class_factory.h"
#include "platform/com/connection_point.h"
#include "platform/winmsg/input.h"
#include "platform/winmsg/messages.h"
#include "platform/winmsg/paint.h"
#include "platform/winmsg/window.h"
#include "tests/control/numeric/server_fixture.h"

namespace tarvex::tovel {
namespace {

using namespace com;
namespace wm = winmsg;
using Lines = std::vector<std::string>;

Lines& Log() {
  static Lines lines;
  return lines;
}

// A form's side of the box: run time, focus reports, and Tab moving on to the next control.
class FormSite final
    : public Implements<control::IOleClientSite, control::InvokeOnlyDispatch, control::IOleControlSite> {
 public:
  wm::Hwnd next = wm::kNoWindow;

  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(bool) override { return S_OK; }
  HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                 std::uint32_t*) override {
    if (id != DISPID_AMBIENT_USERMODE || !result) return DISP_E_MEMBERNOTFOUND;
    *result = Variant(true);
    return S_OK;
  }
  HRESULT OnControlInfoChanged() override { return S_OK; }
  HRESULT OnFocus(bool gotFocus) override {
    Log().push_back(gotFocus ? "focus in" : "focus out");
    return S_OK;
  }
  HRESULT TranslateAccelerator(wm::Msg* message, std::uint32_t) override {
    if (message->message != wm::WM_KEYDOWN || message->wParam != wm::VK_TAB) return S_FALSE;
    wm::SetFocus(next);
    return S_OK;
  }
};

// Logs each event with its arguments in parameter order.
class Events final : public Implements<control::InvokeOnlyDispatch> {
 public:
  HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 std::uint32_t*) override {
    std::string line;
    switch (id) {
      case kEventChange:
        line = "Change";
        break;
      case kEventInvalidInput:
        line = "InvalidInput";
        break;
      case kEventKeyDown:
        line = "KeyDown";
        break;
      case kEventKeyPress:
        line = "KeyPress";
        break;
      case kEventKeyUp:
        line = "KeyUp";
        break;
      case kEventMouseDown:
        line = "MouseDown";
        break;
      case kEventMouseUp:
        line = "MouseUp";
        break;
      case kEventClick:
        line = "Click";
        break;
      case kEventDblClick:
        line = "DblClick";
        break;
      case kEventKeyExit:
        line = "KeyExit";
        break;
      default:
        return S_OK;  // mouse moves, enter and exit are not followed here
    }
    for (std::uint32_t i = params->cArgs; i-- > 0;) {
      const VARIANT& a = params->rgvarg[i];
      line += " " + std::to_string(a.vt == (VT_I2 | VT_BYREF) ? *a.piVal : a.vt == VT_I2 ? a.iVal : a.lVal);
    }
    Log().push_back(line);
    return S_OK;
  }

 protected:
  void* QueryOther(const IID& iid) override {
    return iid == DIID_ITovelEvents ? static_cast<IDispatch*>(this) : nullptr;
  }
};

wm::LRESULT PlainProc(wm::Hwnd hwnd, wm::UINT message, wm::WPARAM wParam, wm::LPARAM lParam) {
  return wm::DefWindowProc(hwnd, message, wParam, lParam);
}

class TovelRealEventsTest : public testing::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ASSERT_EQ(RegisterServer(server_), S_OK);
    wm::WindowClass formClass;
    formClass.name = "TovelEventsForm";
    formClass.wndProc = PlainProc;
    wm::RegisterClass(formClass);
    form_ = wm::CreateWindowEx(0, "TovelEventsForm", "", wm::WS_VISIBLE, 0, 0, 300, 100, wm::kNoWindow, 0, 0);
    site_->next = wm::CreateWindowEx(0, "TovelEventsForm", "", wm::WS_CHILD | wm::WS_VISIBLE, 0, 50, 120, 24,
                                     form_, 0, 0);
    ASSERT_EQ(CoCreateInstance(CLSID_kzTovel, nullptr, CLSCTX_INPROC_SERVER, ITovel::kIid, box_.PutVoid()),
              S_OK);
    auto ole = box_.As<control::IOleObject>();
    ASSERT_EQ(ole->SetClientSite(site_.Get()), S_OK);
    std::uint32_t cookie = 0;
    ASSERT_EQ(Advise(box_.Get(), MakeObject<Events>().Get(), DIID_ITovelEvents, &cookie), S_OK);
    const wm::Rect place{0, 0, 120, 24};
    ASSERT_EQ(ole->DoVerb(control::OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, form_, &place), S_OK);
    box_.As<control::IOleInPlaceObject>()->GetWindow(&window_);
    Log().clear();
  }
  void TearDown() override {
    box_.As<control::IOleObject>()->Close(0);
    box_ = nullptr;
    wm::DestroyWindow(form_);
    wm::UnregisterClass("TovelEventsForm");
    wm::ResetInputState();
    ServerTest::TearDown();
  }

  // The pump, keyboard messages offered to the box while it has the focus.
  void Pump() {
    auto active = box_.As<control::IOleInPlaceActiveObject>();
    wm::PumpMessages([&](const wm::Msg& message) {
      if (message.message < wm::WM_KEYDOWN || message.message > wm::WM_SYSCHAR) return false;
      if (wm::GetFocus() != window_) return false;
      wm::Msg offered = message;
      return active->TranslateAccelerator(&offered) == S_OK;
    });
  }
  // A key pressed and released after the press has been handled.
  void Key(wm::UINT key) {
    wm::FeedKeyDown(key);
    Pump();
    wm::FeedKeyUp(key);
    Pump();
  }
  void Type(char32_t character, wm::UINT key) {
    wm::FeedKeyDown(key);
    wm::FeedChar(character);
    wm::FeedKeyUp(key);
    Pump();
  }
  void Mouse(wm::MouseAction action) {
    wm::Point point{10, 5};
    wm::ClientToScreen(window_, &point);
    wm::FeedMouse(wm::MouseButton::kLeft, action, point);
    Pump();
  }
  std::string Text() {
    BSTR text = nullptr;
    box_->get_Text(&text);
    std::string out = BstrToUtf8(text);
    SysFreeString(text);
    return out;
  }

  ComPtr<FormSite> site_ = MakeObject<FormSite>();
  ComPtr<ITovel> box_;
  wm::Hwnd form_ = wm::kNoWindow;
  wm::Hwnd window_ = wm::kNoWindow;
};

TEST_F(TovelRealEventsTest, TypingTabShiftTabEnterAndTheMouse) {
  wm::SetFocus(window_);
  Pump();
  Type(U'1', '1');
  Type(U'２', wm::VK_PROCESSKEY);  // a full-width digit: one KeyPress of both bytes
  Type(U'あ', wm::VK_PROCESSKEY);  // not a number
  EXPECT_EQ(Text(), "12");
  Key(wm::VK_RETURN);
  Key(wm::VK_TAB);
  EXPECT_EQ(wm::GetFocus(), site_->next);
  EXPECT_EQ(Log(), (Lines{"focus in", "KeyDown 49 0", "KeyPress 49", "Change", "KeyUp 49 0", "KeyDown 229 0",
                          "KeyPress " + std::to_string(std::int16_t(0x8251)), "Change", "KeyUp 229 0",
                          "KeyDown 229 0", "KeyPress " + std::to_string(std::int16_t(0x82A0)), "InvalidInput",
                          "KeyUp 229 0", "KeyDown 13 0", "KeyUp 13 0", "KeyExit 0", "focus out"}));

  Log().clear();
  wm::SetFocus(window_);
  wm::FeedKeyDown(wm::VK_SHIFT);
  Key(wm::VK_TAB);
  wm::FeedKeyUp(wm::VK_SHIFT);
  Pump();
  EXPECT_EQ(Log(), (Lines{"focus in", "KeyDown 16 1", "KeyExit 1", "focus out"}));

  // Enter assigned to NextCtrl leaves the box forwards.
  ComPtr<engine::IKey> keys;
  ASSERT_EQ(box_->get_Key(keys.Put()), S_OK);
  ASSERT_EQ(DispatchPut(keys.Get(), 2, Variant(std::u16string_view(u"Enter"))), S_OK);
  wm::SetFocus(window_);
  Pump();
  Log().clear();
  Key(wm::VK_RETURN);
  EXPECT_EQ(wm::GetFocus(), site_->next);
  EXPECT_EQ(Log(), (Lines{"KeyDown 13 0", "KeyExit 2", "focus out"}));

  // The mouse: a click, then a double click (no second Click).
  Log().clear();
  Mouse(wm::MouseAction::kDown);
  Mouse(wm::MouseAction::kUp);
  Mouse(wm::MouseAction::kDoubleClick);
  Mouse(wm::MouseAction::kUp);
  EXPECT_EQ(Log(), (Lines{"focus in", "MouseDown 1 0 10 5", "MouseUp 1 0 10 5", "Click", "DblClick",
                          "MouseUp 1 0 10 5"}));
}

// A container draws the box onto a surface of its own: the engine paints the number there; a
// metafile gets a white ground and the caption as well.
TEST_F(TovelRealEventsTest, DrawsOntoTheContainersSurface) {
  ASSERT_EQ(DispatchPut(box_.Get(), DISPID_VALUE, Variant(42.0)), S_OK);
  ComPtr<engine::ICaptionDisp> caption;
  ASSERT_EQ(box_->get_Caption(caption.Put()), S_OK);
  ASSERT_EQ(DispatchPut(caption.Get(), 0, Variant(std::u16string_view(u"数量"))), S_OK);
  auto view = box_.As<control::IViewObject>();
  const wm::Rect bounds{100, 200, 220, 224};
  auto texts = [](const wm::RecordingSurface& surface) {
    std::string all;
    for (const wm::DrawOp& op : surface.List().ops) all += op.text + "|";
    return all;
  };
  wm::RecordingSurface screen(bounds);
  ASSERT_EQ(view->Draw(&screen, &bounds), S_OK);
  EXPECT_NE(texts(screen).find("42"), std::string::npos);
  EXPECT_EQ(texts(screen).find("数量"), std::string::npos);  // the caption is the window frame's

  wm::RecordingSurface metafile(bounds, wm::DT_METAFILE);
  ASSERT_EQ(view->Draw(&metafile, &bounds), S_OK);
  ASSERT_FALSE(metafile.List().ops.empty());
  EXPECT_EQ(metafile.List().ops.front().kind, wm::DrawKind::kFillRect);
  EXPECT_NE(texts(metafile).find("42"), std::string::npos);
  EXPECT_NE(texts(metafile).find("数量"), std::string::npos);
  EXPECT_EQ(view->Draw(nullptr, &bounds), E_POINTER);
}

}  // namespace
}  // namespace tarvex::tovel
