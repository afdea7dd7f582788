#pragma once
// The picture of the borders dialog's preview: two paragraphs' cells with the working borders
// and shading on the window colour, the hot border's rectangle tinted in the highlight colour,
// framed in the grey-text colour. The preview's cells stand 25 pixels in from every edge.

#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

class TBorderModel;

constexpr int kBorderPreviewMargin = 25;

struct TBorderPreviewColors {
  uint32_t window = 0xFFFFFF;
  uint32_t highlight = 0xD77800;
  uint32_t grayText = 0x6D6D6D;
};

// The cells' top-left and bottom-right corners in a picture of that size.
platform::TPoint BorderPreviewTopLeft();
platform::TPoint BorderPreviewBottomRight(int width, int height);

// Paints the whole picture; the model's hit rectangles and hot border are used as they stand.
void PaintBorderPreview(platform::TBitmap& picture, const TBorderModel& model, const TBorderPreviewColors& colors);

// White becomes the highlight colour and dark stays dark: each channel max(0, H - (255 - P) * 2 / 3).
uint32_t TintedPixel(uint32_t pixel, uint32_t highlight);
// Tints every pixel of the rectangle within the picture.
void TintRect(platform::TBitmap& picture, const platform::TRect& rect, uint32_t highlight);
