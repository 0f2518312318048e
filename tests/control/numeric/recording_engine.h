#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "control/engine/sub_objects.h"
#include "control/numeric/ole_control.h"
#include "control/numeric/tovel.h"
#include "platform/com/connection_point.h"
#include "platform/com/persist.h"
#include "platform/com/variant.h"
#include "platform/winmsg/window.h"

// A stand-in for the editing engine: the window class `KELMParvekX` records the messages it
// receives and answers as configured; the sub-object classes Caption, Spin and Key are small
// fakes served from this program. Everything lands in one log, in order, so a test can compare
// a literal sequence: engine messages as "SETALIGNH 2", sub-object calls and container
// notifications as "changed 6", events as "event Change".
namespace tarvex::tovel::testing {

class Log {
 public:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  void Clear() { lines_.clear(); }
  void AmendLast(const std::string& more) { lines_.back() += more; }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

Log& TheLog();

// What the recording engine holds and answers.
struct EngineState {
  std::map<winmsg::UINT, winmsg::LRESULT> answers;  // a refusal per message; 0 otherwise
  com::Variant value = com::Variant(0.0);
  com::Variant minimum = com::Variant(-999999999999999.0);
  com::Variant maximum = com::Variant(999999999999999.0);
  std::uint32_t marginsLR = 0x00010001;
  std::uint32_t marginsTB = 0x00010001;
  std::string text;
  bool hostedTag = false;
  bool notifyValueWrites = false;  // ENGM_SETVALUE sends the change notification
  // The selection (anchor and caret) and its text; character i stands at x = 4 + 8 i.
  std::uint32_t anchor = 0;
  std::uint32_t caret = 0;
  std::string selText;
};
EngineState& Engine();

// Registers the recording classes for the lifetime of the object.
class RecordingEngine {
 public:
  RecordingEngine();
  ~RecordingEngine();
  RecordingEngine(const RecordingEngine&) = delete;
  RecordingEngine& operator=(const RecordingEngine&) = delete;

 private:
  std::vector<std::uint32_t> cookies_;
};

// Runs inside the event sink before an event is logged, so a test can act as a handler (change
// a by-reference argument, move the focus).
using EventHandler = std::function<void(com::DISPID id, com::DISPPARAMS* params)>;
EventHandler& EventHook();
// The fake Key object's answer: the action for a key code (absent: none).
std::map<std::int16_t, std::int16_t>& KeyActions();
// What the test container's control site answers to TranslateAccelerator for a key down
// (absent: S_FALSE, nothing done), given as a function that may move the focus.
using AcceleratorHandler = std::function<com::HRESULT(const winmsg::Msg& message, std::uint32_t modifiers)>;
AcceleratorHandler& SiteAccelerator();

// The fake Spin object's properties by DISPID.
std::map<com::DISPID, std::int32_t>& SpinProperties();

// A control made through the class path, with a test container (client site with ambient
// properties, in-place site, control site, property-notify sink and an event sink that logs the
// events by name), sited, connected to the site's sinks, and (when
// `activate`) active in place so its window exists. The log is cleared afterwards.
struct SitedControl {
  com::ComPtr<ITovel> control;
  com::ComPtr<com::IUnknown> site;  // the TestSite
  winmsg::Hwnd window = winmsg::kNoWindow;
};
SitedControl MakeControl(bool activate = true, bool userMode = true);

}  // namespace tarvex::tovel::testing
