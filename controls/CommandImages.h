#pragma once
// The images of command-bar buttons: a command's image index and the drawing of an image into
// a button's cell. A small set of drawn glyphs (separator, arrows) and a plain placeholder serve
// until the toolbar image strip is bound here.

#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

// The image of the command; 0 is the blank image, -1 a command without one.
int CommandImageIndex(int32_t command);
// Draws the image into the cell of the bitmap (its left part, width by height).
void DrawCommandImage(int imageIndex, platform::TBitmap& target, const platform::TRect& cell);
