/*
 * Turns bitmaps into palette bitmaps, either exactly or with loss, and rotates them. The exact
 * path takes a 24-bit copy, collects its distinct colours in a sorted list and uses each colour's
 * position there as its palette index. The lossy path gets a fixed or quantised palette and lets
 * the ditherer choose the index of each pixel. Functions that change the caller's bitmap build the
 * result separately and move it in at the end.
 */
#include "base/ColorReduction.h"

#include <algorithm>

#include "base/ColorQuantizer.h"
#include "base/Ditherer.h"
#include "base/ShellServices.h"

bool NoFourBitPalettes = false;

namespace {

constexpr size_t kMaxPaletteColors = 256;
constexpr uint32_t kWhitePixel = 0xFFFFFF;

// Swaps red and blue between the two layouts: the colour value 0x0000FF, pure red, becomes the
// pixel value 0xFF0000.
uint32_t PixelOfColor(uint32_t color) { return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF); }

uint32_t PixelAt(const uint8_t* row, int x) {
  return (uint32_t{row[3 * x + 2]} << 16) | (uint32_t{row[3 * x + 1]} << 8) | row[3 * x];
}

// Inserting at the lower bound keeps the list sorted and free of duplicates, which the index
// search in ConvertToPalettedBitmap relies on.
void AddColor(TColorList& list, uint32_t pixel) {
  const auto it = std::lower_bound(list.begin(), list.end(), pixel);
  if (it == list.end() || *it != pixel) list.insert(it, pixel);
}

platform::TBitmap As24Bits(const platform::TBitmap& bitmap) {
  platform::TBitmap copy = bitmap;
  copy.ConvertTo(platform::TPixelFormat::Bits24);
  return copy;
}

}  // namespace

// The list is not cleared first, so colours it already holds stay and count towards the limit.
void CollectBitmapColors(const platform::TBitmap& bitmap, TColorList& list) {
  for (int y = bitmap.Height() - 1; y >= 0; --y) {
    const uint8_t* row = bitmap.ScanLine(y);
    // The start value is outside the 24-bit range, so the first pixel of a row is always looked
    // up.
    uint32_t last = 0xFFFFFFFF;  // runs of one colour are looked up once
    for (int x = 0; x < bitmap.Width(); ++x) {
      const uint32_t pixel = bitmap.Format() == platform::TPixelFormat::Bits24 ? PixelAt(row, x) : PixelOfColor(bitmap.PixelColor(x, y));
      if (pixel == last) continue;
      last = pixel;
      AddColor(list, pixel);
    }
    if (list.size() > kMaxPaletteColors) break;
  }
  if (bitmap.Transparent()) AddColor(list, kWhitePixel);
}

int ConvertToPalettedBitmap(platform::TBitmap& bitmap) {
  platform::TBitmap source = As24Bits(bitmap);
  TColorList colors;
  CollectBitmapColors(source, colors);
  if (colors.size() > kMaxPaletteColors) {
    bitmap = std::move(source);
    return 0;
  }
  // 8 bits for 3..16 colours: pad with the lowest values not yet present.
  if (NoFourBitPalettes && colors.size() >= 3 && colors.size() <= 16) {
    // Values already present add nothing, so the loop runs until there are 17 distinct ones: 0, 5
    // and 9 grow to 0 through 16. Seventeen colours no longer fit 4 bits, so 8 are chosen below.
    for (uint32_t value = 0; colors.size() < 17; ++value) AddColor(colors, value);
  }
  // The number is cast to TPixelFormat, so that type's values must equal the bit counts.
  const int bits = colors.size() <= 2 ? 1 : colors.size() <= 16 ? 4 : 8;
  platform::TBitmap result;
  if (!result.SetSize(source.Width(), source.Height(), static_cast<platform::TPixelFormat>(bits))) return 0;
  result.Palette().assign(size_t{1} << bits, platform::TPaletteEntry{});
  for (size_t i = 0; i < colors.size(); ++i)
    result.Palette()[i] = {static_cast<uint8_t>(colors[i] >> 16), static_cast<uint8_t>(colors[i] >> 8), static_cast<uint8_t>(colors[i])};
  const bool transparent = bitmap.Transparent();
  const uint32_t transparentPixel = PixelOfColor(bitmap.TransparentColor());
  // The lower bound yields a position even for a value that is absent, so every pixel passed in
  // must be in the list. That is why the census adds white for a transparent bitmap.
  auto indexOf = [&](uint32_t pixel) {
    return static_cast<uint8_t>(std::lower_bound(colors.begin(), colors.end(), pixel) - colors.begin());
  };
  for (int y = 0; y < source.Height(); ++y) {
    const uint8_t* in = source.ScanLine(y);
    uint8_t* out = result.ScanLine(y);
    for (int x = 0; x < source.Width(); ++x) {
      uint32_t pixel = PixelAt(in, x);
      if (transparent && pixel == transparentPixel) pixel = kWhitePixel;
      platform::SetPaletteIndexAt(out, x, bits, indexOf(pixel));
    }
  }
  const int count = static_cast<int>(colors.size());
  bitmap = std::move(result);
  return count;
}

