/*
 * Pins down which numbered cursor is shown for which mouse situation, without opening a window.
 * One test walks the cursor table and decodes the embedded pictures; the others call the choosing
 * functions directly and compare numbers. The hover test fills a hit result and a hover state by
 * hand, passes both to HoverCursor and expects one number back. The numbers link the tests: 54,
 * 55, 56 and 63 are tied to picture names in the first and expected as hover results in the last,
 * so renumbering the table touches both.
 */
#include "editor/MouseCursors.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>

#include "editor/DocHitTest.h"
#include "resources/Resources.h"

namespace {

// Every numbered cursor is the desktop's shape or a picture of our own with transparent pixels
// around it and its hot spot inside.
TEST(MouseCursors, EveryEntryOfTheTableCanBeShown) {
  int pictures = 0;
  // Cursor numbers start at 1 and kCursorCount is itself a valid number, hence the inclusive
  // bound.
  for (int32_t n = 1; n <= kCursorCount; ++n) {
    const TCursorEntry& entry = CursorEntry(n);
    // A desktop shape has no picture to look up, so it is left out of the count as well.
    if (entry.standard) continue;
    ++pictures;
    SCOPED_TRACE(std::string(entry.picture));
    const std::span<const uint8_t> bytes = FindResource("PNG", entry.picture);
    // This and the decoding check stop the whole test on failure, because the pixel checks below
    // mean nothing without a loaded image.
    ASSERT_FALSE(bytes.empty());
    QImage image;
    ASSERT_TRUE(image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG"));
    EXPECT_TRUE(image.hasAlphaChannel());
    // Column 31 of row 0 is the top right corner of a picture 32 pixels wide.
    EXPECT_EQ(image.pixelColor(31, 0).alpha(), 0) << "a corner is clear";
    // The image rectangle runs from 0 to width - 1 and height - 1, so a hot spot equal to the
    // width or height already fails.
    EXPECT_TRUE(image.rect().contains(entry.hotSpot.x, entry.hotSpot.y));
  }
  // Turning a picture entry into a desktop shape, or adding a picture, changes this total.
  EXPECT_EQ(pictures, 54) << "every named cursor is a picture of our own";
  EXPECT_EQ(CursorEntry(9).standard, platform::ui::TStandardCursor::IBeam);
  EXPECT_EQ(CursorEntry(20).standard, platform::ui::TStandardCursor::Hand);
  const std::pair<int32_t, std::string_view> named[] = {
      {8, "DragText"}, {12, "DupText"}, {17, "Hand"},     {18, "Fist"},          {30, "WhlScl00"}, {38, "WhlScl22"},
      {40, "DragRmv"}, {41, "ShiftHor"}, {54, "HSplit"}, {55, "VSplit"}, {56, "MoveTable"}, {63, "MoveWrapPoint"},
  };
  for (const auto& [number, name] : named) EXPECT_EQ(CursorEntry(number).picture, name) << number;
}

// The expected number is crWheelFirst + 3 * row + column, with rows up, middle, down and columns
// left, middle, right, each counted from 0. For example (17, 0) is the middle row and right
// column: 3 * 1 + 2 = 5.
TEST(MouseCursors, WheelScrollingRowsAndColumns) {
  EXPECT_EQ(WheelCursor(0, 16, true), crWheelFirst + 3 * 1 + 1) << "16 pixels down: the middle row";
  EXPECT_EQ(WheelCursor(0, 17, true), crWheelFirst + 3 * 2 + 1) << "17: the down row";
  EXPECT_EQ(WheelCursor(0, -17, true), crWheelFirst + 1);
  EXPECT_EQ(WheelCursor(17, 0, true), crWheelFirst + 3 + 2);
  EXPECT_EQ(WheelCursor(-17, 0, true), crWheelFirst + 3);
  // With the last argument false the 40 pixels to the left are ignored, while the 40 down still
  // choose row 2: 3 * 2 + 1 = 7.
  EXPECT_EQ(WheelCursor(-40, 40, false), crWheelFirst + 6 + 1) << "no horizontal scrolling: the middle column";
}

TEST(MouseCursors, ModeSetsAndHandles) {
  // The second argument selects the cursor for italic text: mode 0 gives 9 for upright and 10 for
  // italic, the same pair HoverRules expects.
  EXPECT_EQ(TextCursorOfMode(0, false), 9);
  EXPECT_EQ(TextCursorOfMode(0, true), 10);
  EXPECT_EQ(TextCursorOfMode(2, true), 14);
  EXPECT_EQ(TextCursorOfMode(4, false), 21);
  EXPECT_EQ(TextCursorOfMode(5, true), 26);
  EXPECT_EQ(ArrowOfMode(5), 27);
  EXPECT_EQ(SelectionBarCursorOfMode(4), 24);
  EXPECT_EQ(CellZoneCursorOfMode(2), 47);
  EXPECT_EQ(ColumnZoneCursorOfMode(5), 53);
  // Entry 0 is padding so that the handle number indexes the array directly. Handles whose numbers
  // add up to 9 share a cursor: 1 and 8 give 4, 4 and 5 give 5.
  const int32_t handles[] = {0, 4, 3, 2, 5, 5, 2, 3, 4};
  // The cast prints the handle as a number; a uint8_t would be streamed as a character.
  for (uint8_t h = 1; h <= 8; ++h) EXPECT_EQ(HandleCursor(h), handles[h]) << int(h);
}

// The hover rules: one case a line, in their order.
TEST(MouseCursors, HoverRules) {
  // Starting point for each case: the pointer is on text and the other fields keep their defaults.
  // Cases away from text must therefore clear onText themselves.
  auto text = [] {
    THoverState s;
    s.onText = true;
    return s;
  };
  // A made-up address that is not null and has no object behind it. HoverCursor may test the
  // pointer but must not read through it.
  TShape* shape = reinterpret_cast<TShape*>(0x10);
  // Each row changes only what its case needs; std::function lets capturing and plain lambdas
  // share one field. Rows that set several fields show which one wins: a followable link with Ctrl
  // gives 20, but adding a selection brings back the text cursor 9. WrapPoint = 0 is a real hit,
  // on the first point, so "no point" has to be some other value.
  const struct {
    const char* name;
    std::function<void(TDocHitInfo&, THoverState&)> set;
    int32_t cursor;
  } cases[] = {
      {"wrap point", [](TDocHitInfo& h, THoverState&) { h.WrapPoint = 0; }, 63},
      {"wrap point, Ctrl, 4 points", [](TDocHitInfo& h, THoverState& s) { h.WrapPoint = 0; s.ctrl = s.wrapPolygonPointsAbove3 = true; }, 62},
      {"wrap point, Ctrl, 3 points", [](TDocHitInfo& h, THoverState& s) { h.WrapPoint = 0; s.ctrl = true; }, 63},
      {"wrap segment", [](TDocHitInfo& h, THoverState&) { h.WrapEdge = 2; }, 61},
      {"anchor mark", [](TDocHitInfo& h, THoverState&) { h.OnAnchorMark = true; }, 58},
      {"shape handle 3", [](TDocHitInfo& h, THoverState&) { h.ShapeHandle = 3; }, 2},
      {"shape", [shape](TDocHitInfo& h, THoverState&) { h.FloatingShape = shape; }, 58},
      {"selected shape", [shape](TDocHitInfo& h, THoverState& s) { h.FloatingShape = shape; s.shapeOnSelection = true; }, 1},
      {"table move handle", [](TDocHitInfo& h, THoverState&) { h.OnTableMoveHandle = true; }, 56},
      {"table size handle", [](TDocHitInfo& h, THoverState&) { h.OnTableResizeHandle = true; }, 4},
      {"insert marker", [](TDocHitInfo& h, THoverState&) { h.InsertMarker.kind = TTableHoverKind::Row; }, 1},
      {"bottom border", [](TDocHitInfo& h, THoverState&) { h.TableBorder = THitCellBorder::Bottom; }, 54},
      {"right border", [](TDocHitInfo& h, THoverState&) { h.TableBorder = THitCellBorder::Right; }, 55},
      {"column zone, highlight", [](TDocHitInfo& h, THoverState& s) { h.InColumnZone = true; s.mode = 4; }, 52},
      {"cell zone", [](TDocHitInfo& h, THoverState&) { h.InCellZone = true; }, 46},
      {"row zone, brush", [](TDocHitInfo& h, THoverState& s) { h.InRowZone = true; s.mode = 2; }, 16},
      {"left bar", [](TDocHitInfo& h, THoverState&) { h.InLeftBar = true; }, 11},
      {"left bar, list label", [](TDocHitInfo& h, THoverState&) { h.InLeftBar = h.OnListLabel = true; }, 42},
      {"left bar, collapse mark", [](TDocHitInfo& h, THoverState&) { h.InLeftBar = h.OnCollapseMarker = true; }, 1},
      {"left bar, font color", [](TDocHitInfo& h, THoverState& s) { h.InLeftBar = true; s.mode = 5; }, 28},
      {"left bar, picker", [](TDocHitInfo& h, THoverState& s) { h.InLeftBar = true; s.mode = 6; }, 29},
      {"link, option on, Ctrl", [](TDocHitInfo&, THoverState& s) { s.followableLink = s.ctrl = true; }, 20},
      {"link, option on, no Ctrl", [](TDocHitInfo&, THoverState& s) { s.followableLink = true; }, 9},
      {"link, option off", [](TDocHitInfo&, THoverState& s) { s.followableLink = true; s.ctrlFollowsLinks = false; }, 20},
      {"link with a selection", [](TDocHitInfo&, THoverState& s) { s.followableLink = s.ctrl = s.hasSelection = true; }, 9},
      {"note", [](TDocHitInfo&, THoverState& s) { s.onNote = true; }, 43},
      {"selection", [](TDocHitInfo& h, THoverState&) { h.OnSelection = true; }, 1},
      {"selection, picture handle 5", [](TDocHitInfo& h, THoverState&) { h.OnSelection = true; h.PictureHandle = 5; }, 5},
      {"selection, picker", [](TDocHitInfo& h, THoverState& s) { h.OnSelection = true; s.mode = 6; }, 29},
      {"object", [](TDocHitInfo& h, THoverState&) { h.OnObject = true; }, 58},
      {"address, Ctrl", [](TDocHitInfo& h, THoverState& s) { h.OnAddress = s.ctrl = true; }, 20},
      {"address", [](TDocHitInfo& h, THoverState&) { h.OnAddress = true; }, 9},
      {"italic text", [](TDocHitInfo&, THoverState& s) { s.italicAtPoint = true; }, 10},
      {"italic text, highlight", [](TDocHitInfo&, THoverState& s) { s.italicAtPoint = true; s.mode = 4; }, 22},
      {"text, picker", [](TDocHitInfo&, THoverState& s) { s.mode = 6; }, 29},
      {"outside the spotlight", [](TDocHitInfo& h, THoverState& s) { h.OutsideSpotlight = s.spotlight = true; }, 57},
      {"off text", [](TDocHitInfo&, THoverState& s) { s.onText = false; }, 1},
      {"header box edited", [](TDocHitInfo&, THoverState& s) { s.onText = false; s.editingHeaderFooter = s.inHeaderFooterBox = true; }, 9},
      {"header box, spotlight", [](TDocHitInfo&, THoverState& s) { s.onText = false; s.editingHeaderFooter = s.inHeaderFooterBox = s.spotlight = true; }, 57},
      {"page gap", [](TDocHitInfo& h, THoverState& s) { s.onText = false; h.AbovePage = true; }, 44},
      {"page gap, hidden", [](TDocHitInfo& h, THoverState& s) { s.onText = false; s.whiteSpaceHidden = h.AbovePage = true; }, 45},
  };
  for (const auto& c : cases) {
    // A fresh hit and state for each row keep flags set by one case from leaking into the next.
    TDocHitInfo hit;
    THoverState state = text();
    c.set(hit, state);
    // A mismatch does not end the loop, so one run reports all the failing rows by name.
    EXPECT_EQ(HoverCursor(hit, state), c.cursor) << c.name;
  }
}

}  // namespace
