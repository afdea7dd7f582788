/*
 * Tests how a drop on a command bar becomes a change to its command list. One test works on plain
 * lists, where a position names the gap before the command at that index. The other fills a real
 * bar and checks that a point on it gives such a position in the whole list, extension included.
 */
#include "controls/CommandBarDrop.h"

#include <gtest/gtest.h>

#include "base/InterfaceMetrics.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarMetrics.h"
#include "tests/controls/FakeCommandBarHooks.h"

namespace {

TEST(CommandBarDrop, MovesWithinTheListChangeItOnlyWhenTheCommandLeavesItsPlace) {
  struct TCase {
    int32_t source;
    int32_t position;
    bool accepted;
    std::vector<int32_t> after;
  };
  // Positions count gaps in the list before the command is taken out. From 0 to 2 means before 30;
  // once 10 is out, that gap is at index 1, which gives 20, 10, 30. MoveCommand runs on the
  // refused moves too and must leave the list alone.
  const TCase cases[] = {
      {0, 0, false, {10, 20, 30}},           // onto its own place
      {0, 1, false, {10, 20, 30}},           // one place right: just behind itself
      {0, 2, true, {20, 10, 30}},            // two places right moves it by one
      {0, kDropAtEnd, true, {20, 30, 10}},
      {2, 0, true, {30, 10, 20}},
      {2, kDropAtEnd, false, {10, 20, 30}},
      {1, -1, false, {10, 20, 30}},          // no position
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " to " << c.position);
    std::vector<int32_t> list = {10, 20, 30};
    EXPECT_EQ(AcceptsMove(c.source, c.position, list.size()), c.accepted);
    MoveCommand(list, c.source, c.position);
    EXPECT_EQ(list, c.after);
  }
  std::vector<int32_t> list = {10, 20};
  InsertCommand(list, 5, 1);
  InsertCommand(list, 6, kDropAtEnd);
  EXPECT_EQ(list, (std::vector<int32_t>{10, 5, 20, 6}));
}

class CommandBarDropPosition : public ::testing::Test {
 protected:
  void SetUp() override { SetCommandBarMetrics(true, TBarButtonSize::Normal); }
  const TCommandBarMetrics& m = CommandBarMetrics();
  TFakeCommandBarHooks hooks;
  TTestBarLayout layout;
};

TEST_F(CommandBarDropPosition, APointFindsTheNearestGapAndPastAFullBarTheExtensionsFirst) {
  TCommandBar bar;
  bar.HasExtension = true;
  // Two buttons wide, so two rows keep four commands on the bar and 880 overflows.
  const int width = FrameWidth * 2 + 2 * (m.ButtonSize + 2 * m.ButtonGap);
  bar.Populate({800, 870, 863, 600, 880, 0}, 0, width, 2, 6, 0);
  ASSERT_NE(bar.ExtensionBar(), nullptr);
  ASSERT_FALSE(bar.ExtensionBar()->Items().empty());
  const QWidget* second = bar.Items()[1];
  const int rowY = second->y() + second->height() / 2;

  const TDropPosition onLeftHalf = FindDropPosition(bar, second->x() + 2, rowY);
  EXPECT_EQ(onLeftHalf.position, 1);
  EXPECT_EQ(onLeftHalf.markX, second->x() - m.ButtonGap / 2);

  const QWidget* last = bar.Items().back();
  // The last pixel column of the bar, on the row of its last item.
  const TDropPosition pastTheEnd = FindDropPosition(bar, bar.width() - 1, last->y() + last->height() / 2);
  EXPECT_EQ(pastTheEnd.position, 4) << "before 880, the first command of the extension";

  EXPECT_EQ(FindDropPosition(bar, -5, rowY).position, -1) << "outside the bar";
}

}  // namespace
