/*
 * Checks drawing at two levels: a painter canvas that changes the pixels of a bitmap, and a
 * recording canvas that writes each drawing call down as a line of text. The regions that serve as
 * clips are tested between them, on their own. Pixel tests start from a known background, draw
 * inside an inner block so that the canvas is gone before the bitmap is read, and then compare
 * single colours or a character picture of the whole bitmap.
 */
#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/PainterCanvas.h"
#include "platform/RecordingCanvas.h"
#include "platform/Region.h"

using platform::TBitmap;
using platform::TPixelFormat;
using platform::TPoint;
using platform::TRect;

namespace {

// A failed SetSize is reported but doesn't stop the caller, since ASSERT can't be used in a
// function that returns a value.
TBitmap White(int width, int height, TPixelFormat format) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(width, height, format));
  bitmap.Fill(0xFFFFFF);
  return bitmap;
}

// One character per pixel: '.' for white, '#' for anything else.
std::vector<std::string> Ink(const TBitmap& bitmap) {
  std::vector<std::string> rows;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.Width(); ++x) row += bitmap.PixelColor(x, y) == 0xFFFFFF ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

TEST(PainterCanvas, DrawsIntoTwentyFourAndThirtyTwoBitBitmaps) {
  for (TPixelFormat format : {TPixelFormat::Bits24, TPixelFormat::Bits32}) {
    TBitmap bitmap = White(8, 6, format);
    {
      platform::TPainterCanvas canvas(bitmap);
      // Right and bottom edges are exclusive: this fills the 2 by 2 pixels from (1,1) to (2,2).
      // The frame lies inside its rectangle, on columns 4 to 7 and rows 0 to 3. The polyline, by
      // contrast, draws its last point, so row 5 is inked through column 7.
      canvas.FillRect({1, 1, 3, 3}, 0x0000FF);
      canvas.FrameRect({4, 0, 8, 4}, 0x00FF00);
      canvas.SetPen({0xFF0000, 1, platform::TPenStyle::Solid});
      const TPoint line[] = {{0, 5}, {7, 5}};
      canvas.Polyline(line);
    }
    EXPECT_EQ(Ink(bitmap), (std::vector<std::string>{"....####", ".##.#..#", ".##.#..#", "....####", "........", "########"}));
    EXPECT_EQ(bitmap.PixelColor(1, 1), 0x0000FFu);
    EXPECT_EQ(bitmap.PixelColor(4, 3), 0x00FF00u);
    EXPECT_EQ(bitmap.PixelColor(7, 5), 0xFF0000u);
  }
}

