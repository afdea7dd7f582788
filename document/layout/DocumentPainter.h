#pragma once
// Painting a document window: the desk and the visible pages into the shared off-screen bitmap
// (paginating pages about to be shown), the selection and the other highlights blended over
// them, the Spotlight's dimming, and the copy to the window, whole or only what a partial
// repaint touched.

#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

class TCompoundFragment;
class TDoc;

// Bits of the "Spotlight" setting.
namespace spotlight_flags {
constexpr uint16_t kBlur = 0x1;
constexpr uint16_t kDimLight = 0x2;
constexpr uint16_t kDimModerate = 0x4;
constexpr uint16_t kDimStrong = 0x8;
constexpr uint16_t kDimHeavy = 0x10;
constexpr uint16_t kDimming = 0x1E;
constexpr uint16_t kParagraph = 0x20;
constexpr uint16_t kCenter = 0x40;
constexpr uint16_t kNotChosen = 0x80;
constexpr uint16_t kHideCursor = 0x100;
}  // namespace spotlight_flags

// The Spotlight settings ("Spotlight", "SpotlightH"); ApplyViewOptions fills them from the user's
// settings. Centring the lit band and lighting whole paragraphs are kept with the document and
// navigation options.
struct TSpotlightOptions {
  static constexpr uint16_t kBlur = spotlight_flags::kBlur;
  static constexpr uint16_t kLevelBits = spotlight_flags::kDimming;  // the highest set bit is the level 1 to 4
  uint16_t flags = 201;
  // The least height of the lit band, pixels; 0 (and 1 to 15) none.
  int32_t bandHeight = 72;
  int32_t DimmingLevel() const;
  int32_t BandHeight() const { return bandHeight < 16 ? 0 : bandHeight; }
};
TSpotlightOptions& SpotlightOptions();
// Set while the Spotlight settings are open: the windows then paint without the Spotlight (the
// dialog shows it in its own preview).
inline bool SpotlightSettingsOpen = false;

// Paints the window; with a fragment only what its lines touch is repainted and copied. Nothing
// while a paint runs, and nothing for a document without a window.
void PaintDocument(TDoc& doc, const TCompoundFragment* fragment);

// How a highlight lies over the pixels it marks.
enum class THighlightKind : uint8_t {
  Selection = 0,
  Locked = 1,     // diagonal stripes
  Instances = 2,  // a checkerboard
  FindMatches = 3,
};
// Blends the colour into the pixels of the rectangle (bitmap pixels) that the kind's pattern
// takes; origin is the document position of the bitmap's (0, 0), which the patterns align to.
void BlendHighlightRect(platform::TBitmap& bitmap, const platform::TRect& rect, uint32_t color, THighlightKind kind,
                        platform::TPoint origin);
// Greys the pixels of the area outside the band for the dimming level (0 to 4), blurred
// horizontally with the blur bit.
void DimOutsideBand(platform::TBitmap& bitmap, const platform::TRect& area, const platform::TRect& band, int32_t level,
                    bool blur);
