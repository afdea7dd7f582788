/*
 * Puts child widgets into an MDI area of 600 by 400 pixels and checks activation, removal, window
 * states, placement, tiling, cascading and icons. The area wraps a child in a frame that becomes
 * its parent widget, so the tests read position, size and icon from parentWidget(). A handler
 * records each activation it is told of, and the tests let the event loop run before they look at
 * the record.
 */
#include "platform/ui/MdiArea.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <vector>

#include "platform/ui/SystemMetrics.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace platform::ui {
namespace {

class MdiAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main.resize(600, 400);
    area = std::make_unique<TMdiArea>(&main);
    area->Widget()->setGeometry(0, 0, 600, 400);
    area->SetActivationHandler([this](QWidget* child) { activations.push_back(child); });
    ASSERT_TRUE(uitest::ShowAndWait(&main));
  }

  // The child is made without a parent, and AddChild gives it its frame. The frame is shown here,
  // and the short event loop lets the activation that follows arrive before the caller goes on.
  QWidget* AddChild() {
    auto* child = new QWidget;
    area->AddChild(child);
    child->parentWidget()->show();
    uitest::RunEventLoop(5);
    return child;
  }

  // Where the child's frame lies in the area's client pixels.
  static TRect FrameOf(QWidget* child) {
    const QRect r = child->parentWidget()->geometry();
    // Built from position and size, because QRect's right() and bottom() are one less than left
    // plus width and top plus height.
    return BoundsRect(r.x(), r.y(), r.width(), r.height());
  }

  QWidget main;
  std::unique_ptr<TMdiArea> area;
  std::vector<QWidget*> activations;
};

TEST_F(MdiAreaTest, ActivationReportsTheNewChildAndNoneAfterTheLast) {
  QWidget* first = AddChild();
  QWidget* second = AddChild();
  area->Activate(first);
  uitest::RunEventLoop(5);
  EXPECT_EQ(area->ActiveChild(), first);
  ASSERT_FALSE(activations.empty());
  EXPECT_EQ(activations.back(), first);
  // Deleting the child is enough to take it out of the area, without RemoveChild. The activation
  // passes to the child that is left, and after the last one the handler gets a null pointer.
  delete first;
  uitest::RunEventLoop(10);
  EXPECT_EQ(activations.back(), second);
  delete second;
  uitest::RunEventLoop(10);
  EXPECT_EQ(activations.back(), nullptr);
  EXPECT_TRUE(area->Children().empty());
}

// A removed child lives on, hidden and parentless, and can come back; the other child is active.
TEST_F(MdiAreaTest, ARemovedChildLivesOnAndComesBack) {
  QWidget* kept = AddChild();
  QWidget* removed = AddChild();
  area->Activate(removed);
  uitest::RunEventLoop(5);
  // The removed child has no parent to delete it, so from here it belongs to the test until it is
  // added again.
  area->RemoveChild(removed);
  uitest::RunEventLoop(10);
  EXPECT_EQ(removed->parentWidget(), nullptr);
  EXPECT_FALSE(removed->isVisible());
  EXPECT_EQ(area->Children(), std::vector<QWidget*>{kept});
  EXPECT_EQ(activations.back(), kept);
  area->AddChild(removed);
  // Back in the area it has a frame again, which is shown by hand just as for a new child.
  removed->parentWidget()->show();
  area->Activate(removed);
  uitest::RunEventLoop(5);
  EXPECT_EQ(area->ActiveChild(), removed);
  delete removed;
  uitest::RunEventLoop(10);
  EXPECT_EQ(area->Children(), std::vector<QWidget*>{kept});
}

TEST_F(MdiAreaTest, StatesAndNormalPlacement) {
  QWidget* child = AddChild();
  area->SetNormalPlacement(child, BoundsRect(30, 20, 250, 180));
  EXPECT_EQ(FrameOf(child), BoundsRect(30, 20, 250, 180));
  area->SetState(child, TMdiChildState::Maximized);
  EXPECT_EQ(area->State(child), TMdiChildState::Maximized);
  // While the child is maximised this gives the remembered rectangle, not the one it fills now.
  EXPECT_EQ(area->NormalPlacement(child), BoundsRect(30, 20, 250, 180));
  // A placement set while maximised is taken when the child is normal again.
  area->SetNormalPlacement(child, BoundsRect(40, 30, 200, 150));
  area->SetState(child, TMdiChildState::Minimized);
  EXPECT_EQ(area->State(child), TMdiChildState::Minimized);
  // The placement set while maximised must also outlast the minimised state in between.
  area->SetState(child, TMdiChildState::Normal);
  EXPECT_EQ(area->State(child), TMdiChildState::Normal);
  EXPECT_EQ(FrameOf(child), BoundsRect(40, 30, 200, 150));
}

