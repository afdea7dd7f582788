#pragma once
// Feedback drawn by inversion (focus rectangles, dotted guide lines, inverted rectangles, XOR
// bitmaps such as the caret) over a window, the way the program draws it outside painting. Each
// top-level window keeps the shapes in a list and composes them after normal painting, so they
// survive repaints below them. Drawing a shape again erases it. Shapes are given in the
// coordinates of the window that draws them, clipped to it, and end with it.

#include <memory>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

class QWidget;

namespace platform::ui {

// The dotted outline of keyboard focus: every other pixel of the rectangle's outline inverted.
void DrawFocusRect(QWidget* window, const TRect& rect);
// A line of 1-pixel squares, three in every 8 pixels (at 0, 2 and 4), from `start` for `length`
// pixels to the right or down.
void DrawDottedLine(QWidget* window, TPoint start, int length, bool vertical);
// Every pixel of the rectangle inverted.
void InvertRect(QWidget* window, const TRect& rect);
// The bitmap's pixels combined with those below by exclusive or.
void XorBitmap(QWidget* window, TPoint topLeft, std::shared_ptr<const TBitmap> bitmap);
// How many shapes are drawn over the window's top-level window.
int OverlayShapeCount(QWidget* window);

}  // namespace platform::ui
