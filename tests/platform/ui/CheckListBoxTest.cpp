/*
 * Checks a list whose rows carry a check box, from the states set by the program to those changed
 * by mouse and keyboard. The fixture records check notices and selection notices apart, because a
 * click may cause one without the other. Positions for clicks are worked out from the row
 * rectangle and the drawing indent, the strip at the left that holds the box. The last test reads
 * painted pixels to see that the owner's drawing stays out of that strip.
 */
#include "platform/ui/CheckListBox.h"

#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "tests/platform/ui/UiTestSupport.h"

namespace platform::ui {
namespace {

QPoint BoxOf(const TCheckListBox& list, int index) {
  // The middle of the indent and of the row's height falls on the box whatever the font or scale.
  const TRect rect = list.ItemRect(index);
  return {rect.left + list.DrawingIndent() / 2, (rect.top + rect.bottom) / 2};
}

QPoint TextOf(const TCheckListBox& list, int index) {
  const TRect rect = list.ItemRect(index);
  // Twenty pixels past the indent is clearly on the text and still inside the 200-pixel list.
  return {rect.left + list.DrawingIndent() + 20, (rect.top + rect.bottom) / 2};
}

struct TFixture {
  TCheckListBox list;
  std::vector<int> checks;
  std::vector<int> clicks;
  TFixture() {
    list.resize(200, 120);
    for (const char* text : {"Standard", "Formatting", "Classic toolbars", "Tables"}) list.AddItem(text);
    // Both handlers refer to the fixture through this, so it must stay where it was built.
    list.OnClickCheck = [this](TCheckListBox&, int index) { checks.push_back(index); };
    list.OnClick = [this](TListBox& l) { clicks.push_back(l.ItemIndex()); };
  }
};

TEST(CheckListBox, TheProgramsStatesNotifyNobody) {
  TFixture f;
  f.list.SetChecked(0, true);
  f.list.SetState(1, TCheckState::Grayed);
  EXPECT_EQ(f.list.State(0), TCheckState::Checked);
  EXPECT_EQ(f.list.State(1), TCheckState::Grayed);
  EXPECT_EQ(f.list.State(3), TCheckState::Unchecked);
  // There are four rows; asking for row 9 gives the unchecked state instead of failing.
  EXPECT_EQ(f.list.State(9), TCheckState::Unchecked);
  EXPECT_TRUE(f.list.ItemEnabled(2));
  // Disabling a row's check is also a change by the program, so neither handler may run.
  f.list.SetItemEnabled(2, false);
  EXPECT_FALSE(f.list.ItemEnabled(2));
  EXPECT_TRUE(f.checks.empty());
  EXPECT_TRUE(f.clicks.empty());
}

TEST(CheckListBox, ClicksOnTheBoxAndSpaceToggleTheRow) {
  struct TCase {
    const char* what;
    TCheckState before;
    // This concerns the check alone; the row can still be selected.
    bool checkEnabled;
    bool onBox;          // else on the text
    bool space;          // Space instead of a click
    TCheckState after;
    // Whether OnClickCheck is expected, exactly once and with the row's index.
    bool reported;
  };
  const TCase cases[] = {
      {"box checks", TCheckState::Unchecked, true, true, false, TCheckState::Checked, true},
      {"box unchecks", TCheckState::Checked, true, true, false, TCheckState::Unchecked, true},
      {"grayed becomes checked", TCheckState::Grayed, true, true, false, TCheckState::Checked, true},
      {"text only selects", TCheckState::Unchecked, true, false, false, TCheckState::Unchecked, false},
      {"space toggles", TCheckState::Checked, true, false, true, TCheckState::Unchecked, true},
      {"disabled check stays", TCheckState::Grayed, false, true, false, TCheckState::Grayed, false},
      {"disabled check ignores space", TCheckState::Checked, false, false, true, TCheckState::Checked, false},
  };
  for (const TCase& c : cases) {
    // A new fixture per case keeps the notices and the selection of one case out of the next.
    TFixture f;
    f.list.SetState(2, c.before);
    f.list.SetItemEnabled(2, c.checkEnabled);
    ASSERT_TRUE(uitest::ShowAndWait(&f.list));
    if (c.space) {
      // Space acts on the selected row, so row 2 is selected first and the list given the focus.
      f.list.SetItemIndex(2);
      f.list.setFocus();
      QTest::keyClick(&f.list, Qt::Key_Space);
    } else {
      QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, c.onBox ? BoxOf(f.list, 2) : TextOf(f.list, 2));
      // The row is selected either way, even where its check is fixed.
      EXPECT_EQ(f.clicks, std::vector<int>{2}) << c.what;
    }
    EXPECT_EQ(f.list.State(2), c.after) << c.what;
    // A row whose state did not change must report nothing, which separates a refused toggle from
    // one that was undone.
    EXPECT_EQ(f.checks, c.reported ? std::vector<int>{2} : std::vector<int>{}) << c.what;
  }
}

TEST(CheckListBox, ADoubleClickOnTheBoxTogglesTwice) {
  TFixture f;
  ASSERT_TRUE(uitest::ShowAndWait(&f.list));
  // The window system's order: press, release, press, double click, release.
  QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, BoxOf(f.list, 1));
  QTest::mousePress(f.list.viewport(), Qt::LeftButton, {}, BoxOf(f.list, 1));
  QTest::mouseDClick(f.list.viewport(), Qt::LeftButton, {}, BoxOf(f.list, 1));
  QTest::mouseRelease(f.list.viewport(), Qt::LeftButton, {}, BoxOf(f.list, 1));
  // The first click checks the row and the double click unchecks it. Two notices and the starting
  // state show that the second press was not lost, nor counted twice.
  EXPECT_EQ(f.list.State(1), TCheckState::Unchecked);
  EXPECT_EQ(f.checks, (std::vector<int>{1, 1}));
}

