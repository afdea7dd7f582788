/*
 * Checks the shared drawing helpers in two ways: on a real bitmap, which Drawn turns into rows of
 * characters, and on a recording canvas, which lists the calls made. The bitmap shows which pixels
 * get ink, and the recording shows coordinates, pens and clipping. Clipping, regions, hit tests
 * and the mouse position are checked by their results alone. The expected pixels hold for
 * ScreenDpi 96, so a test that changes it must put it back.
 */
#include "base/DrawingRoutines.h"

#include <QWidget>
#include <gtest/gtest.h>

#include "base/InterfaceMetrics.h"
#include "base/MousePosition.h"
#include "base/ScreenMeasures.h"
#include "platform/PainterCanvas.h"
#include "platform/RecordingCanvas.h"

using platform::TRect;

namespace {

// Red sits in the low byte, which is why the recording canvas prints this pen as #FF0000.
constexpr uint32_t kInk = 0x0000FF;

// Draws on a white bitmap and returns its rows as '#' for ink and '.' for white.
template <typename Draw>
std::vector<std::string> Drawn(int width, int height, Draw draw) {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(width, height, platform::TPixelFormat::Bits24));
  bitmap.Fill(0xFFFFFF);
  {
    // The inner block ends the painting before the pixels are read, as the canvas is destroyed at
    // its brace.
    platform::TPainterCanvas canvas(bitmap);
    draw(canvas);
  }
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) row += bitmap.PixelColor(x, y) == 0xFFFFFF ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

TEST(DrawingRoutines, ClippingRegionsAndHitTests) {
  // The sides are cut before the top and bottom. In the second case left 20 passes right 10, so
  // the work stops there and 0 and 10 stay; in the third the sides overlap, so top becomes 20. A
  // false result thus leaves a rectangle with crossed edges.
  const struct {
    TRect rect;
    TRect clip;
    bool result;
    TRect clipped;
  } cases[] = {
      {{0, 0, 10, 10}, {20, 0, 30, 10}, false, {20, 0, 10, 10}},
      {{0, 0, 10, 10}, {20, 3, 30, 7}, false, {20, 0, 10, 10}},  // top and bottom stay
      {{0, 0, 10, 10}, {5, 20, 30, 30}, false, {5, 20, 10, 10}},
      {{0, 0, 10, 10}, {2, 3, 8, 7}, true, {2, 3, 8, 7}},
      {{-5, -5, 5, 5}, {0, 0, 100, 100}, true, {0, 0, 5, 5}},
  };
  for (const auto& c : cases) {
    // ClipRect changes its argument in place, so it gets a copy of the table's entry.
    TRect rect = c.rect;
    EXPECT_EQ(ClipRect(rect, c.clip), c.result);
    EXPECT_EQ(rect, c.clipped);
  }

  // The tolerance itself still counts as near: 3 away passes and 4 fails. Beyond an end the
  // distance to that end point counts, so (-2,-2) at about 2.83 is near.
  const struct {
    platform::TPoint point, p1, p2;
    double tolerance;
    bool near;
  } segments[] = {
      {{5, 3}, {0, 0}, {10, 0}, 3, true},   {{5, 4}, {0, 0}, {10, 0}, 3, false},
      {{13, 0}, {0, 0}, {10, 0}, 3, true},  {{14, 0}, {0, 0}, {10, 0}, 3, false},
      {{-2, -2}, {0, 0}, {10, 0}, 3, true}, {{3, 4}, {0, 0}, {0, 0}, 5, true},  // p1 = p2: distance to p1
      {{3, 4}, {0, 0}, {0, 0}, 4.9, false},
  };
  for (const auto& s : segments) EXPECT_EQ(IsPointNearSegment(s.point, s.p1, s.p2, s.tolerance), s.near);
  EXPECT_TRUE(SamePoint({1, 2}, {1, 2}));
  EXPECT_FALSE(SamePoint({1, 2}, {2, 1}));

  platform::TRegion region;
  AddPixelToRegion(3, 4, region);
  AddRectToRegion({0, 0, 2, 2}, region);
  // Right and bottom edges are exclusive, so this takes out the single pixel (1,1) and leaves
  // (0,1).
  ExcludeRectFromRegion({1, 1, 2, 2}, region);
  EXPECT_TRUE(region.Contains({3, 4}));
  EXPECT_TRUE(region.Contains({0, 1}));
  EXPECT_FALSE(region.Contains({1, 1}));
}

