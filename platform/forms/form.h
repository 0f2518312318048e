#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/form_observer.h"
#include "platform/forms/property_text.h"
#include "platform/forms/result.h"

namespace tarvex::forms {

class Form;

// Why a form unloads, numbered as the original numbers it.
enum class UnloadMode : int { CloseBox = 0, Code = 1, WindowsSession = 2, TaskManager = 3, Owner = 5 };

// Where a window opens when it is first shown after its load, numbered as the original
// numbers it: at its Left and Top, centred on the window it opens over, centred on the
// screen, or where the system places new windows.
enum class StartUpPosition : int { Manual = 0, CenterOwner = 1, CenterScreen = 2, WindowsDefault = 3 };

// Outer size of a window beyond its client area (borders and caption bar), in twips.
constexpr int kWindowFrameWidth = 120;
constexpr int kWindowFrameHeight = 510;

// A control member of a form. The form creates the control at every load, in the order
// the slots are declared, and destroys it at unload; in between, the slot reaches it.
// Reaching a control of an unloaded form loads the form first, as the original does.
class SlotBase {
 public:
  SlotBase(Form* form, std::string name);
  virtual ~SlotBase() = default;
  SlotBase(const SlotBase&) = delete;
  SlotBase& operator=(const SlotBase&) = delete;

  const std::string& Name() const { return name_; }

 protected:
  Form* form_;

 private:
  friend class Form;
  virtual std::unique_ptr<Control> Create() = 0;
  virtual void Reset() = 0;

  std::string name_;
};

template <class T>
class Slot : public SlotBase {
 public:
  Slot(Form* form, std::string name) : SlotBase(form, std::move(name)) {}

  T& Get() const;
  T* operator->() const { return &Get(); }
  T& operator*() const { return Get(); }
  // The control, or nullptr while the form is unloaded (loads nothing).
  T* Pointer() const { return control_; }

 private:
  std::unique_ptr<Control> Create() override {
    auto control = std::make_unique<T>(*form_, Name());
    control_ = control.get();
    return control;
  }
  void Reset() override { control_ = nullptr; }

  T* control_ = nullptr;
};

// A window of the system. A concrete form derives from Form, is named after the
// original form, holds its controls as Slot members named after the original controls,
// sets their design values and binds their handlers in Design(), and overrides the form
// events it handles (Form_Load ...). Member variables of the concrete form are its
// form-level variables: they live as long as the one instance, across unloads.
class Form {
 public:
  explicit Form(std::string name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // The form's class name ("OKURIyamato2").
  const std::string& Name() const { return name_; }

  bool IsLoaded() const { return loaded_; }
  // Between the start of Load and the end of its Form_Load.
  bool IsLoading() const { return loading_; }
  // Creates the controls, sets their design values, then runs Form_Load. Nothing when
  // the form is loaded already.
  void Load();
  // QueryUnload, then Unload, then the controls are destroyed. False when a handler
  // cancelled (the form stays exactly as it was). Unload during Form_Load runs both
  // handlers at once and destroys the controls when Form_Load has returned. An unload
  // asked while one runs (from a box its handlers show) is refused, except the session's
  // end: that one unloads the form at once, and the unload it came into then runs no
  // further handler.
  bool Unload(UnloadMode mode = UnloadMode::Code);
  // Loads and shows the form modeless.
  void Show();
  // Loads the form, shows it modally, gives the focus to the first control in tab order
  // that can take it (running its GotFocus), then hands the operator's session to the
  // desktop until the form unloads or hides. See Desktop::RunModal.
  void ShowModal();
  // ShowModal of another form, as a handler calls it with a form found by name:
  //   ShowModal(Program::Forms().Get("OKURIyamato2"));
  // Nothing for nullptr (a name nothing registered, which the registry has noted).
  static void ShowModal(Form* form) {
    if (form != nullptr) form->ShowModal();
  }
  // Hides the form; a modal form thereby ends its modal session, staying loaded.
  void Hide();
  bool Visible() const { return visible_; }
  // Shown modally and not yet unloaded or hidden.
  bool IsModal() const;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  Color BackColor() const { return backColor_; }
  void SetBackColor(Color color);
  // Outer geometry in twips, and the client area inside it.
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return scaleWidth_ + kWindowFrameWidth; }
  int Height() const { return scaleHeight_ + kWindowFrameHeight; }
  int ScaleWidth() const { return scaleWidth_; }
  int ScaleHeight() const { return scaleHeight_; }
  void Move(int left, int top);
  // A design value: the desktop reads it when it places the window.
  StartUpPosition StartUp() const { return startUp_; }
  void SetStartUpPosition(StartUpPosition position) { startUp_ = position; }
  // A change of size runs Form_Resize.
  void SetWidth(int width);
  void SetHeight(int height);
  void SetClientSize(int width, int height);

