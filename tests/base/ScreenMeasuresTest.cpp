/*
 * Checks the conversions between twips, points, layout units and pixels, and also key state bits,
 * day numbers, ISO times and unset markers. The fixture fixes the dpi and the interface font
 * height, which the conversions read as program-wide values, so that the expected numbers hold on
 * any machine. Single tests change the font height further, and the fixture initialises the
 * measures again after each of them.
 */
#include "base/ScreenMeasures.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// The screen of the measures' examples: 96 dpi, a 13-pixel interface font.
class Measures : public testing::Test {
 protected:
  void SetUp() override {
    ScreenDpi = 96;
    UIFontHeight = 13;
  }
  void TearDown() override { InitScreenMeasures(); }
};

}  // namespace

TEST_F(Measures, TwipsPointsAndPixels) {
  EXPECT_EQ(TwipsToPixels(1440), 96);
  // A pixel is 1440 / 96 = 15 twips. 7 twips are 0.47 pixels and round to 0, while 8 are 0.53 and
  // round to 1.
  EXPECT_EQ(TwipsToPixels(7), 0);
  EXPECT_EQ(TwipsToPixels(8), 1);
  EXPECT_EQ(TwipsToPixels(-8), 0);  // negative values are truncated
  EXPECT_EQ(PixelsToTwips(96), 1440);
  EXPECT_EQ(PixelsToTwips(1), 15);
  EXPECT_EQ(TwipsToPixelsZoomed(1440, 200), 192);
  EXPECT_EQ(TwipsToPixelsZoomed(8, 100), 1);
  // 24 half-points are 12 points, and 12 x 96 / 72 = 16 pixels. The height is returned negative.
  EXPECT_EQ(HalfPointsToFontHeight(24), -16);
  EXPECT_EQ(HalfPointsToFontHeight(21), -14);
  EXPECT_EQ(ScalePercent(200, 150), 300);
  EXPECT_EQ(MulDiv(3, 1, 2), 2);
  // Halves round away from zero on both sides: 1.5 gives 2 and -1.5 gives -2.
  EXPECT_EQ(MulDiv(-3, 1, 2), -2);
}

TEST_F(Measures, DesignSizesFollowTheInterfaceFont) {
  EXPECT_EQ(ScaleToUIFont(83), 83);
  UIFontHeight = 16;
  // Design sizes assume the 13-pixel font: 83 x 16 / 13 = 102.2, which rounds to 102.
  EXPECT_EQ(ScaleToUIFont(83), 102);
  EXPECT_EQ(PanelHeaderHeight(), 21);
  UIFontHeight = 14;
  EXPECT_EQ(ScaleToUIFont(13), 14);
}

TEST_F(Measures, LayoutUnitsAndPixels) {
  const TLayoutZoom zoom150{true, 150, 150};
  // Without a zoom 16 units make one pixel and a half rounds up, so 8 units give 1 and 7 give 0.
  EXPECT_EQ(LayoutToPixelsX(8, nullptr), 1);
  EXPECT_EQ(LayoutToPixelsX(7, nullptr), 0);
  EXPECT_EQ(LayoutToPixelsX(149, &zoom150), 99);
  EXPECT_EQ(LayoutToPixelsX(150, &zoom150), 100);
  EXPECT_EQ(LayoutToPixels(24), 2);
  EXPECT_EQ(LayoutToPixels(23), 1);
  const TLayoutZoom notMeasuringAtZoom{false, 150, 150};
  // With the first field false the zoom is ignored, and 3 pixels are 3 x 16 = 48 units.
  EXPECT_EQ(PixelsToLayoutX(3, &notMeasuringAtZoom), 48);

  // Every pixel survives the way to layout units and back.
  const TLayoutZoom zooms[] = {{true, 100, 100}, {true, 150, 125}, {true, 137, 200}, {true, 400, 333}};
  for (int pixel = -1000; pixel <= 1000; ++pixel) {
    ASSERT_EQ(LayoutToPixelsX(PixelsToLayoutX(pixel, nullptr), nullptr), pixel);
    ASSERT_EQ(LayoutToPixelsY(PixelsToLayoutY(pixel, nullptr), nullptr), pixel);
    for (const TLayoutZoom& zoom : zooms) {
      ASSERT_EQ(LayoutToPixelsX(PixelsToLayoutX(pixel, &zoom), &zoom), pixel) << zoom.zoomX;
      ASSERT_EQ(LayoutToPixelsY(PixelsToLayoutY(pixel, &zoom), &zoom), pixel) << zoom.zoomY;
    }
  }
}

