// The widgets of the control kinds, and the placeholder for a kind that has no widget.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "gui/control_view.h"
#include "gui/edit_view.h"
#include "gui/grid_view.h"
#include "gui/preview_view.h"
#include "gui/tovel_view.h"
#include "platform/forms/choice_controls.h"
#include "platform/forms/static_controls.h"
#include "platform/grid/grid_control.h"

namespace tarvex::gui {

namespace {

// Returns an empty string for a control that is not a CaptionedControl, so the views below show no
// text for it.
QString CaptionOf(const forms::Control& control) {
  const auto* captioned = dynamic_cast<const forms::CaptionedControl*>(&control);
  return captioned != nullptr ? QString::fromStdString(captioned->Caption()) : QString();
}

// A label shows "&&" as "&" and a single "&" not at all (it marks an access key).
QString WithoutAccessMark(const QString& caption) {
  // Each '&' that has a character after it is dropped and that next character is kept as is: "&&A"
  // gives "&A" and "&File" gives "File". A '&' at the very end stays, because nothing follows it.
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

class ButtonView : public ControlView {
 public:
  // Only the caption is synced here; the button's click reaches the model through ControlView's
  // event filter.
  ButtonView(forms::Control& control, QWidget* parent) : ControlView(control, new QPushButton(parent)) {}

 protected:
  void SyncState() override { static_cast<QPushButton*>(Widget())->setText(CaptionOf(Model())); }
};

class CheckView : public ControlView {
 public:
  CheckView(forms::CheckBox& box, QWidget* parent) : ControlView(box, new QCheckBox(parent)) {
    // Tristate lets the widget show the partly-checked state that a model value of 2 maps to.
    static_cast<QCheckBox*>(Widget())->setTristate(true);
    Widget()->setAutoFillBackground(true);
  }

 protected:
  void SyncState() override {
    auto* widget = static_cast<QCheckBox*>(Widget());
    widget->setText(CaptionOf(Model()));
    const int value = static_cast<forms::CheckBox&>(Model()).Value();
    // A model value of 1 is checked and 2 is partly checked; every other value, 0 or out of range,
    // is unchecked.
    widget->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
  }
};

class OptionView : public ControlView {
 public:
  OptionView(forms::OptionButton& option, QWidget* parent) : ControlView(option, new QRadioButton(parent)) {
    // With exclusivity on, Qt would uncheck sibling radio buttons by itself, apart from the model.
    static_cast<QRadioButton*>(Widget())->setAutoExclusive(false);  // the model keeps the group
    Widget()->setAutoFillBackground(true);
  }

 protected:
  void SyncState() override {
    auto* widget = static_cast<QRadioButton*>(Widget());
    widget->setText(CaptionOf(Model()));
    // Value() is used directly as a bool, so any non-zero value checks the button.
    widget->setChecked(static_cast<forms::OptionButton&>(Model()).Value());
  }
};

class LabelView : public ControlView {
 public:
  LabelView(forms::Control& control, QWidget* parent) : ControlView(control, new QLabel(parent)) {
    auto* label = static_cast<QLabel*>(Widget());
    label->setWordWrap(true);
    // Plain text keeps captions with markup-like characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);
  }

 protected:
  void SyncState() override {
    static_cast<QLabel*>(Widget())->setText(WithoutAccessMark(CaptionOf(Model())));
  }
};

class FrameView : public ControlView {
 public:
  FrameView(forms::Control& control, QWidget* parent) : ControlView(control, new QGroupBox(parent)) {
    Widget()->setAutoFillBackground(true);
  }

 protected:
  void SyncState() override { static_cast<QGroupBox*>(Widget())->setTitle(CaptionOf(Model())); }
};

// A framed box with the control's name, for a kind without a widget of its own.
class PlaceholderWidget : public QWidget {
 public:
  PlaceholderWidget(forms::Control& control, QWidget* parent)
      : QWidget(parent), label_(QString::fromStdString(control.Name())) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Fills with the window colour first, so the backdrop follows the palette that
    // ControlView::SyncColours sets on this widget.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    // The rectangle is shrunk by one pixel on the right and bottom so that the one-pixel border
    // falls inside the widget: a 100 by 40 widget gets a border from (0,0) to (99,39).
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, label_);
  }

 private:
  QString label_;
};

class PlaceholderView : public ControlView {
 public:
  PlaceholderView(forms::Control& control, QWidget* parent)
      : ControlView(control, new PlaceholderWidget(control, parent)) {}
};

}  // namespace

// The casts are tried in this order and the first match wins, so a control that passes more than
// one test gets the earlier view. Anything unmatched gets a placeholder, so the result is never
// null.
ControlView* CreateBuiltInView(forms::Control& control, QWidget* parent) {
  if (auto* box = dynamic_cast<forms::EditBox*>(&control)) return new EditView(*box, parent);
  if (auto* check = dynamic_cast<forms::CheckBox*>(&control)) return new CheckView(*check, parent);
  if (auto* option = dynamic_cast<forms::OptionButton*>(&control)) return new OptionView(*option, parent);
  if (auto* grid = dynamic_cast<grid::GridControl*>(&control)) return new GridView(*grid, parent);
  if (auto* box = dynamic_cast<tovelhost::KzTovel*>(&control)) return new TovelView(*box, parent);
  if (auto* printer = dynamic_cast<print::PrintPreviewControl*>(&control))
    return new PreviewView(*printer, parent);
  // Buttons, labels and frames need only the caption, so their views take the plain Control rather
  // than the cast type.
  if (dynamic_cast<forms::CommandButton*>(&control) != nullptr) return new ButtonView(control, parent);
  if (dynamic_cast<forms::Label*>(&control) != nullptr) return new LabelView(control, parent);
  if (dynamic_cast<forms::Frame*>(&control) != nullptr) return new FrameView(control, parent);
  return new PlaceholderView(control, parent);
}

}  // namespace tarvex::gui
