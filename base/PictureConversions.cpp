/*
 * Converts pictures between forms and serves interface glyphs cut from one shared strip. Both
 * metafile conversions go through RenderMetafileToBitmap; the opposite way wraps a bitmap in an
 * EMF, by a plain 24-bit copy where it has transparency. The strip is null until LoadSharedGlyphs
 * or the first GetSharedGlyph, and again after FreeSharedGlyphs, when the next glyph asked for
 * loads it anew.
 */
#include "base/PictureConversions.h"

#include <string>

#include "base/ColorReduction.h"
#include "base/PictureOptions.h"
#include "base/ScreenMeasures.h"
#include "platform/EmfWriter.h"
#include "platform/JpegCodec.h"
#include "platform/MetafilePlayer.h"
#include "platform/PainterCanvas.h"
#include "platform/PngCodec.h"
#include "resources/Resources.h"

namespace {

constexpr uint32_t kGlyphTransparentColor = 0x008080;
constexpr int kJpegQuality = 90;
constexpr int kNarrowGlyphs = 23;

std::unique_ptr<platform::TBitmap>& SharedGlyphStrip() {
  static std::unique_ptr<platform::TBitmap> strip;
  return strip;
}

platform::TBitmap LoadPictureResource(std::string_view type, std::string_view name) {
  const std::span<const uint8_t> bytes = FindResource(type, name);
  if (bytes.empty()) throw EResourceError("Resource " + std::string(name) + " not found");
  platform::TBitmap bitmap;
  const platform::TDecodeLimits limits = PictureDecodeLimits();
  const platform::TDecodeStatus status =
      type == "PNG" ? platform::DecodePng(bytes, limits, bitmap) : platform::DecodeJpeg(bytes, limits, bitmap);
  if (status != platform::TDecodeStatus::Ok) throw EResourceError("Resource " + std::string(name) + " is damaged");
  return bitmap;
}

// Multiplying before dividing keeps the fraction to the end, where it is cut off: at 144 dots per
// inch 16 gives 24 and 21 gives 31.
int ScreenScaled(int n) { return n * ScreenDpi / 96; }

}  // namespace

bool RenderMetafileToBitmap(const platform::TMetafile& metafile, platform::TBitmap& bitmap, int width, int height) {
  // Without a positive width the given height is dropped too, so the size comes wholly from the
  // frame. With a width but no height the bitmap is one row high.
  if (width <= 0) {
    width = metafile.FramePixelWidth();
    height = metafile.FramePixelHeight();
  }
  if (!bitmap.SetSize(width, std::max(height, 1), platform::TPixelFormat::Bits24)) return false;
  bitmap.Fill(0xFFFFFF);
  {
    // The inner block ends the canvas before ConvertToPalettedBitmap rewrites the pixels it draws
    // on.
    platform::TPainterCanvas canvas(bitmap);
    (void)platform::PlayMetafile(metafile, canvas, {0, 0, bitmap.Width(), bitmap.Height()}, PictureDecodeLimits());
  }
  ConvertToPalettedBitmap(bitmap);
  return true;
}

std::unique_ptr<platform::TBitmap> MetafileToBitmapHandle(const platform::TMetafile& metafile, int width, int height) {
  auto bitmap = std::make_unique<platform::TBitmap>();
  if (!RenderMetafileToBitmap(metafile, *bitmap, width, height)) return nullptr;
  return bitmap;
}

std::vector<uint8_t> LoadJpegFromMetafile(const platform::TMetafile& metafile, int width, int height) {
  platform::TBitmap bitmap;
  if (!RenderMetafileToBitmap(metafile, bitmap, width, height)) return {};
  return platform::EncodeJpeg(bitmap, kJpegQuality);
}

std::vector<uint8_t> BitmapToMetafileStream(const platform::TBitmap& bitmap) {
  if (!bitmap.Transparent() && !bitmap.HasAlpha()) return platform::WriteBitmapEmf(bitmap);
  platform::TBitmap opaque = bitmap;
  opaque.ConvertTo(platform::TPixelFormat::Bits24);
  if (bitmap.Transparent()) {
    for (int y = 0; y < opaque.Height(); ++y)
      for (int x = 0; x < opaque.Width(); ++x)
        if (opaque.PixelColor(x, y) == bitmap.TransparentColor()) opaque.SetPixelColor(x, y, 0xFFFFFF);
    opaque.SetTransparentColor(false, 0);
  }
  return platform::WriteBitmapEmf(opaque);
}

platform::TBitmap LoadPngResource(std::string_view name) { return LoadPictureResource("PNG", name); }

platform::TBitmap LoadJpegResource(std::string_view name) { return LoadPictureResource("JPEG", name); }

// The wide glyphs follow the 23 narrow ones without a gap: 16 * 23 = 368 is also 21 * 23 - 115, so
// glyph 23 starts where glyph 22 ends.
int SharedGlyphLeft(int index) { return index < kNarrowGlyphs ? 16 * index : 21 * index - 115; }

int SharedGlyphWidth(int index) { return index < kNarrowGlyphs ? 16 : 21; }

platform::TBitmap GetSharedGlyph(int index, uint32_t background) {
  if (!SharedGlyphStrip()) LoadSharedGlyphs();
  const platform::TBitmap& strip = *SharedGlyphStrip();
  const int width = SharedGlyphWidth(index);
  platform::TBitmap glyph;
  if (!glyph.SetSize(width, kSharedGlyphHeight, platform::TPixelFormat::Bits24)) return glyph;
  glyph.Fill(background);
  // A negative index starts at the strip's right edge, so the inner loop copies nothing and the
  // plain background comes back, as it does for an index past the last glyph.
  const int left = index >= 0 ? SharedGlyphLeft(index) : strip.Width();
  for (int y = 0; y < kSharedGlyphHeight && y < strip.Height(); ++y) {
    for (int x = 0; x < width && left + x < strip.Width(); ++x) {
      const uint32_t color = strip.PixelColor(left + x, y);
      if (color != kGlyphTransparentColor) glyph.SetPixelColor(x, y, color);
    }
  }
  if (ScreenDpi == 96) return glyph;
  // The glyph already lies on its background here, so smoothing blends its edges with that colour
  // and not with the transparent one.
  platform::TBitmap scaled;
  if (!scaled.SetSize(ScreenScaled(width), ScreenScaled(kSharedGlyphHeight), platform::TPixelFormat::Bits24)) return glyph;
  {
    platform::TPainterCanvas canvas(scaled);
    canvas.DrawBitmap({0, 0, scaled.Width(), scaled.Height()}, glyph, platform::TStretchMode::Smooth);
  }
  return scaled;
}

void LoadSharedGlyphs() {
  // The new strip is complete before it replaces the old one; if loading throws, the old one
  // stays.
  auto strip = std::make_unique<platform::TBitmap>(LoadPngResource("SHAREDGLYPHS"));
  strip->ConvertTo(platform::TPixelFormat::Bits24);
  SharedGlyphStrip() = std::move(strip);
}

void FreeSharedGlyphs() { SharedGlyphStrip().reset(); }

bool SharedGlyphsLoaded() { return SharedGlyphStrip() != nullptr; }
