/*
 * Checks that border widths in twips are written in points: multiples of 5, a quarter point, as
 * fractions, others as decimals with the given separator, so 7 twips give 0.35.
 */
#include "base/BorderWidthText.h"

#include <gtest/gtest.h>

TEST(BorderWidthText, QuarterPointsAsFractionsOtherWidthsAsDecimals) {
  struct TCase {
    int32_t twips;
    const char* separator;
    std::string text;
  };
  const TCase cases[] = {
      {5, ".", "1/4"},   {10, ".", "1/2"},  {15, ".", "3/4"},      {20, ".", "1"},
      {30, ".", "1 1/2"}, {45, ".", "2 1/4"}, {60, ".", "3"},       {75, ".", "3 3/4"},
      {7, ".", "0.35"},  {7, ",", "0,35"},  {123, ".", "6.15"},    {1, ".", "0.05"},
  };
  for (const TCase& c : cases) EXPECT_EQ(FormatBorderWidth(c.twips, c.separator), c.text) << c.twips;
}