TEST(PainterCanvas, FillRulesClipsBlitsAndMasks) {
  // A pentagram: the winding rule fills its centre, the alternate rule leaves it.
  const TPoint star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  for (const auto rule : {platform::TFillRule::Winding, platform::TFillRule::Alternate}) {
    TBitmap bitmap = White(21, 21, TPixelFormat::Bits24);
    {
      platform::TPainterCanvas canvas(bitmap);
      // The clear pen leaves the outline undrawn, so the pixels checked come from the fill alone.
      canvas.SetPen({0, 0, platform::TPenStyle::Clear});
      canvas.SetBrush({0x000000, platform::TBrushStyle::Solid});
      canvas.Polygon(star, rule);
    }
    // The outline winds twice round the centre: not zero, so winding fills it, but even, so
    // alternate doesn't. The top spike at (10,3) is wound once and filled by both.
    EXPECT_EQ(bitmap.PixelColor(10, 11) == 0, rule == platform::TFillRule::Winding);
    EXPECT_EQ(bitmap.PixelColor(10, 3), 0u);
  }

  TBitmap bitmap = White(6, 6, TPixelFormat::Bits32);
  TBitmap source;
  ASSERT_TRUE(source.SetSize(2, 2, TPixelFormat::Bits24));
  source.SetPixelColor(0, 0, 0x0000FF);
  source.SetPixelColor(1, 0, 0x00FF00);
  source.SetPixelColor(0, 1, 0xFF0000);
  source.SetPixelColor(1, 1, 0x000000);
  {
    platform::TPainterCanvas canvas(bitmap);
    canvas.Save();
    canvas.IntersectClip({0, 0, 6, 3});
    EXPECT_EQ(canvas.ClipRegion()->Rects(), std::vector<TRect>{TRect({0, 0, 6, 3})});
    // Each source pixel covers 2 by 2 target pixels, so (3,0) shows the source's (1,0) and (0,2)
    // its (0,1). Row 3 would show that lower source row too, but the clip ends before it.
    canvas.DrawBitmap({0, 0, 4, 4}, source, platform::TStretchMode::Fast);  // rows 3 and below are clipped
    canvas.Restore();
    // No clip is reported as no value, not as a region of the whole bitmap; code asking for the
    // clip has to handle both.
    EXPECT_FALSE(canvas.ClipRegion().has_value());
    TBitmap mask = White(2, 1, TPixelFormat::Bits24);
    mask.SetPixelColor(1, 0, 0);
    // The colour goes where the mask is black: (5,4) is painted, and (4,4), under the white mask
    // pixel, is left.
    canvas.FillMask({4, 4, 6, 5}, mask, 0x00FFFF);
  }
  EXPECT_EQ(bitmap.PixelColor(1, 1), 0x0000FFu);
  EXPECT_EQ(bitmap.PixelColor(3, 0), 0x00FF00u);
  EXPECT_EQ(bitmap.PixelColor(0, 2), 0xFF0000u);
  EXPECT_EQ(bitmap.PixelColor(0, 3), 0xFFFFFFu);
  EXPECT_EQ(bitmap.PixelColor(4, 4), 0xFFFFFFu);
  EXPECT_EQ(bitmap.PixelColor(5, 4), 0x00FFFFu);

  // A transparent bitmap leaves what lies below its transparent colour.
  TBitmap keyed = White(2, 1, TPixelFormat::Bits24);
  keyed.SetPixelColor(0, 0, 0x008080);
  keyed.SetTransparentColor(true, 0x008080);
  TBitmap target;
  // The target isn't filled first; its pixels start at 0. Black at (0,0) afterwards therefore
  // means that the keyed pixel was skipped.
  ASSERT_TRUE(target.SetSize(2, 1, TPixelFormat::Bits24));
  {
    platform::TPainterCanvas canvas(target);
    canvas.DrawBitmap({0, 0, 2, 1}, keyed, platform::TStretchMode::Fast);
  }
  EXPECT_EQ(target.PixelColor(0, 0), 0u);
  EXPECT_EQ(target.PixelColor(1, 0), 0xFFFFFFu);
}

TEST(PainterCanvas, RasterOperationsCombineWithWhatIsThere) {
  TBitmap source;
  ASSERT_TRUE(source.SetSize(1, 1, TPixelFormat::Bits24));
  source.SetPixelColor(0, 0, 0x00F00F);
  const struct {
    platform::TRasterOp op;
    uint32_t result;
  } cases[] = {
      {platform::TRasterOp::And, 0x00300F & 0x00F00F},
      {platform::TRasterOp::Or, 0x00300F | 0x00F00F},
      {platform::TRasterOp::Xor, 0x00300F ^ 0x00F00F},
  };
  for (TPixelFormat format : {TPixelFormat::Bits24, TPixelFormat::Bits32}) {
    for (const auto& c : cases) {
      TBitmap target;
      ASSERT_TRUE(target.SetSize(2, 2, format));
      target.Fill(0x00300F);
      {
        platform::TPainterCanvas canvas(target);
        // The single source pixel is stretched over column 1, both rows. The checks read its lower
        // row and a pixel of column 0, which has to keep the background.
        canvas.BlendBitmap({1, 0, 2, 2}, source, {0, 0, 1, 1}, c.op);
      }
      EXPECT_EQ(target.PixelColor(1, 1), c.result) << static_cast<int>(c.op) << " " << target.BitsPerPixel();
      EXPECT_EQ(target.PixelColor(0, 1), 0x00300Fu);
    }
  }
}