platform::TBitmap ReduceBitmapColors(const platform::TBitmap& bitmap, int level, bool showProgress) {
  // Clamping keeps the palette between 2 and 256 entries, so an index fits one byte. Level 4 gives
  // 32 colours and level 5 gives 64, the first size with diffusion.
  level = std::clamp(level, 0, 7);
  const int colors = 1 << (level + 1);
  const platform::TBitmap source = As24Bits(bitmap);
  std::vector<platform::TPaletteEntry> palette;
  if (level == 0) {
    palette = {{0, 0, 0}, {255, 255, 255}};
  } else {
    TColorQuantizer quantizer(colors);
    quantizer.AddBitmap(source);
    palette = quantizer.GetPalette(colors);
  }
  TColorLookup lookup(palette);
  // Small palettes look better without diffusion: it only adds noise to flat areas.
  TDitherer ditherer(source.Width(), level <= 4, lookup);
  platform::TBitmap result;
  if (!result.SetSize(source.Width(), source.Height(), platform::TPixelFormat::Bits8)) return result;
  result.Palette() = palette;
  for (int y = 0; y < source.Height(); ++y) {
    const uint8_t* in = source.ScanLine(y);
    uint8_t* out = result.ScanLine(y);
    for (int i = 0; i < source.Width(); ++i) {
      // The ditherer decides which column comes next and i only counts the pixels, so input and
      // output must both use x.
      const int x = ditherer.Column();
      out[x] = static_cast<uint8_t>(ditherer.DitherPixel(in[3 * x + 2], in[3 * x + 1], in[3 * x]));
    }
    ditherer.NextRow();
    if (showProgress) ShellServices().SetProgress(y + 1);
  }
  return result;
}

// Width and height change places. In a bitmap 3 wide and 2 high, pixel (0, 0) goes to (0, 2) and
// pixel (2, 1) to (1, 0). If the new bitmap cannot be sized, the old one stays as it was.
void RotateBitmapLeft(platform::TBitmap& bitmap) {
  platform::TBitmap result;
  if (!result.SetSize(bitmap.Height(), bitmap.Width(), bitmap.Format())) return;
  result.Palette() = bitmap.Palette();
  result.SetHasAlpha(bitmap.HasAlpha());
  result.SetTransparentColor(bitmap.Transparent(), bitmap.TransparentColor());
  const int bits = bitmap.BitsPerPixel();
  const int bytes = bits / 8;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* in = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      uint8_t* out = result.ScanLine(bitmap.Width() - 1 - x);
      // Below 8 bits several pixels share a byte, so they are moved by index rather than copied as
      // whole bytes.
      if (bits < 8) {
        platform::SetPaletteIndexAt(out, y, bits, platform::PaletteIndexAt(in, x, bits));
        continue;
      }
      std::copy(in + bytes * x, in + bytes * (x + 1), out + bytes * y);
    }
  }
  bitmap = std::move(result);
}