TEST_F(Measures, KeyStateBits) {
  // The four keys set separate bits that add up: the second and third give 12 together, the first
  // and fourth 17.
  EXPECT_EQ(ShiftStateOf(false, true, true, false), 12);
  EXPECT_EQ(ShiftStateOf(true, false, false, true), 17);
  EXPECT_EQ(GetAsyncShiftState(), 0);  // nothing is held down offscreen
}

TEST_F(Measures, DayNumbersCountRealDays) {
  const TDateTime newYearsEve = EncodeDateTime({2023, 12, 31, 23, 0, 0, 0});
  const TDateTime seventh = EncodeDateTime({2024, 1, 7, 1, 0, 0, 0});
  // Only 6 days and 2 hours pass between the two times, but the calendar moves on by 7 days.
  EXPECT_EQ(DateToDayNumber(seventh) - DateToDayNumber(newYearsEve), 7);
  EXPECT_EQ(DateToDayNumber(EncodeDateTime({2024, 2, 28, 0, 0, 0, 0})) + 1,
            DateToDayNumber(EncodeDateTime({2024, 2, 29, 12, 0, 0, 0})));
  EXPECT_EQ(DateToDayNumber(EncodeDateTime({1899, 12, 30, 0, 0, 0, 0})), 0);
}

TEST_F(Measures, IsoDateTimesAreUtc) {
  const char* savedTz = std::getenv("TZ");
  // POSIX zone texts count hours west of UTC, so the minus sign means east. The C library takes
  // the new zone over with tzset.
  setenv("TZ", "CET-1", 1);  // one hour east of UTC, no daylight saving
  tzset();
  const TDateTime local = EncodeDateTime({2024, 5, 6, 7, 8, 9, 0});
  EXPECT_EQ(FormatIsoDateTime(local), "2024-05-06T06:08:09Z");

  TDateTime parsed = 0;
  const char* sameTimes[] = {"2024-05-06T06:08:09Z", "20240506T060809Z", "2024-05-06T06:08:09.123Z"};
  for (const char* text : sameTimes) {
    ASSERT_TRUE(ParseIsoDateTime(text, parsed)) << text;
    // Half a second is allowed, which covers the text that carries .123 seconds.
    EXPECT_NEAR(parsed, local, 0.5 / 86400) << text;
  }
  ASSERT_TRUE(ParseIsoDateTime("2024-05-06T07:08:09", parsed));  // no Z: local as written
  EXPECT_NEAR(parsed, local, 0.5 / 86400);
  // Refused are texts with missing parts, a one-digit day, no seconds, an impossible month or day,
  // letters for digits, and a date of zeros.
  const char* refused[] = {"", "20240506", "2024-05-6T06:08:09Z", "2024-05-06T06:08Z", "2024-13-45T06:08:09Z",
                           "abcd-ef-ghTij:kl:mnZ", "0000-00-00T00:00:00"};
  for (const char* text : refused) EXPECT_FALSE(ParseIsoDateTime(text, parsed)) << text;
  if (savedTz) {
    setenv("TZ", savedTz, 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST_F(Measures, UnsetMarkers) {
  int32_t values[3] = {1, 2, 3};
  FillUnsetInts(values, 2);
  EXPECT_EQ(values[0], kUnsetInt);
  EXPECT_EQ(values[1], static_cast<int32_t>(0x80000000u));
  // The count of 2 leaves the third value alone.
  EXPECT_EQ(values[2], 3);
}
