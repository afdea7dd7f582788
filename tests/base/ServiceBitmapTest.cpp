/*
 * Draws into a small in-memory bitmap and reads the pixels back as strings of '#' and '.', so that
 * an expected line can be compared as a picture. The fixture shrinks the program-wide screen size
 * before it makes the bitmap and restores it afterwards. The tests cover fills, frames and dashed
 * lines under a clip, and then dotted lines drawn through the bitmap's canvas. FrameWidth is
 * shared by these routines and sets how thick they draw.
 */
#include "base/ServiceBitmap.h"

#include <gtest/gtest.h>

#include "base/DrawingRoutines.h"
#include "base/InterfaceMetrics.h"
#include "base/ScreenMeasures.h"

namespace {

// Colours hold red in the low byte, so this is pure red.
constexpr uint32_t kInk = 0x0000FF;

// A small service bitmap (the screen taken as 48 x 8) filled white.
class ServiceBitmapTest : public testing::Test {
 protected:
  void SetUp() override {
    m_width = ScreenWidth;
    m_height = ScreenHeight;
    // The bitmap takes its size from the screen variables, so they are changed before it is
    // created and allocated.
    ScreenWidth = 16;
    ScreenHeight = 8;
    m_bitmap = std::make_unique<TServiceBitmap>();
    m_bitmap->AllocateDib();
    // The arguments run left, top, colour, bottom, right. The right and bottom edges are not
    // painted themselves.
    m_bitmap->FillArea(0, 0, 0xFFFFFF, m_bitmap->Height(), m_bitmap->Width());
  }
  void TearDown() override {
    ScreenWidth = m_width;
    ScreenHeight = m_height;
    // Tests change FrameWidth, and this sets it back to its value at 96 dpi.
    ScaleInterfaceMetrics(96);
  }

  // Row y as '#' for ink and '.' for anything else, over the first n pixels.
  std::string Row(int y, int n = 16) const {
    std::string row;
    for (int x = 0; x < n; ++x) row += m_bitmap->Dib().PixelColor(x, y) == kInk ? '#' : '.';
    return row;
  }
  std::string Column(int x, int n = 16) const {
    std::string column;
    for (int y = 0; y < n; ++y) column += m_bitmap->Dib().PixelColor(x, y) == kInk ? '#' : '.';
    return column;
  }

