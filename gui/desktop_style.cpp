#include "gui/desktop_style.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QProxyStyle>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStyleFactory>
#include <algorithm>

#include "gui/scale.h"

namespace tarvex::gui {

namespace {

// The lowest of the option buttons shown in the widget's container, itself included.
int LowestOptionBeside(const QRadioButton& option) {
  int lowest = option.height();
  const QWidget* container = option.parentWidget();
  if (container == nullptr) return lowest;
  for (const QObject* child : container->children()) {
    const auto* other = qobject_cast<const QRadioButton*>(child);
    if (other != nullptr && !other->isHidden() && other->height() > 0)
      lowest = std::min(lowest, other->height());
  }
  return lowest;
}

class DesktopStyle : public QProxyStyle {
 public:
  DesktopStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
        // A box lower than the indicator shows it whole, as high as the box.
        if (qobject_cast<const QAbstractButton*>(widget) != nullptr && widget->height() > 0)
          return std::min(base, widget->height());
        return base;
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
        // The same for an option, whose circle is as large as those of the options
        // beside it, one group's circles alike: a higher box beside lower ones does not
        // show a larger circle.
        if (const auto* radio = qobject_cast<const QRadioButton*>(widget);
            radio != nullptr && radio->height() > 0)
          return std::min(base, LowestOptionBeside(*radio));
        return base;
      case PM_FocusFrameHMargin:
        // A cell's text keeps this and a pixel from its sides. The design's grids size a
        // column six pixels wider than its text at 9 points (90 twips beyond the
        // characters) for both sides and the grid line: two pixels a side.
        if (qobject_cast<const QAbstractItemView*>(widget) != nullptr) return std::min(base, 1);
        return base;
      default:
        return base;
    }
  }
};

}  // namespace

void HoldTitle(QDialog& dialog) {
  constexpr int kFrameRoom = 1800;  // twips: the icon, three buttons and their margins
  QFont title = QApplication::font();
  title.setBold(true);
  const int width = QFontMetrics(title).horizontalAdvance(dialog.windowTitle()) + ToPixels(kFrameRoom);
  auto* room = new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    grid->addItem(room, grid->rowCount(), 0, 1, grid->columnCount());
  } else if (dialog.layout() != nullptr) {
    dialog.layout()->addItem(room);
  } else {
    delete room;
  }
}

void UseDesktopLook() {
  QApplication::setStyle(new DesktopStyle);
  QApplication::setFont(ScreenFont("MS UI Gothic", 9));
}

}  // namespace tarvex::gui