TEST(Region, PolygonsBecomeBandsOfRectangles) {
  // Two overlapping squares as one polygon: winding fills the overlap, alternate leaves it out.
  const TPoint twice[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}};
  const platform::TRegion winding = platform::TRegion::FromPolygon(twice, platform::TFillRule::Winding);
  const platform::TRegion alternate = platform::TRegion::FromPolygon(twice, platform::TFillRule::Alternate);
  EXPECT_TRUE(winding.Contains({3, 3}));
  EXPECT_FALSE(alternate.Contains({3, 3}));
  EXPECT_EQ(winding.Bounds(), TRect({0, 0, 6, 6}));
  const std::vector<TRect> bands = winding.Rects();
  // Callers may count on rectangles ordered from top to bottom.
  for (size_t i = 1; i < bands.size(); ++i) EXPECT_GE(bands[i].top, bands[i - 1].top);

  platform::TRegion region(TRect{0, 0, 10, 10});
  region.Subtract({0, 0, 10, 5});
  region.Unite(TRect{20, 20, 21, 21});
  // Subtracting the upper half leaves rows 5 to 9. The far square stays a rectangle of its own
  // until the intersection drops it.
  EXPECT_EQ(region.Rects(), (std::vector<TRect>{{0, 5, 10, 10}, {20, 20, 21, 21}}));
  region.Intersect(TRect{0, 0, 5, 100});
  EXPECT_EQ(region.Rects(), std::vector<TRect>{TRect({0, 5, 5, 10})});
  // Two points enclose no area, so the region is empty.
  EXPECT_TRUE(platform::TRegion::FromPolygon(std::vector<TPoint>{{0, 0}, {5, 5}}, platform::TFillRule::Winding).IsEmpty());
}

