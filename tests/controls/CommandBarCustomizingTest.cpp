// The bar being customized as a user works it with the mouse: items dragged along the bar, off
// it, or in from the list of available commands, and its borders dragged to new sizes.

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/InterfaceMetrics.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarButton.h"
#include "controls/CommandBarDrop.h"
#include "controls/CommandBarMetrics.h"
#include "controls/CommandBarSizing.h"
#include "platform/ui/DragObject.h"
#include "platform/ui/Popups.h"
#include "tests/controls/FakeCommandBarHooks.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

// The bar's number, which the hooks write into the recorded changes, as in "BandResized 6 150".
constexpr int32_t kBar = 6;
constexpr int32_t kFontBox = 212100;
const std::vector<int32_t> kCommands = {800, 870, 863, 600};

using Strings = std::vector<std::string>;

// A window holding the bar being customized, and below it the dialog's list of available commands.
class CommandBarCustomizing : public ::testing::Test {
 protected:
  // Leaves both bars empty, so that a test can still change the hooks before it calls Fill.
  void SetUp() override {
    SetCommandBarMetrics(true, TBarButtonSize::Normal);
    hooks.customizing = true;
    hooks.customizedBar = kBar;
    hooks.bandCommands = kCommands;
    window.resize(600, 300);
    bar = new TCommandBar(&window);
    bar->Customizable = true;
    bar->move(10, 10);
    list = new TCommandBar(&window);
    list->IsCommandListBar = true;
    list->move(10, 200);
  }
  // The drag state is shared by the whole process. A test that stops at a failed ASSERT in the
  // middle of a drag would otherwise hand it to the next one.
  void TearDown() override { platform::ui::CancelDrag(); }

  // The list takes bar number -1 and the list mode, as it stands for no bar of its own. A failed
  // ASSERT in here leaves only this helper, not the test that called it.
  void Fill(const std::vector<int32_t>& commands, int rows = 1) {
    bar->Populate(commands, 0, 400, rows, kBar, 0);
    list->Populate({612, 613}, 0, 400, 1, -1, kListMode);
    ASSERT_TRUE(uitest::ShowAndWait(&window));
  }

  QPoint Centre(const QWidget* item) const { return item->geometry().center(); }
  QPoint OnBar(QPoint p) const { return bar->mapTo(&window, p); }

  // Presses the item and moves the pointer past the drag distance to the point of the window.
  void DragItem(QWidget* item, QPoint to) {
    const QPoint press = item->rect().center();
    QCursor::setPos(item->mapToGlobal(press));
    QTest::mousePress(item, Qt::LeftButton, {}, press);
    // The first move goes to the pressed item, 20 pixels down, and is what starts the drag. From
    // then on moves and the release are sent to the window, in its coordinates.
    QTest::mouseMove(item, press + QPoint(0, 20));
    ASSERT_TRUE(platform::ui::Dragging());
    QTest::mouseMove(&window, to);
  }
  void Release(QPoint at) { QTest::mouseRelease(&window, Qt::LeftButton, {}, at); }

  TFakeCommandBarHooks hooks;
  TTestBarLayout layout;
  QWidget window;
  // Both bars are children of the window, which deletes them.
  TCommandBar* bar = nullptr;
  TCommandBar* list = nullptr;
};

TEST_F(CommandBarCustomizing, AButtonMovesTwoPlacesRightButNotOneAndStaysWhenReleasedOverItsBar) {
  Fill(kCommands);
  const std::vector<QWidget*> items = bar->Items();
  // The left half of a button means the place in front of it. In front of the second button is
  // where the first already stands, so no mark appears.
  const QPoint secondsLeftHalf = OnBar(items[1]->geometry().topLeft() + QPoint(2, items[1]->height() / 2));
  DragItem(items[0], secondsLeftHalf);
  EXPECT_FALSE(bar->DropMark()) << "one place right is its own place";
  Release(secondsLeftHalf);
  EXPECT_EQ(hooks.changes, Strings{}) << "released over its own bar: kept";

  const QPoint thirdsLeftHalf = OnBar(items[2]->geometry().topLeft() + QPoint(2, items[2]->height() / 2));
  DragItem(items[0], thirdsLeftHalf);
  ASSERT_TRUE(bar->DropMark());
  // The mark stands in the middle of the gap to the left of the third button.
  EXPECT_EQ(bar->DropMark()->left, items[2]->x() - CommandBarMetrics().ButtonGap / 2);
  EXPECT_EQ(static_cast<TCommandBarButton*>(items[0])->State(), 1) << "the dragged button shows pressed";
  Release(thirdsLeftHalf);
  // The numbers are the index of the dragged button and that of the button it was dropped in front
  // of.
  EXPECT_EQ(hooks.changes, Strings{"MoveOnBand 0 2"});
  EXPECT_EQ(static_cast<TCommandBarButton*>(items[0])->State(), 0);
  EXPECT_FALSE(bar->DropMark());
}

