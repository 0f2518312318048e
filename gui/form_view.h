#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <map>
#include <string_view>

#include "gui/control_view.h"
#include "platform/forms/form.h"
#include "platform/forms/form_observer.h"

namespace tarvex::gui {

class QtDesktop;

// The window of one form, drawn from its model: a widget for every control at its
// design place, rebuilt at every load, torn down at unload. The window stays for the
// whole run, as the form's one instance does; it shows and hides with the form.
class FormView : public QWidget, public forms::FormObserver {
 public:
  FormView(forms::Form& form, QtDesktop& desktop);
  ~FormView() override;

  forms::Form& Model() const { return form_; }
  // The view of a control by name; nullptr when the form has no such control now.
  ControlView* ViewOf(std::string_view controlName) const;
  QWidget* WidgetOf(std::string_view controlName) const;
  // Before the window shows: at the first showing after a load, it goes where the form
  // opens (OpeningPlace), over `owner`, the window it opens from; once the window system
  // has framed it, the frame it really has is kept on the screen.
  void PlaceForShowing(QWidget* owner);

  void ControlsCreated(forms::Form& form) override;
  void ControlsDestroying(forms::Form& form) override;
  void PropertyChanged(forms::Control& control, std::string_view property) override;
  void FormPropertyChanged(forms::Form& form, std::string_view property) override;
  void FocusChanged(forms::Form& form, forms::Control* control) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void Build();
  void TearDown();
  void SyncForm();
  void PlaceInContainer(forms::Control& control);
  void KeepFrameOnScreen();

  forms::Form& form_;
  QtDesktop& desktop_;
  std::map<const forms::Control*, ControlView*> views_;
  const forms::Control* focused_ = nullptr;  // the control whose view had the focus last
  bool sizing_ = false;
  bool moving_ = false;
  bool placed_ = false;        // since the load
  bool frameToCheck_ = false;  // placed, and not yet seen in the frame the window system gave it
  QElapsedTimer frameWait_;    // since the window was first seen unframed
  QTimer frameLook_;           // the next look at the frame while it is awaited
  static constexpr qint64 kFrameWaitMs = 1000;  // the longest wait for the window system's frame
  static constexpr int kFrameLookMs = 20;       // between two looks at it
};

}  // namespace tarvex::gui
