/*
 * Runs a form's life cycle. Load turns each registered slot into an owned control, numbers the tab
 * order, applies the design values with notices muted, and then runs Form_Load. Unload asks
 * QueryUnload and Unload, and destroys the controls unless one of them cancels. Show and ShowModal
 * load first and register the form with the program's form list. The focus moves only through
 * FocusOn, which ends the previous box's edit and raises LostFocus, then GotFocus. Observers are
 * told through a copied list, so they may add or remove themselves while being told.
 */
#include "platform/forms/form.h"

#include <algorithm>

#include "platform/desktop/desktop.h"
#include "platform/forms/edit_box.h"
#include "platform/forms/form_registry.h"

namespace tarvex::forms {

SlotBase::SlotBase(Form* form, std::string name) : form_(form), name_(std::move(name)) {
  // Each slot registers itself as it is constructed, so Load creates the controls in the order the
  // slots were constructed.
  form_->slots_.push_back(this);
}

Form::Form(std::string name) : name_(std::move(name)) {}

Form::~Form() {
  // A form that is still loaded or visible is taken off the program's list before its controls go.
  if (loaded_ || visible_) Program::Forms().Closed(*this);
  controls_.clear();
  owned_.clear();
}

template <class Call>
void Form::EachObserver(Call call) {
  // Loops over a copy, so an observer that removes itself or another does not disturb the loop.
  std::vector<FormObserver*> observers = observers_;
  for (FormObserver* observer : observers) call(*observer);
}

void Form::Load() {
  // loading_ stops a second Load call made from Design or Form_Load from creating the controls
  // twice.
  if (loaded_ || loading_) return;
  loading_ = true;
  designing_ = true;
  for (SlotBase* slot : slots_) {
    owned_.push_back(slot->Create());
    controls_.push_back(owned_.back().get());
  }
  // The first tab indexes follow the slot order: 0, 1, 2 and so on.
  for (std::size_t i = 0; i < controls_.size(); ++i) controls_[i]->tabIndex_ = static_cast<int>(i);
  loaded_ = true;
  Design();
  designing_ = false;
  EachObserver([this](FormObserver& o) { o.ControlsCreated(*this); });
  Form_Load();
  loading_ = false;
  // Unload sets this when Form_Load unloaded its own form; the controls are destroyed only now
  // that Form_Load has returned.
  if (destroyAfterLoad_) {
    destroyAfterLoad_ = false;
    DestroyControls();
  }
}

bool Form::Unload(UnloadMode mode) {
  if (!loaded_) return true;
  // A nested unload made during QueryUnload or Unload fails, unless its mode is WindowsSession.
  if (unloading_ && mode != UnloadMode::WindowsSession) return false;
  unloading_ = true;
  bool cancel = false;
  Form_QueryUnload(cancel, mode);
  // The session's end came while a box of QueryUnload was up and has unloaded the form.
  if (!loaded_) return true;
  // Form_Unload runs only when QueryUnload did not cancel; either handler keeps the form by
  // setting cancel.
  if (!cancel) Form_Unload(cancel);
  unloading_ = false;
  if (!loaded_) return true;
  if (cancel) return false;
  if (loading_) {
    // Form_Load unloaded its own form: its remaining statements still reach the
    // controls, so they go when it returns.
    loaded_ = false;
    destroyAfterLoad_ = true;
    SetVisible(false);
    Program::Forms().Closed(*this);
    return true;
  }
  DestroyControls();
  return true;
}

void Form::DestroyControls() {
  // Set back to true so that observers told of the destruction can still read the controls; it is
  // cleared just after.
  loaded_ = true;  // observers may still read the controls
  SetVisible(false);
  Program::Forms().Closed(*this);
  EachObserver([this](FormObserver& o) { o.ControlsDestroying(*this); });
  loaded_ = false;
  active_ = nullptr;
  resizedSinceLoad_ = false;
  // Each slot is reset before the controls it created are destroyed.
  for (SlotBase* slot : slots_) slot->Reset();
  controls_.clear();
  // The swap empties owned_ before any control is destroyed, so code run during destruction sees a
  // form without controls.
  std::vector<std::unique_ptr<Control>> owned;
  owned.swap(owned_);
  owned.clear();
}

void Form::Show() {
  Load();
  // Form_Load or a handler raised by SetVisible may unload the form, so each later step checks
  // loaded_ again.
  if (!loaded_) return;
  Program::Forms().Opened(*this, false);
  SetVisible(true);
  if (loaded_ && active_ == nullptr) FocusFirst();
  if (loaded_) desktop::Current().FormShown(*this);
}

void Form::ShowModal() {
  // A form already on the modal stack is not shown again; a note goes to the desktop instead.
  if (IsModal()) {
    desktop::Current().Note("form already shown modally: " + name_);
    return;
  }
  Load();
  if (!loaded_) return;
  Program::Forms().Opened(*this, true);
  SetVisible(true);
  if (loaded_ && active_ == nullptr) FocusFirst();
  if (loaded_ && IsModal()) {
    desktop::Current().RunModal(*this);
  }
}

void Form::Hide() {
  SetVisible(false);
  Program::Forms().Closed(*this);
}

bool Form::IsModal() const {
  const std::vector<Form*>& stack = Program::Forms().ModalStack();
  return std::find(stack.begin(), stack.end(), this) != stack.end();
}

void Form::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  NotifyFormChanged("Visible");
  // The original resizes a form when it first appears after its load.
  if (visible && loaded_ && !resizedSinceLoad_) Resized();
}

