/*
 * Checks the idle hook, calls posted to the event loop, delayed freeing of windows, and measures
 * taken from the desktop. The tests run the Qt event loop for a few milliseconds and look at
 * counters or a trace string. The hook, the interface scale and the flash time are shared by the
 * whole process, so whoever changes one puts it back.
 */
#include "platform/ui/Application.h"

#include <QApplication>
#include <QDialog>
#include <QStyleHints>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>

#include "base/Folders.h"
#include "base/ScaledMetrics.h"
#include "platform/ui/SystemMetrics.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace platform::ui {
namespace {

// Puts the idle hook of the test back whatever the test leaves.
class IdleTest : public ::testing::Test {
 protected:
  // Installing an empty hook returns the one in place, which is kept for TearDown.
  void SetUp() override { m_saved = SetIdleHook({}); }
  void TearDown() override { SetIdleHook(m_saved); }

 private:
  TIdleHook m_saved;
};

TEST_F(IdleTest, PassRunsWhenTheQueueEmptiesAndNotWhileItWaits) {
  int passes = 0;
  SetIdleHook([&](bool&) { ++passes; });
  uitest::RunEventLoop(50);
  EXPECT_GE(passes, 1);
  // A loop that waits with nothing to do runs no further passes.
  EXPECT_LE(passes, 3);
  const int before = passes;
  // The posted call does nothing itself; it gives the queue something to empty, which brings on
  // another pass.
  PostCall([] {});
  uitest::RunEventLoop(20);
  EXPECT_GT(passes, before);
}

TEST_F(IdleTest, HookThatIsNotDoneRunsAgainBeforeTheProgramWaits) {
  int passes = 0;
  // The hook reports done from its fifth pass on. Until then the loop must call it again without
  // waiting for an event.
  SetIdleHook([&](bool& done) { done = ++passes >= 5; });
  uitest::RunEventLoop(30);
  EXPECT_GE(passes, 5);
}

TEST_F(IdleTest, PassRunsInsideModalLoops) {
  bool ranInModal = false;
  SetIdleHook([&](bool&) { ranInModal = ranInModal || QApplication::activeModalWidget() != nullptr; });
  QDialog dialog;
  // The timer closes the dialog, since exec() would otherwise never return.
  QTimer::singleShot(50, &dialog, &QDialog::accept);
  dialog.exec();
  EXPECT_TRUE(ranInModal);
}

TEST_F(IdleTest, ChainedHooksRunNewestFirstAndRemovingOneLeavesTheOther) {
  std::string trace;
  SetIdleHook([&](bool&) { trace += 'A'; });
  // The newer hook calls the older one itself; the chain exists only through this call. It refers
  // to the local savedA, so it must be uninstalled before the test returns.
  const TIdleHook savedA = SetIdleHook([&](bool& done) {
    trace += 'B';
    savedA(done);
  });
  PostCall([] {});
  uitest::RunEventLoop(10);
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace.substr(0, 2), "BA");

  // Putting A back takes B out of the chain, and the trace may then hold no B.
  SetIdleHook(savedA);
  trace.clear();
  PostCall([] {});
  uitest::RunEventLoop(10);
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.find('B'), std::string::npos);
}

TEST(DeferredCalls, ReleasedWindowIsFreedAfterTheEventsWaitingForIt) {
  std::string trace;
  auto* window = new QWidget;
  QObject::connect(window, &QObject::destroyed, [&] { trace += "freed;"; });
  // The call is posted before the release, so it has to run while the window still exists.
  PostCall(window, [&] { trace += "call;"; });
  ReleaseWindow(window);
  // Neither the call nor the freeing may happen at once; both wait for the event loop.
  EXPECT_EQ(trace, "");
  uitest::RunEventLoop(10);
  EXPECT_EQ(trace, "call;freed;");
}

TEST(DeferredCalls, CallToAWindowThatIsGoneIsDropped) {
  bool ran = false;
  auto* window = new QWidget;
  PostCall(window, [&] { ran = true; });
  // Deleting the window directly, with its call still queued, must discard that call and not run
  // it late.
  delete window;
  uitest::RunEventLoop(10);
  EXPECT_FALSE(ran);
}

TEST(SystemMetrics, DragDistanceFollowsTheInterfaceScale) {
  const int desktop = QGuiApplication::styleHints()->startDragDistance();
  const int saved = InterfaceScale;
  for (const int scale : {100, 125, 150}) {
    InterfaceScale = scale;
    ReadScaledMetrics();
    // Adding 50 rounds to the nearest pixel: a desktop distance of 10 at 125 percent gives (1250 +
    // 50) / 100 = 13.
    EXPECT_EQ(DragDistance(), (desktop * scale + 50) / 100) << scale;
  }
  // The scale alone is not enough; the metrics derived from it are read again for later tests.
  InterfaceScale = saved;
  ReadScaledMetrics();
}

TEST(SystemMetrics, CaretBlinksAtHalfTheFlashTimeOr500) {
  QStyleHints* hints = QGuiApplication::styleHints();
  const int saved = hints->cursorFlashTime();
  hints->setCursorFlashTime(1000);
  EXPECT_EQ(CaretBlinkTime(), 500);
  hints->setCursorFlashTime(800);
  EXPECT_EQ(CaretBlinkTime(), 400);
  // A flash time of zero has no usable half, so the blink time falls back to 500.
  hints->setCursorFlashTime(0);
  EXPECT_EQ(CaretBlinkTime(), 500);
  hints->setCursorFlashTime(saved);
}

TEST(SystemMetrics, DesktopMeasuresArePlausible) {
  EXPECT_EQ(DoubleClickTime(), QGuiApplication::styleHints()->mouseDoubleClickInterval());
  EXPECT_NE(WheelScrollLines(), 0);
  EXPECT_GT(VerticalScrollBarWidth(), 0);
  EXPECT_GT(HorizontalScrollBarHeight(), 0);
  EXPECT_GT(CaptionHeight(), 0);
  EXPECT_GE(FrameSize(), 0);
}

}  // namespace
}  // namespace platform::ui