  std::unique_ptr<TServiceBitmap> m_bitmap;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace

TEST_F(ServiceBitmapTest, SizeClipFillsAndPixels) {
  EXPECT_EQ(m_bitmap->Width(), 48);
  EXPECT_EQ(m_bitmap->Height(), 40);
  EXPECT_EQ(m_bitmap->Clip, platform::TRect({0, 0, 48, 40}));
  // The bitmap stores red above green above blue with a full alpha byte, so the red 0x11 moves
  // from the low end up to the third byte.
  EXPECT_EQ(ColorToPixel(0x00332211), 0xFF112233u);

  m_bitmap->FillArea(5, 0, kInk, 1, 4);  // right < left
  m_bitmap->Clip = {10, 10, 20, 20};
  m_bitmap->FillArea(0, 0, kInk, 5, 5);  // entirely outside the clip
  m_bitmap->FillArea(25, 0, kInk, 40, 48);
  for (int y = 0; y < 40; ++y) EXPECT_EQ(Row(y, 48), std::string(48, '.')) << y;

  // The area covers columns 8 to 10 and rows 8 to 11. Inside the clip, column 10 with rows 10 and
  // 11 is left.
  m_bitmap->FillArea(8, 8, kInk, 12, 11);  // clipped to 10,10 .. 11,12
  EXPECT_EQ(Row(10), "..........#.....");
  EXPECT_EQ(Row(11), "..........#.....");
  EXPECT_EQ(Row(12), "................");

  // A clip beyond the bitmap does not let writes leave it.
  m_bitmap->Clip = {-100, -100, 1000, 1000};
  m_bitmap->FillArea(-5, -5, kInk, 1, 2);
  // Of the area from -5 to 2 across and -5 to 1 down, just two pixels of row 0 lie in the bitmap.
  EXPECT_EQ(Row(0), "##..............");

  m_bitmap->ResetClip();
  m_bitmap->SetPixel(-1, 0, kInk);
  // The column just past the right edge has to be rejected. Computed as a plain offset, it could
  // land in a neighbouring row of the pixel memory.
  m_bitmap->SetPixel(m_bitmap->Width(), 0, kInk);
  m_bitmap->SetPixel(0, m_bitmap->Height(), kInk);
  EXPECT_EQ(Row(0, 48), "##" + std::string(46, '.'));
  EXPECT_EQ(m_bitmap->Dib().PixelColor(47, 0), 0xFFFFFFu);
  // SetPixel ignores the clip.
  m_bitmap->Clip = {0, 0, 1, 1};
  m_bitmap->SetPixel(5, 1, kInk);
  EXPECT_EQ(Row(1), ".....#..........");

  m_bitmap->ResetClip();
  m_bitmap->FrameArea(2, 3, kInk, 7, 8);
  // The frame spans columns 2 to 7 and rows 3 to 6, so the right edge 8 and the bottom edge 7 stay
  // free.
  EXPECT_EQ(Row(3), "..######........");
  EXPECT_EQ(Row(4), "..#....#........");
  EXPECT_EQ(Row(6), "..######........");
  FrameWidth = 2;
  m_bitmap->DrawThickFrame({10, 0, 16, 6}, kInk);
  // With FrameWidth 2 the first two rows are solid, and row 2 shows the two sides, each two pixels
  // wide.
  EXPECT_EQ(Row(2).substr(10), "##..##");
  EXPECT_EQ(Row(1).substr(10), "######");
}

TEST_F(ServiceBitmapTest, DashPatternsAndClip) {
  // Dashes and gaps both grow with FrameWidth: pattern 3 repeats after 8 pixels at width 1 and
  // after 16 at width 2.
  const struct {
    int pattern;
    int frameWidth;
    const char* pixels;
  } cases[] = {
      {0, 1, "#.#.#.#.#.#.#.#."}, {1, 1, "#..#..#..#..#..#"}, {2, 1, "#....#....#....#"},
      {3, 1, "#..#....#..#...."}, {4, 1, "##.##...##.##..."}, {0, 2, "##..##..##..##.."},
      {3, 2, "##....##........"},
  };
  int y = 0;
  for (const auto& c : cases) {
    FrameWidth = c.frameWidth;
    m_bitmap->DashHLine(0, 15, c.pattern, kInk, y);
    for (int row = y; row < y + c.frameWidth; ++row) EXPECT_EQ(Row(row), c.pixels) << c.pattern << "/" << c.frameWidth;
    // Columns from 20 on lie outside the 16 pixels that Row reads, and y moves on by the line's
    // thickness, so the cases do not overlap.
    m_bitmap->DashVLine(20 + y, 0, c.pattern, kInk, 15);
    EXPECT_EQ(Column(20 + y), c.pixels) << c.pattern << "/" << c.frameWidth;
    y += c.frameWidth;
  }
  FrameWidth = 1;
  // The pattern starts at x1 whatever the clip cuts; the clip's right edge ends the line.
  m_bitmap->Clip = {3, 20, 10, 25};
  m_bitmap->DashHLine(0, 30, 4, kInk, 20);
  // Pattern 4 counted from 0 has ink at 0, 1, 3, 4, 8 and 9. The clip from 3 to 10 leaves 3, 4, 8
  // and 9.
  EXPECT_EQ(Row(20), "...##...##......");
  m_bitmap->DashHLine(10, 30, 0, kInk, 21);  // starts at the clip's right
  m_bitmap->DashHLine(0, 2, 0, kInk, 22);    // ends left of it
  m_bitmap->DashHLine(0, 15, 0, kInk, 25);   // below it
  EXPECT_EQ(Row(21), std::string(16, '.'));
  EXPECT_EQ(Row(22), std::string(16, '.'));
  EXPECT_EQ(Row(25), std::string(16, '.'));
}

TEST_F(ServiceBitmapTest, InterfaceMetricsFollowTheScreen) {
  EXPECT_EQ(FrameWidth, 1);
  EXPECT_EQ(HandleSize, 15);
  ScaleInterfaceMetrics(192);
  EXPECT_EQ(FrameWidth, 2);
  EXPECT_EQ(DoubleFrameWidth, 4);
  EXPECT_EQ(HandleSize, 30);
  ScaleInterfaceMetrics(120);
  EXPECT_EQ(FrameWidth, 1);
  // 15 x 120 / 96 = 18.75 is cut to 18, not rounded up.
  EXPECT_EQ(HandleSize, 18);
}

TEST_F(ServiceBitmapTest, DottedLinesOnTheCanvas) {
  DrawDottedHLine(m_bitmap->DC(), 0, 12, kInk, 2);
  // Dots come every 5 pixels from the start: 0, 5 and 10 within the range up to 12.
  EXPECT_EQ(Row(2), "#....#....#.....");
  DrawDottedVLine(m_bitmap->DC(), 15, 0, kInk, 7);
  EXPECT_EQ(Column(15, 8), "#....#..");
  FrameWidth = 2;
  DrawDottedHLine(m_bitmap->DC(), 1, 7, kInk, 4);
  EXPECT_EQ(Row(4), ".#....#.........");
  // The wider frame makes the dots two rows high but leaves them one pixel wide. The ink in column
  // 15 is the second dot of the vertical line drawn before.
  EXPECT_EQ(Row(5), ".#....#........#");
}
