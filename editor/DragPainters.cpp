// Feedback shapes of the document window's drags.

#include "editor/DragPainters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

// Offers both ways to restore the ratio of width to height: the width that suits the given height,
// and the height that suits the given width. For 300 by 100 and ratio 2 these are 200 and 150,
// with a current ratio of 3. A zero ratio keeps the height, and a zero height gives a current
// ratio of 0, so neither divides by zero.
TProportionalSize ProportionalOutlineSize(int32_t width, int32_t height, float ratio) {
  TProportionalSize size;
  size.width = static_cast<int32_t>(std::nearbyint(static_cast<double>(height) * ratio));
  size.height = ratio != 0 ? static_cast<int32_t>(std::nearbyint(static_cast<double>(width) / ratio)) : height;
  size.currentRatio = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
  return size;
}

TDocForm::TDragFeedback PictureResizeOutline(const TDocForm& form, const platform::TRect& documentRect) {
  const platform::TPoint topLeft = form.DocumentToWindow({documentRect.left, documentRect.top});
  const platform::TPoint bottomRight = form.DocumentToWindow({documentRect.right, documentRect.bottom});
  return {TDocForm::TFeedbackKind::FocusRect, {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}};
}

// The right edge follows the pointer for each kind; Move shifts the left edge equally, which keeps
// the width.
platform::TRect DraggedTableRect(const platform::TRect& table, TTableDragKind kind, platform::TPoint grab,
                                 platform::TPoint current) {
  platform::TRect rect = table;
  const int32_t dx = current.x - grab.x;
  rect.right += dx;
  if (kind == TTableDragKind::Move) rect.left += dx;
  // Keeps the distance between the pointer and the bottom edge, so the edge does not jump at the
  // start: with the bottom at 200, a grab at 195 and the pointer now at 225, it lands at 230.
  if (kind == TTableDragKind::Resize) rect.bottom = current.y + (table.bottom - grab.y);
  return rect;
}

TDocForm::TDragFeedback TableDragOutline(const TDocForm& form, const platform::TRect& documentRect) {
  TDocForm::TDragFeedback outline = PictureResizeOutline(form, documentRect);
  // Widened after the conversion to window coordinates, so the margin is 2 window pixels at every
  // zoom.
  outline.rect = {outline.rect.left - 2, outline.rect.top - 2, outline.rect.right + 2, outline.rect.bottom + 2};
  return outline;
}

// The position is a y for a horizontal guide and an x for a vertical one. The last field must
// match the rectangle's long side, because ToggleDragFeedback takes the line's length from the
// height when it is true and from the width otherwise.
TDocForm::TDragFeedback TableBorderGuide(const TDocArea& area, int32_t position, bool horizontal) {
  if (horizontal) return {TDocForm::TFeedbackKind::DottedLine, {area.left, position, area.right, position + 1}, false};
  return {TDocForm::TFeedbackKind::DottedLine, {position, area.top, position + 1, area.bottom}, true};
}

// Draws an open chain of lines: the last point is not joined to the first unless the caller
// repeats it. With fewer than two points or nothing inside the area, the outline comes back
// without a bitmap.
TDocForm::TDragFeedback WrapPolygonOutline(const TDocArea& area, const std::vector<platform::TPoint>& points) {
  TDocForm::TDragFeedback outline{TDocForm::TFeedbackKind::XorBitmap, {}};
  if (points.size() < 2) return outline;
  // The lines' pixels inside the document area, white in a black bitmap: XOR inverts just them.
  platform::TRect bounds{points.front().x, points.front().y, points.front().x + 1, points.front().y + 1};
  // Right and bottom are exclusive, hence the 1 added to each point.
  for (const platform::TPoint& p : points)
    bounds = {std::min(bounds.left, p.x), std::min(bounds.top, p.y), std::max(bounds.right, p.x + 1), std::max(bounds.bottom, p.y + 1)};
  bounds = {std::max(bounds.left, area.left), std::max(bounds.top, area.top), std::min(bounds.right, area.right),
            std::min(bounds.bottom, area.bottom)};
  auto bitmap = std::make_shared<platform::TBitmap>();
  if (bounds.IsEmpty() || !bitmap->SetSize(bounds.Width(), bounds.Height(), platform::TPixelFormat::Bits24)) return outline;
  // Lines are walked at full length, even outside the area, so each pixel is tested against the
  // clipped bounds.
  const auto plot = [&](int32_t x, int32_t y) {
    if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom)
      bitmap->SetPixelColor(x - bounds.left, y - bounds.top, 0xFFFFFF);
  };
  for (size_t i = 1; i < points.size(); ++i) {
    platform::TPoint p = points[i - 1];
    const platform::TPoint q = points[i];
    // Bresenham's line with dy held negative. From (0,0) to (3,1) the error starts at 2 and the
    // pixels are (0,0), (1,0), (2,1) and (3,1).
    const int32_t dx = std::abs(q.x - p.x), dy = -std::abs(q.y - p.y);
    const int32_t sx = p.x < q.x ? 1 : -1, sy = p.y < q.y ? 1 : -1;
    for (int32_t error = dx + dy;;) {
      plot(p.x, p.y);
      // Tested after plotting, so the end point is drawn too. A corner shared by two lines is set
      // to white twice, which does not cancel it.
      if (p == q) break;
      const int32_t twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        p.x += sx;
      }
      if (twice <= dx) {
        error += dx;
        p.y += sy;
      }
    }
  }
  outline.rect = bounds;
  outline.bitmap = std::move(bitmap);
  return outline;
}
