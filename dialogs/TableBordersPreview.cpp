/*
 * Draws the sample table of the Borders page into a bitmap from the model's edge summaries. The
 * model is given the table's corners first, because the hit strips this yields decide later which
 * inside edges exist and where the tint goes. Gridlines, borders, tint and frame then follow in
 * that order, each painted over the ones before.
 */
#include "dialogs/TableBordersPreview.h"

#include <algorithm>
#include <array>

#include "base/Colors.h"
#include "base/ScreenMeasures.h"
#include "dialogs/TableBordersModel.h"
#include "platform/PainterCanvas.h"

namespace {

constexpr uint32_t kGridlineColor = 0xC0C0C0;

bool IsPaintable(uint32_t color) { return (color & 0xFF000000u) == 0; }

// A half-open range: the none style and whatever lies above it count as no border, so such an edge
// gets a gridline instead.
bool Drawn(const TBorder& border) { return border.style >= kBorderStyleSingle && border.style < kBorderStyleNone; }

}  // namespace

void PaintTableBordersPreview(platform::TBitmap& picture, TTableBordersModel& model, const TBorderPreviewColors& colors) {
  if (picture.IsEmpty()) return;
  const platform::TPoint topLeft = BorderPreviewTopLeft();
  const platform::TPoint bottomRight = BorderPreviewBottomRight(picture.Width(), picture.Height());
  model.PlaceTable(topLeft, bottomRight);
  {
    platform::TPainterCanvas canvas(picture);
    canvas.FillRect({0, 0, picture.Width(), picture.Height()}, colors.window);
    const int32_t x0 = topLeft.x, y0 = topLeft.y, x1 = bottomRight.x, y1 = bottomRight.y;
    const int32_t middleX = (x0 + x1) / 2, middleY = (y0 + y1) / 2;
    using TLine = std::array<platform::TPoint, 2>;
    const std::array<TLine, kTableEdges> lines = {{
        {{{x0, y0}, {x0, y1}}},
        {{{x0, y0}, {x1, y0}}},
        {{{x1, y0}, {x1, y1}}},
        {{{x0, y1}, {x1, y1}}},
        {{{x0, middleY}, {x1, middleY}}},
        {{{middleX, y0}, {middleX, y1}}},
    }};
    const TEdgeSummaries& summaries = model.Summaries();
    // Gridlines first, so that a border drawn over them hides them.
    for (int edge = 0; edge < kTableEdges; ++edge) {
      // An inside edge without a hit strip is not part of the current layout; the four outside
      // edges are drawn regardless.
      if (edge >= teInsideH && !model.HasHitRect(edge)) continue;
      if (Drawn(summaries[static_cast<size_t>(edge)])) continue;
      canvas.SetPen({kGridlineColor, 1});
      canvas.Polyline(lines[static_cast<size_t>(edge)]);
    }
    for (int edge = 0; edge < kTableEdges; ++edge) {
      const TBorder& border = summaries[static_cast<size_t>(edge)];
      if (!Drawn(border) || (edge >= teInsideH && !model.HasHitRect(edge))) continue;
      // At least one pixel, since a thin width could convert to 0. A colour with its top byte set
      // is drawn black.
      canvas.SetPen({IsPaintable(border.color) ? border.color : kColorBlack, std::max(1, TwipsToPixels(border.width))});
      canvas.Polyline(lines[static_cast<size_t>(edge)]);
    }
  }
  // kNoEdge is 255 and would index past the six strips.
  if (model.HotEdge() != kNoEdge) TintRect(picture, model.HitRects()[model.HotEdge()], colors.highlight);
  platform::TPainterCanvas frame(picture);
  frame.FrameRect({0, 0, picture.Width(), picture.Height()}, colors.grayText);
}
