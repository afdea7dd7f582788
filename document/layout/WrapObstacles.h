#pragma once
// The rectangles a floating shape keeps the text of a box out of: its rectangle (or, for tight
// and through wrapping around a polygon of its own, the polygon's bands) widened by the wrap
// distances and opened towards the sides the text may not use.

#include <cstdint>
#include <vector>

#include "document/model/LayoutServices.h"
#include "platform/Geometry.h"

class TShape;

// Where the shape lies against the box, twips in the box's coordinates.
struct TShapeInBox {
  platform::TRect rect;    // the shape's placed rectangle
  platform::TRect extent;  // the rectangle widened to its wrap polygon
};

// Where the box's lines go: its width and the origin of its content (its left and top insets).
struct TWrapBoxFrame {
  int32_t boxWidth = 0;
  int32_t contentLeft = 0;
  int32_t contentTop = 0;
  int32_t pageWidth = 0;
};

// Appends the shape's obstacles, in content coordinates, when its widened extent meets the box
// (0 to the box width across, unlimited downwards); shapes that do not wrap add none.
void AddShapeObstacles(TShape& shape, const TShapeInBox& place, const TWrapBoxFrame& frame,
                       std::vector<TRect>& obstacles);
