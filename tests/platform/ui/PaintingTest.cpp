/*
 * Checks owner-drawn controls from the outside: the first test compares grabs of the window before
 * and after a partial repaint, the second looks into the shared off-screen bitmap left behind by a
 * paint, and the third sends input-method events straight to a control. The painting tests need a
 * shown window, because a grab reads what the window system holds.
 */
#include "platform/ui/CustomControl.h"

#include <QInputMethodEvent>
#include <gtest/gtest.h>
#include <vector>

#include "base/ServiceBitmap.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace platform::ui {
namespace {

// Red is in bits 0-7, so this is red 0x60, green 0x40, blue 0x20. All three bytes differ within
// each colour and between the two, so a swapped or unchanged channel fails the comparison.
constexpr uint32_t kOld = 0x204060;
constexpr uint32_t kNew = 0xC0A080;

TEST(OwnerDrawnPainting, InvalidatedRectangleIsTheOnlyChangeOnScreen) {
  QWidget window;
  window.resize(200, 150);
  auto* control = new uitest::TSolidControl(&window, kOld);
  control->setGeometry(10, 10, 180, 130);
  ASSERT_TRUE(uitest::ShowAndWait(&window));
  const QImage before = uitest::ShownPixels(&window);
  EXPECT_EQ(uitest::PixelColor(before, 50, 50), kOld);

  // The colour is a plain field: setting it repaints nothing, and only the Invalidate below brings
  // the new colour to the screen.
  control->color = kNew;
  const TRect changed = BoundsRect(30, 20, 40, 25);
  control->Invalidate(changed);
  uitest::RunEventLoop(20);
  const QImage after = uitest::ShownPixels(&window);
  // The rectangle is in the control's client coordinates. The control sits at (10, 10) in the
  // window, so both edges move by 10.
  const QRect inWindow(changed.left + 10, changed.top + 10, changed.Width(), changed.Height());
  int differing = 0;
  for (int y = 0; y < after.height(); ++y) {
    for (int x = 0; x < after.width(); ++x) {
      const bool inside = inWindow.contains(x, y);
      EXPECT_EQ(uitest::PixelColor(after, x, y), inside ? kNew : uitest::PixelColor(before, x, y)) << x << "," << y;
      differing += after.pixel(x, y) != before.pixel(x, y);
      // One wrong pixel is enough; going on could log a failure for each pixel of the grab.
      if (HasFailure()) return;
    }
  }
  EXPECT_EQ(differing, changed.Width() * changed.Height());
}

TEST(OwnerDrawnPainting, PaintGoesThroughTheSharedOffscreenBitmap) {
  QWidget window;
  window.resize(100, 100);
  auto* control = new uitest::TSolidControl(&window, 0x00FF00);
  control->setGeometry(0, 0, 100, 100);
  ASSERT_TRUE(uitest::ShowAndWait(&window));
  // The control's own pixels are left in the bitmap at its client coordinates.
  EXPECT_EQ(ServiceBitmap().Dib().PixelColor(40, 40), 0x00FF00u);
  // Painting must leave the clip at the whole bitmap, or the next user of the shared bitmap would
  // draw clipped.
  EXPECT_EQ(ServiceBitmap().Clip, (TRect{0, 0, ServiceBitmap().Width(), ServiceBitmap().Height()}));
}

class TextControl : public uitest::TSolidControl {
 public:
  using TSolidControl::TSolidControl;
  std::vector<std::u16string> texts;

 protected:
  void InputText(const std::u16string& text) override { texts.push_back(text); }
};

TEST(OwnerDrawnPainting, InputMethodCommitArrivesAsOneText) {
  TextControl control;
  // Carries only text still being composed and no commit string, so nothing may reach InputText
  // yet.
  QInputMethodEvent composing(QStringLiteral("にほ"), {});
  QCoreApplication::sendEvent(&control, &composing);
  EXPECT_TRUE(control.texts.empty());
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("日本語"));
  QCoreApplication::sendEvent(&control, &commit);
  ASSERT_EQ(control.texts.size(), 1u);
  EXPECT_EQ(control.texts[0], u"日本語");
}

}  // namespace
}  // namespace platform::ui