TEST_F(CommandBarCustomizing, ReleasedOffItsBarAButtonLeavesTheBandButEscKeepsIt) {
  Fill(kCommands);
  const QPoint off(500, 150);
  DragItem(bar->Items()[1], off);
  // Esc ends the drag without a change, so the same button can be dragged again from its old
  // place.
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(hooks.changes, Strings{});
  DragItem(bar->Items()[1], off);
  Release(off);
  EXPECT_EQ(hooks.changes, Strings{"RemoveFromBand 1"});
}

TEST_F(CommandBarCustomizing, ACommandFromTheListGoesWhereItIsDroppedAndNowhereWhenReleasedOff) {
  Fill(kCommands);
  DragItem(list->Items()[0], QPoint(550, 120));
  Release(QPoint(550, 120));
  EXPECT_EQ(hooks.changes, Strings{}) << "released outside every bar";

  const QWidget* last = bar->Items().back();
  // 20 pixels right of the last button there is no item to drop in front of, so the change names
  // kDropAtEnd instead of an index.
  const QPoint pastTheEnd = OnBar(last->geometry().topRight() + QPoint(20, last->height() / 2));
  DragItem(list->Items()[1], pastTheEnd);
  EXPECT_TRUE(bar->DropMark());
  Release(pastTheEnd);
  EXPECT_EQ(hooks.changes, Strings{"DropFromList 613 " + std::to_string(kDropAtEnd)});
}

TEST_F(CommandBarCustomizing, OnlyTheSelectedBarTakesDropsAndAClickSelectsABar) {
  Fill(kCommands);
  // The bar was filled as number 6; with 3 selected it must refuse the drop.
  hooks.customizedBar = 3;
  const QWidget* first = bar->Items().front();
  DragItem(list->Items()[0], OnBar(Centre(first)));
  EXPECT_FALSE(bar->DropMark());
  Release(OnBar(Centre(first)));
  EXPECT_EQ(hooks.changes, Strings{});

  // The third item is command 863. The click selects its bar and still passes the command on.
  QTest::mouseClick(bar->Items()[2], Qt::LeftButton);
  EXPECT_EQ(hooks.customizedBar, kBar);
  EXPECT_EQ(hooks.executed, std::vector<int32_t>{863}) << "the command itself is the manager's to refuse";
}

TEST_F(CommandBarCustomizing, TheRedBorderResizesTheBarWithinItsLimitsAndADoubleClickResets) {
  hooks.bandMinWidth = 150;
  Fill(kCommands);
  ASSERT_TRUE(bar->RightEdgeSizes());
  const int width = bar->width();
  const QPoint edge(width - 1, bar->height() / 2);
  struct TCase {
    int dx;
    int stored;
  };
  // The hooks merely record the size, so the bar keeps its width and both drags start from the
  // same edge. For a bar 300 wide, 40 right gives 340, while 1000 left would give -700 and is held
  // at the minimum of 150.
  for (const TCase& c : {TCase{40, width + 40}, TCase{-1000, 150}}) {
    QTest::mousePress(bar, Qt::LeftButton, {}, edge);
    QTest::mouseMove(bar, edge + QPoint(c.dx, 0));
    const auto* hint = window.findChild<QLabel*>("sizeHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text().toStdString(), std::to_string(c.stored) + " pixels");
    EXPECT_TRUE(platform::ui::IsScreenLineShown());
    QTest::mouseRelease(bar, Qt::LeftButton, {}, edge + QPoint(c.dx, 0));
    EXPECT_FALSE(platform::ui::IsScreenLineShown());
  }
  QTest::mouseDClick(bar, Qt::LeftButton, {}, edge);
  EXPECT_EQ(hooks.changes, (Strings{"BandResized 6 " + std::to_string(width + 40), "BandResized 6 150", "BandSizeReset 6"}));
}

TEST_F(CommandBarCustomizing, AComboBoxHandleSetsItsWidthAndCancelModeStoresNothing) {
  Fill({800, kFontBox, 870});
  auto* box = dynamic_cast<TCommandBarComboBox*>(bar->FindItem(kFontBox));
  ASSERT_NE(box, nullptr);
  const platform::TRect handle = bar->Sizing().ComboHandle(*box);
  const QPoint grip(handle.left, (handle.top + handle.bottom) / 2);
  QTest::mousePress(bar, Qt::LeftButton, {}, grip);
  QTest::mouseMove(bar, grip + QPoint(30, 0));
  // Cancelling in mid-drag must drop the new width; the same drag is then repeated with a release
  // to show the difference.
  platform::ui::CancelMode();
  EXPECT_EQ(hooks.changes, Strings{});
  QTest::mousePress(bar, Qt::LeftButton, {}, grip);
  QTest::mouseMove(bar, grip + QPoint(30, 0));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(30, 0));
  QTest::mouseDClick(bar, Qt::LeftButton, {}, grip);
  // The box itself hasn't changed yet, so its current width plus the 30 pixels dragged is the
  // value stored.
  EXPECT_EQ(hooks.changes, (Strings{"ComboResized 6 212100 " + std::to_string(box->width() + 30), "ComboWidthReset 6 212100"}));
}

