#pragma once
// Conversions between twips and layout units (1/16 pixel at 100 % zoom). While a document is in
// screen-measuring mode the factor 16 becomes the zoom / 100, so the same code measures in screen
// pixels at the zoom.

#include <cstdint>

class TDoc;

constexpr int32_t kLayoutScale = 16;

// Twips to layout units across (horizontal zoom in screen-measuring mode), half up.
int32_t TwipsToLayoutX(const TDoc& doc, int32_t twips);
// Twips to layout units down (vertical zoom in screen-measuring mode), half up.
int32_t TwipsToLayoutY(const TDoc& doc, int32_t twips);
// Layout units across to twips: × 1440 / DPI, then ÷ 16 half up.
int32_t LayoutToTwipsX(const TDoc& doc, int32_t units);
int32_t LayoutToTwipsY(const TDoc& doc, int32_t units);
// Within this reach of 0 the conversion of layout units across to twips cannot overflow, so the
// twips grow with the units.
constexpr int64_t kLayoutXReach = INT32_MAX / 1440;
// The largest x within the reach whose twips across stay within the limit (-reach - 1 when none).
int64_t LargestLayoutXWithin(const TDoc& doc, int32_t twips);
// A size or kerning threshold in half points as the formatter keeps it.
int32_t HalfPointsToLayout(const TDoc& doc, int32_t halfPoints);
// x / 16, a remainder of 8 or more rounding up.
int32_t DivideBy16(int32_t x);
// Screen pixels at 100 % zoom in layout units (× 16; × zoom / 100 in screen-measuring mode).
int32_t PixelsToLayout(const TDoc& doc, int32_t pixels);
