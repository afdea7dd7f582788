/*
 * Drives TScrollBarEx directly through its mouse, wheel and timer paths, then TListBoxEx with the
 * bar it places beside itself, and last the background of TNonFlickListBox. The scroll bar fixture
 * writes the callbacks into one list of strings, so a test can check the order of the reports as
 * well as the position. Lengths are given in multiples of the bar's thickness, which keeps the
 * expectations free of fixed pixel sizes. Range, page and part settings are plain fields, and the
 * tests call Recalculate after changing them.
 */
#include "controls/ThemeableCtrls.h"

#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/SystemColors.h"
#include "platform/ui/Capture.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/WindowTimers.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

using platform::TPoint;

// A vertical bar 20 thicknesses long, with every event noted.
class ScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    l = bar.Thickness();
    bar.setGeometry(0, 0, l, 20 * l);
    bar.Max = 1000;
    bar.PageSize = 100;
    bar.SmallChange = 16;
    bar.LargeChange = 90;
    // Turns the fields above into part rectangles, so it has to follow them. The range of 1000
    // with a page of 100 puts the highest position at 1000 - 100 + 1 = 901.
    bar.Recalculate();
    bar.OnChange = [this](TScrollBarEx& b) { events.push_back("change " + std::to_string(b.Position())); };
    bar.OnTrack = [this](TScrollBarEx& b) { events.push_back("track " + std::to_string(b.Position())); };
    bar.OnButtonClick = [this](TScrollBarEx&, uint8_t part) { events.push_back("click " + std::to_string(part)); };
    bar.OnRelease = [this](TScrollBarEx&) { events.push_back("release"); };
  }
  // The dragging test ends with the thumb still held, so the capture is given up here before it
  // can reach the next test.
  void TearDown() override { platform::ui::ReleaseCapture(); }

  TPoint Centre(int part) const {
    const platform::TRect r = bar.PartRect(part);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  int ThumbLength() const { return bar.PartRect(TScrollBarEx::Thumb).Height(); }

  TScrollBarEx bar{nullptr, true};
  int l = 0;
  std::vector<std::string> events;
};

TEST_F(ScrollBarTest, ShortBarsKeepTheArrowsAndDropWhatDoesNotFit) {
  struct Case {
    int lengthInThicknesses;
    uint8_t enabled;
    uint8_t visible;
  };
  // The masks hold one bit per part: 0x01 and 0x08 are the arrows, 0x06 comes with the track and
  // thumb, 0x10, 0x20 and 0x40 are the extra buttons and 0x80 is the blank square. At 4
  // thicknesses the arrows take two and the outer buttons the other two: 0x09 + 0x50 = 0x59.
  const Case cases[] = {
      {2, TScrollBarEx::kDefaultParts, 0x09},  // arrows only: no track, no thumb
      {3, TScrollBarEx::kDefaultParts, 0x0F},
      {4, TScrollBarEx::kAllParts, 0x59},      // previous and next fit, the middle button does not
      {5, TScrollBarEx::kAllParts, 0x79},      // all three buttons, nothing left for the track
      {6, TScrollBarEx::kAllParts, 0x7F},
      {20, 0x81, 0x8F},                        // the blank square at the very end
  };
  for (const Case& c : cases) {
    bar.enabledParts = c.enabled;
    bar.Recalculate(c.lengthInThicknesses * l);
    EXPECT_EQ(bar.VisibleParts(), c.visible) << c.lengthInThicknesses << " thicknesses";
    // The buttons and the blank square stand after the end arrow, so each visible one moves the
    // arrow up by a thickness. For 4 thicknesses and 0x59 that is 3 * l - 2 * l = l, directly
    // below the start arrow.
    EXPECT_EQ(bar.PartRect(TScrollBarEx::EndArrow).top, (c.lengthInThicknesses - 1) * l -
                                                            (c.visible & 0x80 ? l : 0) - (c.visible & 0x10 ? l : 0) -
                                                            (c.visible & 0x20 ? l : 0) - (c.visible & 0x40 ? l : 0));
  }
}

