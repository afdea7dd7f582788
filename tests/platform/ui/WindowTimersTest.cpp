/*
 * Checks timers that are known by window and id together. Most tests install a manual tick source
 * first, set timers, then advance the ticks, which fires what is due before Advance returns, so
 * exact counts can be expected. The last test uses the real clock and an event loop instead.
 */
#include "platform/ui/WindowTimers.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "tests/platform/ui/UiTestSupport.h"

namespace platform::ui {
namespace {

TEST(WindowTimers, InstalledTicksFireEachIntervalThatPassed) {
  uitest::TManualTicks ticks;
  QObject window;
  std::vector<uint32_t> fired;
  SetTimer(&window, 7, 50, [&](int id) {
    EXPECT_EQ(id, 7);
    fired.push_back(ticks.Now());
  });
  // The timer is due at 50 and 100 of these 120 ticks, so it fires twice in one advance. The next
  // 29 end at 149, and one more reaches 150.
  ticks.Advance(120);
  EXPECT_EQ(fired.size(), 2u);
  ticks.Advance(29);
  EXPECT_EQ(fired.size(), 2u);
  ticks.Advance(1);
  EXPECT_EQ(fired.size(), 3u);
}

TEST(WindowTimers, SettingAnIdAgainChangesItsIntervalAndKillingStopsIt) {
  uitest::TManualTicks ticks;
  QObject window;
  int first = 0;
  int second = 0;
  SetTimer(&window, 1, 50, [&](int) { ++first; });
  SetTimer(&window, 2, 100, [&](int) { ++second; });
  // Replaces the 50 ms timer of the same id. In 100 ticks the new one fires 10 times; an old one
  // still running would add 2.
  SetTimer(&window, 1, 10, [&](int) { ++first; });
  ticks.Advance(100);
  EXPECT_EQ(first, 10);
  EXPECT_EQ(second, 1);
  KillTimer(&window, 1);
  EXPECT_FALSE(IsTimerSet(&window, 1));
  EXPECT_TRUE(IsTimerSet(&window, 2));
  ticks.Advance(100);
  EXPECT_EQ(first, 10);
  EXPECT_EQ(second, 2);
  KillTimer(&window, 2);
}

TEST(WindowTimers, TimersOfTheSameIdOnTwoWindowsAreApart) {
  uitest::TManualTicks ticks;
  QObject a;
  QObject b;
  int firedA = 0;
  int firedB = 0;
  SetTimer(&a, 1, 20, [&](int) { ++firedA; });
  SetTimer(&b, 1, 40, [&](int) { ++firedB; });
  ticks.Advance(80);
  EXPECT_EQ(firedA, 4);
  EXPECT_EQ(firedB, 2);
}

TEST(WindowTimers, DestroyedWindowsTimersNeverFire) {
  uitest::TManualTicks ticks;
  auto window = std::make_unique<QObject>();
  // After the reset the address serves only as a lookup key and is never dereferenced.
  QObject* address = window.get();
  int fired = 0;
  SetTimer(window.get(), 3, 10, [&](int) { ++fired; });
  window.reset();
  EXPECT_FALSE(IsTimerSet(address, 3));
  ticks.Advance(100);
  EXPECT_EQ(fired, 0);
}

TEST(WindowTimers, HandlerMayKillItsOwnTimer) {
  uitest::TManualTicks ticks;
  QObject window;
  int fired = 0;
  SetTimer(&window, 1, 10, [&](int id) {
    ++fired;
    KillTimer(&window, id);
  });
  // Ten intervals have passed, but the handler kills the timer in the first call, so the other
  // nine must be dropped.
  ticks.Advance(100);
  EXPECT_EQ(fired, 1);
}

TEST(WindowTimers, RealClockFiresFromTheEventLoop) {
  QObject window;
  int fired = 0;
  SetTimer(&window, 1, 1, [&](int) { ++fired; });
  uitest::RunEventLoop(50);
  KillTimer(&window, 1);
  // How often a 1 ms timer fires within 50 ms depends on the machine, so only some firing is
  // required.
  EXPECT_GT(fired, 0);
}

}  // namespace
}  // namespace platform::ui
