/*
 * Draws shapes over a control by inverting its pixels and compares pictures of the whole window
 * before and after. Drawing the same shape a second time takes it away, which is also how tests
 * clear up after themselves. A shape belongs to its control: it stays through repaints, is cut off
 * at the control's edges and goes when the control is deleted.
 */
#include "platform/ui/Overlay.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/ui/UiTestSupport.h"

namespace platform::ui {
namespace {

constexpr uint32_t kBackground = 0x3070B0;

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(220, 160);
    control = new uitest::TSolidControl(&window, kBackground);
    // The control sits at (20, 10), so its point (10, 10) is read at (30, 20) in the window's
    // picture.
    control->setGeometry(20, 10, 180, 140);
    ASSERT_TRUE(uitest::ShowAndWait(&window));
  }

  QImage Shown() {
    // Lets pending repaints finish, or the picture could still show the state before the last
    // draw.
    uitest::RunEventLoop(10);
    return uitest::ShownPixels(&window);
  }

  QWidget window;
  uitest::TSolidControl* control = nullptr;
};

std::shared_ptr<const TBitmap> Pattern() {
  auto bitmap = std::make_shared<TBitmap>();
  // EXPECT, since gtest's ASSERT macros return without a value and can't be used in a function
  // that returns one.
  EXPECT_TRUE(bitmap->SetSize(6, 9, TPixelFormat::Bits24));
  for (int y = 0; y < 9; ++y) {
    // A checkerboard without black: XOR with 0 would leave a pixel unchanged and hide a missing
    // draw.
    for (int x = 0; x < 6; ++x) bitmap->SetPixelColor(x, y, (x + y) % 2 ? 0xFFFFFF : 0x0F0F0F);
  }
  return bitmap;
}

TEST_F(OverlayTest, EveryShapeDrawnTwiceLeavesThePixelsAsTheyWere) {
  const auto pattern = Pattern();
  const std::vector<std::pair<std::string, std::function<void()>>> shapes = {
      {"focus rectangle", [&] { DrawFocusRect(control, BoundsRect(10, 10, 50, 30)); }},
      {"dotted line", [&] { DrawDottedLine(control, {5, 40}, 100, false); }},
      {"vertical dotted line", [&] { DrawDottedLine(control, {60, 5}, 90, true); }},
      {"inverted rectangle", [&] { InvertRect(control, BoundsRect(30, 50, 20, 20)); }},
      {"XOR bitmap", [&] { XorBitmap(control, {70, 70}, pattern); }},
  };
  const QImage before = Shown();
  for (const auto& [name, draw] : shapes) {
    draw();
    // Without this check a shape that draws nothing would pass the comparison after the second
    // draw.
    EXPECT_NE(Shown(), before) << name;
    draw();
    EXPECT_EQ(Shown(), before) << name;
  }
  EXPECT_EQ(OverlayShapeCount(control), 0);
}

TEST_F(OverlayTest, ShapesInvertExactlyTheirPixels) {
  InvertRect(control, BoundsRect(10, 10, 4, 3));
  DrawDottedLine(control, {10, 30}, 16, false);
  const QImage shown = Shown();
  // For this background the inverse is 0xCF8F4F.
  const uint32_t inverted = 0xFFFFFF ^ kBackground;
  EXPECT_EQ(uitest::PixelColor(shown, 30, 20), inverted);
  // The rectangle of 4 by 3 covers x 30 to 33 and y 20 to 22 in the window. This is its last
  // pixel, and x = 34 is the first one outside.
  EXPECT_EQ(uitest::PixelColor(shown, 33, 22), inverted);
  EXPECT_EQ(uitest::PixelColor(shown, 34, 20), kBackground);
  // Three squares in every 8 pixels, at 0, 2 and 4.
  std::string dots;
  for (int x = 0; x < 16; ++x) dots += uitest::PixelColor(shown, 30 + x, 40) == inverted ? 'x' : '.';
  EXPECT_EQ(dots, "x.x.x...x.x.x...");
  InvertRect(control, BoundsRect(10, 10, 4, 3));
  DrawDottedLine(control, {10, 30}, 16, false);
}

TEST_F(OverlayTest, ShapesSurviveRepaintsBelowThem) {
  DrawFocusRect(control, BoundsRect(10, 10, 60, 40));
  const QImage drawn = Shown();
  // The count must have grown afterwards, which proves that the control really painted itself
  // again beneath the shape.
  const int paints = control->paints;
  control->InvalidateAll();
  EXPECT_EQ(Shown(), drawn);
  EXPECT_GT(control->paints, paints);
  DrawFocusRect(control, BoundsRect(10, 10, 60, 40));
}

TEST_F(OverlayTest, ShapesAreClippedToTheirWindowAndEndWithIt) {
  auto* other = new uitest::TSolidControl(&window, 0x000000);
  other->setGeometry(0, 0, 20, 160);
  // The window is already visible, and a child added to it later stays hidden until it is shown.
  other->show();
  const QImage before = Shown();
  // The shape is 100 pixels wide but its control only 20, so x = 50, over the neighbour, must keep
  // its colour.
  InvertRect(other, BoundsRect(0, 0, 100, 10));
  const QImage drawn = Shown();
  EXPECT_EQ(uitest::PixelColor(drawn, 5, 5), 0xFFFFFFu);
  EXPECT_EQ(uitest::PixelColor(drawn, 50, 5), uitest::PixelColor(before, 50, 5));
  // Deleted with its shape still drawn, with no second draw to take it away first.
  delete other;
  EXPECT_EQ(OverlayShapeCount(control), 0);
}

}  // namespace
}  // namespace platform::ui
