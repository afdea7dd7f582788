/*
 * Checks how command bar buttons are drawn and how they answer the mouse. The first tests call
 * RenderButtonPixels on small bitmaps and compare exact colours, without any widget. The others
 * use a fixture with a real bar in an active window: a test sets the fake hooks, calls Place to
 * fill the bar and update its buttons, then grabs the widget's image or sends mouse events.
 * Commands that ran are read back from the hooks. Interface colours and mouse capture are global,
 * so the fixture restores the one and releases the other after each test.
 */
#include "controls/CommandBarButton.h"

#include <QCursor>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "base/ColorManager.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarMetrics.h"
#include "controls/InterfaceColors.h"
#include "controls/ToolbarImages.h"
#include "platform/ui/Capture.h"
#include "tests/controls/FakeCommandBarHooks.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

// Red sits in the lowest byte: Rgb(200, 0, 0) is 0x0000C8 and Rgb(0, 0, 139) is 0x8B0000. The
// hexadecimal colours in these tests read in the same order, blue first.
uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>(r | (g << 8) | (b << 16)); }

platform::TBitmap Pixels(int width, int height, uint32_t color) {
  platform::TBitmap bitmap;
  // An EXPECT, since the ASSERT macros can be used only in functions that return void.
  EXPECT_TRUE(bitmap.SetSize(width, height, platform::TPixelFormat::Bits32));
  bitmap.Fill(color);
  return bitmap;
}

TEST(ButtonPixelsTest, ADisabledImageAtBrightness4IsLightenedBy30PercentAndGreyed) {
  platform::TBitmap bitmap = Pixels(2, 1, 0x000000);
  bitmap.SetPixelColor(1, 0, Rgb(200, 0, 0));
  TButtonPixelLook look;
  look.brightness = 4;
  look.enabledLook = false;
  RenderButtonPixels(bitmap, {0, 0, 2, 1}, look);
  // Black: 76 after lightening, then 76 + round(179 / 3).
  EXPECT_EQ(bitmap.PixelColor(0, 0), Rgb(136, 136, 136));
  // Red: (216, 76, 76) lightened, grey 122, then 122 + round(133 / 3).
  EXPECT_EQ(bitmap.PixelColor(1, 0), Rgb(166, 166, 166));

  // Brightness is still 4, yet black stays black: at this level the lightening belongs to the
  // disabled look.
  look.enabledLook = true;
  bitmap.Fill(0x000000);
  RenderButtonPixels(bitmap, {0, 0, 2, 1}, look);
  EXPECT_EQ(bitmap.PixelColor(0, 0), 0x000000u);
}

TEST(ButtonPixelsTest, AMixedButtonIsHatchedWithAPeriodOfFourFrameWidths) {
  for (int frameWidth : {1, 2}) {
    platform::TBitmap bitmap = Pixels(16, 16, 0xFFFFFF);
    TButtonPixelLook look;
    look.state = 2;
    look.frameWidth = frameWidth;
    RenderButtonPixels(bitmap, {0, 0, 16, 16}, look);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Diagonal stripes: with a frame width of 1, sums x + y of 0 and 1 are coloured, 2 and 3
        // stay white, and 4 starts over. With 2 the stripes are four pixels wide and repeat every
        // eight.
        const bool hatch = (x + y) % (4 * frameWidth) < 2 * frameWidth;
        ASSERT_EQ(bitmap.PixelColor(x, y), hatch ? Rgb(200, 223, 247) : 0xFFFFFFu) << x << "," << y;
      }
    }
  }
}