  // The controls in creation order; empty while unloaded.
  const std::vector<Control*>& Controls() const { return controls_; }
  Control* FindControl(std::string_view name) const;
  Control* ActiveControl() const { return active_; }
  // The controls that can hold the focus, in tab order.
  std::vector<Control*> TabOrder() const;
  // Gives the focus to the first control in tab order that can take it now.
  bool FocusFirst();
  // Tab (or Shift+Tab) from the control that has the focus; a text, offset or date box
  // reached so has its whole text selected.
  bool MoveFocus(bool backwards);
  // Control::SetFocus lands here.
  bool FocusOn(Control& control);
  // Control::SetTabIndex lands here.
  void PlaceInTabOrder(Control& control, int index);

  void AddObserver(FormObserver& observer);
  void RemoveObserver(FormObserver& observer);

  std::vector<std::string> PropertyNames() const;
  std::optional<std::string> Property(std::string_view name) const;
  Result SetProperty(std::string_view name, std::string_view value);

  // Whether writes run handlers: not while unloaded, nor while design values are set.
  bool EventsOn() const { return loaded_ && !designing_; }
  void NotifyPropertyChanged(Control& control, std::string_view property);

 protected:
  // Sets the design values of the new controls and binds their handlers; no handler
  // runs while it does.
  virtual void Design() {}
  virtual void Form_Load() {}
  virtual void Form_QueryUnload(bool& /*cancel*/, UnloadMode /*mode*/) {}
  virtual void Form_Unload(bool& /*cancel*/) {}
  virtual void Form_Resize() {}

 private:
  friend class SlotBase;

  void DestroyControls();
  void SetVisible(bool visible);
  void Resized();
  void NotifyFormChanged(std::string_view property);
  template <class Call>
  void EachObserver(Call call);

  std::string name_;
  std::vector<SlotBase*> slots_;
  std::vector<std::unique_ptr<Control>> owned_;
  std::vector<Control*> controls_;
  std::vector<FormObserver*> observers_;
  Control* active_ = nullptr;
  bool loaded_ = false;
  bool loading_ = false;
  bool designing_ = false;
  bool unloading_ = false;
  bool destroyAfterLoad_ = false;
  bool visible_ = false;
  bool resizedSinceLoad_ = false;
  std::string caption_;
  Color backColor_ = kButtonFace;
  StartUpPosition startUp_ = StartUpPosition::WindowsDefault;
  int left_ = 0;
  int top_ = 0;
  int scaleWidth_ = 4680;
  int scaleHeight_ = 3090;
};

template <class T>
T& Slot<T>::Get() const {
  if (control_ == nullptr) form_->Load();
  if (control_ == nullptr) throw std::logic_error("control " + Name() + " reached while its form unloads");
  return *control_;
}

// The same for callers outside a form.
inline void ShowModal(Form* form) {
  Form::ShowModal(form);
}
inline void ShowModal(Form& form) {
  form.ShowModal();
}

}  // namespace tarvex::forms
