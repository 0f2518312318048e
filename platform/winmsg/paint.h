#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/winmsg/messages.h"

// Geometry and the paint surface of the window-message layer. Windows paint onto an
// abstract surface; the recording surface keeps what was drawn as a display list, which
// the desktop draws on screen and which tests read.
namespace tarvex::winmsg {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle with the right and bottom edges excluded.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Common part of two rectangles; empty (all zero) when they do not meet.
Rect Intersect(const Rect& a, const Rect& b);
// Smallest rectangle holding both; an empty one counts as absent.
Rect Union(const Rect& a, const Rect& b);

// A colour as 0x00BBGGRR; 0x800000nn names system colour nn.
using ColorRef = std::uint32_t;
constexpr ColorRef Rgb(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c) {
  return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(ColorRef c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(ColorRef c) {
  return static_cast<int>((c >> 16) & 0xFF);
}

// The colour of a system colour index (COLOR_WINDOW ...), as the desktop shows them.
ColorRef GetSysColor(int index);
// A colour with a system colour (0x800000nn) translated to its RGB value.
ColorRef ResolveColor(ColorRef color);

struct Font {
  std::string face;  // the system's font name, e.g. "ＭＳ Ｐゴシック"
  int height = -12;  // pixels; negative: character height, positive: cell height
  int weight = 400;  // 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charSet = 1;  // 1 = default character set, 128 = Shift-JIS
  friend bool operator==(const Font&, const Font&) = default;
};

enum class DrawKind { kFillRect, kFrameRect, kLine, kText, kScroll, kClip };

// One recorded drawing step, in the coordinates of the surface (client pixels of the window).
struct DrawOp {
  DrawKind kind = DrawKind::kFillRect;
  Rect rect;           // fill, frame, text box, scrolled area, clip
  Point from, to;      // line ends
  ColorRef color = 0;  // fill, frame, line or text colour
  ColorRef backColor = 0;
  int backMode = OPAQUE;  // text background: OPAQUE or TRANSPARENT
  std::string text;       // UTF-8
  UINT format = 0;        // DT_ flags of a text
  Font font;              // font of a text
  int dx = 0, dy = 0;     // scroll distance
};

struct DisplayList {
  Rect bounds;             // the area this list repaints; what lies outside it stays as it was
  bool nonClient = false;  // coordinates are window (not client) coordinates
  std::vector<DrawOp> ops;
};

// What a window draws on. Colours may be system colours; the surface resolves them.
class PaintSurface {
 public:
  virtual ~PaintSurface() = default;
  virtual int Technology() const = 0;  // DT_RASDISPLAY, DT_METAFILE ...
  virtual void SelectFont(const Font& font) = 0;
  virtual void SetTextColor(ColorRef color) = 0;
  virtual void SetBkColor(ColorRef color) = 0;
  virtual void SetBkMode(int mode) = 0;
  virtual void FillRect(const Rect& rect, ColorRef color) = 0;
  virtual void FrameRect(const Rect& rect, ColorRef color) = 0;
  virtual void Line(Point from, Point to, ColorRef color) = 0;
  virtual void DrawText(std::string_view utf8, const Rect& rect, UINT format) = 0;
  virtual void TextOut(int x, int y, std::string_view utf8) = 0;
  virtual void IntersectClip(const Rect& rect) = 0;
};

// Records every step into a display list.
class RecordingSurface : public PaintSurface {
 public:
  explicit RecordingSurface(const Rect& bounds, int technology = DT_RASDISPLAY);

  int Technology() const override { return technology_; }
  void SelectFont(const Font& font) override { font_ = font; }
  void SetTextColor(ColorRef color) override { textColor_ = color; }
  void SetBkColor(ColorRef color) override { backColor_ = color; }
  void SetBkMode(int mode) override { backMode_ = mode; }
  void FillRect(const Rect& rect, ColorRef color) override;
  void FrameRect(const Rect& rect, ColorRef color) override;
  void Line(Point from, Point to, ColorRef color) override;
  void DrawText(std::string_view utf8, const Rect& rect, UINT format) override;
  void TextOut(int x, int y, std::string_view utf8) override;
  void IntersectClip(const Rect& rect) override;

  const Font& CurrentFont() const { return font_; }
  const DisplayList& List() const { return list_; }
  DisplayList& List() { return list_; }

 private:
  void AddRect(DrawKind kind, const Rect& rect, ColorRef color);

  int technology_;
  Font font_;
  ColorRef textColor_ = Rgb(0, 0, 0);
  ColorRef backColor_ = Rgb(255, 255, 255);
  int backMode_ = OPAQUE;
  DisplayList list_;
};

}  // namespace tarvex::winmsg