TEST(DrawingRoutines, WavesTheirPointsPixelsAndClip) {
  platform::TRecordingCanvas canvas;
  // The wave is drawn in half waves of 3 pixels past the right end at 12, and the clip trims it
  // there. Save and Restore keep that clip from affecting later drawing.
  DrawWaveLine(canvas, 0, 12, kInk, 1, 1, 6, 0, 5);
  EXPECT_EQ(canvas.Lines(), (std::vector<std::string>{"Save", "IntersectClip 0,1,12,10", "Pen #FF0000 w1 solid",
                                                      "Polyline 0,6 3,4 6,6 9,4 12,6 15,4 18,6", "Restore"}));
  // Wide pens on large waves get flat peaks; the phase counts from the origin.
  canvas.Clear();
  DrawWaveLine(canvas, 0, 6, kInk, 3, 3, 6, 0, 10);
  EXPECT_EQ(canvas.LinesOf("Polyline").front(), "Polyline 0,12 2,12 3,8 5,8 6,12 8,12 9,8 11,8 12,12 14,12");
  canvas.Clear();
  // The next-to-last argument shifts the wave: 1 moves the low points from 0, 6 and 12 to -1, 5
  // and 11. Drawing starts at the low point before the left end 4, so the pattern isn't restarted
  // there.
  DrawWaveLine(canvas, 4, 10, kInk, 1, 1, 6, 1, 5);
  EXPECT_EQ(canvas.LinesOf("Polyline").front(), "Polyline -1,6 2,4 5,6 8,4 11,6");

  EXPECT_EQ(Drawn(13, 9, [](platform::TCanvas& c) { DrawWaveLine(c, 0, 12, kInk, 1, 2, 8, 0, 4); }),
            (std::vector<std::string>{".............", ".............", "....#........", "...#.#.....#.",
                                      "..#...#...#..", ".#.....#.#...", "#.......#....", ".............", "............."}));
}

