#pragma once
// Colour values and the arithmetic painting uses on them: display names, the 16 standard colours
// of Word documents, adapting ink to a coloured page, contrast by relative luminance and
// lightening. A colour value holds red in bits 0-7, green in 8-15 and blue in 16-23; kColorAuto
// and kColorAny (base/FormatRecords.h) are the special values.

#include <cstdint>
#include <string>

namespace platform {
class TBitmap;
}

constexpr uint32_t RgbColor(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) | (static_cast<uint32_t>(blue) << 16);
}
constexpr uint8_t RedOf(uint32_t color) { return static_cast<uint8_t>(color); }
constexpr uint8_t GreenOf(uint32_t color) { return static_cast<uint8_t>(color >> 8); }
constexpr uint8_t BlueOf(uint32_t color) { return static_cast<uint8_t>(color >> 16); }

constexpr uint32_t kColorBlack = 0x000000;
constexpr uint32_t kColorWhite = 0xFFFFFF;

// "Auto" for the automatic colour, the name of a named colour, else "RGB(r,g,b)".
std::string GetColorName(uint32_t color);

// The colour as ink on paper of the background: a white background leaves every colour as it
// is; on other backgrounds the colour keeps its distance from the paper.
uint32_t AdaptColorToBackground(uint32_t color, uint32_t background);
// The contrast ratio of two colours by relative luminance, 1 to 21.
double ContrastRatio(uint32_t a, uint32_t b);
// The colour when its contrast against the background is at least 3; else white or black,
// whichever contrasts more than the colour.
uint32_t PickContrastingColor(uint32_t color, uint32_t background);
// The program-wide lightening step: tenths of the way to white.
constexpr int kLightenStep = 7;
uint32_t LightenColor(uint32_t color, int step = kLightenStep);
// Converts the bitmap to 24 bits per pixel and lightens every byte of every row by the step.
void LightenBitmap(platform::TBitmap& bitmap, int step);

// The standard colours: 0 automatic, 1 black, 2 blue, 3 cyan, 4 green, 5 magenta, 6 red,
// 7 yellow, 8 white, 9 dark blue, 10 teal, 11 dark green, 12 dark magenta, 13 dark red,
// 14 dark yellow, 15 dark gray, 16 light gray.
constexpr int kStandardColorCount = 17;
uint32_t StandardColor(int index);
// The standard colour nearest to the colour by the sum of channel distances (0 for automatic);
// the standard colour equal to `avoid` is taken only when it is the colour exactly.
int NearestStandardColor(uint32_t color, uint32_t avoid);
// True when the colour is neither automatic nor exactly a standard colour.
bool IsNonStandardColor(uint32_t color);
