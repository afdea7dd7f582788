/*
 * Writes a width in twips as decimal points or as whole points with a quarter fraction.
 */
#include "base/BorderWidthText.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int32_t kTwipsPerQuarterPoint = 5;
constexpr int32_t kTwipsPerPoint = 20;

}  // namespace

std::string FormatBorderWidth(int32_t twips, std::string_view decimalSeparator) {
  if (twips % kTwipsPerQuarterPoint != 0) {
    // Hundredths of a point: 7 twips are 0.35 pt.
    const int32_t hundredths = twips * kTwipsPerQuarterPoint;
    // The sign is split off so that division and remainder give plain digits: -7 twips become -35,
    // then "-0.35".
    const int32_t magnitude = std::abs(hundredths);
    char fraction[4];
    std::snprintf(fraction, sizeof fraction, "%02d", magnitude % 100);
    std::string text = hundredths < 0 ? "-" : "";
    return text + std::to_string(magnitude / 100) + std::string(decimalSeparator) + fraction;
  }
  std::string text;
  if (const int32_t points = twips / kTwipsPerPoint; points != 0) text = std::to_string(points);
  // 30 twips leave 10 after one point, two quarters, hence "1 1/2"; 10 twips give "1/2" alone, and
  // 0 gives an empty text.
  if (const int32_t quarters = twips % kTwipsPerPoint / kTwipsPerQuarterPoint; quarters != 0) {
    if (!text.empty()) text += ' ';
    text += quarters == 2 ? "1/2" : std::to_string(quarters) + "/4";
  }
  return text;
}