TEST(DrawingRoutines, UnderlineSamples) {
  const struct {
    int style;
    std::vector<int> rows;  // rows with ink
    const char* pattern;    // the ink of the first of them
  } cases[] = {
      {1, {4}, "##############################"},
      {6, {4, 5}, "##############################"},
      {3, {3, 5}, "##############################"},
      {4, {4}, "##..##..##..##..##..##..##..##"},
      {20, {4, 5}, "##..##..##..##..##..##..##..##"},
      {7, {4}, "########....########....######"},
      {39, {4}, "############........##########"},
      {9, {4}, "########..##..########..##..##"},
      {10, {4}, "########..##..##..########..##"},
      {25, {4, 5}, "########..##..########..##..##"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> rows =
        Drawn(30, 10, [&](platform::TCanvas& canvas) { DrawUnderlineSample(canvas, {0, 0, 30, 10}, c.style, false, kInk); });
    for (int y = 0; y < 10; ++y) {
      // Rows not listed must be entirely blank, so a stray line fails as surely as a missing one.
      const bool inked = std::find(c.rows.begin(), c.rows.end(), y) != c.rows.end();
      EXPECT_EQ(rows[static_cast<size_t>(y)] != std::string(30, '.'), inked) << c.style << " row " << y;
    }
    EXPECT_EQ(rows[static_cast<size_t>(c.rows.front())], c.pattern) << c.style;
  }
  // Waves keep near the middle; the double wave has two.
  const std::vector<std::string> wave =
      Drawn(30, 14, [](platform::TCanvas& canvas) { DrawUnderlineSample(canvas, {0, 0, 30, 14}, 43, false, kInk); });
  EXPECT_EQ(wave[0], std::string(30, '.'));
  EXPECT_NE(wave[4], std::string(30, '.'));
  EXPECT_NE(wave[8], std::string(30, '.'));

  // Styles 0 and 2 are shown as words instead of a line. The flag before the ink moves the text,
  // which starts at 26 with true and at 0 with false.
  platform::TRecordingCanvas canvas;
  DrawUnderlineSample(canvas, {0, 0, 100, 20}, 0, true, kInk);
  DrawUnderlineSample(canvas, {0, 0, 100, 20}, 2, false, kInk);
  EXPECT_EQ(canvas.LinesOf("TextOut"), (std::vector<std::string>{"TextOut 26,2 (None)", "TextOut 0,2 Words only"}));

  // At 192 dots per inch the single bar is two pixels high.
  ScreenDpi = 192;
  const std::vector<std::string> scaled =
      Drawn(4, 10, [](platform::TCanvas& canvas) { DrawUnderlineSample(canvas, {0, 0, 4, 10}, 1, false, kInk); });
  // ScreenDpi is shared by the whole program, so it is put back as soon as the sample is drawn,
  // ahead of the checks.
  ScreenDpi = 96;
  EXPECT_EQ(scaled[4], "####");
  EXPECT_EQ(scaled[5], "####");
}

TEST(DrawingRoutines, FramesAndEtchedLines) {
  EXPECT_EQ(Drawn(5, 4,
                  [](platform::TCanvas& canvas) {
                    DrawFrame3D(canvas, {0, 0, 5, 4}, 0x000000, 0x0000FF);
                  }),
            (std::vector<std::string>{"#####", "#...#", "#...#", "#####"}));
  platform::TRecordingCanvas canvas;
  DrawFrame3D(canvas, {0, 0, 5, 4}, 0x000000, 0x0000FF);
  // The last column and row are 4 and 3, since the rectangle's right and bottom are exclusive.
  // Both lines touch the corners (0,3) and (4,0), so the second colour ends up on them.
  EXPECT_EQ(canvas.LinesOf("Polyline"), (std::vector<std::string>{"Polyline 0,3 0,0 4,0", "Polyline 4,0 4,3 0,3"}));
  canvas.Clear();
  DrawEtchedLine(canvas, 2, 9, 5);
  ASSERT_EQ(canvas.LinesOf("FillRect").size(), 2u);
  // Only the first 18 characters are compared, which stops at the # and leaves the colours open.
  // The line is two rows of one pixel, at 5 and 6.
  EXPECT_EQ(canvas.LinesOf("FillRect")[0].substr(0, 18), "FillRect 2,5,9,6 #");
  EXPECT_EQ(canvas.LinesOf("FillRect")[1].substr(0, 18), "FillRect 2,6,9,7 #");
}

TEST(DrawingRoutines, MouseOverControls) {
  QWidget control;
  control.setGeometry(-10, -10, 30, 20);
  const platform::TPoint screen = GetMousePos();
  const platform::TPoint local = GetMousePosInControl(control);
  EXPECT_EQ(local.x, screen.x + 10);
  EXPECT_EQ(local.y, screen.y + 10);
  // The pointer may be anywhere when the test runs, so the expected answer is worked out from its
  // position. The far edges 30 and 20 are outside.
  EXPECT_EQ(IsCursorOverControl(control), local.x >= 0 && local.x < 30 && local.y >= 0 && local.y < 20);
  // Placed 5 pixels right of and below the pointer, the control sees it at (-5,-5), which can't be
  // over it.
  control.setGeometry(screen.x + 5, screen.y + 5, 30, 20);
  EXPECT_FALSE(IsCursorOverControl(control));
}
