#include "document/layout/TableBorderGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr TBorder kThin{10, kBorderStyleSingle, 0x000000, 0};
constexpr TBorder kThick{60, kBorderStyleSingle, 0x0000FF, 0};
constexpr TBorder kNone{0, kBorderStyleNone, 0, 0};
constexpr TBorder kDouble{30, 3, 0x000000, 0};

// The segments as "V50:0-100 w60", weakest first.
std::string Describe(const std::vector<TBorderSegment>& segments) {
  std::string out;
  for (const TBorderSegment& s : segments) {
    if (!out.empty()) out += " ";
    out += (s.axis == TSegmentAxis::Vertical ? "V" : "H") + std::to_string(s.coordinate) + ":" +
           std::to_string(s.start) + "-" + std::to_string(s.end) + " w" + std::to_string(s.border.width) +
           (s.border.style == kBorderStyleNone ? " none" : "");
  }
  return out;
}

struct TAdded {
  TBorder border;
  int32_t width;
  int32_t start;
  int32_t end;
};

struct TSharedEdgeCase {
  const char* name;
  std::vector<TAdded> added;  // in this order, all on the vertical grid line x = 50
  const char* expected;
};

class TableBorderGridSharedEdge : public testing::TestWithParam<TSharedEdgeCase> {};

}  // namespace

// Two cells give one grid line different borders: whatever the order they come in, the stronger
// takes the stretch they share and the weaker keeps only what lies beyond it.
TEST_P(TableBorderGridSharedEdge, StrongerBorderTakesTheSharedStretch) {
  TTableBorderGrid grid;
  for (const TAdded& a : GetParam().added)
    grid.AddBorderSegment(a.border, a.width, TSegmentAxis::Vertical, 50, a.start, a.end, 0, 0);
  EXPECT_EQ(Describe(grid.PaintOrder()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableBorderGridSharedEdge,
    testing::Values(
        TSharedEdgeCase{"ThinFirst", {{kThin, 1, 0, 200}, {kThick, 4, 0, 100}}, "V50:100-200 w10 V50:0-100 w60"},
        TSharedEdgeCase{"ThickFirst", {{kThick, 4, 0, 100}, {kThin, 1, 0, 200}}, "V50:100-200 w10 V50:0-100 w60"},
        // The thick border in the middle of a thin one splits it in three.
        TSharedEdgeCase{"Inside", {{kThin, 1, 0, 300}, {kThick, 4, 100, 200}},
                        "V50:0-100 w10 V50:200-300 w10 V50:100-200 w60"},
        // Single beats every other style; of two others the one already there stays.
        TSharedEdgeCase{"SingleOverDouble", {{kDouble, 2, 0, 100}, {kThin, 1, 0, 100}}, "V50:0-100 w10"},
        TSharedEdgeCase{"DoubleKeptUnderNone", {{kDouble, 2, 0, 100}, {kNone, 0, 0, 100}}, "V50:0-100 w30"},
        TSharedEdgeCase{"GridlineUnderBorder", {{kNone, 0, 0, 100}, {kThin, 1, 50, 100}},
                        "V50:0-50 w0 none V50:50-100 w10"}),
    [](const testing::TestParamInfo<TSharedEdgeCase>& info) { return std::string(info.param.name); });

TEST(TableBorderGridTest, EqualBordersOfStackedCellsBecomeOneSegment) {
  TTableBorderGrid grid;
  grid.AddBorderSegment(kThin, 1, TSegmentAxis::Vertical, 0, 0, 100, 0, 0);
  grid.AddBorderSegment(kThin, 1, TSegmentAxis::Vertical, 0, 100, 200, 0, 0);
  grid.AddBorderSegment(kThin, 1, TSegmentAxis::Vertical, 0, 300, 400, 0, 0);  // a gap stays a gap
  EXPECT_EQ(Describe(grid.PaintOrder()), "V0:0-200 w10 V0:300-400 w10");
}

TEST(TableBorderGridTest, EndsReachIntoTheCrossingBorders) {
  // Half the thinner width at the start, the rest of it at the end.
  TTableBorderGrid grid;
  grid.AddBorderSegment(kThick, 4, TSegmentAxis::Horizontal, 10, 100, 200, 3, 6);
  const std::vector<TBorderSegment> segments = grid.PaintOrder();
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].start, 100 - 3 / 2);
  EXPECT_EQ(segments[0].end, 200 + std::min(4 - 2, 6 - 3));
}

TEST(TableBorderGridTest, PaintOrderPutsWeakerFirstAndVerticalUnderHorizontal) {
  TTableBorderGrid grid;
  grid.AddBorderSegment(kThick, 4, TSegmentAxis::Horizontal, 0, 0, 100, 0, 0);
  grid.AddBorderSegment(kThin, 1, TSegmentAxis::Horizontal, 100, 0, 100, 0, 0);
  grid.AddBorderSegment(kThin, 1, TSegmentAxis::Vertical, 0, 0, 100, 0, 0);
  EXPECT_EQ(Describe(grid.PaintOrder()), "V0:0-100 w10 H100:0-100 w10 H0:0-100 w60");

  TBorderSegment vertical{TSegmentAxis::Vertical, kThin, 0, 0, 1};
  TBorderSegment horizontal{TSegmentAxis::Horizontal, kThin, 0, 0, 1};
  EXPECT_LT(CompareCellBorders(vertical, horizontal), 0);
  EXPECT_GT(CompareCellBorders(horizontal, vertical), 0);
  horizontal.border = kThick;
  vertical.border = kThin;
  EXPECT_GT(CompareCellBorders(horizontal, vertical), 0);
}

TEST(TableBorderGridTest, ClearForgetsTheLastTable) {
  TTableBorderGrid grid;
  grid.AddBorderSegment(kThin, 1, TSegmentAxis::Vertical, 0, 0, 100, 0, 0);
  grid.Clear();
  grid.AddBorderSegment(kThick, 4, TSegmentAxis::Vertical, 0, 50, 60, 0, 0);
  EXPECT_EQ(Describe(grid.PaintOrder()), "V0:50-60 w60");
}
