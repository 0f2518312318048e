#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "control/numeric/ole_control.h"
#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"
#include "platform/forms/control.h"
#include "platform/forms/event.h"
#include "platform/forms/self_driven_input.h"
#include "platform/winmsg/window.h"

// The forms runtime's host of the number box `kzTovel` (libqelt60.so). The box is created by
// its class identifier, given its client site, loaded from a property bag with its design
// values and activated in place, so its engine window exists before the form's Form_Load.
// The program reaches it late-bound (Value, Text, BackColor) and through its events, bound by
// their position in the box's event interface.
namespace tarvex::tovelhost {

// The design values of a box, as a form's data holds them.
struct TovelDesign {
  double minValue = -999999999999999.0;
  double maxValue = 999999999999999.0;
  std::int16_t decimalPlaces = 0;
  std::int16_t alignHorizontal = 1;   // right
  std::optional<double> value = 0.0;  // nullopt: empty
};

// Handler indexes of the events: 9 + the position in the event interface.
inline constexpr int kChangeHandler = 9;
inline constexpr int kKeyDownHandler = 14;
inline constexpr int kKeyPressHandler = 15;
inline constexpr int kKeyUpHandler = 16;
inline constexpr int kMouseDownHandler = 17;
inline constexpr int kMouseUpHandler = 18;
inline constexpr int kClickHandler = 20;
inline constexpr int kDblClickHandler = 21;
inline constexpr int kKeyExitHandler = 32;

class HostSite;
class EventSink;

// For a desktop's pump (winmsg::PumpMessages): a keyboard message for the window that has the
// focus goes to that number box's container side first. True when the box took it.
bool OfferKeyToFocusedBox(const winmsg::Msg& message);

class KzTovel : public forms::Control, public forms::SelfDrivenInput {
 public:
  KzTovel(forms::Form& form, std::string name);
  ~KzTovel() override;

  // Whether the box exists (its library could be created and activated).
  bool IsCreated() const { return static_cast<bool>(box_); }
  // The design values (from Design()): the box is loaded from a bag holding them; nothing is
  // set by a put.
  void SetDesign(const TovelDesign& design);

  // Late-bound access. A refused write answers false and leaves the box as it was.
  std::optional<double> Value() const;  // nothing for an empty box
  bool SetValue(double value);
  bool SetValue(std::int16_t value);
  std::string Text() const;
  bool SetText(std::string_view text);  // "" clears
  bool SetBoxBackColor(forms::Color color);

  // The operator's input, fed to the box's window: focus, then keys and characters or the
  // left button, so the box's own key and mouse paths run.
  forms::Result TypeText(std::string_view text, bool selectAll = true);
  forms::Result PressKey(int keyCode, int shift = 0);
  forms::Result ClickBox(int button = forms::kLeftButton, int shift = 0);

  forms::Result OperatorType(std::string_view text, bool selectAll) override {
    return TypeText(text, selectAll);
  }
  forms::Result OperatorClear() override;
  forms::Result OperatorKey(int keyCode, int shift) override { return PressKey(keyCode, shift); }
  forms::Result OperatorMouseClick(int button, int shift) override { return ClickBox(button, shift); }

  forms::Event<> Change;
  // The box lost the focus by a key (the action: 0 Tab, 1 Shift+Tab, 2 NextCtrl, 3 PrevCtrl,
  // 4-7 the arrow keys).
  forms::Event<int> KeyExit;

  bool TakesFocus() const override { return true; }
  std::vector<std::string> PropertyNames() const override;
  std::optional<std::string> Property(std::string_view name) const override;
  forms::Result SetProperty(std::string_view name, std::string_view value) override;
  std::string DefaultProperty() const override { return "Value"; }

  com::IDispatch* Dispatch() const { return box_.Get(); }
  winmsg::Hwnd Window() const;
  // The window the box sits in: a desktop places it where it shows the box and shows it.
  winmsg::Hwnd HostWindow() const { return parent_; }
  // Sizes the host window and the box to the control's width and height (a form's Move
  // or design place does not reach the box by itself), or to the pixels a desktop shows
  // the control in.
  void FitWindow();
  void FitWindow(int widthPixels, int heightPixels);

  // Runs the handler at `index` (events bound by position).
  void RaiseByIndex(int index, com::DISPPARAMS* params);

  // Offers a keyboard message to the box as its container does while it has the focus (Tab,
  // Ctrl+C, the arrow and paging keys); true when the box took it.
  bool OfferKey(const winmsg::Msg& message);
  // The container's part of Tab and Shift+Tab while the box has the focus: the box's window
  // loses the window focus (the box raises KeyExit), then the form's focus moves along the
  // tab order, unless the KeyExit handler took the focus back. True when the key was taken.
  bool TabFromBox(bool backwards);

 private:
  void Activate();
  void Deactivate();
  forms::Result PrepareInput();

  com::ComPtr<com::IDispatch> box_;
  com::ComPtr<control::IOleObject> ole_;
  com::ComPtr<HostSite> site_;
  com::ComPtr<EventSink> sink_;
  std::uint32_t sinkCookie_ = 0;
  winmsg::Hwnd parent_ = winmsg::kNoWindow;
};

}  // namespace tarvex::tovelhost
