#pragma once
// Inside the platform only: TBitmap as a Qt image and back.

#include <QImage>

#include "platform/Bitmap.h"

namespace platform {

// An image over the bitmap's own pixels where Qt has the format (24 and 32 bits, 1 and 8 bits
// with their palette), else a converted copy. A transparent bitmap becomes a copy with alpha.
QImage BitmapImageView(const TBitmap& bitmap);
// A writable image over the pixels of a 24- or 32-bit bitmap (without alpha).
QImage BitmapPaintImage(TBitmap& bitmap);
// The image as a bitmap: 32 bits with alpha when the image has an alpha channel, else 24 bits.
[[nodiscard]] bool BitmapFromImage(const QImage& image, TBitmap& bitmap);

}  // namespace platform
