/*
 * Rectangle set operations, colour resolution and the recording paint surface. Each drawing call
 * on RecordingSurface resolves any system colour through ResolveColor and GetSysColor, then
 * appends one DrawOp to its display list in call order. Text steps copy the surface's current
 * font, colours and background mode at the moment of the call, so SelectFont and the Set calls
 * must come before the DrawText they are meant to affect.
 */
#include "platform/winmsg/paint.h"

#include <algorithm>

namespace tarvex::winmsg {

// Takes the larger left/top and the smaller right/bottom. E.g. {0,0,10,10} and {5,5,20,20} give
// {5,5,10,10}, while {0,0,5,5} and {6,6,9,9} give {6,6,5,5}, which is empty and is returned as
// all-zero.
Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return r.IsEmpty() ? Rect{} : r;
}

// An empty input is skipped, so Union({0,0,0,0}, {2,2,4,4}) is {2,2,4,4} rather than {0,0,4,4};
// two empty inputs normalise to all-zero.
Rect Union(const Rect& a, const Rect& b) {
  if (a.IsEmpty()) return b.IsEmpty() ? Rect{} : b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// Indices not listed, and the window and button text indices, fall through to black.
ColorRef GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW:
    case COLOR_HIGHLIGHTTEXT:
      return Rgb(255, 255, 255);
    case COLOR_HIGHLIGHT:
      return Rgb(0, 120, 215);
    case COLOR_BTNFACE:
      return Rgb(240, 240, 240);
    case COLOR_GRAYTEXT:
      return Rgb(109, 109, 109);
    case COLOR_BTNSHADOW:
      return Rgb(160, 160, 160);
    case COLOR_BTNHIGHLIGHT:
      return Rgb(255, 255, 255);
    case COLOR_3DDKSHADOW:
      return Rgb(105, 105, 105);
    case COLOR_3DLIGHT:
      return Rgb(227, 227, 227);
    case COLOR_WINDOWFRAME:
      return Rgb(100, 100, 100);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    default:
      return Rgb(0, 0, 0);
  }
}

ColorRef ResolveColor(ColorRef color) {
  // A top byte of exactly 0x80 marks a system colour whose index is the low byte; any other top
  // byte is dropped, so only the 24 RGB bits of a plain colour are kept.
  if ((color & 0xFF000000u) == 0x80000000u) return GetSysColor(static_cast<int>(color & 0xFF));
  return color & 0x00FFFFFFu;
}

RecordingSurface::RecordingSurface(const Rect& bounds, int technology) : technology_(technology) {
  list_.bounds = bounds;
}

void RecordingSurface::FillRect(const Rect& rect, ColorRef color) {
  AddRect(DrawKind::kFillRect, rect, color);
}

void RecordingSurface::FrameRect(const Rect& rect, ColorRef color) {
  AddRect(DrawKind::kFrameRect, rect, color);
}

// Shared by FillRect and FrameRect; the colour is resolved now, so the list holds only plain RGB
// values.
void RecordingSurface::AddRect(DrawKind kind, const Rect& rect, ColorRef color) {
  DrawOp op;
  op.kind = kind;
  op.rect = rect;
  op.color = ResolveColor(color);
  list_.ops.push_back(std::move(op));
}

void RecordingSurface::Line(Point from, Point to, ColorRef color) {
  DrawOp op;
  op.kind = DrawKind::kLine;
  op.from = from;
  op.to = to;
  op.color = ResolveColor(color);
  list_.ops.push_back(std::move(op));
}

// Colours are resolved at record time, so a later SetTextColor does not change a text already
// recorded.
void RecordingSurface::DrawText(std::string_view utf8, const Rect& rect, UINT format) {
  DrawOp op;
  op.kind = DrawKind::kText;
  op.rect = rect;
  op.text = std::string(utf8);
  op.format = format;
  op.font = font_;
  op.color = ResolveColor(textColor_);
  op.backColor = ResolveColor(backColor_);
  op.backMode = backMode_;
  list_.ops.push_back(std::move(op));
}

void RecordingSurface::TextOut(int x, int y, std::string_view utf8) {
  // An unbounded box anchored at the point: left and top aligned, never clipped by the box.
  DrawText(utf8, Rect{x, y, x, y}, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
}

// Only records the clip rectangle as a step; the surface itself keeps no clip state and filters
// nothing recorded after it.
void RecordingSurface::IntersectClip(const Rect& rect) {
  DrawOp op;
  op.kind = DrawKind::kClip;
  op.rect = rect;
  list_.ops.push_back(std::move(op));
}

}  // namespace tarvex::winmsg