void Form::Resized() {
  resizedSinceLoad_ = true;
  if (EventsOn()) Form_Resize();
}

void Form::SetCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  NotifyFormChanged("Caption");
}

void Form::SetBackColor(Color color) {
  if (backColor_ == color) return;
  backColor_ = color;
  NotifyFormChanged("BackColor");
}

void Form::Move(int left, int top) {
  if (left_ != left) {
    left_ = left;
    NotifyFormChanged("Left");
  }
  if (top_ != top) {
    top_ = top;
    NotifyFormChanged("Top");
  }
}

void Form::SetWidth(int width) {
  // Width includes the window frame, but only the client size is stored, so ScaleWidth becomes
  // Width minus kWindowFrameWidth.
  SetClientSize(width - kWindowFrameWidth, scaleHeight_);
}

void Form::SetHeight(int height) {
  SetClientSize(scaleWidth_, height - kWindowFrameHeight);
}

void Form::SetClientSize(int width, int height) {
  // Negative sizes become 0. Width and Height notify separately, and Resize runs only while the
  // form is visible.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == scaleWidth_ && height == scaleHeight_) return;
  bool wider = width != scaleWidth_;
  bool taller = height != scaleHeight_;
  scaleWidth_ = width;
  scaleHeight_ = height;
  if (wider) NotifyFormChanged("Width");
  if (taller) NotifyFormChanged("Height");
  if (visible_) Resized();
}

Control* Form::FindControl(std::string_view name) const {
  for (Control* control : controls_) {
    if (control->Name() == name) return control;
  }
  return nullptr;
}

std::vector<Control*> Form::TabOrder() const {
  std::vector<Control*> order;
  for (Control* control : controls_) {
    if (control->TakesFocus()) order.push_back(control);
  }
  // stable_sort keeps the control order among equal tab indexes; only controls that take the focus
  // are in the tab order.
  std::stable_sort(order.begin(), order.end(),
                   [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
  return order;
}

void Form::PlaceInTabOrder(Control& control, int index) {
  // Sorts all the controls, focusable or not, so the indexes cover every control.
  std::vector<Control*> order = controls_;
  std::stable_sort(order.begin(), order.end(),
                   [](const Control* a, const Control* b) { return a->tabIndex_ < b->tabIndex_; });
  auto at = std::find(order.begin(), order.end(), &control);
  // A control that is not on the form just takes the index as given.
  if (at == order.end()) {
    control.Assign(control.tabIndex_, index, "TabIndex");
    return;
  }
  order.erase(at);
  // Example: with 4 controls, index 9 removes the control, leaving 3, clamps 9 to 3 and puts it
  // last. All are renumbered 0 to 3, and each changed index notifies once.
  index = std::clamp(index, 0, static_cast<int>(order.size()));
  order.insert(order.begin() + index, &control);
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i]->Assign(order[i]->tabIndex_, static_cast<int>(i), "TabIndex");
}

bool Form::FocusFirst() {
  for (Control* control : TabOrder()) {
    if (control->TabStop() && control->CanTakeFocus()) return FocusOn(*control);
  }
  return false;
}

bool Form::MoveFocus(bool backwards) {
  std::vector<Control*> order = TabOrder();
  if (order.empty()) return false;
  if (backwards) std::reverse(order.begin(), order.end());
  auto start = std::find(order.begin(), order.end(), active_);
  // With no active control in the order, the search starts from the last position, so the first
  // step lands on position 0.
  std::size_t from =
      start == order.end() ? order.size() - 1 : static_cast<std::size_t>(start - order.begin());
  for (std::size_t step = 1; step <= order.size(); ++step) {
    Control* candidate = order[(from + step) % order.size()];
    // Coming round to the active control means no other can take the focus, so the focus stays and
    // this counts as success.
    if (candidate == active_) return true;
    if (candidate->TabStop() && candidate->CanTakeFocus()) {
      // A box the keyboard moves to has its whole text selected, as an edit box of the
      // window system has: what is typed next replaces it. A click places the caret.
      if (auto* box = dynamic_cast<EditBox*>(candidate)) box->SelectAll();
      return FocusOn(*candidate);
    }
  }
  return false;
}

bool Form::FocusOn(Control& control) {
  if (&control.Owner() != this || !control.CanTakeFocus()) return false;
  if (active_ == &control) return true;
  std::weak_ptr<const void> life = control.LifeToken();
  if (Control* previous = active_) {
    // The box losing the focus drops its typed text before its LostFocus runs.
    if (auto* edit = dynamic_cast<EditBox*>(previous)) edit->EndEdit();
    if (EventsOn()) previous->LostFocus();
    // LostFocus may unload the form or destroy the target; the life token and loaded_ catch this
    // before active_ is set.
    if (life.expired() || !loaded_) return false;
  }
  active_ = &control;
  EachObserver([this, &control](FormObserver& o) { o.FocusChanged(*this, &control); });
  if (EventsOn()) control.GotFocus();
  return true;
}

void Form::AddObserver(FormObserver& observer) {
  // Duplicates are ignored, so each observer is told once.
  if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end()) {
    observers_.push_back(&observer);
  }
}

