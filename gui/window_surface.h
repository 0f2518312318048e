#pragma once

#include <QImage>
#include <QPoint>

#include "platform/winmsg/paint.h"

namespace tarvex::gui {

// What a window of the message layer has painted, kept as pixels: each display list the
// window hands over repaints its bounds and leaves the rest as it was, so the image is
// the window as it stands. The image covers the whole window, frame included; client
// lists are drawn at the client area's place in it.
class WindowSurface {
 public:
  // The window's size and where its client area lies inside it. A new size starts white.
  void Resize(QSize size, QPoint clientOrigin);
  void Draw(const winmsg::DisplayList& list);

  const QImage& Image() const { return image_; }
  QPoint ClientOrigin() const { return clientOrigin_; }

 private:
  QImage image_;
  QPoint clientOrigin_;
};

}  // namespace tarvex::gui
