/*
 * Carries pixels between TBitmap and QImage, sharing memory where the layouts agree and copying
 * where they do not. A shared image does not own its pixels, so the bitmap must outlive it and
 * keep its buffer in place. BitmapImageView serves reading and covers palettes and transparency,
 * BitmapPaintImage serves drawing into the bitmap, and BitmapFromImage makes a full copy that is
 * independent of the image.
 */
#include "platform/QtBitmap.h"

#include <cstring>

namespace platform {

namespace {

// The table gets its full length even when the palette is shorter, with black for the missing
// entries, so that each possible pixel index has a colour.
QList<QRgb> ColorTable(const TBitmap& bitmap, int entries) {
  QList<QRgb> table;
  for (int i = 0; i < entries; ++i) {
    if (static_cast<size_t>(i) < bitmap.Palette().size()) {
      const TPaletteEntry& entry = bitmap.Palette()[static_cast<size_t>(i)];
      table.append(qRgb(entry.red, entry.green, entry.blue));
    } else {
      table.append(qRgb(0, 0, 0));
    }
  }
  return table;
}

QImage WithTransparency(const TBitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
  if (image.isNull()) return image;
  const uint32_t key = bitmap.TransparentColor();
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) {
      const uint32_t color = bitmap.PixelColor(x, y);
      // The key colour wins over stored alpha: a matching pixel becomes fully transparent whatever
      // its fourth byte says. Without an alpha channel the others are opaque.
      const int alpha = color == key ? 0 : bitmap.HasAlpha() ? bitmap.ScanLine(y)[4 * x + 3] : 255;
      // PixelColor holds red in the low byte and blue in the third, while QRgb has them the other
      // way round: 0x0000FF becomes opaque red, 0xFFFF0000.
      out[x] = qRgba(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                     static_cast<int>((color >> 16) & 0xFF), alpha);
    }
  }
  return image;
}

}  // namespace

QImage BitmapImageView(const TBitmap& bitmap) {
  if (bitmap.IsEmpty()) return QImage();
  // This comes before the choice by format because a key colour can occur in each of them and
  // needs an alpha value per pixel.
  if (bitmap.Transparent()) return WithTransparency(bitmap);
  const auto bytesPerLine = static_cast<qsizetype>(bitmap.RowBytes());
  switch (bitmap.Format()) {
    case TPixelFormat::Bits32:
      return QImage(bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(), bytesPerLine,
                    bitmap.HasAlpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    case TPixelFormat::Bits24:
      // BGR888 has blue first in memory.
      return QImage(bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(), bytesPerLine, QImage::Format_BGR888);
    case TPixelFormat::Bits8: {
      QImage image(bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(), bytesPerLine, QImage::Format_Indexed8);
      image.setColorTable(ColorTable(bitmap, 256));
      return image;
    }
    case TPixelFormat::Bits1: {
      QImage image(bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(), bytesPerLine, QImage::Format_Mono);
      image.setColorTable(ColorTable(bitmap, 2));
      return image;
    }
    case TPixelFormat::Bits4: {
      // Qt has no 4-bit format, so each index is widened to a byte of its own; the 16 colours
      // still come from the palette.
      QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_Indexed8);
      if (image.isNull()) return image;
      image.setColorTable(ColorTable(bitmap, 16));
      for (int y = 0; y < bitmap.Height(); ++y) {
        uchar* out = image.scanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) out[x] = PaletteIndexAt(bitmap.ScanLine(y), x, 4);
      }
      return image;
    }
  }
  return QImage();
}

QImage BitmapPaintImage(TBitmap& bitmap) {
  if (bitmap.IsEmpty()) return QImage();
  const auto bytesPerLine = static_cast<qsizetype>(bitmap.RowBytes());
  // Alpha is left out even when the bitmap has it, and palette formats fall through to a null
  // image.
  if (bitmap.Format() == TPixelFormat::Bits32)
    return QImage(bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(), bytesPerLine, QImage::Format_RGB32);
  if (bitmap.Format() == TPixelFormat::Bits24)
    return QImage(bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(), bytesPerLine, QImage::Format_BGR888);
  return QImage();
}

bool BitmapFromImage(const QImage& image, TBitmap& bitmap) {
  if (image.isNull()) return false;
  const bool alpha = image.hasAlphaChannel();
  // Converting first leaves just two layouts to copy, both matching the bitmap's. ARGB32 is not
  // premultiplied, so colours stay unscaled by alpha.
  const QImage converted = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_BGR888);
  if (converted.isNull()) return false;
  if (!bitmap.SetSize(converted.width(), converted.height(), alpha ? TPixelFormat::Bits32 : TPixelFormat::Bits24))
    return false;
  bitmap.SetHasAlpha(alpha);
  // Only the pixels of a row are copied, since row padding may differ: 5 pixels at 24 bits are 15
  // bytes, while Qt pads its row to 16.
  const size_t rowBytes = static_cast<size_t>(converted.width()) * (alpha ? 4 : 3);
  for (int y = 0; y < converted.height(); ++y) std::memcpy(bitmap.ScanLine(y), converted.constScanLine(y), rowBytes);
  return true;
}

}  // namespace platform