TEST(ButtonPixelsTest, TheTintFollowsTheMainColourAndWhiteBecomesTheBarBackground) {
  for (uint32_t main : {0xFFFFFFu, 0xD0FFD0u, 0x505050u}) {
    const TInterfaceColors colors = BarColorsFor(main);
    platform::TBitmap bitmap = Pixels(1, 1, 0xFFFFFF);
    TButtonPixelLook look;
    look.brightness = 4;
    look.tintWeight = colors.tintWeight;
    look.tintColor = colors.mainColor;
    RenderButtonPixels(bitmap, {0, 0, 1, 1}, look);
    const uint32_t pixel = bitmap.PixelColor(0, 0);
    // Compares red, green and blue separately and lets each differ by 1, because tinting a pixel
    // and computing the background may round differently.
    for (int shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), static_cast<int>((colors.barBackground >> shift) & 0xFF), 1)
          << std::hex << main;
  }
  EXPECT_EQ(BarColorsFor(0xFFFFFF).barBackground, 0xFFFFFFu);
  EXPECT_FALSE(BarColorsFor(0xFFFFFF).dark);
  // Pins the limit between dark and light: 0x505050 is still dark, and a single channel one step
  // higher is enough to leave it.
  EXPECT_TRUE(BarColorsFor(0x505050).dark);
  EXPECT_FALSE(BarColorsFor(0x515050).dark);
}

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCommandBarMetrics(true, TBarButtonSize::Normal);
    // The metrics must be set first, as the size of the image strip is taken from them.
    LoadToolbarImageStrip(CommandBarMetrics().IconSize);
    // Must be read before the next line replaces the colours, or TearDown would restore the test's
    // own.
    saved = InterfaceColors();
    SetInterfaceColors(BarColorsFor(0xFFFFFF));
    QCursor::setPos(5000, 5000);  // no button is under the pointer
    host = std::make_unique<QWidget>();
    host->resize(200, 100);
    bar = new TCommandBar(host.get());
    bar->resize(200, 100);
    ASSERT_TRUE(uitest::ShowAndWait(host.get()));
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
  }
  void TearDown() override {
    // A test may end with a button still pressed, so capture is released before the widgets go.
    // The host is then destroyed while the hooks still exist.
    platform::ui::ReleaseCapture();
    host.reset();
    SetInterfaceColors(saved);
  }
  // Fills the bar with the given commands plus a closing 0 and returns the first item, or null if
  // that is not a button. UpdateButtons brings the items in line with the hooks, so a test sets
  // those before calling this.
  TCommandBarButton* Place(std::vector<int32_t> commands) {
    commands.push_back(0);
    bar->Populate(commands, 0, 200, TCommandBar::kRowsAsNeeded, 4, 0);
    bar->UpdateButtons();
    return dynamic_cast<TCommandBarButton*>(bar->Items().at(0));
  }
  static QImage Grab(QWidget* widget) { return widget->grab().toImage(); }
  // Measures along the middle row from the first to the last pixel that isn't white; gaps between
  // them count as ink. Two pixels at each end are left out to keep the button's frame from being
  // measured. A row without ink gives minus the image width, for example -30 for 30 pixels.
  static int InkWidth(const QImage& image) {
    int left = image.width(), right = -1;
    const int y = image.height() / 2;
    for (int x = 2; x < image.width() - 2; ++x) {
      if (uitest::PixelColor(image, x, y) == 0xFFFFFF) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
    return right - left + 1;
  }

  TInterfaceColors saved;
  TFakeCommandBarHooks hooks;
  TTestBarLayout layout;
  std::unique_ptr<QWidget> host;
  // Owned by the host as its parent; it is gone after host.reset().
  TCommandBar* bar = nullptr;
};

