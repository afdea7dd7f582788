/*
 * Checks the pop-up that must not take activation or focus, the line toggled on the screen, and
 * the cursors set on a control by standard shape or by name. The tests share no objects, but the
 * cursor test works through one control in sequence, so each step also has to replace the cursor
 * of the step before.
 */
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/Cursors.h"
#include "platform/ui/Popups.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace platform::ui {
namespace {

TEST(Popups, ShowsFramelessWithoutActivationAndItsControlsTakeNoFocus) {
  TNonActivatingPopup popup;
  auto* button = new QPushButton(QStringLiteral("Later"), &popup);
  const Qt::WindowFlags flags = popup.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(popup.testAttribute(Qt::WA_ShowWithoutActivating));
  popup.ShowAt({120, 80});
  EXPECT_EQ(popup.pos(), QPoint(120, 80));
  EXPECT_TRUE(popup.isVisible());
  // A push button accepts focus by default, so the pop-up itself must have taken that away by the
  // time it is shown.
  EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

TEST(Popups, ScreenLineDrawnTwiceIsGone) {
  ToggleScreenLine({10, 300}, 400, false);
  EXPECT_TRUE(IsScreenLineShown());
  ToggleScreenLine({10, 300}, 400, false);
  EXPECT_FALSE(IsScreenLineShown());
}

TEST(Cursors, StandardShapeOrPictureWithHotSpotAndArrowWhenMissing) {
  QWidget control;
  SetControlCursor(&control, TStandardCursor::IBeam);
  EXPECT_EQ(control.cursor().shape(), Qt::IBeamCursor);
  SetControlCursor(&control, "CAT", {5, 7});
  EXPECT_EQ(control.cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(control.cursor().hotSpot(), QPoint(5, 7));
  EXPECT_FALSE(control.cursor().pixmap().isNull());
  // The control still has the picture cursor here, so an unknown name must replace it and not just
  // leave it alone.
  SetControlCursor(&control, "NoSuchCursor", {5, 7});
  EXPECT_EQ(control.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace platform::ui
