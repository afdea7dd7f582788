/*
 * Clips pixel rectangles to the service bitmap and unites what is left with the caller's region,
 * so that the region gains no pixel outside the bitmap.
 */
#include "document/layout/PaintRegions.h"

#include <algorithm>

#include "base/ServiceBitmap.h"
#include "document/model/TemporaryShow.h"

namespace {

void AddOnBitmap(platform::TRegion& region, platform::TRect rect) {
  const TServiceBitmap& bitmap = ServiceBitmap();
  rect.left = std::max(rect.left, 0);
  rect.top = std::max(rect.top, 0);
  rect.right = std::min(rect.right, bitmap.Width());
  rect.bottom = std::min(rect.bottom, bitmap.Height());
  // On a bitmap 800 wide, a rectangle from 810 to 900 is clipped to 810 and 800 and adds nothing.
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  region.Unite(rect);
}

}  // namespace

void AddSelectionRect(TDoc& doc, platform::TRegion* region, const platform::TRect& rect) {
  if (!region) return;
  platform::TRect shown = rect;
  if (TemporaryShowHighlightGrown(doc)) {
    shown.left -= 2;
    shown.top -= 2;
    shown.right += 2;
    shown.bottom += 2;
  }
  AddOnBitmap(*region, shown);
}

void AddRepaintRect(platform::TRegion* region, const platform::TRect& rect) {
  if (region) AddOnBitmap(*region, rect);
}
