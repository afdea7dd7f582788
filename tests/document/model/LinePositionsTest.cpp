/*
 * Checks that a line's positions read back as the same 32-bit values whether they fit as 16-bit
 * offsets from the first one or need the wide form. Changes, shifts, resizing, copying and moving
 * must not let the form show.
 */
#include "document/model/LinePositions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> Values(const TLinePositions& positions) {
  std::vector<int32_t> values;
  for (size_t i = 0; i < positions.size(); ++i) values.push_back(positions[i]);
  return values;
}

}  // namespace

TEST(LinePositions, KeepEveryValueNarrowOrWide) {
  const std::vector<int32_t> cases[] = {
      {},
      {0},
      {-500, -200, 100, 32267},              // offsets up to the 16-bit limit from the start
      {1000, 1000 + 32768},                  // one past it
      {40000, 4000},                         // back left by more than the limit
      {INT32_MIN, 0, INT32_MAX},             // the extremes
  };
  for (const std::vector<int32_t>& x : cases) {
    const TLinePositions positions(x);
    EXPECT_EQ(Values(positions), x);
    EXPECT_EQ(positions.empty(), x.empty());
    if (!x.empty()) {
      EXPECT_EQ(positions.front(), x.front());
      EXPECT_EQ(positions.back(), x.back());
    }
  }
}

TEST(LinePositions, ChangesWidenWhenAnOffsetNoLongerFits) {
  TLinePositions positions(std::vector<int32_t>{100, 200, 300});
  positions.Set(1, 250);
  EXPECT_EQ(Values(positions), (std::vector<int32_t>{100, 250, 300}));
  positions.Set(2, 100 + 40000);
  EXPECT_EQ(Values(positions), (std::vector<int32_t>{100, 250, 40100}));
  // After the shift the distance from the first is still 40000. Equality goes by the values, so a
  // freshly built object compares equal.
  positions.Shift(-100);
  EXPECT_EQ(Values(positions), (std::vector<int32_t>{0, 150, 40000}));
  EXPECT_EQ(positions, TLinePositions(std::vector<int32_t>{0, 150, 40000}));
  EXPECT_NE(positions, TLinePositions(std::vector<int32_t>{0, 150}));

  TLinePositions narrow(std::vector<int32_t>{10, 20});
  // The last value lands exactly on INT32_MAX, the furthest this shift can go without overflow.
  narrow.Shift(INT32_MAX - 20);
  EXPECT_EQ(Values(narrow), (std::vector<int32_t>{INT32_MAX - 10, INT32_MAX}));
}

TEST(LinePositions, ResizeAddsZerosAndCopiesStandAlone) {
  TLinePositions positions(std::vector<int32_t>{7});
  positions.Resize(3);
  // Added entries are positions of value 0, not offsets of 0, which would read back as 7.
  EXPECT_EQ(Values(positions), (std::vector<int32_t>{7, 0, 0}));
  positions.Resize(2);
  EXPECT_EQ(Values(positions), (std::vector<int32_t>{7, 0}));

  TLinePositions copy = positions;
  copy.Set(0, 9);
  EXPECT_EQ(Values(positions), (std::vector<int32_t>{7, 0}));
  TLinePositions moved = std::move(copy);
  EXPECT_EQ(Values(moved), (std::vector<int32_t>{9, 0}));
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved line holds no positions
  moved.Clear();
  EXPECT_TRUE(moved.empty());
}
