/*
 * Checks, case by case, which status panels and which menu path width follow from the screen's
 * width and dpi.
 */
#include "base/ScreenDefaults.h"

#include <gtest/gtest.h>

TEST(ScreenDefaults, WideScreensShowMorePanelsAndLongerPaths) {
  struct Case {
    int width;
    int dpi;
    uint32_t added;
    uint32_t addedNullStore;
    int pathWidth;
  };
  // Widths are judged at 96 dpi. 3840 pixels at 192 dpi count as 1920; half of that is limited to
  // 800 and scaled back to 1600. At the lower end, 400 pixels would give 200 but get 300.
  const Case cases[] = {
      {1024, 96, 0, 0, 512},
      {1280, 96, 0x20A, 0x20A, 640},
      {1920, 96, 0x1A0A, 0x20A, 800},
      {2560, 192, 0x20A, 0x20A, 1280},  // 1280 pixels at 96 dpi
      {3840, 192, 0x1A0A, 0x20A, 1600},
      {400, 96, 0, 0, 300},
      {1920, 0, 0x1A0A, 0x20A, 800},  // an unknown dpi counts as 96
  };
  for (const Case& c : cases) {
    const TScreenDefaults defaults = ComputeScreenDefaults(c.width, c.dpi);
    EXPECT_EQ(defaults.statusPanelsAdded, c.added) << c.width << " " << c.dpi;
    EXPECT_EQ(defaults.statusPanelsAddedNullStore, c.addedNullStore) << c.width << " " << c.dpi;
    EXPECT_EQ(defaults.menuPathWidth, c.pathWidth) << c.width << " " << c.dpi;
  }
}
