/*
 * Checks how a drag near or beyond the window's edge scrolls the document by timer. The tests hand
 * a pointer position to StartDragAutoScroll, advance a hand-driven clock, and then read the scroll
 * position, the stored point and the mouse moves the window was sent. A 16-pixel band inside the
 * edges starts the timer, and the distance past the inner area sets the step. Text selections,
 * internal text drags and table drags differ in when they begin to scroll and in which direction,
 * so the form's state flags must be set before the call.
 */
#include "editor/AutoScroll.h"

#include <QMouseEvent>
#include <gtest/gtest.h>
#include <vector>

#include "editor/DocForm.h"
#include "editor/DragPainters.h"
#include "platform/ui/WindowTimers.h"
#include "tests/editor/DocFormFixture.h"

namespace {

TEST(ScrollStepForDistanceTest, FiveNinthsToTheNearestInteger) {
  // The cases sit on both sides of the rounding: 7 gives 3.89 and so 4, 8 gives 4.44 and so also
  // 4, 16 gives 8.89 and so 9.
  const struct {
    int32_t distance, step;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {4, 2}, {7, 4}, {8, 4}, {9, 5}, {16, 9}, {900, 500}};
  for (const auto& c : cases) EXPECT_EQ(ScrollStepForDistance(c.distance), c.step) << c.distance;
}

// The pointer moves the window is sent, with their Ctrl state.
class TMoveRecorder : public QObject {
 public:
  struct TMove {
    platform::TPoint point;
    bool ctrl = false;
  };
  std::vector<TMove> moves;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseMove) {
      const auto* move = static_cast<QMouseEvent*>(event);
      moves.push_back({{static_cast<int32_t>(move->position().x()), static_cast<int32_t>(move->position().y())},
                       (move->modifiers() & Qt::ControlModifier) != 0});
    }
    // Returning false lets the event go on to the window, so recording does not change how the
    // drag behaves.
    return false;
  }
};

class AutoScrollTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    // Twelve pages are far taller than the window, which leaves room for several growing steps
    // before the end is reached.
    doc = &NewDoc(12);
    form = &Form(*doc);
    form->Widget()->installEventFilter(&recorder);
  }
  // A point that far below the last row of the inner area (16 pixels inside the bottom edge).
  platform::TPoint BelowInnerArea(int32_t distance) const {
    // Distance 0 is the last inner row itself (bottom - 17) and 1 is the first row that scrolls.
    // Distance 9 lands on bottom - 8, still inside the window.
    return {(form->DocArea.left + form->DocArea.right) / 2, form->DocArea.bottom - 16 - 1 + distance};
  }
  int32_t ScrollY() const { return doc->View().ScrollPos().y; }
  bool TimerRuns() const { return platform::ui::IsTimerSet(form->Widget(), TDocForm::kAutoScrollTimer); }

  uitest::TManualTicks ticks;
  TDoc* doc = nullptr;
  TDocForm* form = nullptr;
  TMoveRecorder recorder;
};

TEST_F(AutoScrollTest, ASelectionDragBelowTheEdgeScrollsAtOnceAndEverFaster) {
  form->StartDragAutoScroll(BelowInnerArea(9), true);
  ASSERT_TRUE(TimerRuns());
  // The distances before the four ticks are 9, 14, 22 and 34. Five ninths of these round to 5, 8,
  // 12 and 19, and each step is added to the next distance.
  std::vector<int32_t> steps;
  for (int tick = 0; tick < 4; ++tick) {
    const int32_t before = ScrollY();
    ticks.Advance(1);
    steps.push_back(ScrollY() - before);
  }
  // Each tick moves the stored point out by its step: the distance grows by 14/9 a tick.
  EXPECT_EQ(steps, (std::vector<int32_t>{5, 8, 12, 19}));
  ASSERT_EQ(recorder.moves.size(), 4u);
  // The move is sent after the step has been added to the stored point, so the fourth one already
  // shows distance 53.
  EXPECT_EQ(recorder.moves.back().point.y, BelowInnerArea(9 + 5 + 8 + 12 + 19).y);
  // The second argument of StartDragAutoScroll is the Ctrl state. It has to travel with the
  // timer's moves, which have no real key state of their own.
  EXPECT_TRUE(recorder.moves.back().ctrl);
  EXPECT_EQ(form->AutoScrollKeys, TDocForm::kAutoScrollLeftButton | TDocForm::kAutoScrollCtrl);
  EXPECT_EQ(form->AutoScrollStart, 1000u) << "the timer's own moves are no real pointer moves";
}

TEST_F(AutoScrollTest, TheEdgeBandAndEachSideStartTheTimerAndAMoveInsideStopsIt) {
  const TDocArea& a = form->DocArea;
  const int32_t midX = (a.left + a.right) / 2, midY = (a.top + a.bottom) / 2;
  // The cases share one form and run in order: the inside point at top + 16 follows a scrolling
  // one, so it also proves that a running timer is stopped.
  const struct {
    platform::TPoint point;
    bool scrolls;
  } cases[] = {
      {{midX, midY}, false},
      {{midX, a.bottom - 17}, false},  // the inner area's last row
      {{midX, a.bottom - 16}, true},
      {{midX, a.top + 16}, false},
      {{midX, a.top + 15}, true},
      {{a.left + 15, midY}, true},
      {{a.right - 16, midY}, true},
      {{midX, a.bottom + 40}, true},  // beyond the window
  };
  for (const auto& c : cases) {
    form->StartDragAutoScroll(c.point, false);
    EXPECT_EQ(TimerRuns(), c.scrolls) << c.point.x << "," << c.point.y;
    // The point and the keys are stored even when the position does not scroll.
    EXPECT_EQ(form->AutoScrollPoint, c.point);
    EXPECT_EQ(form->AutoScrollKeys, TDocForm::kAutoScrollLeftButton);
  }
}

