/*
 * Exercises the list box through its rows, its selection and its callbacks for clicks, measuring,
 * drawing and mouse moves. The callbacks record what they are given, and the tests compare that
 * with ItemRect, ItemAtPos and the pixels shown. Tests that send input or read row positions first
 * show the box and wait for it.
 */
#include "platform/ui/ListBox.h"

#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "tests/platform/ui/UiTestSupport.h"

namespace platform::ui {
namespace {

// The two fills differ, so one pixel of a row tells whether it was drawn as selected.
constexpr uint32_t kSelectedFill = 0xF1CDA8;
constexpr uint32_t kRowFill = 0xFFFFFF;

QPoint CentreOf(const TRect& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

TEST(ListBox, RowsCarryObjectsAndSortedListsIgnoreCase) {
  TListBox list;
  list.SetSorted(true);
  // AddItem returns the place the row took in the sorted order. "Alpha" goes before "beta" despite
  // its capital and so gets 0, which moves "beta" to 1.
  EXPECT_EQ(list.AddItem("beta", 2), 0);
  EXPECT_EQ(list.AddItem("Alpha", 1), 0);
  EXPECT_EQ(list.AddItem("gamma", 3), 2);
  EXPECT_EQ(list.ItemText(1), "beta");
  EXPECT_EQ(list.ItemObject(2), 3);
  EXPECT_EQ(list.IndexOfObject(1), 0);
  EXPECT_EQ(list.IndexOfObject(9), -1);
  EXPECT_EQ(list.IndexOf("GAMMA"), 2);
  // Reading past the end gives an empty text and the object 0. An object of 0 therefore doesn't
  // prove that the row is missing.
  EXPECT_EQ(list.ItemText(7), "");
  EXPECT_EQ(list.ItemObject(7), 0);
  list.SetItemObject(1, -4);
  EXPECT_EQ(list.ItemObject(1), -4);
  list.DeleteItem(0);
  list.DeleteItem(5);  // no such row: nothing happens
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.ItemText(0), "beta");
}

TEST(ListBox, OnlyTheUsersSelectionCallsTheClickHandler) {
  TListBox list(nullptr, TListBoxStyle::OwnerDrawFixed);
  list.resize(150, 100);
  for (const char* text : {"one", "two", "three"}) list.AddItem(text);
  std::vector<int> clicks;
  // The handler reads the index itself, so the new selection must be in place before it is called.
  list.OnClick = [&](TListBox& l) { clicks.push_back(l.ItemIndex()); };
  // Selecting, deselecting, clearing and refilling from code must all stay silent.
  list.SetItemIndex(1);
  list.SetItemIndex(-1);
  EXPECT_EQ(list.ItemIndex(), -1);
  list.SetItemIndex(0);
  list.Clear();
  for (const char* text : {"one", "two", "three"}) list.AddItem(text);
  EXPECT_TRUE(clicks.empty());

  ASSERT_TRUE(uitest::ShowAndWait(&list));
  list.SetItemIndex(0);
  list.setFocus();
  // From row 0, Down goes to 1, End to 2 and the click back to 1, which gives the expected 1, 2,
  // 1.
  QTest::keyClick(list.viewport(), Qt::Key_Down);
  QTest::keyClick(&list, Qt::Key_End);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CentreOf(list.ItemRect(1)));
  EXPECT_EQ(clicks, (std::vector<int>{1, 2, 1}));
}

TEST(ListBox, FixedRowsTakeTheItemHeightAndVariableRowsAreMeasuredOnceWhenAdded) {
  TListBox fixed(nullptr, TListBoxStyle::OwnerDrawFixed);
  fixed.SetItemHeight(21);
  fixed.resize(150, 100);
  for (int i = 0; i < 10; ++i) fixed.AddItem("row");
  ASSERT_TRUE(uitest::ShowAndWait(&fixed));
  EXPECT_EQ(fixed.ItemRect(0).Height(), 21);
  // Two rows of 21 pixels lie above row 2, so it starts at 42 and holds y = 43. The ten rows end
  // at 210, so y = 250 hits none.
  EXPECT_EQ(fixed.ItemRect(2).top, 42);
  EXPECT_EQ(fixed.ItemAtPos({5, 43}), 2);
  EXPECT_EQ(fixed.ItemAtPos({5, 250}), -1);
  // Row rectangles count from the top of the visible part, so after scrolling row 3 starts at 0.
  fixed.SetTopIndex(3);
  EXPECT_EQ(fixed.TopIndex(), 3);
  EXPECT_EQ(fixed.ItemRect(3).top, 0);

  TListBox variable(nullptr, TListBoxStyle::OwnerDrawVariable);
  variable.SetItemHeight(13);
  variable.resize(150, 100);
  int measured = 0;
  // The separator row is twice as high, as the hot-key dialog's "All Commands" row.
  variable.OnMeasureItem = [&](TListBox& l, int index, int& height) {
    ++measured;
    EXPECT_EQ(height, 13);
    if (l.ItemObject(index) == 32) height = 26;
  };
  for (int64_t object : {0, 1, 32, 2}) variable.AddItem("row", object);
  // Each row is measured as it is added, before the box is shown, and showing it measures none
  // again.
  EXPECT_EQ(measured, 4);
  ASSERT_TRUE(uitest::ShowAndWait(&variable));
  EXPECT_EQ(measured, 4);
  // Each pair is a row's top and height. The double row starts at 13 + 13 = 26, so the last one
  // starts at 26 + 26 = 52.
  const std::vector<std::pair<int, int>> tops = {{0, 13}, {13, 13}, {26, 26}, {52, 13}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(variable.ItemRect(i).top, tops[static_cast<size_t>(i)].first) << i;
    EXPECT_EQ(variable.ItemRect(i).Height(), tops[static_cast<size_t>(i)].second) << i;
  }
}

TEST(ListBox, OwnerDrawnRowsArePaintedThroughTheCanvasWithTheirState) {
  TListBox list(nullptr, TListBoxStyle::OwnerDrawFixed);
  list.SetItemHeight(20);
  list.resize(120, 100);
  for (const char* text : {"a", "b", "c"}) list.AddItem(text);
  std::vector<std::pair<int, TRect>> drawn;
  list.OnDrawItem = [&](TListBox&, int index, TCanvas& canvas, const TRect& rect, TOwnerDrawState state) {
    drawn.emplace_back(index, rect);
    canvas.FillRect(rect, state.selected ? kSelectedFill : kRowFill);
  };
  list.SetItemIndex(1);
  ASSERT_TRUE(uitest::ShowAndWait(&list));
  // Without this check the loop below would pass even if no row had been painted.
  ASSERT_FALSE(drawn.empty());
  for (const auto& [index, rect] : drawn) EXPECT_EQ(rect, list.ItemRect(index));
  const QImage shown = list.viewport()->grab().toImage();
  for (int i = 0; i < 3; ++i) {
    const QPoint centre = CentreOf(list.ItemRect(i));
    EXPECT_EQ(uitest::PixelColor(shown, centre.x(), centre.y()), i == 1 ? kSelectedFill : kRowFill) << i;
  }
}

TEST(ListBox, MouseMovesReportTheirPointAndTheHintFollows) {
  TListBox list;
  list.resize(120, 100);
  list.AddItem("a long command text");
  std::vector<TPoint> moves;
  list.OnMouseMove = [&](TListBox& l, TPoint point) {
    moves.push_back(point);
    l.SetHint(l.ItemAtPos(point) == 0 ? "a long command text" : "");
  };
  ASSERT_TRUE(uitest::ShowAndWait(&list));
  QTest::mouseMove(list.viewport(), CentreOf(list.ItemRect(0)));
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(list.Hint(), "a long command text");
  // The only row lies at the top, so y = 90 is inside the box but below the row, and the handler
  // clears the hint.
  QTest::mouseMove(list.viewport(), QPoint(10, 90));
  EXPECT_EQ(list.Hint(), "");
}

}  // namespace
}  // namespace platform::ui
