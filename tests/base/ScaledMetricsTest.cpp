/*
 * Checks that the program start takes the interface scale from the system data file and applies it
 * to the desktop's own measures. Each case saves a scale record, runs the start and compares the
 * scaled metrics with values computed here from the unscaled desktop. The scale, the metrics and
 * the screen size are program-wide, so the order is fixed: save the record, reset the scale, then
 * start.
 */
#include "base/ScaledMetrics.h"

#include <gtest/gtest.h>

#include "base/Folders.h"
#include "base/ScreenMeasures.h"
#include "base/SysData.h"
#include "platform/DesktopMetrics.h"
#include "platform/Screen.h"

namespace {

// Starts as the program does with the interface scale of "qel.dat" (an empty text: none).
void StartWithInterfaceScale(const std::string& scale) {
  LoadSystemData(GetProgramFolder(TProgramFolderKind::UserData) / kSystemDataFileName);
  SystemData().SetEntry(kSysDataInterfaceScale, scale);
  // The record has to be on disk before the start below reads the file.
  ASSERT_TRUE(SystemData().Save());
  // Resetting to 100 makes sure that a scale left by the previous case cannot pass for the one in
  // the file.
  InterfaceScale = 100;
  InitSystemServices();
}

}  // namespace

TEST(ScaledMetrics, TheInterfaceScaleOfTheDataFileScalesTheDesktopMeasures) {
  const platform::TDesktopMetrics desktop = platform::ReadDesktopMetrics();
  // Above 4 pixels even 110 % shows after rounding: 5 becomes 5.5 and then 6, whereas 4 would
  // become 4.4 and stay 4. The comparison at the end of the loop depends on this.
  ASSERT_GT(desktop.verticalScrollBarWidth, 4);
  ASSERT_GT(desktop.menuFontHeight, 4);
  // A desktop that reports no caret width is treated as having one of 2 pixels.
  const int desktopCaret = desktop.caretWidth > 0 ? desktop.caretWidth : 2;
  const struct {
    const char* record;
    int scale;
    int menuFontScale;    // menus grow by at most 120 %
    int menuHeightScale;  // and 125 %
  } cases[] = {
      {"", 100, 100, 100},
      {"110", 110, 110, 110},
      {"150", 150, 120, 125},
      {"175", 100, 100, 100},  // out of range: no scaling
  };
  for (const auto& c : cases) {
    StartWithInterfaceScale(c.record);
    ASSERT_EQ(InterfaceScale, c.scale) << c.record;
    const TScaledMetrics& m = ScaledMetrics();
    const auto scaled = [&](int value) { return MulDiv(value, c.scale, 100); };
    EXPECT_EQ(m.verticalScrollBarWidth, scaled(desktop.verticalScrollBarWidth)) << c.record;
    EXPECT_EQ(m.horizontalScrollBarHeight, scaled(desktop.horizontalScrollBarHeight)) << c.record;
    EXPECT_EQ(m.menuCheckWidth, scaled(desktop.menuCheckWidth)) << c.record;
    EXPECT_EQ(m.menuCheckHeight, scaled(desktop.menuCheckHeight)) << c.record;
    EXPECT_EQ(m.dragWidth, scaled(desktop.dragWidth)) << c.record;
    EXPECT_EQ(m.dragHeight, scaled(desktop.dragHeight)) << c.record;
    // At 150 % a menu font of 10 pixels grows to 12 and not to 15, because the menu font has its
    // own limit.
    EXPECT_EQ(m.menuFontHeight, MulDiv(desktop.menuFontHeight, c.menuFontScale, 100)) << c.record;
    EXPECT_EQ(m.menuHeight, MulDiv(desktop.menuHeight, c.menuHeightScale, 100)) << c.record;
    EXPECT_EQ(m.captionFontHeight, scaled(desktop.captionFontHeight)) << c.record;
    EXPECT_EQ(m.statusFontHeight, scaled(desktop.statusFontHeight)) << c.record;
    EXPECT_EQ(m.messageFontHeight, scaled(desktop.messageFontHeight)) << c.record;
    // This measure keeps the desktop's value whatever the scale is.
    EXPECT_EQ(m.unscaledMessageFontHeight, desktop.messageFontHeight) << c.record;
    EXPECT_EQ(m.caretWidth, scaled(desktopCaret)) << c.record;
    EXPECT_EQ(m.verticalScrollBarWidth > desktop.verticalScrollBarWidth, c.scale > 100) << c.record;
  }
  SetProgramPath("/usr/bin/qel");
  // The scale goes back first, so that reading the metrics again computes them at 100 %.
  InterfaceScale = 100;
  ReadScaledMetrics();
}

// Document painting draws into a bitmap of the screen's size: it must be the screen's, not a
// default smaller than a maximised window.
TEST(ScaledMetrics, TheStartTakesTheScreensSizeAndResolution) {
  const platform::TScreenRect screen = platform::ScreenRect();
  // Half the real size is a wrong value on purpose, so the test passes only if the start sets both
  // measures anew.
  ScreenWidth = screen.width / 2;
  ScreenHeight = screen.height / 2;
  StartWithInterfaceScale("");
  EXPECT_EQ(ScreenWidth, screen.width);
  EXPECT_EQ(ScreenHeight, screen.height);
  EXPECT_EQ(ScreenDpi, platform::ScreenDpi());
}
