#include "gui/window_place.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "gui/scale.h"
#include "platform/forms/form.h"

namespace tarvex::gui {

namespace {

// How far a window opens down and to the right of its owner's corner: about a caption
// bar, so that the owner's caption still shows above it.
constexpr int kCascadeStep = 450;

QPoint Centred(const QRect& area, const QSize& size) {
  return {area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2};
}

}  // namespace

QPoint KeptOn(const QRect& area, const QSize& size, QPoint corner) {
  if (area.isEmpty()) return corner;
  corner.setX(std::max(std::min(corner.x(), area.right() + 1 - size.width()), area.left()));
  corner.setY(std::max(std::min(corner.y(), area.bottom() + 1 - size.height()), area.top()));
  return corner;
}

QSize FrameSize(const QWidget& window, const QWidget* owner) {
  QSize size = window.frameGeometry().size();
  // A window not yet shown has no frame yet: it will have its owner's.
  if (owner != nullptr && size == window.size()) size += owner->frameGeometry().size() - owner->size();
  return size;
}

QRect AvailableArea(const QScreen* screen) {
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

QPoint OpeningPlace(const forms::Form& form, const QWidget& window, const QWidget* owner) {
  const QRect area = AvailableArea(owner != nullptr ? owner->screen() : window.screen());
  const QSize size = FrameSize(window, owner);
  QPoint corner;
  if (form.StartUp() == forms::StartUpPosition::Manual) {
    corner = {ToPixels(form.Left()), ToPixels(form.Top())};
  } else if (form.StartUp() == forms::StartUpPosition::CenterOwner && owner != nullptr) {
    corner = Centred(owner->frameGeometry(), size);
  } else if (form.StartUp() != forms::StartUpPosition::WindowsDefault) {
    corner = Centred(area, size);
  } else {
    const int step = ToPixels(kCascadeStep);
    corner = (owner != nullptr ? owner->frameGeometry().topLeft() : area.topLeft()) + QPoint(step, step);
  }
  return KeptOn(area, size, corner);
}

}  // namespace tarvex::gui
