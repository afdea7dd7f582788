/*
 * Replaces the tick source to test elapsed time across the 32-bit wrap, then restores the real
 * clock.
 */
#include "platform/TickClock.h"

#include <gtest/gtest.h>

TEST(TickClock, InjectedTicksAndDifferencesAcrossTheWrap) {
  uint32_t now = 0xFFFFFFF0u;
  const platform::TTickSource previous = platform::SetTickSource([&now] { return now; });
  const uint32_t before = platform::TickCount();
  now += 0x20;  // wraps past zero
  // 0xFFFFFFF0 + 0x20 leaves 0x10 modulo 2^32, yet the unsigned difference is still 0x20.
  EXPECT_EQ(platform::TickCount(), 0x10u);
  EXPECT_EQ(platform::TickDiff(platform::TickCount(), before), 0x20u);
  platform::SetTickSource(previous);
  const uint32_t first = platform::TickCount();
  EXPECT_LT(platform::TickDiff(platform::TickCount(), first), 1000u);  // the steady clock again
}
