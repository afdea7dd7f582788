/*
 * Checks the arithmetic that places document buttons on a bar: numbers go in, rectangles come out,
 * and the tests open no window. An input record is arranged first, and the arrangement is then
 * handed to the scrolling and drop functions, so it has to come from the input that still applies.
 * Scrolling returns a first button, which goes back into the input for the next arrangement.
 * Buttons an embedded bar has no room for are arranged by a second function, and a drop can be
 * looked up over both bars at once.
 */
#include "shell/DocBarLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::TRect;

// One row of the arrangement table. Rectangles are left, top, right, bottom in bar pixels, and the
// list has to hold exactly as many as the visible count, because the loop indexes it by distance
// from the first visible button.
struct TArrangeCase {
  std::string name;
  TDocBarInput in;
  int32_t thickness;
  bool scroll;
  int32_t first, visible;
  // The visible buttons from the first on.
  std::vector<TRect> buttons;
};

// Sets only what a horizontal bar needs. Side and list bars go through the next helper, which
// gives a height in place of rows.
TDocBarInput Across(int32_t width, int32_t rows, int32_t count) {
  TDocBarInput in;
  in.side = TDocBarSide::Top;
  in.width = width;
  in.rows = rows;
  in.count = count;
  return in;
}

TDocBarInput Side(TDocBarSide side, bool list, int32_t width, int32_t height, int32_t count) {
  TDocBarInput in;
  in.side = side;
  in.listMode = list;
  in.width = width;
  in.height = height;
  in.count = count;
  return in;
}

// The expected numbers follow from a row height of 26 and a full button length of 160. One row is
// 26 + 6 = 32 thick and two are 58. Two centred buttons on 1000 pixels start at (1000 - 320) / 2 =
// 340. With scroll buttons on a bar 400 wide, the space from 34 to 366 is shared by four buttons
// of 83. In the scrolled side list five rows take 130 of 200 pixels, and half of the remaining 70
// puts the first row at 35.
TEST(DocBarLayoutTest, ArrangementTableOfBarSizeRowsAndDocuments) {
  TDocBarInput centred = Across(1000, 1, 2);
  centred.centred = true;
  TDocBarInput activeLast = Across(400, 1, 10);
  activeLast.active = 9;
  // Document 9 is the last of ten and four fit, so the first button has to move to 6 to show it.
  activeLast.bringActiveIntoView = true;
  TDocBarInput activeLastUnasked = activeLast;
  activeLastUnasked.bringActiveIntoView = false;
  TDocBarInput lateFirst = Across(400, 1, 10);
  lateFirst.first = 9;  // more than the count allows: clamped to the last page
  const std::vector<TArrangeCase> cases = {
      {"three documents on a wide bar of two rows share the lower row", Across(1000, 2, 3), 58, false, 0, 3,
       {{2, 30, 162, 56}, {162, 30, 322, 56}, {322, 30, 482, 56}}},
      {"one row centred", centred, 32, false, 0, 2, {{340, 4, 500, 30}, {500, 4, 660, 30}}},
      {"too many: scroll buttons and buttons sharing what is between them", Across(400, 1, 10), 32, true, 0, 4,
       {{34, 4, 117, 30}, {117, 4, 200, 30}, {200, 4, 283, 30}, {283, 4, 366, 30}}},
      {"a very narrow bar takes the narrow buttons", Across(200, 1, 10), 32, true, 0, 2,
       {{34, 4, 100, 30}, {100, 4, 166, 30}}},
      {"the active document brought into view", activeLast, 32, true, 6, 4,
       {{34, 4, 117, 30}, {117, 4, 200, 30}, {200, 4, 283, 30}, {283, 4, 366, 30}}},
      {"the active document left where it is unless asked", activeLastUnasked, 32, true, 0, 4,
       {{34, 4, 117, 30}, {117, 4, 200, 30}, {200, 4, 283, 30}, {283, 4, 366, 30}}},
      {"a first button beyond the last page", lateFirst, 32, true, 6, 4,
       {{34, 4, 117, 30}, {117, 4, 200, 30}, {200, 4, 283, 30}, {283, 4, 366, 30}}},
      {"left side, upright buttons", Side(TDocBarSide::Left, false, 50, 600, 3), 32, false, 0, 3,
       {{2, 2, 28, 162}, {2, 162, 28, 322}, {2, 322, 28, 482}}},
      {"right side starts one frame further right", Side(TDocBarSide::Right, false, 50, 600, 2), 32, false, 0, 2,
       {{4, 2, 30, 162}, {4, 162, 30, 322}}},
      {"side list where all fit", Side(TDocBarSide::Left, true, 150, 400, 3), 0, false, 0, 3,
       {{2, 2, 147, 28}, {2, 28, 147, 54}, {2, 54, 147, 80}}},
      {"side list with scroll buttons, the upper one taking half the rest", Side(TDocBarSide::Right, true, 150, 200, 10), 0,
       true, 0, 5, {{2, 35, 148, 61}, {2, 61, 148, 87}, {2, 87, 148, 113}, {2, 113, 148, 139}, {2, 139, 148, 165}}},
  };
  for (const TArrangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TDocBarArrangement a = ArrangeDocBar(c.in);
    EXPECT_EQ(a.thickness, c.thickness);
    EXPECT_EQ(a.scrollShown, c.scroll);
    EXPECT_EQ(a.first, c.first);
    // Has to stop the test: with more visible buttons than expected, the loop below would read
    // past the end of the expected rectangles.
    ASSERT_EQ(a.visible, c.visible);
    // The arrangement keeps a rectangle for each document, not just for the visible ones. Those
    // scrolled out of view are empty, so an index into the list is a document's index.
    ASSERT_EQ(a.buttons.size(), static_cast<size_t>(c.in.count));
    for (int32_t i = 0; i < c.in.count; ++i) {
      const TRect& r = a.buttons[static_cast<size_t>(i)];
      const bool shown = i >= a.first && i < a.first + a.visible;
      EXPECT_EQ(!r.IsEmpty(), shown) << "button " << i;
      if (shown) {
        const TRect& want = c.buttons[static_cast<size_t>(i - a.first)];
        EXPECT_EQ(r.left, want.left) << "button " << i;
        EXPECT_EQ(r.top, want.top) << "button " << i;
        EXPECT_EQ(r.right, want.right) << "button " << i;
        EXPECT_EQ(r.bottom, want.bottom) << "button " << i;
      }
    }
  }
}

