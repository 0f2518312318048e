/*
 * Holds the state shared by every control and routes each change to the owning form. Each setter
 * stores its value through Assign, which compares, stores and calls Changed, and Changed forwards
 * to the form's NotifyPropertyChanged. Tab order, focus and loaded state belong to the form, so
 * those methods delegate to it. The text property interface maps each name to its typed setter. It
 * parses and checks the text first, and returns a Result error for a bad value, an unknown name or
 * the read-only Name.
 */
#include "platform/forms/control.h"

#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"

namespace tarvex::forms {

Control::Control(Form& form, std::string name, std::string kind)
    : form_(form), name_(std::move(name)), kind_(std::move(kind)) {}

Control::~Control() = default;

bool Control::EventsOn() const {
  return form_.EventsOn();
}

// The form drops these notices while designing or while it is not loaded, so design writes reach
// no observer.
void Control::Changed(std::string_view property) {
  form_.NotifyPropertyChanged(*this, property);
}

void Control::SetTag(std::string tag) {
  Assign(tag_, std::move(tag), "Tag");
}
void Control::SetToolTipText(std::string text) {
  Assign(toolTip_, std::move(text), "ToolTipText");
}
void Control::SetBackColor(Color color) {
  Assign(backColor_, color, "BackColor");
}
void Control::SetForeColor(Color color) {
  Assign(foreColor_, color, "ForeColor");
}
void Control::SetVisible(bool visible) {
  Assign(visible_, visible, "Visible");
}
void Control::SetEnabled(bool enabled) {
  Assign(enabled_, enabled, "Enabled");
}
void Control::SetLeft(int left) {
  Assign(left_, left, "Left");
}
void Control::SetTop(int top) {
  Assign(top_, top, "Top");
}
// A negative width is refused before Assign, so no notice is sent and width_ keeps its value; 0 is
// accepted.
bool Control::SetWidth(int width) {
  if (width < 0) return false;
  Assign(width_, width, "Width");
  return true;
}

bool Control::SetHeight(int height) {
  if (height < 0) return false;
  Assign(height_, height, "Height");
  return true;
}
void Control::SetTabIndex(int index) {
  // The index is not stored here: the form renumbers all its controls so that the indexes stay
  // contiguous.
  form_.PlaceInTabOrder(*this, index);
}
void Control::SetTabStop(bool tabStop) {
  Assign(tabStop_, tabStop, "TabStop");
}
void Control::SetFontName(std::string name) {
  Assign(fontName_, std::move(name), "FontName");
}
void Control::SetFontSize(double size) {
  Assign(fontSize_, size, "FontSize");
}
void Control::SetFontBold(bool bold) {
  Assign(fontBold_, bold, "FontBold");
}

// There are four separate setters, so each changed part notifies on its own. A negative width or
// height is dropped silently while left and top still move.
void Control::Move(int left, int top, int width, int height) {
  SetLeft(left);
  SetTop(top);
  SetWidth(width);
  SetHeight(height);
}

// The frame is compared by hand rather than through Assign, with the same effect: no notice when
// the frame is unchanged.
void Control::SetContainer(Frame* frame) {
  if (container_ == frame) return;
  container_ = frame;
  Changed("Container");
}

bool Control::IsShown() const {
  // Walks outward through the container_ links, so a hidden frame hides everything inside it.
  // Example: a visible control in a hidden frame returns false on the second step.
  for (const Control* c = this; c != nullptr; c = c->container_) {
    if (!c->visible_) return false;
  }
  return true;
}

bool Control::IsEnabled() const {
  for (const Control* c = this; c != nullptr; c = c->container_) {
    if (!c->enabled_) return false;
  }
  return true;
}

bool Control::CanTakeFocus() const {
  // All four conditions must hold; the last one keeps the focus off the controls of a form that is
  // not loaded.
  return TakesFocus() && IsShown() && IsEnabled() && form_.IsLoaded();
}

bool Control::HasFocus() const {
  return form_.ActiveControl() == this;
}

bool Control::SetFocus() {
  return form_.FocusOn(*this);
}

std::vector<std::string> Control::PropertyNames() const {
  return {"Name", "Tag",   "ToolTipText", "BackColor", "ForeColor", "Visible",  "Enabled",  "Left",
          "Top",  "Width", "Height",      "TabIndex",  "TabStop",   "FontName", "FontSize", "FontBold"};
}

std::optional<std::string> Control::Property(std::string_view name) const {
  if (name == "Name") return name_;
  if (name == "Tag") return tag_;
  if (name == "ToolTipText") return toolTip_;
  // Colors are read and written as the decimal number of the Color value.
  if (name == "BackColor") return std::to_string(backColor_);
  if (name == "ForeColor") return std::to_string(foreColor_);
  if (name == "Visible") return BoolText(visible_);
  if (name == "Enabled") return BoolText(enabled_);
  if (name == "Left") return std::to_string(left_);
  if (name == "Top") return std::to_string(top_);
  if (name == "Width") return std::to_string(width_);
  if (name == "Height") return std::to_string(height_);
  if (name == "TabIndex") return std::to_string(tabIndex_);
  if (name == "TabStop") return BoolText(tabStop_);
  if (name == "FontName") return fontName_;
  if (name == "FontSize") return NumberText(fontSize_);
  if (name == "FontBold") return BoolText(fontBold_);
  return std::nullopt;
}

namespace {

// Builds the shared error text, for example: invalid value "abc" for Left.
Result Invalid(std::string_view name, std::string_view value) {
  return Result::Error("invalid value \"" + std::string(value) + "\" for " + std::string(name));
}

}  // namespace

Result Control::SetProperty(std::string_view name, std::string_view value) {
  if (name == "Tag") {
    SetTag(std::string(value));
  } else if (name == "ToolTipText") {
    SetToolTipText(std::string(value));
  } else if (name == "FontName") {
    SetFontName(std::string(value));
  } else if (name == "BackColor" || name == "ForeColor") {
    std::optional<Color> color = ParseColor(value);
    if (!color) return Invalid(name, value);
    // A conditional expression used as a statement picks the setter; both arms return void.
    name == "BackColor" ? SetBackColor(*color) : SetForeColor(*color);
  } else if (name == "Visible" || name == "Enabled" || name == "TabStop" || name == "FontBold") {
    std::optional<bool> flag = ParseBool(value);
    if (!flag) return Invalid(name, value);
    if (name == "Visible") SetVisible(*flag);
    if (name == "Enabled") SetEnabled(*flag);
    if (name == "TabStop") SetTabStop(*flag);
    if (name == "FontBold") SetFontBold(*flag);
  } else if (name == "FontSize") {
    std::optional<double> size = ParseNumber(value);
    // A font size of zero or less is refused, while Left and Top take any integer.
    if (!size || *size <= 0) return Invalid(name, value);
    SetFontSize(*size);
  } else if (name == "Left" || name == "Top" || name == "Width" || name == "Height" || name == "TabIndex") {
    std::optional<long long> number = ParseInteger(value);
    if (!number) return Invalid(name, value);
    int n = static_cast<int>(*number);
    if (name == "Left") SetLeft(n);
    if (name == "Top") SetTop(n);
    // Only a negative Width or Height fails here, and the setter that refused it has changed
    // nothing.
    if ((name == "Width" && !SetWidth(n)) || (name == "Height" && !SetHeight(n))) return Invalid(name, value);
    // The form clamps TabIndex rather than refusing it, so any integer succeeds.
    if (name == "TabIndex") SetTabIndex(n);
  } else if (name == "Name") {
    return Result::Error("Name is read-only");
  } else {
    // Unknown names end here, after derived kinds have passed on the names they do not handle.
    return Result::Error(kind_ + " " + name_ + " has no property " + std::string(name));
  }
  return Result::Ok();
}

}  // namespace tarvex::forms
