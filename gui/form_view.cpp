#include "gui/form_view.h"

#include <QCloseEvent>
#include <QWindow>

#include "gui/qt_desktop.h"
#include "gui/scale.h"
#include "gui/window_place.h"
#include "platform/forms/operator_input.h"
#include "platform/forms/static_controls.h"

namespace tarvex::gui {

FormView::FormView(forms::Form& form, QtDesktop& desktop) : QWidget(nullptr), form_(form), desktop_(desktop) {
  setObjectName(QString::fromStdString(form.Name()));
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(true);
  frameLook_.setSingleShot(true);
  frameLook_.setInterval(kFrameLookMs);
  connect(&frameLook_, &QTimer::timeout, this, [this] { KeepFrameOnScreen(); });
  form_.AddObserver(*this);
  SyncForm();
  if (form_.IsLoaded()) Build();
}

FormView::~FormView() {
  form_.RemoveObserver(*this);
}

ControlView* FormView::ViewOf(std::string_view controlName) const {
  forms::Control* control = form_.IsLoaded() ? form_.FindControl(controlName) : nullptr;
  auto found = views_.find(control);
  return found != views_.end() ? found->second : nullptr;
}

QWidget* FormView::WidgetOf(std::string_view controlName) const {
  ControlView* view = ViewOf(controlName);
  return view != nullptr ? view->Widget() : nullptr;
}

void FormView::Build() {
  TearDown();
  placed_ = false;
  for (forms::Control* control : form_.Controls()) views_[control] = CreateControlView(*control, this);
  for (forms::Control* control : form_.Controls()) {
    if (control->Container() != nullptr) PlaceInContainer(*control);
    // A frame lies under whatever it overlaps.
    if (dynamic_cast<forms::Frame*>(control) != nullptr) views_[control]->Widget()->lower();
  }
  if (forms::Control* active = form_.ActiveControl()) FocusChanged(form_, active);
}

void FormView::PlaceInContainer(forms::Control& control) {
  ControlView* view = views_[&control];
  QWidget* parent = this;
  if (auto frame = views_.find(control.Container()); frame != views_.end()) parent = frame->second->Widget();
  if (view->Widget()->parentWidget() != parent) view->Widget()->setParent(parent);
  view->Sync();
}

void FormView::TearDown() {
  for (auto& [control, view] : views_) {
    QWidget* widget = view->Widget();
    if (widget == nullptr) continue;
    widget->hide();
    // Not at once: the teardown may come from inside one of these widgets' events.
    widget->setParent(nullptr);
    widget->deleteLater();
  }
  views_.clear();
  focused_ = nullptr;
}

void FormView::SyncForm() {
  setWindowTitle(QString::fromStdString(form_.Caption()));
  QPalette background = palette();
  background.setColor(QPalette::Window, ToQColor(form_.BackColor()));
  setPalette(background);
  sizing_ = true;
  resize(ToPixels(form_.ScaleWidth()), ToPixels(form_.ScaleHeight()));
  sizing_ = false;
}

void FormView::ControlsCreated(forms::Form&) {
  Build();
}

void FormView::ControlsDestroying(forms::Form&) {
  TearDown();
  desktop_.FormClosing(form_);
}

void FormView::PropertyChanged(forms::Control& control, std::string_view property) {
  auto found = views_.find(&control);
  if (found == views_.end()) return;
  if (property == "Container") {
    PlaceInContainer(control);
  } else {
    found->second->PropertyChanged(property);
  }
}

void FormView::FormPropertyChanged(forms::Form&, std::string_view property) {
  if (property == "Visible") {
    desktop_.FormVisibility(form_);
  } else if (property == "Left" || property == "Top") {
    if (!moving_) move(ToPixels(form_.Left()), ToPixels(form_.Top()));
  } else {
    SyncForm();
  }
}

void FormView::FocusChanged(forms::Form&, forms::Control* control) {
  if (control == nullptr) return;
  if (focused_ != nullptr && focused_ != control) {
    if (auto left = views_.find(focused_); left != views_.end()) left->second->FocusLost();
  }
  focused_ = control;
  if (auto found = views_.find(control); found != views_.end()) found->second->FocusGiven();
}

void FormView::closeEvent(QCloseEvent* event) {
  // The window stays; the form decides, and hides it when it has unloaded.
  event->ignore();
  if (form_.IsLoaded()) forms::input::CloseBox(form_);
}

void FormView::PlaceForShowing(QWidget* owner) {
  // Placed before the window system's window is made, the place is the frame's corner.
  if (!placed_) {
    move(OpeningPlace(form_, *this, owner));
    frameToCheck_ = true;
    frameWait_.invalidate();
  }
  placed_ = true;
  create();
  windowHandle()->installEventFilter(this);
  // Kept over the owner by the window system.
  if (owner != nullptr && owner->windowHandle() != nullptr)
    windowHandle()->setTransientParent(owner->windowHandle());
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose) KeepFrameOnScreen();
  return QWidget::eventFilter(watched, event);
}

// The opening place could only guess the frame of a window that has no owner to take it
// from (the start-up window) or whose frame the window system draws otherwise: once the
// window is on the screen with its frame, that frame is moved, never resized, to lie on
// the screen, through the frame's own corner, which holds whatever Qt knew of the frame.
void FormView::KeepFrameOnScreen() {
  QWindow* window = windowHandle();
  if (!frameToCheck_ || window == nullptr || !window->isExposed()) return;
  const QRect frame = window->frameGeometry();
  // Until the window system has told its frame, the frame reads as the client area or as
  // the half-built frame of the moment; it is looked at again until it holds the client
  // area with a border round it. A window the window system frames not at all (no window
  // manager) is taken as it is once kFrameWaitMs have passed since it was first exposed.
  const bool framed = frame.contains(window->geometry()) && frame != window->geometry();
  if (!framed) {
    if (!frameWait_.isValid()) frameWait_.start();
    if (frameWait_.elapsed() < kFrameWaitMs) {
      frameLook_.start();
      return;
    }
  }
  frameToCheck_ = false;
  frameWait_.invalidate();
  const QPoint corner = KeptOn(AvailableArea(window->screen()), frame.size(), frame.topLeft());
  if (corner != frame.topLeft()) window->setFramePosition(corner);
}

void FormView::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  KeepFrameOnScreen();
  // The window's place, wherever the window system or the operator put it, is the form's
  // Left and Top (the import window opens by the main window's corner).
  const QPoint corner = pos();
  if (corner.x() == ToPixels(form_.Left()) && corner.y() == ToPixels(form_.Top())) return;
  moving_ = true;
  form_.Move(ToTwips(corner.x()), ToTwips(corner.y()));
  moving_ = false;
}

void FormView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The operator resized the window: the form learns its new size (and runs Form_Resize).
  if (sizing_ || !form_.IsLoaded()) return;
  const QSize size = event->size();
  if (size.width() == ToPixels(form_.ScaleWidth()) && size.height() == ToPixels(form_.ScaleHeight())) return;
  form_.SetClientSize(ToTwips(size.width()), ToTwips(size.height()));
}

}  // namespace tarvex::gui