TEST_F(ScrollBarTest, ThumbIsNeitherShorterThanTheBarIsThickNorLongerThanTheTrack) {
  // The 20 thicknesses less the two arrows. A page of 1 in 1000 would give a thumb of 18 * l /
  // 1000, so the lower limit of l applies; 250 in 1000 gives a quarter.
  const int track = 18 * l;
  bar.PageSize = 1;
  bar.Recalculate();
  EXPECT_EQ(ThumbLength(), l);
  bar.PageSize = 250;
  bar.Recalculate();
  EXPECT_EQ(ThumbLength(), track / 4);
  bar.PageSize = 5000;  // more than the range: cut to it
  bar.Recalculate();
  EXPECT_EQ(bar.PageSize, 1000);
  EXPECT_EQ(ThumbLength(), track);
}

TEST_F(ScrollBarTest, APageCoveringTheRangeLeavesTheThumbAtTheStartAndUndraggable) {
  // Both cases leave no free length to drag over, and a maximum of 0 also makes the page's share
  // of the range 0 / 0. The thumb then has to fill the track from l to 19 * l.
  for (int32_t max : {100, 0}) {
    bar.Max = max;
    bar.PageSize = max;
    bar.Recalculate();
    const platform::TRect thumb = bar.PartRect(TScrollBarEx::Thumb);
    EXPECT_EQ(thumb.top, l) << max;
    EXPECT_EQ(thumb.bottom, 19 * l) << max;
    bar.MousePress(Centre(TScrollBarEx::Thumb));
    bar.MouseMove({Centre(TScrollBarEx::Thumb).x, Centre(TScrollBarEx::Thumb).y + 3 * l});
    bar.MouseRelease({0, 0});
    EXPECT_EQ(bar.Position(), 0);
    // Press and move together give a single track report, since the position cannot change.
    EXPECT_EQ(events, (std::vector<std::string>{"track 0", "release"}));
    events.clear();
  }
}

TEST_F(ScrollBarTest, DraggingTheThumbMovesByTheFreeLength) {
  bar.MousePress(Centre(TScrollBarEx::Thumb));
  // The thumb's travel is the track less its own length, so half of that travel stands for half of
  // the positions, about 450.
  const int freeLength = 18 * l - ThumbLength();
  bar.MouseMove({Centre(TScrollBarEx::Thumb).x, Centre(TScrollBarEx::Thumb).y + freeLength / 2});
  EXPECT_NEAR(bar.Position(), 450, 5);  // whole pixels of a short track
  EXPECT_EQ(events.front(), "track 0");
  EXPECT_EQ(events.back(), "track " + std::to_string(bar.Position()));
  // The pointer is far below the bar but the drag still follows it, and the position stops at its
  // limit.
  bar.MouseMove({0, 1000 * l});
  EXPECT_EQ(bar.Position(), 901);  // Max - PageSize + 1
}

TEST_F(ScrollBarTest, SetPositionClampsAndFiresOnlyOnChange) {
  bar.SetPosition(0);
  EXPECT_TRUE(events.empty());
  bar.SetPosition(5000);
  // The 5000 was already cut to 901, so this call changes nothing and has to stay silent.
  bar.SetPosition(901);
  bar.SetPosition(-7);
  EXPECT_EQ(events, (std::vector<std::string>{"change 901", "change 0"}));
}

