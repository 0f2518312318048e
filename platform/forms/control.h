#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/event.h"
#include "platform/forms/property_text.h"
#include "platform/forms/result.h"

namespace tarvex::forms {

class Form;
class Frame;

// Mouse buttons and shift state as the original passes them to its handlers.
enum MouseButton : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum ShiftState : int { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };
// The codes of the keys that move a current cell, as the handlers see them.
enum MoveKey : int {
  kKeyPageUp = 33,
  kKeyPageDown = 34,
  kKeyEnd = 35,
  kKeyHome = 36,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
};

constexpr Color kWindowWhite = Rgb(255, 255, 255);
constexpr Color kButtonFace = Rgb(240, 240, 240);

// Base of every control on a form. Kinds that come later (the grid, the print control,
// the host of the numeric-entry control) derive from it in their own modules.
//
// The event rule: a write by the program that changes a value runs the same handler as
// the operator's action, once; a write of the value already held runs none. Writes made
// while the form sets its design values run none.
class Control {
 public:
  Control(Form& form, std::string name, std::string kind);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  // The control's kind as the original names it: "kzText", "CommandButton" ...
  const std::string& Kind() const { return kind_; }
  Form& Owner() const { return form_; }

  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag);
  const std::string& ToolTipText() const { return toolTip_; }
  void SetToolTipText(std::string text);
  Color BackColor() const { return backColor_; }
  void SetBackColor(Color color);
  Color ForeColor() const { return foreColor_; }
  void SetForeColor(Color color);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Design geometry in twips, relative to the container.
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int left);
  void SetTop(int top);
  // A negative width or height is refused (false) and changes nothing, as the original
  // refuses it with an error that its handlers ignore.
  bool SetWidth(int width);
  bool SetHeight(int height);
  void Move(int left, int top, int width, int height);

  // The place in the form's tab order, from 0. Setting it moves the control there and
  // the others close up, so the indexes stay 0 to count - 1, as in the original.
  int TabIndex() const { return tabIndex_; }
  void SetTabIndex(int index);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool tabStop);

  const std::string& FontName() const { return fontName_; }
  void SetFontName(std::string name);
  double FontSize() const { return fontSize_; }
  void SetFontSize(double size);
  bool FontBold() const { return fontBold_; }
  void SetFontBold(bool bold);

  // The frame the control sits in; nullptr for the form itself.
  Frame* Container() const { return container_; }
  void SetContainer(Frame* frame);

  // Visible and enabled together with every frame around it.
  bool IsShown() const;
  bool IsEnabled() const;

  // Whether this kind of control can hold the focus at all (labels and frames cannot).
  virtual bool TakesFocus() const { return false; }
  bool CanTakeFocus() const;
  bool HasFocus() const;
  // Moves the focus here: LostFocus of the control that had it, then GotFocus here.
  // False, and nothing happens, when the control cannot take the focus now.
  bool SetFocus();

  // The operator's click with the left button, after the mouse events: a plain Click
  // here; a check box toggles, an option button is chosen.
  virtual void OperatorClick() { Click(); }

  Event<> Click;
  Event<> DblClick;
  Event<> GotFocus;
  Event<> LostFocus;
  Event<int&, int> KeyDown;  // key code (the handler may change it), shift state
  Event<int&> KeyPress;      // character code (the handler may change it; 0 swallows it)
  Event<int&, int> KeyUp;
  Event<int, int, double, double> MouseDown;  // button, shift state, x, y in twips
  Event<int, int, double, double> MouseUp;

  // Every property by name, its value as text (see property_text.h). Property() gives
  // nothing for a name the control does not have.
  virtual std::vector<std::string> PropertyNames() const;
  virtual std::optional<std::string> Property(std::string_view name) const;
  virtual Result SetProperty(std::string_view name, std::string_view value);
  // The property the operator script reads when it names no property.
  virtual std::string DefaultProperty() const { return "Caption"; }

  // Expires when the control is destroyed: lets whoever raises a series of events stop
  // once a handler has unloaded the form.
  std::weak_ptr<const void> LifeToken() const { return life_; }

 protected:
  // False while the form sets its design values.
  bool EventsOn() const;
  // Tells the form's observers that a property changed.
  void Changed(std::string_view property);
  // Stores a value and tells the observers; false when the value was already held.
  template <class T, class U>
  bool Assign(T& field, U&& value, std::string_view property) {
    if (field == value) return false;
    field = std::forward<U>(value);
    Changed(property);
    return true;
  }

 private:
  friend class Form;

  Form& form_;
  std::string name_;
  std::string kind_;
  std::string tag_;
  std::string toolTip_;
  Color backColor_ = kButtonFace;
  Color foreColor_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  int left_ = 0;
  int top_ = 0;
  int width_ = 1215;
  int height_ = 375;
  int tabIndex_ = 0;
  bool tabStop_ = true;
  std::string fontName_ = "ＭＳ Ｐゴシック";
  double fontSize_ = 9;
  bool fontBold_ = false;
  Frame* container_ = nullptr;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace tarvex::forms
