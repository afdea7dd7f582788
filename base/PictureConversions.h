#pragma once
// Small picture services: metafiles rendered into bitmaps (and JPEG pictures), bitmaps wrapped as
// metafiles, pictures kept as program resources, and the shared strip of interface glyphs.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Metafile.h"

// A picture resource the program lacks.
class EResourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sizes the bitmap to width x height when a width is given, else to the metafile's frame in
// pixels of its reference device; fills it white, plays the metafile over it and rewrites it as
// a palette bitmap where its colours allow. False when the bitmap cannot be made.
[[nodiscard]] bool RenderMetafileToBitmap(const platform::TMetafile& metafile, platform::TBitmap& bitmap, int width = 0,
                                          int height = 0);
// The rendered bitmap, or none when rendering fails.
std::unique_ptr<platform::TBitmap> MetafileToBitmapHandle(const platform::TMetafile& metafile, int width = 0, int height = 0);
// The rendered bitmap as a JPEG picture's bytes; empty when rendering fails.
std::vector<uint8_t> LoadJpegFromMetafile(const platform::TMetafile& metafile, int width = 0, int height = 0);
// An enhanced metafile of the bitmap's size with the bitmap drawn at (0, 0); a transparent or
// alpha bitmap is laid over white first.
std::vector<uint8_t> BitmapToMetafileStream(const platform::TBitmap& bitmap);

// The pictures of type "PNG" and "JPEG" by name; EResourceError when there is none.
platform::TBitmap LoadPngResource(std::string_view name);
platform::TBitmap LoadJpegResource(std::string_view name);

// Glyphs of the strip "SHAREDGLYPHS": 0..22 are 16 pixels wide at x = 16 i, later ones 21
// pixels wide at x = 21 i - 115; all 16 high; the strip's colour 0x008080 is transparent.
constexpr int kSharedGlyphHeight = 16;
// The glyph of a language that a spell checker is installed for.
constexpr int kSharedGlyphSpellChecker = 13;
int SharedGlyphLeft(int index);
int SharedGlyphWidth(int index);
// A new bitmap of the glyph over the background colour, scaled smoothly when the screen is not
// at 96 dots per inch.
platform::TBitmap GetSharedGlyph(int index, uint32_t background);
// The strip is loaded with the drawing managers (or on first use) and freed with them.
void LoadSharedGlyphs();
void FreeSharedGlyphs();
bool SharedGlyphsLoaded();
