/*
 * Pins down conversions between twips (1440 to the inch) and the user's measuring unit, their text
 * form, and the matching of paper sizes. The unit is a global setting that the conversions and the
 * formatter read, so it has to be set before each of those calls.
 */
#include "base/MeasureUnits.h"

#include <gtest/gtest.h>

#include "base/PaperSizes.h"
#include "platform/LocaleServices.h"

TEST(MeasureUnits, ConversionsRoundHalvesAwayFromZero) {
  EXPECT_EQ(MulDivRound(5, 1, 2), 3);
  EXPECT_EQ(MulDivRound(-5, 1, 2), -3);
  EXPECT_EQ(MulDivRound(7, 1, 3), 2);
  // A zero divisor gives 0 rather than a fault, and a result too large for 32 bits stops at
  // INT32_MAX.
  EXPECT_EQ(MulDivRound(1, 1, 0), 0);
  EXPECT_EQ(MulDivRound(INT32_MAX, 10, 1), INT32_MAX);

  struct Case {
    TMeasureUnit unit;
    int32_t twips;
    int32_t hundredths;
    // Converted from hundredths, not from twips, so rounding shows: 100 twips are 6.94, stored as
    // 7, and 7 x 14.4 = 100.8 comes back as 101.
    int32_t back;
  };
  const Case cases[] = {
      {TMeasureUnit::Centimeters, 1440, 254, 1440}, {TMeasureUnit::Inches, 1080, 75, 1080},
      {TMeasureUnit::Points, 1440, 7200, 1440},     {TMeasureUnit::Picas, 1440, 600, 1440},
      {TMeasureUnit::Millimeters, 1440, 2540, 1440}, {TMeasureUnit::Centimeters, -720, -127, -720},
      {TMeasureUnit::Centimeters, 1, 0, 0},         {TMeasureUnit::Inches, 100, 7, 101},
  };
  for (const Case& c : cases) {
    SetMeasurementUnit(c.unit);
    EXPECT_EQ(TwipsToUnits(c.twips), c.hundredths) << int(c.unit) << " " << c.twips;
    EXPECT_EQ(UnitsToTwips(c.hundredths), c.back) << int(c.unit) << " " << c.hundredths;
  }
  // The loop leaves the unit at inches, yet these results are in centimetres or points: the four
  // functions ignore the setting.
  EXPECT_EQ(TwipsToCm100(1440), 254);
  EXPECT_EQ(HundredthsOfCmToTwips(254), 1440);
  EXPECT_EQ(Inch100ToTwips(100), 1440);
  EXPECT_EQ(HundredthsOfPointToTwips(1200), 240);
}

TEST(MeasureUnits, MeasurementsAsText) {
  const std::string& separator = platform::LocaleDecimalSeparator();
  struct Case {
    TMeasureUnit unit;
    int32_t twips;
    std::string text;
  };
  const Case cases[] = {
      {TMeasureUnit::Centimeters, 1440, "2" + separator + "54 cm"},
      {TMeasureUnit::Centimeters, 720, "1" + separator + "27 cm"},
      {TMeasureUnit::Centimeters, 0, "0 cm"},
      {TMeasureUnit::Inches, 1080, "0" + separator + "75\""},
      {TMeasureUnit::Inches, 1440, "1\""},
      {TMeasureUnit::Points, 1440, "72 pt"},
      {TMeasureUnit::Points, 250, "12 pt"},   // 12.5 rounds to the even neighbour
      {TMeasureUnit::Points, 270, "14 pt"},   // 13.5 too
      {TMeasureUnit::Picas, 1440, "6 pi"},
      {TMeasureUnit::Picas, 300, "1" + separator + "25 pi"},
      {TMeasureUnit::Millimeters, 1440, "25 mm"},
      {TMeasureUnit::Millimeters, -1440, "-25 mm"},
  };
  for (const Case& c : cases) {
    SetMeasurementUnit(c.unit);
    // Points and millimetres are shown as whole numbers; the others keep up to two decimals
    // without trailing zeros.
    EXPECT_EQ(FormatMeasurement(c.twips), c.text) << int(c.unit) << " " << c.twips;
  }
  SetMeasurementUnit(TMeasureUnit::Picas);
  // The name carries its own leading space, so it can be put straight behind the number.
  EXPECT_EQ(GetMeasureUnitName(), " pi");
}

TEST(PaperSizes, MatchWithinTwentyTwipsInEitherOrientation) {
  EXPECT_EQ(PaperSizes()[9].name, "A4 sheet, ^210^ x ^297^ mm");
  EXPECT_EQ(PaperSizes()[kCustomPaperSize].name, "custom");
  struct Case {
    int32_t width;
    int32_t height;
    int paper;
    int code;
    int envelope;
  };
  const Case cases[] = {
      {12240, 15840, 0, 1, -1},  {15840, 12240, 0, 1, -1}, {11915, 16830, 9, 9, -1}, {11930, 16838, 35, 0, -1},
      {11925, 16858, 9, 9, -1},  {5940, 13680, 14, 20, 14}, {13680, 5940, 14, 20, 14}, {6236, 12472, 31, 27, 31},
      {8787, 12472, 29, 0, 29},  {1000, 1000, 35, 0, -1},  {-1, -1, 35, 0, -1},       {12189, 15591, 7, 15, -1},
  };
  for (const Case& c : cases) {
    // A4 is about 11906 x 16838 twips: 11925 x 16858 is 19 and 20 off and still matches, 11930 is
    // 24 off and falls to 35, the answer for unmatched sizes.
    EXPECT_EQ(FindPaperSize(c.width, c.height), c.paper) << c.width << " x " << c.height;
    // Code 0 does not prove a miss, since paper 29 is found and has code 0 too.
    EXPECT_EQ(GetPaperSizeCode(c.width, c.height), c.code) << c.width << " x " << c.height;
    EXPECT_EQ(FindEnvelopeSize(c.width, c.height), c.envelope) << c.width << " x " << c.height;
  }
}
