// What a window of the message layer paints, drawn into the pixels its widget shows.
#include "gui/window_surface.h"

#include <gtest/gtest.h>

#include "platform/winmsg/messages.h"
#include "tests/gui/gui_fixture.h"

namespace tarvex::gui::testing {
namespace {

const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

QColor At(const WindowSurface& surface, int x, int y) {
  return QColor(surface.Image().pixel(x, y));
}

bool HasInk(const QImage& image, const QRect& area) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

TEST(WindowSurface, DrawsEachListAtItsPlaceWithinItsBoundsAndClips) {
  App();
  WindowSurface surface;
  surface.Resize(QSize(40, 30), QPoint(2, 3));  // a frame of 2 and 3 pixels around the client area
  EXPECT_EQ(At(surface, 0, 0), kWhite);

  // A client list lands at the client area and paints only its bounds.
  winmsg::RecordingSurface client({0, 0, 10, 10});
  client.FillRect({0, 0, 36, 26}, winmsg::Rgb(255, 0, 0));
  surface.Draw(client.List());
  EXPECT_EQ(At(surface, 2, 3), kRed);
  EXPECT_EQ(At(surface, 11, 12), kRed);
  EXPECT_EQ(At(surface, 12, 13), kWhite);
  EXPECT_EQ(At(surface, 1, 2), kWhite);

  // A non-client list is in window coordinates: the frame's edge.
  winmsg::RecordingSurface frame({0, 0, 40, 30});
  frame.List().nonClient = true;
  frame.FrameRect({0, 0, 40, 30}, winmsg::Rgb(0, 0, 255));
  surface.Draw(frame.List());
  EXPECT_EQ(At(surface, 0, 0), kBlue);
  EXPECT_EQ(At(surface, 39, 29), kBlue);
  EXPECT_EQ(At(surface, 20, 15), kWhite);

  // A clip keeps what follows inside it; a system colour is resolved.
  winmsg::RecordingSurface clipped({0, 0, 36, 26});
  clipped.IntersectClip({20, 0, 36, 26});
  clipped.FillRect({0, 20, 36, 26}, 0x80000000u | winmsg::COLOR_HIGHLIGHT);
  surface.Draw(clipped.List());
  EXPECT_EQ(At(surface, 2 + 10, 3 + 22), kWhite);
  EXPECT_EQ(At(surface, 2 + 25, 3 + 22), QColor(0, 120, 215));

  // A scroll moves the pixels of its area; the uncovered part stays until it is painted.
  winmsg::DisplayList scroll;
  scroll.bounds = {0, 0, 36, 26};
  winmsg::DrawOp move;
  move.kind = winmsg::DrawKind::kScroll;
  move.rect = {0, 0, 20, 10};
  move.dx = 5;
  scroll.ops.push_back(move);
  surface.Draw(scroll);
  EXPECT_EQ(At(surface, 2 + 14, 3 + 5), kRed);
  EXPECT_EQ(At(surface, 2 + 16, 3 + 5), kWhite);
  EXPECT_EQ(At(surface, 2 + 2, 3 + 5), kRed);
}

TEST(WindowSurface, ALeftAlignedLineAsWideAsItsCellsIsDrawnACharacterPerCell) {
  App();
  WindowSurface surface;
  surface.Resize(QSize(60, 20), QPoint(0, 0));
  winmsg::RecordingSurface client({0, 0, 60, 20});
  winmsg::Font font;
  font.face = "ＭＳ Ｐゴシック";
  font.height = -12;
  client.SelectFont(font);
  client.SetBkMode(winmsg::TRANSPARENT);
  // "1" in the first cell, nothing in the second, "1" in the third: cells of 6 pixels.
  client.DrawText("1 1", {0, 0, 18, 14}, winmsg::DT_LEFT | winmsg::DT_SINGLELINE);
  surface.Draw(client.List());
  const QImage& image = surface.Image();
  EXPECT_TRUE(HasInk(image, QRect(0, 0, 6, 14)));
  EXPECT_FALSE(HasInk(image, QRect(6, 0, 6, 14)));
  EXPECT_TRUE(HasInk(image, QRect(12, 0, 6, 14)));
  EXPECT_FALSE(HasInk(image, QRect(18, 0, 42, 20)));
}

}  // namespace
}  // namespace tarvex::gui::testing