TEST(DocBarLayoutTest, ScrollButtonsMoveAPageLessOneAndStopAtTheEnds) {
  TDocBarInput in = Across(400, 1, 10);
  TDocBarArrangement a = ArrangeDocBar(in);
  EXPECT_FALSE(a.backEnabled);
  EXPECT_TRUE(a.forwardEnabled);
  EXPECT_EQ(a.scrollBack.left, 2);
  EXPECT_EQ(a.scrollForward.right, 398);
  // Four buttons fit, so a click moves by three. From 0 that gives 3, then 6, where documents 6 to
  // 9 fill the bar and a further click changes nothing. The way back ends at 0 in the same manner.
  const std::vector<std::pair<int, int32_t>> clicks = {{+1, 3}, {+1, 6}, {+1, 6}, {-1, 3}, {-1, 0}, {-1, 0}};
  for (const auto& [tag, first] : clicks) {
    // The step depends on how many buttons the last arrangement showed, so the bar is arranged
    // anew after each click.
    in.first = ScrollDocBar(a, in.count, tag);
    a = ArrangeDocBar(in);
    EXPECT_EQ(a.first, first) << "tag " << tag;
  }
  EXPECT_FALSE(a.backEnabled);
  // At 6 the last four of ten documents are in view, which leaves nothing to scroll forward to.
  in.first = 6;
  a = ArrangeDocBar(in);
  EXPECT_TRUE(a.backEnabled);
  EXPECT_FALSE(a.forwardEnabled);

  TDocBarInput twoRows = Across(400, 2, 20);
  const TDocBarArrangement b = ArrangeDocBar(twoRows);
  EXPECT_EQ(b.visible, 8);
  EXPECT_EQ(ScrollDocBar(b, 20, +1), 7) << "two rows of four: a page of eight less one";
}

// An embedded bar has no scroll buttons. Three of the five documents fit on one row, the other two
// are counted as overflow, and a second row makes six places, enough for all.
TEST(DocBarLayoutTest, EmbeddedBarFillsItsRowsAndLeavesTheRestToTheOverflowBar) {
  TDocBarInput in;
  in.side = TDocBarSide::Band;
  in.width = 400;
  in.rows = 1;
  in.count = 5;
  const TDocBarArrangement a = ArrangeDocBar(in);
  EXPECT_EQ(a.mode, TDocBarMode::Embedded);
  EXPECT_EQ(a.perLine, 3);
  EXPECT_EQ(a.visible, 3);
  EXPECT_EQ(a.overflow, 2);
  EXPECT_FALSE(a.scrollShown);
  EXPECT_TRUE(a.buttons[3].IsEmpty());
  in.rows = 2;
  EXPECT_EQ(ArrangeDocBar(in).overflow, 0);
}

