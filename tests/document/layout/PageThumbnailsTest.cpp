#include "document/layout/PageThumbnails.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/ColorManager.h"
#include "base/FormatProps.h"
#include "base/ScreenMeasures.h"
#include "platform/Bitmap.h"
#include "platform/PainterCanvas.h"
#include "platform/RecordingCanvas.h"

namespace {

using platform::TRect;

// The default palette's entries the thumbnails use.
uint32_t Entry(int entry) { return ColorManager().GetDefaultPalette().PaintColor(entry); }
constexpr int kText = 0;
constexpr int kPaper = 3;
constexpr int kFrame = 6;
constexpr int kUnaffected = 7;

struct TFill {
  TRect rect;
  uint32_t color = 0;
};

// The FillRect calls of a recording, in order.
std::vector<TFill> Fills(const platform::TRecordingCanvas& canvas) {
  std::vector<TFill> fills;
  for (const std::string& line : canvas.LinesOf("FillRect")) {
    TFill fill;
    unsigned red = 0, green = 0, blue = 0;
    if (std::sscanf(line.c_str(), "FillRect %d,%d,%d,%d #%2x%2x%2x", &fill.rect.left, &fill.rect.top, &fill.rect.right,
                    &fill.rect.bottom, &red, &green, &blue) == 7) {
      fill.color = red | green << 8 | blue << 16;
      fills.push_back(fill);
    }
  }
  return fills;
}

std::vector<TRect> RectsOf(const std::vector<TFill>& fills, uint32_t color) {
  std::vector<TRect> rects;
  for (const TFill& fill : fills)
    if (fill.color == color) rects.push_back(fill.rect);
  return rects;
}

// Text lines are one pixel high; the page-number mark is 2 x 3 pixels.
std::vector<TRect> TextLines(const std::vector<TFill>& fills, uint32_t color) {
  std::vector<TRect> lines = RectsOf(fills, color);
  std::erase_if(lines, [](const TRect& r) { return r.Height() != 1; });
  return lines;
}

TPageSettings Letter(int32_t left, int32_t right, uint8_t mirror) {
  TPageSettings page;
  page.pageWidth = 12240;
  page.pageHeight = 15840;
  page.marginLeft = left;
  page.marginRight = right;
  page.marginTop = 1440;
  page.marginBottom = 1440;
  page.mirrorMargins = mirror;
  return page;
}

class PageThumbnailsTest : public testing::Test {
 protected:
  std::vector<TFill> Record(const TPagePreview& preview, int32_t width, int32_t height) {
    platform::TRecordingCanvas canvas;
    PaintPreviewPages(canvas, width, height, preview);
    return Fills(canvas);
  }
  void SetUp() override { ScreenDpi = 96; }
};

// Letter at 200 x 150 with mirrored margins: 139 twips a pixel, pages of 88 x 113 pixels.
TEST_F(PageThumbnailsTest, MirroredMarginsShowFacingPagesWithExchangedMargins) {
  TPagePreview preview;
  preview.page = Letter(2880, 720, 1);
  const std::vector<TFill> fills = Record(preview, 200, 150);
  const std::vector<TRect> papers = RectsOf(fills, Entry(kPaper));
  ASSERT_EQ(papers.size(), 2u);
  EXPECT_EQ(papers[0], (TRect{9, 18, 97, 131}));
  EXPECT_EQ(papers[1], (TRect{102, 18, 190, 131}));  // 5 pixels to the right of the first
  // The text of the left-hand page keeps the narrow margin on the left, the right-hand page on
  // the right.
  auto extent = [&](const TRect& paper) {
    TRect text{INT32_MAX, INT32_MAX, 0, 0};
    for (const TRect& line : TextLines(fills, Entry(kText)))
      if (line.left >= paper.left && line.right <= paper.right) {
        text.left = std::min(text.left, line.left);
        text.top = std::min(text.top, line.top);
        text.right = std::max(text.right, line.right);
        text.bottom = std::max(text.bottom, line.bottom);
      }
    return text;
  };
  EXPECT_EQ(extent(papers[0]), (TRect{14, 28, 76, 121}));
  EXPECT_EQ(extent(papers[1]), (TRect{122, 28, 184, 121}));

  preview.columns = &DefaultSectionFormat();  // columns show one page
  EXPECT_EQ(RectsOf(Record(preview, 200, 150), Entry(kPaper)).size(), 1u);
}

TEST_F(PageThumbnailsTest, PageNumbersSitOnTheSidesTheAlignmentNames) {
  struct Case {
    TPageNumberAlignment alignment;
    TPageNumberPosition position;
    uint8_t mirror;
    std::vector<TRect> marks;
  } cases[] = {
      {TPageNumberAlignment::Outside, TPageNumberPosition::Bottom, 1, {{14, 125, 16, 128}, {183, 125, 185, 128}}},
      {TPageNumberAlignment::Inside, TPageNumberPosition::Bottom, 1, {{75, 125, 77, 128}, {122, 125, 124, 128}}},
      {TPageNumberAlignment::Outside, TPageNumberPosition::Top, 1, {{14, 21, 16, 24}, {183, 21, 185, 24}}},
      // One page counts as a left-hand page: 121 twips a pixel, the page at 49, 10, 101 x 130.
      {TPageNumberAlignment::Outside, TPageNumberPosition::Bottom, 0, {{72, 133, 74, 136}}},
      {TPageNumberAlignment::Center, TPageNumberPosition::Bottom, 0, {{107, 133, 109, 136}}},
  };
  for (const Case& c : cases) {
    TPagePreview preview;
    preview.page = Letter(2880, 720, c.mirror);
    const TPageNumberPreview numbers{c.position, c.alignment};
    preview.pageNumbers = &numbers;
    std::vector<TRect> marks = RectsOf(Record(preview, 200, 150), Entry(kText));
    std::erase_if(marks, [](const TRect& r) { return r.Height() != 3; });
    EXPECT_EQ(marks, c.marks) << static_cast<int>(c.alignment) << " " << static_cast<int>(c.position);
  }
}

// Letter with inch margins at 200 x 150: 121 twips a pixel, text 60..138 from y 21, 107 high.
TEST_F(PageThumbnailsTest, ThisPointForwardShowsTheTopFifthUnchangedAndTheRestInColumns) {
  TSectionFormat columns = DefaultSectionFormat();
  columns.columnCount = 2;
  columns.lineBetween = 1;
  TPagePreview preview;
  preview.page = Letter(1440, 1440, 0);
  preview.columns = &columns;
  preview.applyTo = TPreviewApplyTo::ThisPointForward;
  const std::vector<TFill> fills = Record(preview, 200, 150);

  const std::vector<TRect> unaffected = TextLines(fills, Entry(kUnaffected));
  ASSERT_FALSE(unaffected.empty());
  for (const TRect& line : unaffected) {
    EXPECT_TRUE(line.top >= 21 && line.top < 44) << line.top;
    EXPECT_EQ(line.left, 60);
  }
  EXPECT_EQ(unaffected[0].right, 138);  // one column across the text
  EXPECT_EQ(unaffected[2].right, 132);  // every third line ends a paragraph

  const std::vector<TRect> affected = TextLines(fills, Entry(kText));
  ASSERT_FALSE(affected.empty());
  for (const TRect& line : affected) {
    EXPECT_TRUE(line.top >= 46 && line.top < 127) << line.top;
    EXPECT_TRUE((line.left == 60 && line.right == 95) || (line.left == 101 && line.right == 136))
        << line.left << ".." << line.right;
  }
  std::vector<TRect> separators = RectsOf(fills, Entry(kText));
  std::erase_if(separators, [](const TRect& r) { return r.Width() != 1; });
  EXPECT_EQ(separators, (std::vector<TRect>{{98, 46, 99, 127}}));

  preview.applyTo = TPreviewApplyTo::SelectedText;  // the bottom fifth unchanged too
  const std::vector<TRect> below = TextLines(Record(preview, 200, 150), Entry(kUnaffected));
  EXPECT_TRUE(std::ranges::any_of(below, [](const TRect& r) { return r.top >= 104; }));
}

// A 13680 x 5940 envelope at 200 x 120: 76 twips a pixel, the envelope at 10, 21, 180 x 78.
TEST_F(PageThumbnailsTest, EnvelopeAddressesAndStamp) {
  TPagePreview preview;
  preview.page = Letter(0, 0, 0);
  preview.page.pageWidth = 13680;
  preview.page.pageHeight = 5940;
  preview.page.marginTop = preview.page.marginBottom = 0;
  TEnvelopePreview envelope{.deliveryX = 4000, .deliveryY = 5000, .returnX = 1000, .returnY = 1000};
  preview.envelope = &envelope;
  auto lineStarts = [](const std::vector<TFill>& fills, int32_t left) {
    return std::ranges::count_if(TextLines(fills, Entry(kText)), [&](const TRect& r) { return r.left == left; });
  };
  std::vector<TFill> fills = Record(preview, 200, 120);
  EXPECT_EQ(lineStarts(fills, 83), 9);  // delivery: every third row of a third of the height
  EXPECT_EQ(lineStarts(fills, 29), 6);  // return: every other row of a seventh
  EXPECT_EQ(TextLines(fills, Entry(kText))[0], (TRect{29, 29, 74, 30}));
  const std::vector<TRect> all = RectsOf(fills, Entry(kText));
  EXPECT_EQ(all.back(), (TRect{165, 24, 181, 40}));  // the stamp

  envelope.omitReturn = true;
  EXPECT_EQ(lineStarts(Record(preview, 200, 120), 29), 0);
}

TEST_F(PageThumbnailsTest, ThePictureOnTheCanvas) {
  const uint32_t background = 0x336699;
  platform::TBitmap target;
  ASSERT_TRUE(target.SetSize(220, 170, platform::TPixelFormat::Bits24));
  target.Fill(0);
  TPagePreview preview;
  preview.page = Letter(1440, 1440, 0);
  preview.frame = true;
  preview.background = background;
  {
    platform::TPainterCanvas canvas(target);
    PaintPagePreview(canvas, {10, 10, 210, 160}, preview);
  }
  EXPECT_EQ(target.PixelColor(5, 5), 0u);               // outside the rectangle
  EXPECT_EQ(target.PixelColor(12, 12), background);     // the dialog's colour around the page
  EXPECT_EQ(target.PixelColor(10 + 49, 10 + 10), Entry(kPaper));  // the paper's top left corner
  EXPECT_EQ(target.PixelColor(10 + 48, 10 + 9), Entry(kFrame));   // the frame one pixel outside
  EXPECT_EQ(target.PixelColor(10 + 60, 10 + 21), Entry(kText));   // the first text line

  // A mixed margin leaves only the background.
  preview.page.marginLeft = kUnsetProp;
  platform::TRecordingCanvas recording;
  PaintPagePreview(recording, {0, 0, 200, 150}, preview);
  EXPECT_EQ(recording.Lines().size(), 1u);  // the bitmap copied, nothing drawn on it
  target.Fill(0);
  {
    platform::TPainterCanvas canvas(target);
    PaintPagePreview(canvas, {10, 10, 210, 160}, preview);
  }
  for (int y = 10; y < 160; y += 7)
    for (int x = 10; x < 210; x += 7) ASSERT_EQ(target.PixelColor(x, y), background) << x << "," << y;
}

}  // namespace