TEST(CheckListBox, BoxesArePaintedBeforeTheOwnersPart) {
  TCheckListBox list(nullptr, TListBoxStyle::OwnerDrawFixed);
  // With owner drawing the row height is set by the program; 18 is used again below to cut out the
  // rows.
  list.SetItemHeight(18);
  list.resize(160, 60);
  list.AddItem("a");
  list.AddItem("b");
  list.SetChecked(1, true);
  std::vector<TRect> drawn;
  // The handler fills all it is given with green, so any green in the indent would mean it
  // received too much.
  list.OnDrawItem = [&](TListBox&, int, TCanvas& canvas, const TRect& rect, TOwnerDrawState) {
    drawn.push_back(rect);
    canvas.FillRect(rect, 0x00FF00);
  };
  ASSERT_TRUE(uitest::ShowAndWait(&list));
  ASSERT_FALSE(drawn.empty());
  // The rectangle starts after the indent, which keeps the box out of the owner's reach.
  EXPECT_EQ(drawn[0].left, list.DrawingIndent());
  const QImage shown = list.viewport()->grab().toImage();
  // The two boxes differ (checked or not) and neither is the owner's colour.
  const QPoint unchecked = BoxOf(list, 0);
  const QPoint checked = BoxOf(list, 1);
  EXPECT_NE(uitest::PixelColor(shown, unchecked.x(), unchecked.y()), 0x00FF00u);
  // The strips of both rows are cut to the same size, so a difference can only come from what is
  // painted in them.
  QImage first = shown.copy(0, list.ItemRect(0).top, list.DrawingIndent(), 18);
  QImage second = shown.copy(0, list.ItemRect(1).top, list.DrawingIndent(), 18);
  EXPECT_NE(first, second);
  // Ten pixels past the indent the owner's green must be visible.
  EXPECT_EQ(uitest::PixelColor(shown, list.DrawingIndent() + 10, checked.y()), 0x00FF00u);
}

}  // namespace
}  // namespace platform::ui
