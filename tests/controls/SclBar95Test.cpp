/*
 * Drives TScrollBar95 through slider actions, its own setters and mouse events sent by QTest. The
 * highest position lies a page before the end, at maximum - page + 1, so 0..100 with a page of 18
 * stops at 83.
 */
#include "controls/SclBar95.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ScrollBar95, StepsUseTheBarsChangesAndStopAPageBeforeTheEnd) {
  struct TCase {
    QAbstractSlider::SliderAction action;
    int32_t after;  // from 50 on 0..100, page 18, small 3, large 20
  };
  const TCase cases[] = {
      {QAbstractSlider::SliderSingleStepAdd, 53}, {QAbstractSlider::SliderSingleStepSub, 47},
      {QAbstractSlider::SliderPageStepAdd, 70},   {QAbstractSlider::SliderPageStepSub, 30},
      {QAbstractSlider::SliderToMinimum, 0},      {QAbstractSlider::SliderToMaximum, 83},
  };
  for (const TCase& c : cases) {
    TScrollBar95 bar;
    bar.SmallChange = 3;
    bar.LargeChange = 20;
    bar.SetParams(50, 0, 100);
    int changes = 0;
    // Attached after SetParams, so the move to 50 is not counted and each action has to report
    // exactly one change.
    bar.OnChange = [&](TScrollBar95&) { ++changes; };
    bar.triggerAction(c.action);
    EXPECT_EQ(bar.Position(), c.after) << c.action;
    EXPECT_EQ(changes, 1) << c.action;
  }
  TScrollBar95 bar;
  bar.SetParams(500, 0, 100);
  EXPECT_EQ(bar.Position(), 83);
  // With a page of 1 the limit becomes 100 - 1 + 1 = 100, so the full range can be reached.
  bar.SetPageSize(1);
  bar.SetPosition(500);
  EXPECT_EQ(bar.Position(), 100);
}

TEST(ScrollBar95, TheThumbFollowsTheMouseBeyond65535) {
  TScrollBar95 bar(nullptr, Qt::Horizontal);
  bar.resize(400, 20);
  bar.SetPageSize(10);
  bar.SetParams(0, 0, 200000);
  bar.show();
  // The style works out the thumb from this option, so it must carry the bar's own range, page and
  // position, or the press would miss the thumb.
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.orientation = Qt::Horizontal;
  option.minimum = bar.minimum();
  option.maximum = bar.maximum();
  option.sliderPosition = bar.sliderPosition();
  option.sliderValue = bar.value();
  option.pageStep = bar.pageStep();
  option.subControls = QStyle::SC_All;
  const QRect thumb = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
  const QPoint start = thumb.center();
  QTest::mousePress(&bar, Qt::LeftButton, {}, start);
  QTest::mouseMove(&bar, start + QPoint(300, 0));
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, start + QPoint(300, 0));
  EXPECT_GT(bar.Position(), 65535);
}

}  // namespace
