#pragma once
// The automatic wrap outline of a picture: a contour that starts as the picture's rectangle and
// creeps inwards through background (light) areas until it rests on the figure, then simplified.

#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

// The outline's points in the shape's 0..21600 square, in contour order; empty when no more
// than two points are left (a picture that is all background).
std::vector<platform::TPoint> TraceWrapOutline(const platform::TBitmap& bitmap);