TEST_F(CommandBarCustomizing, ASideBandsRowBorderSnapsToWholeRows) {
  // Both settings are made before Fill, so the bar is laid out as part of a side band.
  hooks.bandPosition = 1;
  bar->OnMainBand = true;
  const int barRows = 2;
  Fill(kCommands, barRows);
  const TCommandBarMetrics& m = CommandBarMetrics();
  // Row boundaries lie at ButtonGap + n * pitch from the top, and the line is drawn
  // ScaleToScreen(2) above them. With a gap of 4 and a pitch of 34 they are at 38, 72, 106 and
  // 140.
  const int pitch = m.ButtonSize + m.ButtonGap;
  const QPoint border(bar->width() / 2, bar->height() - 1);
  const int top = bar->mapToGlobal(QPoint(0, 0)).y();
  QTest::mousePress(bar, Qt::LeftButton, {}, border);
  EXPECT_TRUE(bar->Sizing().ResizingRows());
  // A little down stays on the same boundary; a row and a half down reaches the next but one.
  QTest::mouseMove(bar, border + QPoint(0, pitch / 3));
  const int firstLine = bar->Sizing().RowLineY();
  EXPECT_EQ(firstLine, top + bar->height() - ScaleToScreen(2));
  // The border is the last pixel row, so the extra 2 puts the pointer just past the middle between
  // three and four rows. In the example it goes from 71 to 124, nearer to 140 than to 106.
  QTest::mouseMove(bar, border + QPoint(0, pitch * 3 / 2 + 2));
  EXPECT_EQ((bar->Sizing().RowLineY() + ScaleToScreen(2) - top - m.ButtonGap) % pitch, 0);
  // An absolute position far above the bar, not an offset from the border; the line stops at the
  // first boundary.
  QTest::mouseMove(bar, QPoint(border.x(), -5 * pitch));
  EXPECT_EQ(bar->Sizing().RowLineY(), top + m.ButtonGap + pitch - ScaleToScreen(2)) << "at least one row";
  QTest::mouseMove(bar, border + QPoint(0, pitch * 3 / 2 + 2));
  // Rounding absorbs the line's small offset above the boundary: (138 - 4) / 34 is about 3.94 and
  // gives 4 rows.
  const int rows = RoundedDiv(bar->Sizing().RowLineY() - top - m.ButtonGap, pitch);
  EXPECT_EQ(rows, barRows + 2) << "the line stands on the boundary nearest the pointer";
  QTest::mouseRelease(bar, Qt::LeftButton, {}, border + QPoint(0, pitch * 3 / 2 + 2));
  EXPECT_FALSE(platform::ui::IsScreenLineShown());
  QTest::mouseDClick(bar, Qt::LeftButton, {}, border);
  EXPECT_EQ(hooks.changes, (Strings{"SetSideBandRows 6 " + std::to_string(rows), "ResetSideBandRows 6"}));
}

// Plain integer division cuts towards zero and would give 2 and -2 for 5 / 2 and -5 / 2. A divisor
// of 0 yields 0 instead of dividing.
TEST(RoundedDivision, HalvesGoAwayFromZero) {
  EXPECT_EQ(RoundedDiv(5, 2), 3);
  EXPECT_EQ(RoundedDiv(4, 3), 1);
  EXPECT_EQ(RoundedDiv(-5, 2), -3);
  EXPECT_EQ(RoundedDiv(7, 0), 0);
}

}  // namespace
