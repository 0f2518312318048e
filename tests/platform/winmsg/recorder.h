#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/winmsg/input.h"
#include "platform/winmsg/window.h"

namespace tarvex::winmsg::testing {

struct Seen {
  Hwnd hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A fixture whose windows record every message they get and answer through per-message
// handlers, under a manual clock. Everything it creates is destroyed afterwards.
class WindowTest : public ::testing::Test {
 protected:
  using Handler = std::function<LRESULT(Hwnd, WPARAM, LPARAM)>;
  static constexpr const char* kClass = "RecordingWindow";

  void SetUp() override {
    SetClock(&clock_);
    ResetInputState();
    WindowClass cls;
    cls.name = kClass;
    cls.wndProc = [this](Hwnd h, UINT m, WPARAM w, LPARAM l) { return Record(h, m, w, l); };
    ASSERT_TRUE(RegisterClass(cls));
  }

  void TearDown() override {
    // A test's handlers hold its locals by reference, which are gone by now; the windows'
    // last messages go to the plain procedure.
    handlers_.clear();
    for (Hwnd h : GetChildren(kNoWindow)) DestroyWindow(h);
    PumpMessages();
    for (const auto& name : classes_) UnregisterClass(name);
    UnregisterClass(kClass);
    SetFocus(kNoWindow);
    ReleaseCapture();
    SetPaintSink({});
    SetClock(nullptr);
  }

  LRESULT Record(Hwnd h, UINT m, WPARAM w, LPARAM l) {
    seen_.push_back({h, m, w, l});
    if (auto it = handlers_.find({h, m}); it != handlers_.end()) return it->second(h, w, l);
    if (auto it = handlers_.find({kNoWindow, m}); it != handlers_.end()) return it->second(h, w, l);
    return DefWindowProc(h, m, w, l);
  }

  Hwnd Create(Hwnd parent, Rect r, UINT style = WS_VISIBLE, const char* cls = kClass) {
    if (parent != kNoWindow) style |= WS_CHILD;
    Hwnd h = CreateWindowEx(0, cls, "", style, r.left, r.top, r.Width(), r.Height(), parent, 0, 0);
    EXPECT_NE(h, kNoWindow);
    return h;
  }

  void On(Hwnd h, UINT m, Handler f) { handlers_[{h, m}] = std::move(f); }

  // The messages among `of` that windows got, in order, without their parameters.
  std::vector<std::pair<Hwnd, UINT>> Got(std::initializer_list<UINT> of) const {
    std::vector<std::pair<Hwnd, UINT>> out;
    for (const Seen& s : seen_) {
      for (UINT m : of) {
        if (s.message == m) out.emplace_back(s.hwnd, m);
      }
    }
    return out;
  }
  std::vector<Seen> Only(UINT message) const {
    std::vector<Seen> out;
    for (const Seen& s : seen_) {
      if (s.message == message) out.push_back(s);
    }
    return out;
  }

  ManualClock clock_;
  std::vector<Seen> seen_;
  std::map<std::pair<Hwnd, UINT>, Handler> handlers_;
  std::vector<std::string> classes_;  // further classes a test registered
};

}  // namespace tarvex::winmsg::testing