TEST(Region, APolygonCutToARectangleKeepsItsPixelsThere) {
  // Cut through the overlap of the two squares: each fill rule keeps its own pixels.
  const TPoint twice[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}};
  for (const platform::TFillRule rule : {platform::TFillRule::Winding, platform::TFillRule::Alternate}) {
    // The rectangles start inside the overlap, cross the left part of the shape, contain all of
    // it, and miss it: the last one lies right of the first square and above the second.
    for (const TRect within : {TRect{3, 3, 5, 5}, TRect{1, 1, 3, 6}, TRect{-5, -5, 20, 20}, TRect{5, 0, 6, 1}}) {
      platform::TRegion whole = platform::TRegion::FromPolygon(twice, rule);
      whole.Intersect(within);
      // Cutting while the region is built must give the same region as building it whole and
      // intersecting afterwards.
      EXPECT_EQ(platform::TRegion::FromPolygon(twice, rule, within), whole)
          << static_cast<int>(rule) << " " << within.left << "," << within.top;
    }
  }
  // A triangle a billion pixels tall costs no more than the rectangle it is cut to.
  const TPoint huge[] = {{0, 0}, {0, 1'000'000'000}, {1'000'000'000, 1'000'000'000}};
  const platform::TRegion cut = platform::TRegion::FromPolygon(huge, platform::TFillRule::Alternate, {0, 0, 100, 100});
  // The triangle holds the pixels with x less than y. Row 0 has none, so the top is 1, and row 99
  // reaches x = 98, so the exclusive right edge is 99. One rectangle per row is enough, which
  // keeps the count within 100.
  EXPECT_EQ(cut.Bounds(), TRect({0, 1, 99, 100}));
  EXPECT_LE(cut.Rects().size(), 100u);
  EXPECT_TRUE(cut.Contains({10, 90}));
  EXPECT_FALSE(cut.Contains({90, 10}));
  // An empty rectangle to cut to gives an empty region; it doesn't mean "uncut".
  EXPECT_TRUE(platform::TRegion::FromPolygon(huge, platform::TFillRule::Winding, {}).IsEmpty());
}

TEST(RecordingCanvas, WritesEveryCallAsALine) {
  platform::TRecordingCanvas canvas;
  canvas.SetFont({{u"Arial", 20, true, false}, 0x0000FF});
  canvas.FillRect({1, 2, 3, 4}, 0x00FF00);
  canvas.Save();
  canvas.IntersectClip({0, 0, 5, 5});
  canvas.IntersectClip({2, 2, 9, 9});
  // Nested clips intersect: columns and rows 0 to 4 with 2 to 8 leave 2 to 4. Each call is still
  // written down with the rectangle it was given.
  EXPECT_EQ(canvas.ClipRegion()->Rects(), std::vector<TRect>{TRect({2, 2, 5, 5})});
  canvas.Restore();
  EXPECT_FALSE(canvas.ClipRegion().has_value());
  canvas.TextOut(5, 6, u"Hi");
  // Two characters at 20 pixels measure 20 in all. Measuring changes nothing, so it leaves no line
  // in the record below. Colours are written there red first: 0x0000FF becomes #FF0000.
  EXPECT_EQ(canvas.TextExtent(u"Hi").width, 20);
  EXPECT_EQ(canvas.Lines(), (std::vector<std::string>{"Font Arial 20px bold #FF0000", "FillRect 1,2,3,4 #00FF00", "Save",
                                                      "IntersectClip 0,0,5,5", "IntersectClip 2,2,9,9", "Restore",
                                                      "TextOut 5,6 Hi"}));
  EXPECT_EQ(canvas.LinesOf("IntersectClip").size(), 2u);
}

TEST(RecordingCanvas, AStateScopeRestoresHoweverItIsLeft) {
  platform::TRecordingCanvas canvas;
  try {
    // The scope needs a name: an unnamed temporary would restore at once. Here its destructor runs
    // while the exception unwinds, before the handler is entered.
    platform::TCanvasStateScope saved(canvas);
    canvas.IntersectClip({0, 0, 5, 5});
    throw std::runtime_error("painting failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(canvas.ClipRegion().has_value());
  EXPECT_EQ(canvas.Lines(), (std::vector<std::string>{"Save", "IntersectClip 0,0,5,5", "Restore"}));
}

TEST(RecordingCanvasDeathTest, ARestoreWithoutASaveIsAProgrammingError) {
  // In this style the dying statement runs in a freshly started copy of the test program, so
  // threads already running here can't disturb it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  platform::TRecordingCanvas canvas;
  // In builds with NDEBUG this macro only runs the statement and expects no death, so Restore must
  // also return there when nothing was saved.
  EXPECT_DEBUG_DEATH(canvas.Restore(), "never saved");
}

TEST(PainterCanvas, InvertsFramesFocusAndDotsLines) {
  for (TPixelFormat format : {TPixelFormat::Bits24, TPixelFormat::Bits32}) {
    TBitmap bitmap = White(8, 6, format);
    {
      platform::TPainterCanvas canvas(bitmap);
      canvas.InvertRect({0, 0, 2, 2});
      canvas.DrawFocusRect({3, 0, 8, 4});
      canvas.DottedLine(0, 7, 5, 1, 1, 2, 0x000000);
    }
    // Of the focus frame only pixels whose x + y is odd are inverted: columns 3, 5 and 7 in row 0,
    // and 4 and 6 in row 3. In row 1 both sides have an even sum, so nothing shows. The dotted
    // line is one pixel on and two off, at columns 0, 3 and 6.
    EXPECT_EQ(Ink(bitmap), (std::vector<std::string>{"##.#.#.#", "##......", "...#...#", "....#.#.", "........", "#..#..#."}))
        << static_cast<int>(format);
    EXPECT_EQ(bitmap.PixelColor(0, 0), 0x000000u);
  }
  // Down a column the dashes repeat from the top, as wide as asked.
  TBitmap column = White(3, 6, TPixelFormat::Bits32);
  {
    platform::TPainterCanvas canvas(column);
    canvas.DottedVertLine(1, 0, 6, 2, 2, 1, 0x000000);
  }
  EXPECT_EQ(Ink(column), (std::vector<std::string>{".##", ".##", "...", ".##", ".##", "..."}));
  // Inverting twice gives the picture back.
  TBitmap bitmap = White(4, 4, TPixelFormat::Bits32);
  {
    platform::TPainterCanvas canvas(bitmap);
    canvas.FillRect({0, 0, 2, 4}, 0x123456);
    // The square covers both the filled part and the white beside it, so the two checks see a
    // coloured and a white pixel come back.
    canvas.InvertRect({1, 1, 3, 3});
    canvas.InvertRect({1, 1, 3, 3});
  }
  EXPECT_EQ(bitmap.PixelColor(1, 1), 0x123456u);
  EXPECT_EQ(bitmap.PixelColor(2, 2), 0xFFFFFFu);
}

TEST(PainterCanvas, TextWithAdvancesPlacesEachGlyphAndLeadersStayInTheirCell) {
  auto inkColumns = [](const TBitmap& bitmap) {
    std::vector<int> columns;
    for (int x = 0; x < bitmap.Width(); ++x)
      for (int y = 0; y < bitmap.Height(); ++y)
        if (bitmap.PixelColor(x, y) != 0xFFFFFF) {
          // One inked pixel is enough for a column, so each is listed once and in rising order;
          // front() and back() are then the ink's left and right edges.
          columns.push_back(x);
          break;
        }
    return columns;
  };
  platform::TCanvasFont font;
  // Without antialiasing no faint edge pixels count as ink, which keeps the column checks sharp.
  font.face = {u"Liberation Sans", 20, false, false, platform::TTextRendering::NoAntialias};
  TBitmap spread = White(120, 30, TPixelFormat::Bits32);
  {
    platform::TPainterCanvas canvas(spread);
    canvas.SetFont(font);
    const int32_t advances[] = {40, 40, 40};
    canvas.TextOutAdvances(0, 22, u"lll", advances);
  }
  const std::vector<int> columns = inkColumns(spread);
  ASSERT_FALSE(columns.empty());
  // Three narrow glyphs forty pixels apart.
  EXPECT_LT(columns.front(), 10);
  EXPECT_TRUE(std::find_if(columns.begin(), columns.end(), [](int x) { return x >= 40 && x < 50; }) != columns.end());
  EXPECT_TRUE(std::find_if(columns.begin(), columns.end(), [](int x) { return x >= 80 && x < 90; }) != columns.end());

  TBitmap leader = White(120, 30, TPixelFormat::Bits32);
  {
    platform::TPainterCanvas canvas(leader);
    canvas.SetFont(font);
    // Sixteen characters at an advance of 10 reach from 0 to about 160, past both sides of the
    // cell. The ink has to begin exactly at column 20 and end at 59, since the right edge is
    // exclusive.
    canvas.TextOutInCell({20, 0, 60, 30}, 0, 22, u"________________", 10);
  }
  const std::vector<int> cut = inkColumns(leader);
  ASSERT_FALSE(cut.empty());
  EXPECT_EQ(cut.front(), 20);
  EXPECT_EQ(cut.back(), 59);
}

TEST(RecordingCanvas, KeepsTextCallsWithFontColourAndClip) {
  platform::TRecordingCanvas canvas;
  platform::TCanvasFont font;
  font.face.family = u"Liberation Serif";
  font.color = 0x0000FF;
  canvas.SetFont(font);
  canvas.IntersectClip({0, 0, 50, 20});
  const int32_t advances[] = {5, 6};
  canvas.TextOutAdvances(3, 12, u"ab", advances);
  canvas.TextOutInCell({10, 0, 30, 20}, 10, 12, u"...", 4);
  ASSERT_EQ(canvas.Texts().size(), 2u);
  const platform::TRecordedText& text = canvas.Texts()[0];
  EXPECT_EQ(text.advances, (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(text.font.face.family, u"Liberation Serif");
  EXPECT_EQ(text.font.color, 0x0000FFu);
  ASSERT_TRUE(text.clip.has_value());
  EXPECT_EQ(text.clip->Bounds(), (TRect{0, 0, 50, 20}));
  // The one advance given for the cell is recorded once per character, so both kinds of text call
  // can be compared in the same form.
  EXPECT_EQ(canvas.Texts()[1].advances, (std::vector<int32_t>{4, 4, 4}));
  EXPECT_EQ(canvas.Texts()[1].cell, (TRect{10, 0, 30, 20}));
  EXPECT_EQ(canvas.LinesOf("TextOutInCell"), (std::vector<std::string>{"TextOutInCell 10,0,30,20 10,12 a4 ..."}));
}

// Turned a quarter anticlockwise, the text reads upwards from the given point, its top to the left.
TEST(PainterCanvas, RotatedTextTurnsAboutTheTopLeftOfItsCell) {
  platform::TCanvasFont font;
  font.face = {u"Liberation Sans", 20, false, false, platform::TTextRendering::NoAntialias};
  TBitmap bitmap = White(60, 120, TPixelFormat::Bits32);
  // Declared outside the block because it is measured on the canvas but used after the canvas is
  // gone.
  platform::TTextExtent extent;
  {
    platform::TPainterCanvas canvas(bitmap);
    canvas.SetFont(font);
    extent = canvas.TextExtent(u"HHHH");
    // The angle is in tenths of a degree: 900 is the quarter turn.
    canvas.TextOutRotated(10, 100, u"HHHH", 900);
  }
  // The start values lie outside the bitmap, so the first inked pixel replaces all four; right
  // stays -1 if nothing was drawn.
  int left = 1000, right = -1, top = 1000, bottom = -1;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (bitmap.PixelColor(x, y) != 0xFFFFFF) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "nothing drawn";
  EXPECT_GT(bottom - top, 2 * (right - left)) << "a column of text";
  EXPECT_GE(left, 10);
  // Turning swaps the measures: the text's height bounds how far the ink reaches right of x = 10,
  // and its width how far it rises above y = 100.
  EXPECT_LE(right, 10 + extent.height);
  EXPECT_LE(bottom, 100);
  EXPECT_GE(top, 100 - extent.width);

  platform::TRecordingCanvas recording;
  recording.TextOutRotated(3, 4, u"12", 900);
  EXPECT_EQ(recording.Lines(), std::vector<std::string>{"TextOutRotated 3,4 r900 12"});
}