TEST_F(ScrollBarTest, HeldArrowRepeatsAfterTenTicksAndTurnsOnTheOtherArrow) {
  // Created before the press, so that the repeats it starts run on time moved by hand.
  uitest::TManualTicks ticks;
  bar.SetPosition(500);
  events.clear();
  bar.MousePress(Centre(TScrollBarEx::EndArrow));
  EXPECT_EQ(bar.Position(), 516);  // one step at once
  // Nine ticks pass inside the starting delay; the tenth brings the first repeat, 516 + 16 = 532.
  for (int i = 0; i < 9; ++i) ticks.Advance(TScrollBarEx::kRepeatIntervalMs);
  EXPECT_EQ(bar.Position(), 516);
  ticks.Advance(TScrollBarEx::kRepeatIntervalMs);
  EXPECT_EQ(bar.Position(), 532);
  // Sliding to the other arrow with the button still down reverses the steps without a new delay:
  // the next tick gives 532 - 16 = 516.
  bar.MouseMove(Centre(TScrollBarEx::StartArrow));
  ticks.Advance(TScrollBarEx::kRepeatIntervalMs);
  EXPECT_EQ(bar.Position(), 516);
  bar.MouseRelease(Centre(TScrollBarEx::StartArrow));
  EXPECT_FALSE(bar.IsRepeating());
  // Ten intervals would outlast a fresh starting delay too, so an unchanged position shows that
  // the repeat has ended.
  ticks.Advance(10 * TScrollBarEx::kRepeatIntervalMs);
  EXPECT_EQ(bar.Position(), 516);
  EXPECT_EQ(events.back(), "release");
}

TEST_F(ScrollBarTest, TrackPagesTowardsTheMouse) {
  bar.SetPosition(500);
  const platform::TRect thumb = bar.PartRect(TScrollBarEx::Thumb);
  bar.MousePress({l / 2, thumb.top - 2});
  EXPECT_EQ(bar.Position(), 410);
  bar.MouseRelease({l / 2, thumb.top - 2});
  // The thumb moved when the page step took 500 to 410, so its rectangle is read again before
  // pressing below it. From there one page leads back to 500.
  bar.MousePress({l / 2, bar.PartRect(TScrollBarEx::Thumb).bottom + 2});
  EXPECT_EQ(bar.Position(), 500);
  // Cancelling with the button down has to end the press as a release does, with the repeat
  // stopped and the release reported.
  bar.CancelMode();
  EXPECT_FALSE(bar.IsRepeating());
  EXPECT_EQ(bar.PressedPart(), TScrollBarEx::kNoPart);
  EXPECT_EQ(events.back(), "release");
}

TEST_F(ScrollBarTest, ExtraButtonsClickOnlyWhenReleasedOverThemselves) {
  bar.enabledParts = TScrollBarEx::kAllParts;
  bar.Recalculate();
  bar.MousePress(Centre(TScrollBarEx::Extra2));
  bar.MouseRelease(Centre(TScrollBarEx::Extra2));
  bar.MousePress(Centre(TScrollBarEx::Extra1));
  bar.MouseRelease(Centre(TScrollBarEx::Extra3));
  // Both presses report their release, but the second ends over another button and so gives no
  // click. Extra2 is part number 5, and its click comes before the release.
  EXPECT_EQ(events, (std::vector<std::string>{"click 5", "release", "release"}));
}

TEST(WheelStepTest, LinesSmallChangesOrOnePage) {
  struct Case {
    int32_t lines;
    bool shift;
    int32_t step;
  };
  const Case cases[] = {
      {3, false, 48},   // SmallChange times the lines
      {3, true, 90},    // one LargeChange with Shift
      {-1, false, 90},  // whole screens
      {6, false, 90},   // the lines would reach a page
      {5, false, 80},
  };
  // Five lines make 16 * 5 = 80, still under the page of 90; six would make 96 and are cut to 90.
  for (const Case& c : cases) EXPECT_EQ(WheelStep(16, 90, c.lines, c.shift), c.step) << c.lines << " " << c.shift;
}

