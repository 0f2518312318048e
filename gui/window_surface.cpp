/*
 * Replays the message layer's display lists onto one RGB image that covers the whole window, so
 * the image always holds the window's latest pixels. Resize must come first: until it has made an
 * image, Draw drops every list. Draw places each list at the window origin for frame painting or
 * at the client origin for client painting, clips to the list's bounds, and runs its operations in
 * order. Text goes through DrawText, which turns the list's format bits into Qt alignment and, for
 * a line that fits the engine's cells exactly, draws one character per cell.
 */
#include "gui/window_surface.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "gui/scale.h"
#include "platform/print/render/font_map.h"
#include "platform/text/cp932.h"

namespace tarvex::gui {

namespace {

// The colour's red, green and blue channels, always fully opaque.
QColor ToColor(winmsg::ColorRef color) {
  return QColor(winmsg::RedOf(color), winmsg::GreenOf(color), winmsg::BlueOf(color));
}

// The size comes from Width and Height, so the QRect's right() and bottom() are one less than left
// plus width and top plus height.
QRect ToQRect(const winmsg::Rect& rect) {
  return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

QFont ToQFont(const winmsg::Font& font) {
  QFont shown(print::render::FamilyFor(font.face));
  // The sign of the height is dropped and the magnitude scaled for the face, then rounded, never
  // below one pixel: a height of -12 at a scale of 1.25 gives 15 pixels.
  shown.setPixelSize(
      std::max(1, static_cast<int>(std::lround(std::abs(font.height) * ScreenScale(font.face)))));
  // A weight of 600 or more is bold: 700 is bold, 400 is not.
  shown.setBold(font.weight >= 600);
  shown.setItalic(font.italic);
  shown.setUnderline(font.underline);
  shown.setStrikeOut(font.strikeOut);
  return shown;
}

// The engine lays its text out in cells, one for a single-byte character and two for a
// double-byte one, as a fixed-pitch face of the original desktop does. A left-aligned line in
// a box exactly as wide as its cells is drawn a character per cell, so that glyphs of a
// proportional face meet the caret and the selection where the engine put them.
bool DrawInCells(QPainter& painter, const winmsg::DrawOp& op, const QString& text, const QRect& box) {
  // Only single-line, left-aligned text with a box and some characters qualifies; anything else
  // goes to the ordinary layout.
  if (!(op.format & winmsg::DT_SINGLELINE) || (op.format & (winmsg::DT_CENTER | winmsg::DT_RIGHT)) ||
      box.width() <= 0 || text.isEmpty())
    return false;
  const std::size_t cells = text::Cp932Length(op.text);
  // The box must split into whole cells: "1,234" is 5 cells, so a 40-wide box gives 8-pixel cells
  // and a 41-wide box falls back.
  if (cells == 0 || box.width() % static_cast<int>(cells) != 0) return false;
  const int cell = box.width() / static_cast<int>(cells);
  int vertical = (op.format & winmsg::DT_VCENTER)  ? Qt::AlignVCenter
                 : (op.format & winmsg::DT_BOTTOM) ? Qt::AlignBottom
                                                   : Qt::AlignTop;
  int x = box.left();
  // Each code point gets one or two cells by its own length, centred there: with 8-pixel cells a
  // double-byte character takes 16 pixels and the next one starts 16 further on.
  for (uint c : text.toUcs4()) {
    const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    const int width = cell * static_cast<int>(text::Cp932Length(one.toStdString()));
    painter.drawText(QRect(x, box.top(), width, box.height()),
                     Qt::AlignHCenter | vertical | Qt::TextSingleLine, one);
    x += width;
  }
  return true;
}

void DrawText(QPainter& painter, const winmsg::DrawOp& op) {
  const QFont font = ToQFont(op.font);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  // The operation's text is UTF-8.
  const QString text = QString::fromUtf8(op.text.data(), static_cast<qsizetype>(op.text.size()));
  QRect box = ToQRect(op.rect);
  // A box without size (a text put at a point) is as large as its text.
  if (box.width() <= 0 || box.height() <= 0) box.setSize(metrics.size(Qt::TextSingleLine, text));
  int flags = 0;
  // DT_CENTER wins when DT_RIGHT is also set; with neither, the text is left-aligned.
  flags |= (op.format & winmsg::DT_CENTER)  ? Qt::AlignHCenter
           : (op.format & winmsg::DT_RIGHT) ? Qt::AlignRight
                                            : Qt::AlignLeft;
  // Vertical alignment applies only to a single line; several lines always start at the top and
  // wrap only with DT_WORDBREAK.
  if (op.format & winmsg::DT_SINGLELINE) {
    flags |= (op.format & winmsg::DT_VCENTER)  ? Qt::AlignVCenter
             : (op.format & winmsg::DT_BOTTOM) ? Qt::AlignBottom
                                               : Qt::AlignTop;
    flags |= Qt::TextSingleLine;
  } else {
    flags |= Qt::AlignTop;
    if (op.format & winmsg::DT_WORDBREAK) flags |= Qt::TextWordWrap;
  }
  // The save and restore keep this operation's clip and pen from reaching the later operations of
  // the list.
  painter.save();
  // With DT_NOCLIP the text may spill past its box.
  if (!(op.format & winmsg::DT_NOCLIP)) painter.setClipRect(box, Qt::IntersectClip);
  if (op.backMode == winmsg::OPAQUE) {
    // Only the rectangle the laid-out text covers is filled, not the whole box.
    painter.fillRect(painter.boundingRect(box, flags, text), ToColor(op.backColor));
  }
  painter.setPen(ToColor(op.color));
  if (!DrawInCells(painter, op, text, box)) painter.drawText(box, flags, text);
  painter.restore();
}

}  // namespace

void WindowSurface::Resize(QSize size, QPoint clientOrigin) {
  clientOrigin_ = clientOrigin;
  // An unchanged size keeps the pixels already there; only the client origin moves.
  if (image_.size() == size) return;
  // The image is at least 1 by 1, so it is never null once Resize has run.
  image_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image_.fill(Qt::white);
}

void WindowSurface::Draw(const winmsg::DisplayList& list) {
  if (image_.isNull()) return;
  // Frame painting is in window coordinates; client painting is shifted by where the client area
  // lies.
  const QPoint origin = list.nonClient ? QPoint(0, 0) : clientOrigin_;
  QPainter painter(&image_);
  painter.translate(origin);
  painter.setClipRect(ToQRect(list.bounds));
  for (const winmsg::DrawOp& op : list.ops) {
    switch (op.kind) {
      case winmsg::DrawKind::kFillRect:
        painter.fillRect(ToQRect(op.rect), ToColor(op.color));
        break;
      case winmsg::DrawKind::kFrameRect: {
        // A one-pixel frame just inside the rectangle.
        const QRect r = ToQRect(op.rect);
        if (r.isEmpty()) break;
        const QColor c = ToColor(op.color);
        // Four one-pixel strips: top, bottom, left and right, each inside the rectangle.
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
        break;
      }
      case winmsg::DrawKind::kLine:
        // The end point itself is not drawn.
        painter.setPen(ToColor(op.color));
        // A vertical line stops one pixel short of its end: from (5,2) to (5,8) it is drawn to y
        // 7, and from (5,2) to (5,2) nothing is drawn.
        if (op.from.x == op.to.x) {
          const int step = op.to.y > op.from.y ? -1 : 1;
          if (op.to.y != op.from.y) painter.drawLine(op.from.x, op.from.y, op.to.x, op.to.y + step);
        } else if (op.from.y == op.to.y) {
          const int step = op.to.x > op.from.x ? -1 : 1;
          painter.drawLine(op.from.x, op.from.y, op.to.x + step, op.to.y);
        } else {
          painter.drawLine(op.from.x, op.from.y, op.to.x, op.to.y);
        }
        break;
      case winmsg::DrawKind::kText:
        DrawText(painter, op);
        break;
      case winmsg::DrawKind::kScroll: {
        // The copy reads the image itself, which the painter's translation does not reach, so the
        // area is moved into image coordinates first.
        const QRect area = ToQRect(op.rect).translated(origin);
        // The pixels are taken before anything is drawn, so the source cannot be overwritten while
        // it moves.
        const QImage moved = image_.copy(area);
        painter.save();
        painter.setClipRect(ToQRect(op.rect), Qt::IntersectClip);
        // The content is drawn shifted by dx and dy and clipped to the rectangle, so nothing
        // outside it changes; the part left uncovered keeps its old pixels.
        painter.drawImage(ToQRect(op.rect).topLeft() + QPoint(op.dx, op.dy), moved);
        painter.restore();
        break;
      }
      case winmsg::DrawKind::kClip:
        // An intersected clip can only shrink, and it holds for the rest of this list.
        painter.setClipRect(ToQRect(op.rect), Qt::IntersectClip);
        break;
    }
  }
}

}  // namespace tarvex::gui