void Form::RemoveObserver(FormObserver& observer) {
  std::erase(observers_, &observer);
}

void Form::NotifyPropertyChanged(Control& control, std::string_view property) {
  // Control notices are muted while designing or not loaded; the form's own notices are never
  // muted.
  if (designing_ || !loaded_) return;
  EachObserver([&](FormObserver& o) { o.PropertyChanged(control, property); });
}

void Form::NotifyFormChanged(std::string_view property) {
  EachObserver([&](FormObserver& o) { o.FormPropertyChanged(*this, property); });
}

std::vector<std::string> Form::PropertyNames() const {
  return {"Name",       "Caption",     "BackColor", "Left",           "Top", "Width", "Height",
          "ScaleWidth", "ScaleHeight", "Visible",   "StartUpPosition"};
}

std::optional<std::string> Form::Property(std::string_view name) const {
  if (name == "Name") return name_;
  if (name == "Caption") return caption_;
  if (name == "BackColor") return std::to_string(backColor_);
  if (name == "Left") return std::to_string(left_);
  if (name == "Top") return std::to_string(top_);
  if (name == "Width") return std::to_string(Width());
  if (name == "Height") return std::to_string(Height());
  if (name == "ScaleWidth") return std::to_string(scaleWidth_);
  if (name == "ScaleHeight") return std::to_string(scaleHeight_);
  if (name == "Visible") return BoolText(visible_);
  if (name == "StartUpPosition") return std::to_string(static_cast<int>(startUp_));
  return std::nullopt;
}

Result Form::SetProperty(std::string_view name, std::string_view value) {
  auto invalid = [&] {
    return Result::Error("invalid value \"" + std::string(value) + "\" for " + std::string(name));
  };
  if (name == "Caption") {
    SetCaption(std::string(value));
  } else if (name == "BackColor") {
    std::optional<Color> color = ParseColor(value);
    if (!color) return invalid();
    SetBackColor(*color);
  } else if (name == "Visible") {
    std::optional<bool> visible = ParseBool(value);
    if (!visible) return invalid();
    *visible ? Show() : Hide();
  } else if (name == "Left" || name == "Top" || name == "Width" || name == "Height" || name == "ScaleWidth" ||
             name == "ScaleHeight") {
    std::optional<long long> number = ParseInteger(value);
    if (!number) return invalid();
    int n = static_cast<int>(*number);
    if (name == "Left") Move(n, top_);
    if (name == "Top") Move(left_, n);
    // Width and Height go through the frame conversion, while ScaleWidth and ScaleHeight set the
    // client size directly.
    if (name == "Width") SetWidth(n);
    if (name == "Height") SetHeight(n);
    if (name == "ScaleWidth") SetClientSize(n, scaleHeight_);
    if (name == "ScaleHeight") SetClientSize(scaleWidth_, n);
  } else if (name == "StartUpPosition") {
    // StartUpPosition can be read as a number but is never set through text.
    return Result::Error("StartUpPosition of form " + name_ + " is read-only while it runs");
  } else {
    return Result::Error("form " + name_ + " has no property " + std::string(name));
  }
  return Result::Ok();
}

}  // namespace tarvex::forms