// Start is the index of the first document the embedded bar could not show. In the side band case
// 27 documents remain, and two per row on nine rows show 18 of them. In the first case seven
// documents in rows of three need three rows, so the bar is 2 + 3 * 32 = 98 thick.
TEST(DocBarLayoutTest, TheOverflowBarTakesTheRestInRowsAndShowsMoreWhenSomeRemain) {
  struct TCase {
    const char* name;
    int32_t count, start, perLine, width;
    bool sideBand;
    int32_t monitorHeight;
    int32_t perLineOut, lines, visible;
    bool more;
  };
  // Rows are 32 pixels apart (30 and a gap of 2); 600 / 2 / 32 gives 9 rows at most.
  const TCase cases[] = {
      {"all fit", 10, 3, 3, 360, false, 600, 3, 3, 7, false},
      {"nine rows, then More...", 30, 1, 1, 100, false, 600, 1, 9, 9, true},
      {"never more than 15 rows", 40, 1, 1, 100, false, 4000, 1, 15, 15, true},
      {"a side band doubles a narrow bar", 30, 3, 1, 100, true, 600, 2, 9, 18, true},
      {"nothing left over", 5, 5, 2, 240, false, 600, 1, 1, 0, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDocBarOverflowInput in;
    in.count = c.count;
    in.start = c.start;
    in.perLine = c.perLine;
    in.width = c.width;
    in.sideBand = c.sideBand;
    in.monitorWidth = 1200;
    in.monitorHeight = c.monitorHeight;
    const TDocBarArrangement a = ArrangeDocBarOverflow(in);
    EXPECT_EQ(a.visible, c.visible);
    EXPECT_EQ(a.more.IsEmpty(), !c.more);
    if (c.visible == 0) {
      EXPECT_EQ(a.thickness, 0);
      // With nothing visible, the first and last button checks below would look at the same
      // element and expect it both empty and filled.
      continue;
    }
    EXPECT_EQ(a.first, c.start);
    EXPECT_EQ(a.perLine, c.perLineOut);
    EXPECT_EQ(a.lines, c.lines);
    EXPECT_TRUE(a.buttons[static_cast<size_t>(c.start - 1)].IsEmpty()) << "the embedded bar's own";
    EXPECT_FALSE(a.buttons[static_cast<size_t>(c.start + c.visible - 1)].IsEmpty());
    // When the last document is visible, start plus visible equals the count, and the index would
    // be past the end.
    if (c.start + c.visible < c.count) EXPECT_TRUE(a.buttons[static_cast<size_t>(c.start + c.visible)].IsEmpty());
    EXPECT_EQ(a.thickness, 2 + c.lines * 32 + (c.more ? 32 : 0)) << "its rows and the More... button";
    if (c.more) EXPECT_GE(a.more.top, a.buttons[static_cast<size_t>(c.start + c.visible - 1)].bottom);
  }
}

TEST(DocBarLayoutTest, DropPositionsOfADraggedButton) {
  const TDocBarInput in = Across(1000, 1, 3);
  const TDocBarArrangement a = ArrangeDocBar(in);  // buttons at 2, 162, 322, each 160 wide
  struct TDropCase {
    int32_t x, y;
    int32_t before;
    bool outside;
    bool allowedFromFirst;
  };
  // The second button spans 162 to 322. A drop at 200, in its left half, goes before it, and one
  // at 300, in its right half, goes after it. Places 0 and 1 both leave the first button where it
  // is, so neither counts as a move.
  const std::vector<TDropCase> cases = {
      {50, 10, 0, false, false},    // its own place
      {200, 10, 1, false, false},   // the next place: nothing moves
      {300, 10, 2, false, true},
      {900, 10, 3, false, true},    // after the last button
      {300, -5, -1, false, false},  // off the bar but near it
      {300, -50, -1, true, false},  // far off: closes the document
      {300, 80, -1, true, false},
  };
  for (const TDropCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const TDocBarDropPosition drop = DocBarDropPositionAt(a, in, {c.x, c.y}, 4, 4);
    EXPECT_EQ(drop.before, c.before);
    EXPECT_EQ(drop.outsideDragZone, c.outside);
    EXPECT_EQ(DocBarMoveAllowed(0, drop.before, false), c.allowedFromFirst);
    EXPECT_FALSE(DocBarMoveAllowed(0, drop.before, true)) << "sorted buttons never move";
  }
  // The target is an index after the button has been taken out. Dropping button 0 before button 2
  // therefore lands it at 1, while a move to the left needs no correction.
  EXPECT_EQ(DocBarMoveTarget(0, 2), 1) << "moving right lands one less";
  EXPECT_EQ(DocBarMoveTarget(2, 0), 0);
}

TEST(DocBarLayoutTest, DropPositionsOverTheEmbeddedBarAndItsOverflowBar) {
  // Ten documents: three on a bar 400 wide (133 each), seven below it on the overflow bar in rows
  // of three, 32 apart from y 2, shown 40 pixels below the bar's top.
  TDocBarInput barIn;
  barIn.side = TDocBarSide::Band;
  barIn.width = 400;
  barIn.height = 30;
  barIn.count = 10;
  const TDocBarArrangement bar = ArrangeDocBar(barIn);
  ASSERT_EQ(bar.visible, 3);
  TDocBarOverflowInput rest;
  rest.count = 10;
  rest.start = 3;
  rest.perLine = 3;
  rest.width = 400;
  rest.monitorWidth = 1200;
  rest.monitorHeight = 800;
  const TDocBarArrangement overflow = ArrangeDocBarOverflow(rest);
  ASSERT_EQ(overflow.visible, 7);
  TDocBarInput overflowIn = barIn;
  overflowIn.width = overflow.buttonLength * overflow.perLine;  // 399
  overflowIn.height = overflow.thickness;                       // 98
  // The last member is where the overflow bar lies relative to the embedded one. A drop at y 52 is
  // thus at y 12 on the overflow bar, inside its first row from 2 to 32.
  const TDocBarPair bars{bar, barIn, overflow, overflowIn, {0, 40}};
  struct TCase {
    const char* name;
    int32_t x, y;
    int32_t before;
    bool onOverflowBar, outside;
    TRect marker;  // in the pixels of the bar it is on
  };
  // Markers are two pixels wide and centred on a button edge, such as 132 to 134 around 133. Place
  // 9 is both the end of the second overflow row and the start of the third, and the marker stays
  // on the row under the pointer. The overflow bar ends at x 399 and y 138, so 405 and 143 still
  // count as near, while 420 does not.
  const std::vector<TCase> cases = {
      {"on the bar", 140, 10, 1, false, false, {132, 0, 134, 30}},
      {"the overflow bar's first place", 10, 52, 3, true, false, {-1, 2, 1, 32}},
      {"after the last button of its second row", 390, 84, 9, true, false, {398, 34, 400, 64}},
      {"between the two bars", 200, 35, -1, false, false, {}},
      {"just below the overflow bar", 200, 143, -1, false, false, {}},
      {"just right of the overflow bar", 405, 100, -1, false, false, {}},
      {"far below", 200, 400, -1, false, true, {}},
      {"far right", 420, 100, -1, false, true, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TDocBarDropPosition drop = DocBarDropPositionAt(bars, {c.x, c.y}, 4, 4);
    EXPECT_EQ(drop.before, c.before);
    EXPECT_EQ(drop.onOverflowBar, c.onOverflowBar);
    EXPECT_EQ(drop.outsideDragZone, c.outside);
    if (c.before >= 0) EXPECT_EQ(drop.marker, c.marker);
  }
  // The same point is only 5 pixels below the overflow bar but 113 below the embedded one, so the
  // answer depends on both bars being passed.
  EXPECT_TRUE(DocBarDropPositionAt(bar, barIn, {200, 143}, 4, 4).outsideDragZone)
      << "the bar alone: far enough to close";
  EXPECT_FALSE(DocBarMoveAllowed(2, 3, false)) << "the bar's last button onto the overflow bar's first place stays";
  EXPECT_EQ(DocBarMoveTarget(0, 9), 8);
}

TEST(DocBarLayoutTest, RowsFollowTheDraggedEdgeBetweenOneAndFive) {
  // Two, three and five rows are 58, 84 and 136 thick, and each is already reached here 2 pixels
  // short of that. The ends are clamped, so a distance of 0 still leaves one row.
  const std::vector<std::pair<int32_t, int32_t>> distances = {{0, 1}, {10, 1}, {56, 2}, {82, 3}, {134, 5}, {500, 5}};
  for (const auto& [distance, rows] : distances) EXPECT_EQ(DocBarRowsAtDistance(distance), rows) << distance;
  EXPECT_EQ(DocBarRowsForWidth(60), 2);
  EXPECT_EQ(DocBarThickness(3), 84);
}

}  // namespace