TEST_F(ButtonTest, AnIdleButtonIsFramedInTheBarBackground) {
  TCommandBarButton* button = Place({3700});
  const QImage image = Grab(button);
  EXPECT_EQ(uitest::PixelColor(image, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(uitest::PixelColor(image, button->width() - 1, button->height() / 2), 0xFFFFFFu);
}

TEST_F(ButtonTest, PressingDrawsTheImageAtFiveSixthsInADarkBlueFrame) {
  TCommandBarButton* button = Place({3700});
  const int idleInk = InkWidth(Grab(button));
  const QPoint centre(button->width() / 2, button->height() / 2);
  QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, centre);
  const QImage pressed = Grab(button);
  EXPECT_EQ(uitest::PixelColor(pressed, 0, 0), Rgb(0, 0, 139));
  EXPECT_EQ(uitest::PixelColor(pressed, 1, 1), Rgb(128, 128, 128));
  const int pressedInk = InkWidth(pressed);
  EXPECT_LT(pressedInk, idleInk);
  // An idle ink of 24 pixels would become 20, and 17 to 23 would pass. The margin allows for soft
  // edges left by scaling.
  EXPECT_NEAR(pressedInk, idleInk * 5 / 6, 3);

  // Moving off while pressed restores the full image.
  QMouseEvent move(QEvent::MouseMove, QPointF(-20, -20), button->mapToGlobal(QPointF(-20, -20)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  // The event carries the left button as held, so the button sees a drag that left it, not a mere
  // pointer move.
  QApplication::sendEvent(button, &move);
  EXPECT_EQ(InkWidth(Grab(button)), idleInk);
  // Released outside, the press counts for nothing; the full click that follows proves the button
  // still works.
  QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
  EXPECT_TRUE(hooks.executed.empty());
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, centre);
  EXPECT_EQ(hooks.executed, std::vector<int32_t>{3700});
}

TEST_F(ButtonTest, ADisabledButtonIsGreyedAndRunsNothing) {
  hooks.disabled = {3700};
  layout.brightness = 4;
  TCommandBarButton* button = Place({3700});
  EXPECT_FALSE(button->IsItemEnabled());
  const QImage image = Grab(button);
  const QPoint centre(button->width() / 2, button->height() / 2);
  const uint32_t ink = uitest::PixelColor(image, centre.x(), centre.y());
  // Equal red, green and blue bytes mean the pixel is a pure grey.
  EXPECT_EQ(ink & 0xFF, (ink >> 8) & 0xFF);
  EXPECT_EQ(ink & 0xFF, (ink >> 16) & 0xFF);
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, centre);
  EXPECT_TRUE(hooks.executed.empty());
}

TEST_F(ButtonTest, ReleasingTheArrowPartOpensItsMenuUnlessThePointerLeft) {
  QMenu menu;
  menu.addAction("Item");
  // The menu has to be known before the bar is filled and updated, since an arrow part without one
  // is disabled.
  hooks.menus[3360] = &menu;
  Place({3360});
  // Command 3360 makes two items: the button itself at 0 and its arrow part at 1.
  TCommandBarButton* arrow = dynamic_cast<TCommandBarButton*>(bar->Items().at(1));
  ASSERT_TRUE(arrow != nullptr && arrow->IsArrowPart);
  EXPECT_TRUE(arrow->IsItemEnabled());
  const QPoint centre(arrow->width() / 2, arrow->height() / 2);
  QTest::mousePress(arrow, Qt::LeftButton, Qt::NoModifier, centre);
  // The release lands 30 pixels beyond the right edge. The menu opens on release, not on press, so
  // leaving the arrow first cancels it.
  QTest::mouseRelease(arrow, Qt::LeftButton, Qt::NoModifier, QPoint(arrow->width() + 30, centre.y()));
  EXPECT_FALSE(menu.isVisible());
  QTest::mousePress(arrow, Qt::LeftButton, Qt::NoModifier, centre);
  QTest::mouseRelease(arrow, Qt::LeftButton, Qt::NoModifier, centre);
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(TCommandBarButton::OpenDropDownButton(), arrow);
  EXPECT_TRUE(hooks.executed.empty());
  // Closes the popup before the local menu is destroyed.
  menu.hide();
}

TEST_F(ButtonTest, AnArrowPartWithoutAMenuIsDisabled) {
  Place({3360});
  auto* arrow = dynamic_cast<TCommandBarButton*>(bar->Items().at(1));
  ASSERT_NE(arrow, nullptr);
  EXPECT_FALSE(arrow->IsItemEnabled());
}

TEST_F(ButtonTest, TheColourButtonsShowTheirColourInABarUnderTheImage) {
  // A 24-pixel image centred in a 30-pixel button: the bar spans x 5 to 25 and y 21 to 25, in a
  // light grey frame one pixel outside it.
  const uint32_t red = Rgb(255, 0, 0);
  // The unset colour uses the hatch of a mixed button. At a frame width of 1, the point (5, 21)
  // has the sum 26, which is 2 modulo 4 and so white; (7, 21) has 28, which is 0 and so hatched.
  const uint32_t hatch = Rgb(200, 223, 247);
  const struct {
    const char* name;
    int32_t command;
    uint32_t color;
    uint32_t at5x21, at7x21;  // two points of the hatch's diagonal pattern
  } cases[] = {
      {"font colour", 705, red, red, red},
      {"highlight", 704, red, red, red},
      {"unset", 705, kButtonColorUnset, 0xFFFFFF, hatch},
      {"automatic font colour", 705, kButtonColorAutomatic, ColorManager().ActivePalette().PaintColor(crAutoText),
       ColorManager().ActivePalette().PaintColor(crAutoText)},
      {"automatic highlight", 704, kButtonColorAutomatic, ColorManager().ActivePalette().PaintColor(crPageBackground),
       ColorManager().ActivePalette().PaintColor(crPageBackground)},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Must precede Place, which updates the button from the hooks. The automatic colour resolves
    // by command: text colour for 705, page background for 704.
    hooks.buttonColors[test.command] = test.color;
    TCommandBarButton* button = Place({test.command});
    ASSERT_EQ(button->width(), 30);
    const QImage image = Grab(button);
    EXPECT_EQ(uitest::PixelColor(image, 5, 21), test.at5x21);
    EXPECT_EQ(uitest::PixelColor(image, 7, 21), test.at7x21);
    if (test.color != kButtonColorUnset) {
      EXPECT_EQ(uitest::PixelColor(image, 25, 25), test.at5x21);
    }
    EXPECT_EQ(uitest::PixelColor(image, 4, 23), Rgb(226, 226, 226));
    EXPECT_EQ(uitest::PixelColor(image, 26, 23), Rgb(226, 226, 226));
    EXPECT_EQ(uitest::PixelColor(image, 15, 20), Rgb(226, 226, 226));
    EXPECT_EQ(uitest::PixelColor(image, 15, 26), Rgb(226, 226, 226));
  }

  // Disabled, or while customizing, the button shows no colour.
  hooks.buttonColors[705] = red;
  hooks.disabled = {705};
  EXPECT_NE(uitest::PixelColor(Grab(Place({705})), 15, 23), red);
  // Clears the disabled state so that customizing alone has to hide the colour.
  hooks.disabled.clear();
  hooks.customizing = true;
  EXPECT_NE(uitest::PixelColor(Grab(Place({705})), 15, 23), red);
}

TEST_F(ButtonTest, WhileTheFormatBrushIsOnWhatItCarriesWearsARedFrame) {
  const uint32_t red = Rgb(255, 0, 0);
  hooks.formatBrush = true;
  // Command 3700 is left out on purpose and serves as the unmarked neighbour.
  hooks.brushCommands = {12000, 212100};
  Place({12000, 3700, 212100});
  auto* carried = dynamic_cast<TCommandBarButton*>(bar->Items().at(0));
  auto* other = dynamic_cast<TCommandBarButton*>(bar->Items().at(1));
  ASSERT_TRUE(carried != nullptr && other != nullptr);
  const QImage marked = Grab(carried);
  EXPECT_EQ(uitest::PixelColor(marked, 0, 0), red);
  EXPECT_EQ(uitest::PixelColor(marked, 1, carried->height() / 2), red) << "two frames, one frame width apart";
  // The red ends after two pixels, so the frame doesn't reach into the image.
  EXPECT_NE(uitest::PixelColor(marked, 2, carried->height() / 2), red);
  EXPECT_EQ(uitest::PixelColor(Grab(other), 0, 0), InterfaceColors().barBackground);

  // The font box gets two red lines one pixel off its edge, painted by the bar.
  auto* box = dynamic_cast<TCommandBarComboBox*>(bar->Items().at(2));
  ASSERT_NE(box, nullptr);
  // The lines lie outside the box's own area, so the bar is grabbed rather than the box. Rows 3
  // and 2 above the box are red, and row 1 is the gap in the bar's background.
  const QImage barImage = Grab(bar);
  const int x = box->x() + box->width() / 2;
  EXPECT_EQ(uitest::PixelColor(barImage, x, box->y() - 3), red);
  EXPECT_EQ(uitest::PixelColor(barImage, x, box->y() - 2), red);
  EXPECT_EQ(uitest::PixelColor(barImage, x, box->y() - 1), InterfaceColors().barBackground);
  EXPECT_EQ(uitest::PixelColor(barImage, box->x() + box->width() + 2, box->y() + 1), red);

  // Off again, the frames go.
  hooks.formatBrush = false;
  // Changing the hook alone redraws nothing; the update makes the bar take up the new state.
  bar->UpdateButtons();
  EXPECT_EQ(uitest::PixelColor(Grab(carried), 0, 0), InterfaceColors().barBackground);
  EXPECT_EQ(uitest::PixelColor(Grab(bar), x, box->y() - 3), InterfaceColors().barBackground);
}

}  // namespace