TEST_F(MdiAreaTest, AMaximisedChildShownNormalTakesItsPlaceAgain) {
  QWidget* child = AddChild();
  area->SetNormalPlacement(child, BoundsRect(30, 20, 250, 180));
  area->SetState(child, TMdiChildState::Maximized);
  area->SetState(child, TMdiChildState::Normal);
  EXPECT_EQ(area->State(child), TMdiChildState::Normal);
  EXPECT_EQ(FrameOf(child), BoundsRect(30, 20, 250, 180));
}

TEST_F(MdiAreaTest, ChildrenAreAtLeast100By100) {
  QWidget* child = AddChild();
  // Both sides are below the minimum, so 20 by 30 becomes 100 by 100.
  area->SetNormalPlacement(child, BoundsRect(0, 0, 20, 30));
  EXPECT_EQ(FrameOf(child).Width(), 100);
  EXPECT_EQ(FrameOf(child).Height(), 100);
  // The minimum also holds when the frame is resized directly, past the area's own methods.
  child->parentWidget()->resize(10, 10);
  EXPECT_GE(child->parentWidget()->width(), 100);
  EXPECT_GE(child->parentWidget()->height(), 100);
}

TEST_F(MdiAreaTest, TilingStacksFullWidthOrSetsFullHeightSideBySide) {
  // The braces evaluate their calls from left to right, so children[2] is the last one added and
  // stands in front.
  std::vector<QWidget*> children = {AddChild(), AddChild(), AddChild()};
  const TRect client = area->ClientRect();
  area->TileHorizontal();
  std::vector<TRect> frames;
  for (QWidget* child : children) frames.push_back(FrameOf(child));
  int stacked = 0;
  for (const TRect& frame : frames) {
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.Width(), client.Width());
    // The height need not divide by three: 400 pixels would give 133 each with one left over.
    // Hence the tolerance of one pixel here, while the sum below must match exactly.
    EXPECT_NEAR(frame.Height(), client.Height() / 3, 1);
    stacked += frame.Height();
  }
  EXPECT_EQ(stacked, client.Height());
  EXPECT_EQ(FrameOf(children[2]).top, 0);  // the front child on top

  area->TileVertical();
  int covered = 0;
  for (QWidget* child : children) {
    const TRect frame = FrameOf(child);
    EXPECT_EQ(frame.top, 0);
    EXPECT_EQ(frame.Height(), client.Height());
    covered += frame.Width();
  }
  EXPECT_EQ(covered, client.Width());
  EXPECT_EQ(FrameOf(children[2]).left, 0);
}

TEST_F(MdiAreaTest, CascadeStaggersByCaptionAndFrame) {
  std::vector<QWidget*> children = {AddChild(), AddChild(), AddChild()};
  // One child starts out maximised to show that Cascade first brings it back to normal.
  area->SetState(children[1], TMdiChildState::Maximized);
  area->Cascade();
  const int step = CaptionHeight() + FrameSize();
  const TRect client = area->ClientRect();
  for (size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(area->State(children[i]), TMdiChildState::Normal);
  }
  std::vector<TRect> frames;
  for (QWidget* child : children) frames.push_back(FrameOf(child));
  // Sorted by left edge, the frames can be checked for their offsets without regard to which child
  // got which place.
  std::sort(frames.begin(), frames.end(), [](const TRect& a, const TRect& b) { return a.left < b.left; });
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].left, static_cast<int>(i) * step);
    EXPECT_EQ(frames[i].top, static_cast<int>(i) * step);
    // The third frame starts at 2 * step, so with this width it ends exactly at the client's right
    // edge. The height works the same way.
    EXPECT_EQ(frames[i].Width(), client.Width() - 2 * step);
    EXPECT_EQ(frames[i].Height(), client.Height() - 2 * step);
  }
}

TEST_F(MdiAreaTest, EachChildHasItsSmallIcon) {
  QWidget* child = AddChild();
  TBitmap icon;
  ASSERT_TRUE(icon.SetSize(16, 16, TPixelFormat::Bits32));
  // Colours keep red in the low byte, so 0x0000FF is pure red and reads back as 255, 0, 0.
  icon.Fill(0x0000FF);
  area->SetSmallIcon(child, icon);
  const QImage shown = child->parentWidget()->windowIcon().pixmap(16, 16).toImage();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.pixelColor(8, 8), QColor(255, 0, 0));
}

}  // namespace
}  // namespace platform::ui