TEST_F(ScrollBarTest, WheelMovesPerNotchButNotWithCtrlOrAButtonHeld) {
  bar.SetPosition(500);
  EXPECT_TRUE(bar.Wheel(-120, 0, false, 3));
  EXPECT_EQ(bar.Position(), 548);
  // A positive delta moves back: two notches of 48 take 548 to 452.
  EXPECT_TRUE(bar.Wheel(130, 0, false, 3));  // rounded up to two notches
  EXPECT_EQ(bar.Position(), 452);
  // False means the bar has not taken the wheel, and the position must stay as it was.
  EXPECT_FALSE(bar.Wheel(-120, platform::ui::kCtrlBit, false, 3));
  EXPECT_FALSE(bar.Wheel(-120, 0, true, 3));
  EXPECT_EQ(bar.Position(), 452);
  // Ten notches with Shift move a page of 90 each, and 452 + 900 is cut to 901.
  EXPECT_TRUE(bar.Wheel(-1200, platform::ui::kShiftBit, false, 3));
  EXPECT_EQ(bar.Position(), 901);
}

TEST_F(ScrollBarTest, AWheelTargetTakesTheControlsWheel) {
  QWidget list;
  SetWheelTarget(&list, &bar);
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  // The event goes to the list, not the bar, and sendEvent returns after delivery, so the position
  // can be read at once.
  QApplication::sendEvent(&list, &wheel);
  EXPECT_GT(bar.Position(), 0);
}

}  // namespace

namespace {

class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.resize(300, 300);
    list = new TListBoxEx(&form);
    for (int i = 0; i < 10; ++i) list->addItem(QStringLiteral("Item %1").arg(i));
    rows = 4;
    // Four rows plus the list's frame, which is the difference between list and viewport height,
    // and 2 spare pixels. Ten items therefore do not fit and a bar is needed.
    list->setGeometry(10, 10, 150, rows * list->ItemHeight() + (list->height() - list->viewport()->height()) + 2);
    ASSERT_TRUE(uitest::ShowAndWait(&form));
  }
  QWidget form;
  TListBoxEx* list = nullptr;
  int rows = 0;
};

TEST_F(ListBoxTest, TheBarShowsBesideTheItemsAndScrollsTheList) {
  ASSERT_TRUE(list->NeedsScrollBar());
  TScrollBarEx* bar = list->ScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->parentWidget(), &form);
  EXPECT_EQ(bar->Max, 10);
  EXPECT_EQ(bar->PageSize, list->height() / list->ItemHeight());
  // The bar is a child of the form, so its place is in form coordinates. It ends inside the list's
  // right frame, whose width is half of what the list is wider than its viewport.
  EXPECT_EQ(bar->geometry().right() + 1, list->x() + list->width() - (list->width() - list->viewport()->width()) / 2);
  bar->SetPosition(3);
  EXPECT_EQ(list->TopIndex(), 3);
}

TEST_F(ListBoxTest, NoBarWhenEverythingFitsOrInColumns) {
  list->setFlow(QListView::LeftToRight);
  list->setWrapping(true);
  list->UpdateScrollBar();
  // A bar that was never made and one that is hidden are equally good here, hence the null test
  // first.
  EXPECT_FALSE(list->ScrollBar() && list->ScrollBar()->isVisible());
  list->setFlow(QListView::TopToBottom);
  list->setWrapping(false);
  while (list->count() > 2) delete list->takeItem(0);
  list->UpdateScrollBar();
  EXPECT_FALSE(list->NeedsScrollBar());
  EXPECT_FALSE(list->ScrollBar() && list->ScrollBar()->isVisible());
}

TEST(NonFlickListBoxTest, BackgroundFromTheSystemThePageOrItsOwnColour) {
  TNonFlickListBox list;
  EXPECT_EQ(list.BackgroundColor(), TNonFlickListBox::kSystemWindowColor);
  EXPECT_EQ(list.ResolvedBackground(), platform::SystemColor(platform::TSystemColor::Window));
  list.SetBackgroundColor(0x00336699);
  // The colour number keeps red in its lowest byte: 0x00336699 is red 0x99, green 0x66 and blue
  // 0x33.
  EXPECT_EQ(list.viewport()->palette().color(QPalette::Base), QColor(0x99, 0x66, 0x33));
}

}  // namespace