TEST_F(AutoScrollTest, AnInternalTextDragWaits200MillisecondsAfterTheLastRealMove) {
  // The flag is set before the start because it is what delays the first scroll; the selection
  // drag above scrolled on the first tick.
  form->Flags |= TDocForm::kInternalTextDrag;
  form->StartDragAutoScroll(BelowInnerArea(9), false);
  ticks.Advance(199);
  EXPECT_EQ(ScrollY(), 0);
  EXPECT_TRUE(recorder.moves.empty());
  ticks.Advance(1);
  EXPECT_EQ(ScrollY(), 5);
  // A real move starts the wait again.
  form->StartDragAutoScroll(BelowInnerArea(9), false);
  // 150 milliseconds are short of a fresh 200. Had the second call not restarted the wait, the
  // view would have scrolled past 5 by now.
  ticks.Advance(150);
  EXPECT_EQ(ScrollY(), 5);
  form->Flags &= ~TDocForm::kInternalTextDrag;
}

TEST_F(AutoScrollTest, AtTheDocumentsEndTheStoredPointStopsDrifting) {
  // A target far beyond the document is clamped to the last reachable scroll position.
  const ::TPoint end = doc->View().ClampScrollPos({0, 1 << 30});
  ASSERT_GT(end.y, 100);
  // Only 10 pixels are left, while distance 30 asks for a step of 17, so the first tick has to be
  // cut short.
  doc->View().ScrollTo(0, end.y - 10);
  form->StartDragAutoScroll(BelowInnerArea(30), false);
  ticks.Advance(1);
  EXPECT_EQ(ScrollY(), end.y) << "the step is clamped to the end";
  // Both values are taken after the tick that still scrolled. The five ticks that follow move
  // nothing and so must change neither.
  const platform::TPoint stored = form->AutoScrollPoint;
  const size_t moves = recorder.moves.size();
  ticks.Advance(5);
  EXPECT_EQ(ScrollY(), end.y);
  EXPECT_EQ(form->AutoScrollPoint, stored);
  EXPECT_EQ(recorder.moves.size(), moves) << "nothing to redo once nothing scrolls";
}

TEST_F(AutoScrollTest, AScrollErasesTheFeedbackAndCancelModeStopsTheTimer) {
  form->ToggleDragFeedback({TDocForm::TFeedbackKind::FocusRect, {10, 10, 60, 40}});
  form->StartDragAutoScroll(BelowInnerArea(9), false);
  ticks.Advance(1);
  EXPECT_EQ(form->DragFeedbackShown(), 0) << "the drag draws it anew at the scrolled position";
  form->WMCancelMode();
  EXPECT_FALSE(TimerRuns());
  // Read after the cancel, so the ten further ticks are measured against the position at which the
  // timer stopped.
  const int32_t y = ScrollY();
  ticks.Advance(10);
  EXPECT_EQ(ScrollY(), y);
}

}  // namespace

namespace {

// Keeps the timer's pointer moves from the window, which has no table to drag here.
class TMoveSwallower : public QObject {
 protected:
  // Returning true ends the event here.
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::MouseMove; }
};

// A table drag scrolls only as far as its allowed range needs, and a column border or a move
// only across.
TEST_F(AutoScrollTest, ATableDragKeepsItsRangeInViewAndAColumnBorderScrollsOnlyAcross) {
  TMoveSwallower swallower;
  // Qt runs the filter installed last first, so this one takes the moves before the recorder and
  // the window see them.
  form->Widget()->installEventFilter(&swallower);
  const struct {
    const char* what;
    TTableDragKind kind;
    uint8_t border;
    bool scrollsDown;
  } cases[] = {
      {"a column border", TTableDragKind::Border, 4, false},
      {"a move", TTableDragKind::Move, 0, false},
      {"a row border", TTableDragKind::Border, 7, true},
      {"a resize", TTableDragKind::Resize, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to the top, so that a position above 0 can come from this case alone.
    doc->View().ScrollTo(0, 0);
    TTableDragState& drag = form->ObjectDrags.table;
    drag.kind = c.kind;
    drag.border = c.border;
    // A range reaching far below the window.
    drag.limits = {0, 0, form->DocArea.width / 2, 5000};
    // The drag's kind, border and limits are filled in before the flag and the start, since the
    // first tick works from them.
    form->Flags |= kTableDragState;
    form->StartDragAutoScroll(BelowInnerArea(9), false);
    ticks.Advance(1);
    EXPECT_EQ(ScrollY() > 0, c.scrollsDown);
    form->Flags &= ~kTableDragState;
    // A point in the middle of the area stops the timer, so no scrolling from this case runs into
    // the next.
    form->StartDragAutoScroll({(form->DocArea.left + form->DocArea.right) / 2, (form->DocArea.top + form->DocArea.bottom) / 2}, false);
  }
  form->Widget()->removeEventFilter(&swallower);
}

}  // namespace
