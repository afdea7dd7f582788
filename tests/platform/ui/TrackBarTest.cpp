/*
 * Drives the track bar with simulated keys and clicks and compares its position with what OnChange
 * reported. Changes by the user are reported, while those made through SetRange and SetPosition
 * are not, and both kinds stay within the range. The tests rely on this split: they set a start
 * position with the handler already in place and count only what follows.
 */
#include "platform/ui/TrackBar.h"

#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "tests/platform/ui/UiTestSupport.h"

namespace platform::ui {
namespace {

TEST(TrackBar, KeysMoveTowardsTheEndsWhateverTheOrientation) {
  struct TCase {
    Qt::Key key;
    int32_t after;  // from 0 on -10..10, line 1, page 4
  };
  // Line step, page step and range end are 1, 4 and 10, so a key mapped to the wrong kind of move
  // gives a wrong number.
  const TCase cases[] = {
      {Qt::Key_Left, -1}, {Qt::Key_Up, -1},       {Qt::Key_Right, 1}, {Qt::Key_Down, 1},
      {Qt::Key_PageUp, -4}, {Qt::Key_PageDown, 4}, {Qt::Key_Home, -10}, {Qt::Key_End, 10},
  };
  for (TTrackBarOrientation orientation : {TTrackBarOrientation::Horizontal, TTrackBarOrientation::Vertical}) {
    for (const TCase& c : cases) {
      // A fresh bar for each key starts every case at 0 with no earlier changes.
      TTrackBar bar(nullptr, orientation);
      bar.SetRange(-10, 10);
      bar.SetPageSize(4);
      bar.SetPosition(0);
      std::vector<int32_t> changes;
      bar.OnChange = [&](TTrackBar& b) { changes.push_back(b.Position()); };
      QTest::keyClick(&bar, c.key);
      EXPECT_EQ(bar.Position(), c.after) << int(orientation) << " " << c.key;
      // Exactly one report for a key press, and the handler already reads the new position.
      EXPECT_EQ(changes, std::vector<int32_t>{c.after});
    }
  }
}

TEST(TrackBar, TheProgramsChangesAreNotReportedAndStayInRange) {
  TTrackBar bar;
  int changes = 0;
  bar.OnChange = [&](TTrackBar&) { ++changes; };
  bar.SetRange(-200, -100);
  EXPECT_EQ(bar.Position(), -100);  // 0 was beyond the new maximum
  bar.SetPosition(-250);
  EXPECT_EQ(bar.Position(), -200);
  bar.SetPosition(-150);
  EXPECT_EQ(bar.Position(), -150);
  EXPECT_EQ(changes, 0);
  // End moves from -150 to -100 and is the one change counted; the following Right finds the bar
  // at its maximum and reports nothing.
  QTest::keyClick(&bar, Qt::Key_End);
  QTest::keyClick(&bar, Qt::Key_Right);  // at the end: no move
  EXPECT_EQ(changes, 1);
}

TEST(TrackBar, AVerticalBarHasItsMinimumAtTheTop) {
  TTrackBar bar(nullptr, TTrackBarOrientation::Vertical);
  bar.SetRange(-5, 5);
  bar.SetTickMarks(TTickMarks::Both);
  bar.resize(30, 200);
  ASSERT_TRUE(uitest::ShowAndWait(&bar));
  std::vector<int32_t> changes;
  bar.OnChange = [&](TTrackBar& b) { changes.push_back(b.Position()); };
  bar.SetPosition(0);
  // A click above the thumb moves towards the minimum, below it towards the maximum.
  QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(15, 5));
  ASSERT_FALSE(changes.empty());
  EXPECT_LT(bar.Position(), 0);
  // Back to the middle, so the second click is judged from the same start as the first. The step a
  // click makes is left open; only its direction is checked.
  bar.SetPosition(0);
  changes.clear();
  QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(15, 195));
  ASSERT_FALSE(changes.empty());
  EXPECT_GT(bar.Position(), 0);
}

}  // namespace
}  // namespace platform::ui
