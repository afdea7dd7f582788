/*
 * Checks the blinking caret by looking at the pixels a window shows. Time comes from manual ticks,
 * so blinking moves on only when a test advances them. The caret is inverted into the picture with
 * XOR, so a second drawing must restore the background exactly; the blank image taken at the start
 * is the measure for that. There is one caret for the process, and TearDown destroys it.
 */
#include "platform/ui/Caret.h"

#include <gtest/gtest.h>
#include <memory>

#include "platform/ui/SystemMetrics.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace platform::ui {
namespace {

constexpr uint32_t kBackground = 0xE0E0E0;

class CaretTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(160, 120);
    control = new uitest::TSolidControl(&window, kBackground);
    control->setGeometry(0, 0, 160, 120);
    ASSERT_TRUE(uitest::ShowAndWait(&window));
    blank = Shown();
  }
  void TearDown() override { DestroyCaret(); }

  QImage Shown() {
    // The short run of the event loop lets pending repaints happen before the pixels are read.
    uitest::RunEventLoop(5);
    return uitest::ShownPixels(&window);
  }
  bool CaretShownAt(int x, int y) { return uitest::PixelColor(Shown(), x, y) != kBackground; }

  // Declared before the window, the manual ticks are destroyed after it.
  uitest::TManualTicks ticks;
  QWidget window;
  uitest::TSolidControl* control = nullptr;
  QImage blank;
};

TEST_F(CaretTest, BlinksOnOffOnByTheBlinkTime) {
  CreateCaret(control, 2, 20);
  SetCaretPos({40, 30});
  EXPECT_FALSE(CaretShownAt(40, 35));  // made hidden
  ShowCaret(control);
  EXPECT_TRUE(CaretShownAt(41, 35));
  // White XOR the background: 0xFFFFFF ^ 0xE0E0E0 = 0x1F1F1F.
  EXPECT_EQ(uitest::PixelColor(Shown(), 41, 35), 0xFFFFFF ^ kBackground);
  ticks.Advance(CaretBlinkTime());
  EXPECT_FALSE(CaretShownAt(41, 35));
  ticks.Advance(CaretBlinkTime());
  EXPECT_TRUE(CaretShownAt(41, 35));
}

TEST_F(CaretTest, HidesAndShowsCount) {
  // A new caret counts as hidden once. The calls take the count through 0, 1, 2 and 1, so one more
  // show is needed to reach 0 and draw it.
  CreateCaret(control, 2, 20);
  ShowCaret(control);
  HideCaret(control);
  HideCaret(control);
  ShowCaret(control);
  EXPECT_FALSE(IsCaretDrawn());
  ShowCaret(control);
  EXPECT_TRUE(IsCaretDrawn());
  ShowCaret(control);  // one show too many is ignored: one hide hides it again
  HideCaret(control);
  EXPECT_FALSE(IsCaretDrawn());
}

TEST_F(CaretTest, MovingAndDestroyingLeaveNoTrace) {
  auto bitmap = std::make_shared<TBitmap>();
  ASSERT_TRUE(bitmap->SetSize(3, 12, TPixelFormat::Bits24));
  // A red bitmap inverts just the red byte: 0x0000FF ^ 0xE0E0E0 = 0xE0E01F.
  bitmap->Fill(0x0000FF);
  CreateCaret(control, bitmap);
  SetCaretPos({10, 10});
  ShowCaret(control);
  SetCaretPos({60, 50});
  EXPECT_FALSE(CaretShownAt(11, 15));
  EXPECT_EQ(uitest::PixelColor(Shown(), 61, 55), 0x0000FF ^ kBackground);
  // Moving in the middle of a blink phase must still erase the caret from its old place.
  ticks.Advance(CaretBlinkTime() / 2);
  SetCaretPos({90, 20});
  HideCaret(control);
  EXPECT_EQ(Shown(), blank);
  ShowCaret(control);
  DestroyCaret();
  EXPECT_EQ(Shown(), blank);
  EXPECT_EQ(CaretOwner(), nullptr);
}

TEST_F(CaretTest, OnlyTheOwnerShowsItAndItEndsWithTheOwner) {
  auto* other = new uitest::TSolidControl(&window);
  CreateCaret(control, 2, 10);
  // A show from a window that does not own the caret is ignored.
  ShowCaret(other);
  EXPECT_FALSE(IsCaretDrawn());
  CreateCaret(other, 2, 10);
  ShowCaret(other);
  EXPECT_TRUE(IsCaretDrawn());
  delete other;
  EXPECT_EQ(CaretOwner(), nullptr);
  EXPECT_FALSE(IsCaretDrawn());
  // Several blink periods pass after the owner is gone, so a leftover timer would show itself
  // here.
  ticks.Advance(CaretBlinkTime() * 3);
}

}  // namespace
}  // namespace platform::ui
