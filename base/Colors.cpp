/*
 * Names, compares and adjusts colour values for painting. Names come from a binary search in the
 * text table, contrast from relative luminance, and the nearest standard colour from a scan of a
 * fixed array whose positions are the colour numbers. The functions keep no state between calls,
 * and only LightenBitmap changes its argument.
 */
#include "base/Colors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/FormatRecords.h"
#include "base/TextTable.h"
#include "platform/Bitmap.h"

namespace {

// The binary search in GetColorName depends on this count and on the pairs being in ascending
// order of value.
constexpr int kNamedColorCount = 139;

// The named colours are value and name pairs in the text table, sorted by value.
int64_t NamedColorValue(int index) { return UiValue(kTxtNamedColors + 2 * index); }
std::string_view NamedColorName(int index) { return UiText(kTxtNamedColors + 2 * index + 1); }

constexpr std::array<uint32_t, kStandardColorCount> kStandardColors = {
    kColorAuto,
    RgbColor(0x00, 0x00, 0x00), RgbColor(0x00, 0x00, 0xFF), RgbColor(0x00, 0xFF, 0xFF), RgbColor(0x00, 0xFF, 0x00),
    RgbColor(0xFF, 0x00, 0xFF), RgbColor(0xFF, 0x00, 0x00), RgbColor(0xFF, 0xFF, 0x00), RgbColor(0xFF, 0xFF, 0xFF),
    RgbColor(0x00, 0x00, 0x80), RgbColor(0x00, 0x80, 0x80), RgbColor(0x00, 0x80, 0x00), RgbColor(0x80, 0x00, 0x80),
    RgbColor(0x80, 0x00, 0x00), RgbColor(0x80, 0x80, 0x00), RgbColor(0x80, 0x80, 0x80), RgbColor(0xC0, 0xC0, 0xC0),
};

// Undoes the sRGB transfer curve. Channel 10 (about 0.0392) still falls on the straight part,
// while 11 (about 0.0431) takes the power.
double Linearised(uint8_t channel) {
  const double v = channel / 255.0;
  return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(uint32_t color) {
  return 0.2126 * Linearised(RedOf(color)) + 0.7152 * Linearised(GreenOf(color)) + 0.0722 * Linearised(BlueOf(color));
}

// Tenths of the way to white.
uint8_t LightenChannel(uint8_t channel, int step) { return static_cast<uint8_t>(channel + step * (255 - channel) / 10); }

}  // namespace

std::string GetColorName(uint32_t color) {
  // This has to come before the search, because the automatic colour would otherwise be split into
  // channels and shown as RGB.
  if (color == kColorAuto) return "Auto";
  int low = 0;
  int high = kNamedColorCount - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int64_t value = NamedColorValue(middle);
    if (value == color) return std::string(NamedColorName(middle));
    if (value < color) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  char text[32];
  std::snprintf(text, sizeof text, "RGB(%d,%d,%d)", RedOf(color), GreenOf(color), BlueOf(color));
  return text;
}

uint32_t AdaptColorToBackground(uint32_t color, uint32_t background) {
  // 384 is half of 3 * 256, so paper counts as dark when its channels average below 128.
  const bool dark = RedOf(background) + GreenOf(background) + BlueOf(background) < 384;
  // Channels by their shift, blue first.
  constexpr std::array<int, 3> kShifts = {16, 8, 0};
  std::array<int, 3> result{};
  int carry = 0;
  // Here p is the paper's channel and k is how much the ink takes away from white. On light paper
  // k is subtracted, so with p = 255 the result is the ink's own channel. On dark paper k is added
  // instead as long as the sum fits, which makes black ink lighter than the paper.
  auto pass = [&](bool second) {
    for (size_t i = 0; i < kShifts.size(); ++i) {
      const int p = static_cast<int>((background >> kShifts[i]) & 0xFF);
      const int k = 255 - static_cast<int>((color >> kShifts[i]) & 0xFF);
      int value;
      if (dark && p + k <= 255) {
        // Very dark channels get two and a half times the distance: p = 10 and k = 40 give 110
        // instead of 50.
        value = p < 32 ? std::min(255, static_cast<int>(std::lround(p + k * 250 / 100.0))) : p + k;
      } else if (k <= p) {
        value = p - k;
        // Suppose paper red is 200 and ink red 0, while paper blue is 255 and ink blue 155. The
        // first pass leaves red at 0 with a carry of 55, and the second lowers blue from 155 to
        // 100.
        if (second && carry > 0 && value > 0) {
          const int d = std::min(value, carry);
          value -= d;
          carry -= d;
        }
      } else if (p > 128) {
        value = 0;
        carry += k - p;
      } else {
        value = std::min(255, p + k);
        carry += k + p - value;
      }
      result[i] = value;
    }
  };
  pass(false);
  // Ink that the paper could not absorb darkens the lighter channels.
  if (carry >= 1) pass(true);
  // The results are stored blue first, so they are read back in reverse.
  return RgbColor(static_cast<uint8_t>(result[2]), static_cast<uint8_t>(result[1]), static_cast<uint8_t>(result[0]));
}

// White on black gives 1.05 / 0.05 = 21. The added 0.05 also keeps the divisor above zero for
// black.
double ContrastRatio(uint32_t a, uint32_t b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// White's and black's ratios against one background multiply to 21, so the better of them is at
// least about 4.58 and the fallback always passes the limit of 3.
uint32_t PickContrastingColor(uint32_t color, uint32_t background) {
  double best = ContrastRatio(color, background);
  if (best >= 3) return color;
  uint32_t chosen = color;
  for (uint32_t candidate : {kColorWhite, kColorBlack}) {
    const double ratio = ContrastRatio(candidate, background);
    if (ratio > best) {
      best = ratio;
      chosen = candidate;
    }
  }
  return chosen;
}

// At step 7 a channel of 100 becomes 100 + 7 * 155 / 10 = 208, as the division drops the fraction;
// step 10 gives white.
uint32_t LightenColor(uint32_t color, int step) {
  return RgbColor(LightenChannel(RedOf(color), step), LightenChannel(GreenOf(color), step), LightenChannel(BlueOf(color), step));
}

void LightenBitmap(platform::TBitmap& bitmap, int step) {
  // The conversion must come first, since the loop treats every byte as a channel and would turn
  // palette indexes into different ones.
  bitmap.ConvertTo(platform::TPixelFormat::Bits24);
  for (int y = 0; y < bitmap.Height(); ++y) {
    uint8_t* row = bitmap.ScanLine(y);
    for (size_t i = 0; i < bitmap.RowBytes(); ++i) row[i] = LightenChannel(row[i], step);
  }
}

uint32_t StandardColor(int index) {
  if (index < 0 || index >= kStandardColorCount) return kColorAuto;
  return kStandardColors[static_cast<size_t>(index)];
}

// A tie keeps the lower index: 0xA0A0A0 is 96 away from both grays and gives 15. With white to
// avoid, 0xFAFAFA gives light gray, 16, but white itself still gives 8.
int NearestStandardColor(uint32_t color, uint32_t avoid) {
  if (color == kColorAuto) return 0;
  int nearest = 0;
  int nearestDistance = INT32_MAX;
  for (int index = 1; index < kStandardColorCount; ++index) {
    const uint32_t standard = kStandardColors[static_cast<size_t>(index)];
    if (standard == avoid && standard != color) continue;
    const int distance = std::abs(RedOf(color) - RedOf(standard)) + std::abs(GreenOf(color) - GreenOf(standard)) +
                         std::abs(BlueOf(color) - BlueOf(standard));
    if (distance < nearestDistance) {
      nearest = index;
      nearestDistance = distance;
    }
  }
  return nearest;
}

bool IsNonStandardColor(uint32_t color) {
  // Entry 0 of the array is the automatic colour, so this search covers that case too.
  return std::find(kStandardColors.begin(), kStandardColors.end(), color) == kStandardColors.end();
}
