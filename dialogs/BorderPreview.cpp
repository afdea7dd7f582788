/*
 * Draws the borders dialog's preview into a bitmap from the state of a TBorderModel.
 * PaintBorderPreview lays down window colour, shading, paragraph marks and border lines through a
 * canvas, then tints the hot rectangle pixel by pixel and adds the frame. The corner functions
 * also serve the widget that places the model's hit rectangles, so drawn lines and mouse areas
 * share one geometry.
 */
#include "dialogs/BorderPreview.h"

#include <algorithm>
#include <array>

#include "base/Colors.h"
#include "base/ScreenMeasures.h"
#include "dialogs/BordersDialogModel.h"
#include "platform/PainterCanvas.h"

namespace {

constexpr std::u16string_view kCellText = u"    \u00B6";
constexpr int kCellTextIndent = 4;

// With a highlight channel of 215, a pixel of 255 gives 215, 109 gives 215 - 97 = 118 and 0 gives
// 215 - 170 = 45. A highlight below 170 would go negative on black, hence the floor at 0.
uint8_t TintedChannel(uint8_t highlight, uint8_t pixel) {
  return static_cast<uint8_t>(std::max(0, highlight - (255 - pixel) * 2 / 3));
}

// A colour can be drawn when its top byte is zero, so kMixedShading (0x80000000) leaves the cells
// in the window colour.
bool IsPaintable(uint32_t color) { return (color & 0xFF000000u) == 0; }

}  // namespace

platform::TPoint BorderPreviewTopLeft() { return {kBorderPreviewMargin, kBorderPreviewMargin}; }

platform::TPoint BorderPreviewBottomRight(int width, int height) {
  return {width - kBorderPreviewMargin, height - kBorderPreviewMargin};
}

uint32_t TintedPixel(uint32_t pixel, uint32_t highlight) {
  return RgbColor(TintedChannel(RedOf(highlight), RedOf(pixel)), TintedChannel(GreenOf(highlight), GreenOf(pixel)),
                  TintedChannel(BlueOf(highlight), BlueOf(pixel)));
}

void TintRect(platform::TBitmap& picture, const platform::TRect& rect, uint32_t highlight) {
  for (int y = std::max(0, rect.top); y < std::min(picture.Height(), rect.bottom); ++y)
    for (int x = std::max(0, rect.left); x < std::min(picture.Width(), rect.right); ++x)
      picture.SetPixelColor(x, y, TintedPixel(picture.PixelColor(x, y), highlight));
}

void PaintBorderPreview(platform::TBitmap& picture, const TBorderModel& model, const TBorderPreviewColors& colors) {
  if (picture.IsEmpty()) return;
  {
    // This canvas ends with the block, before TintRect reads and writes the same pixels directly.
    platform::TPainterCanvas canvas(picture);
    const platform::TRect whole{0, 0, picture.Width(), picture.Height()};
    canvas.FillRect(whole, colors.window);
    const platform::TPoint topLeft = BorderPreviewTopLeft();
    const platform::TPoint bottomRight = BorderPreviewBottomRight(picture.Width(), picture.Height());
    const int32_t x0 = topLeft.x, y0 = topLeft.y, x1 = bottomRight.x, y1 = bottomRight.y;
    const int32_t middle = (y0 + y1) / 2;
    if (IsPaintable(model.Shading())) canvas.FillRect({x0, y0, x1, y1}, model.Shading());

    platform::TCanvasFont font;
    font.face.family = u"DejaVu Sans";
    font.face.pixelSize = 12;
    font.color = colors.grayText;
    canvas.SetFont(font);
    canvas.SetTextBackground(false, colors.window);
    for (const int32_t top : {y0, middle}) canvas.TextOut(x0 + kCellTextIndent, top + 2, kCellText);

    // The order must match the border indexes of the model's set, since b picks from both.
    const std::array<std::array<platform::TPoint, 2>, kBorderSides> lines = {{
        {{{x0, y0}, {x0, y1}}},
        {{{x0, y0}, {x1, y0}}},
        {{{x1, y0}, {x1, y1}}},
        {{{x0, y1}, {x1, y1}}},
        {{{x0, middle}, {x1, middle}}},
    }};
    for (size_t b = 0; b < lines.size(); ++b) {
      const TBorder& border = model.Set().borders[b];
      if (border.style <= 0 || border.style == kBorderStyleNone) continue;
      // A thin width may round to 0 pixels, so the pen is kept at 1 or more.
      canvas.SetPen({IsPaintable(border.color) ? border.color : kColorBlack, std::max(1, TwipsToPixels(border.width))});
      canvas.Polyline(lines[b]);
    }
  }
  if (const std::optional<int> hot = model.HotBorder())
    TintRect(picture, model.HitRects()[static_cast<size_t>(*hot)], colors.highlight);
  platform::TPainterCanvas frame(picture);
  frame.FrameRect({0, 0, picture.Width(), picture.Height()}, colors.grayText);
}
