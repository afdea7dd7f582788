/*
 * Drives a real TStatusBar widget with synthetic mouse events, resizes and state changes, and
 * checks its layout, progress cells, zoom slider, hints, menus and the commands it sends. A
 * fixture test edits its own copy of the state and hands it over again with SetState, while hooks
 * on the bar append commands and menu names to vectors that the tests compare and clear. Time
 * comes from a counter that the tests advance, so the repeat of a held button is checked without
 * waiting. The cell count, the slider geometry and the text of the instances panel are also
 * checked as plain functions.
 */
#include "shell/StatusBar.h"

#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "platform/TickClock.h"
#include "shell/StatusBarTexts.h"

namespace {

using platform::TPoint;
using platform::TRect;

// A bar wide enough for every section, shown with a document, its commands recorded.
class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda captures this fixture, so TearDown has to put the previous source back before the
    // fixture is destroyed.
    previousTicks = platform::SetTickSource([this] { return now; });
    bar.resize(1600, 24);
    // Bits 0 to 19, one for each section; a section's bit is 1 shifted left by its index.
    bar.SetSwitchedOn(0xFFFFF);
    state.hasDocument = true;
    state.sectionCount = 2;
    bar.SetState(state);
    bar.SetStartupFinished(true);
    // The bar calls this hook, and the hook calls SetState on the same bar, so SetState runs while
    // the bar is still handling a mouse event or a repeat.
    bar.Hooks().executeCommand = [this](int32_t command, int32_t parameter) {
      commands.emplace_back(command, parameter);
      // The hook plays the owner of the zoom: the parameter of 206100 is the new percentage. If it
      // were not handed back through SetState, every step would start from the same zoom; with it
      // a held button goes 120, 130, 140.
      if (command == 206100) {
        state.zoom = parameter;
        bar.SetState(state);
      }
    };
    bar.Hooks().popupMenu = [this](const char* menu, TPoint) { menus.emplace_back(menu); };
    // A child widget counts as visible only when its parents are shown, and the instances panel is
    // checked with isVisible.
    bar.show();
    bar.UpdateLayout();
  }
  void TearDown() override { platform::SetTickSource(previousTicks); }

  // Gives a point at mid height of the section. A dx of zero or more counts from the left edge, a
  // negative one back from the right, so -2 lies two pixels inside the right end. The rectangle is
  // read on each call, so the point follows a changed layout.
  QPoint Inside(int section, int dx = 1) const {
    const TRect r = bar.SectionRect(section);
    return {dx >= 0 ? r.left + dx : r.right + dx, (r.top + r.bottom) / 2};
  }
  // Sends both halves of a click to one point, because the bar runs a section's command only if
  // press and release fall on the same section.
  void Click(QPoint point, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mousePress(&bar, Qt::LeftButton, modifiers, point);
    QTest::mouseRelease(&bar, Qt::LeftButton, modifiers, point);
  }

  // The fake clock in milliseconds; it stands still unless a test adds to it.
  uint32_t now = 10000;
  platform::TTickSource previousTicks;
  TStatusBar bar;
  TStatusBarState state;
  std::vector<std::pair<int32_t, int32_t>> commands;
  std::vector<std::string> menus;
};

TEST(StatusBarCellsTest, FilledCellsArePositionTimesTwentyOverTheRangeRounded) {
  struct TCase {
    int32_t minimum, maximum, position;
    int cells;
  };
  // With 0 to 100 one cell is worth 5: position 2 is 0.4 of a cell and shows none, 3 is 0.6 and
  // shows one. Position 25 of 1000 is exactly half a cell and rounds up. A range of no length
  // gives 0 for any position, and positions outside the range give 0 or 20.
  for (const TCase c : {TCase{0, 100, 50, 10}, {0, 100, 2, 0}, {0, 100, 3, 1}, {0, 1000, 25, 1}, {0, 100, 100, 20},
                        {10, 30, 20, 10}, {0, 0, 5, 0}, {7, 7, 7, 0}, {0, 100, 150, 20}, {0, 100, -5, 0}})
    EXPECT_EQ(FilledProgressCells(c.minimum, c.maximum, c.position), c.cells)
        << c.minimum << ".." << c.maximum << " at " << c.position;
}

TEST_F(StatusBarTest, ProgressRepaintsAtOnceOnlyWhenTheFilledCellsChange) {
  bar.SetMessage(TStatusMessageKind::Progress, "Loading...");
  bar.SetProgressRange(0, 1000);
  // Taken after the message and the range are set, so repaints they cause are not counted.
  const int32_t before = bar.ImmediateRepaints();
  // 10 * 20 / 1000 is 0.2 of a cell, which rounds to none.
  bar.SetProgress(10);
  EXPECT_EQ(bar.ImmediateRepaints(), before) << "still no cell";
  bar.SetProgress(25);
  EXPECT_EQ(bar.ImmediateRepaints(), before + 1) << "the first cell";
  // 60 * 20 / 1000 is 1.2, still one cell, so the position changes without an immediate repaint.
  bar.SetProgress(60);
  EXPECT_EQ(bar.ImmediateRepaints(), before + 1) << "still one cell";
  // The jump from 1 to 20 cells costs one repaint, not one for each cell.
  bar.SetProgress(5000);
  EXPECT_EQ(bar.ProgressPosition(), 1000) << "clamped to the range";
  EXPECT_EQ(bar.FilledCells(), 20);
  EXPECT_EQ(bar.ImmediateRepaints(), before + 2);
  bar.SetProgressRange(0, 0);
  EXPECT_EQ(bar.FilledCells(), 0) << "an empty range shows no cell";
}

TEST_F(StatusBarTest, ANarrowWindowHidesFromWritingTargetDownAndKeepsTheRightGroup) {
  int32_t rightGroup = 0;
  // One pixel is added for every section here, though the fit check below adds it only up to
  // ssDraftView, so the sum is slightly more than the group needs.
  for (int i = ssDraftView; i <= ssColorMode; ++i) rightGroup += bar.SectionWidth(i) + 1;
  // The widest bar must hide nothing and the three others something; the last has room for little
  // more than the right group.
  for (const int32_t width : {1600, 700, 400, rightGroup + 5}) {
    SCOPED_TRACE(width);
    bar.resize(width, 24);
    bar.UpdateLayout();
    const uint32_t hidden = bar.HiddenForWidth();
    // 0xFC000 is bits 14 to 19, the sections from ssDraftView to ssColorMode.
    EXPECT_EQ(hidden & 0xFC000u, 0u) << "the view buttons, the slider, the zoom and the colour mode stay";
    // Hidden sections run from 13 down: none is hidden below a shown one.
    bool shownAbove = false;
    for (int i = ssWritingTarget; i >= 0; --i) {
      if (shownAbove) {
        EXPECT_TRUE(bar.IsShown(i)) << i;
      }
      if (bar.IsShown(i)) shownAbove = true;
    }
    // What is shown fits.
    int32_t used = 0;
    // A section up to and including ssDraftView takes one pixel besides its width, the ones after
    // it do not.
    for (int i = 0; i < kStatusSectionCount; ++i)
      if (bar.IsShown(i)) used += bar.SectionWidth(i) + (i <= ssDraftView ? 1 : 0);
    EXPECT_LE(used, width);
    if (width == 1600) EXPECT_EQ(hidden, 0u);
    else EXPECT_NE(hidden, 0u);
  }
  // The right group ends at the bar's right end.
  EXPECT_EQ(bar.SectionRect(ssColorMode).right, bar.width());

  // A switched-off section is passed over: 12 goes first when 13 is off.
  bar.SetSwitchedOn(0xFFFFF & ~(1u << ssWritingTarget));
  // The bar grows from its narrowest width by one pixel less than the width of the section just
  // switched off. That is still too little for the left group, so the highest section that is on,
  // ssWritingSpeed, must be hidden.
  bar.resize(bar.width() + bar.SectionWidth(ssWritingTarget) - 1, 24);
  bar.UpdateLayout();
  EXPECT_FALSE(bar.IsShown(ssWritingTarget));
  EXPECT_NE(bar.HiddenForWidth() & (1u << ssWritingSpeed), 0u);
}

TEST(ZoomSliderTest, TheTrackGivesOneHundredInTheMiddleFivesLeftAndTensRight) {
  // Text 14 pixels high, frame 1: buttons of 17 pixels, the track from 27 to 173, its middle 100.
  const TZoomSliderGeometry g = ZoomSliderGeometry({0, 0, 200, 24}, 14, 1, 6);
  ASSERT_EQ(g.buttonSize, 17);
  ASSERT_EQ(g.track.left, 27);
  ASSERT_EQ(g.track.right, 173);
  struct TCase {
    int32_t x, zoom;
  };
  // Each half of the track is 73 pixels, the left for 10 to 100, the right for 100 to 500. At x
  // 60, 100 - 40 * 90 / 73 is 50.7, which becomes 50; at x 136, 100 + 36 * 400 / 73 is 297.3,
  // which becomes 300. At x 102 the sum would be about 111, yet the result is 100: two pixels on
  // either side stick to the middle. Points beyond the track give 10 or 500.
  for (const TCase c : {TCase{100, 100}, {98, 100}, {102, 100}, {103, 120}, {97, 95}, {27, 10}, {0, 10}, {60, 50},
                        {173, 500}, {400, 500}, {136, 300}})
    EXPECT_EQ(g.ZoomAt(c.x), c.zoom) << "x " << c.x;
  // Starts below the smallest zoom, so the first pixel passes; from then on a step to the right
  // must never lower the zoom.
  int32_t previous = 0;
  for (int32_t x = g.track.left; x < g.track.right; ++x) {
    const int32_t zoom = g.ZoomAt(x);
    EXPECT_GE(zoom, previous) << "x " << x;
    EXPECT_GE(zoom, 10);
    EXPECT_LE(zoom, 500);
    EXPECT_EQ(zoom % (x < 100 ? 5 : 10), 0) << "x " << x;
    previous = zoom;
  }
  // Thumb has to be the inverse of ZoomAt at the middle and both ends: its centre lies where a
  // click would give that zoom.
  EXPECT_EQ((g.Thumb(100).left + g.Thumb(100).right) / 2, 100);
  EXPECT_EQ((g.Thumb(10).left + g.Thumb(10).right) / 2, g.track.left);
  // 27 + 2 * 73 is 173, the right end of the track.
  EXPECT_EQ((g.Thumb(500).left + g.Thumb(500).right) / 2, g.track.left + 2 * g.HalfTrack());
  EXPECT_EQ(g.PartAt({10, 12}, 100), TZoomPart::ZoomOut);
  EXPECT_EQ(g.PartAt({185, 12}, 100), TZoomPart::ZoomIn);
  // The thumb lies on the track and wins there; at zoom 100 the point 50 is clear of it and counts
  // as track.
  EXPECT_EQ(g.PartAt({100, 12}, 100), TZoomPart::Thumb);
  EXPECT_EQ(g.PartAt({50, 12}, 100), TZoomPart::Track);
}

TEST_F(StatusBarTest, PageSectionClicksOpenGoToOnPageOrSection) {
  struct TCase {
    TViewMode view;
    int32_t sections;
    bool leftHalf;
    int32_t target;  // 0 "Page", 1 "Section"
  };
  // The half that is clicked matters only in print layout with more than one section. With a
  // single section the target is the page in either view tried, and in draft view with two
  // sections even the left half goes to the section.
  for (const TCase c : {TCase{TViewMode::PrintLayout, 2, true, 0}, {TViewMode::PrintLayout, 2, false, 1},
                        {TViewMode::PrintLayout, 1, false, 0}, {TViewMode::Draft, 2, true, 1},
                        {TViewMode::DraftWrapped, 1, false, 0}}) {
    state.viewMode = c.view;
    state.sectionCount = c.sections;
    bar.SetState(state);
    commands.clear();
    Click(Inside(ssPagePosition, c.leftHalf ? 1 : -2));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], std::make_pair(203600, c.target)) << static_cast<int>(c.view) << " " << c.sections;
  }
}

TEST_F(StatusBarTest, ClicksRunTheirSectionsCommands) {
  state.saveEnabled = true;
  bar.SetState(state);
  struct TCase {
    int section;
    int32_t command, parameter;
  };
  // The line position uses the same command as the page position, with 3 as the target. The entry
  // for ssModified works only because saveEnabled was set above.
  for (const TCase c : {TCase{ssLinePosition, 203600, 3}, {ssModified, 180, 0}, {ssInsertMode, 3720, 0}, {ssLanguage, 12440, 0},
                        {ssWords, 600, 0}, {ssFileSize, 600, 0}, {ssDraftView, 8100, 0}, {ssDraftWrapView, 8102, 0},
                        {ssPrintLayoutView, 8101, 0}, {ssZoom, 6200, 0}}) {
    commands.clear();
    Click(Inside(c.section, 3));
    ASSERT_EQ(commands.size(), 1u) << c.section;
    EXPECT_EQ(commands[0], std::make_pair(c.command, c.parameter)) << c.section;
  }
  // Several documents selected on the document bar: the word count of the selected documents.
  state.selectedDocuments = 2;
  bar.SetState(state);
  commands.clear();
  Click(Inside(ssWords, 3));
  Click(Inside(ssFileSize, 3));
  // From two selected documents on, both sections send 1426 in place of 600.
  EXPECT_EQ(commands, (std::vector<std::pair<int32_t, int32_t>>{{1426, 0}, {1426, 0}}));

  // Save disabled: a press on "Modified" presses nothing; a release elsewhere clicks nothing.
  state.saveEnabled = false;
  bar.SetState(state);
  commands.clear();
  Click(Inside(ssModified, 3));
  // The press lands on one section and the release on another, so neither runs its command.
  QTest::mousePress(&bar, Qt::LeftButton, {}, Inside(ssZoom, 3));
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, Inside(ssInsertMode, 3));
  EXPECT_TRUE(commands.empty());

  Click(Inside(ssColorMode, 3));
  // The colour mode opens a menu on a left click. As the whole vector is compared, this also shows
  // that none of the clicks before it opened one.
  EXPECT_EQ(menus, std::vector<std::string>{"COLORMODE"});
}

TEST_F(StatusBarTest, AHeldZoomButtonStepsAtReleaseOnlyWhenItDidNotRepeat) {
  const TZoomSliderGeometry g = bar.SliderGeometry();
  const QPoint zoomIn((g.zoomIn.left + g.zoomIn.right) / 2, (g.zoomIn.top + g.zoomIn.bottom) / 2);

  // Released within 350 ms: one step, at the release.
  QTest::mousePress(&bar, Qt::LeftButton, {}, zoomIn);
  // 340 ms is just short of the delay. RepeatZoomButton is called by hand after the clock is
  // moved, so no real time has to pass.
  now += 340;
  bar.RepeatZoomButton();
  EXPECT_TRUE(commands.empty());
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, zoomIn);
  EXPECT_EQ(commands, (std::vector<std::pair<int32_t, int32_t>>{{206100, 110}}));

  // Held longer: after 350 ms, then every 50 ms, and nothing at the release.
  commands.clear();
  QTest::mousePress(&bar, Qt::LeftButton, {}, zoomIn);
  // Three steps of 100 ms make 300, still under 350; the next one makes 400 and gives the first
  // repeat, from 110 to 120.
  for (int tick = 0; tick < 3; ++tick) {
    now += 100;
    bar.RepeatZoomButton();
  }
  EXPECT_TRUE(commands.empty()) << "not yet 350 ms";
  now += 100;
  bar.RepeatZoomButton();
  EXPECT_EQ(commands, (std::vector<std::pair<int32_t, int32_t>>{{206100, 120}}));
  now += 30;
  bar.RepeatZoomButton();
  EXPECT_EQ(commands.size(), 1u) << "not yet 50 ms";
  for (int tick = 0; tick < 4; ++tick) {
    // With the 30 ms above, 21 more make 51 since the last step, and each later round adds another
    // 51. The four rounds give 130, 140, 150 and 160, so five commands in all and none from the
    // release.
    now += tick == 0 ? 21 : 51;
    bar.RepeatZoomButton();
  }
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, zoomIn);
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands.back(), std::make_pair(206100, 160));

  // The zoom-out button never goes below 10.
  state.zoom = 10;
  bar.SetState(state);
  commands.clear();
  const QPoint zoomOut((g.zoomOut.left + g.zoomOut.right) / 2, (g.zoomOut.top + g.zoomOut.bottom) / 2);
  Click(zoomOut);
  EXPECT_TRUE(commands.empty()) << "no change, no command";

  // The track sets the zoom at the release point.
  Click(QPoint(g.track.left + g.HalfTrack() + 1, zoomIn.y()));
  EXPECT_EQ(commands, (std::vector<std::pair<int32_t, int32_t>>{{206100, 100}}));
}

TEST_F(StatusBarTest, HintsFollowTheSectionAndTheState) {
  state.hasBookmarks = true;
  state.modified = true;
  state.safeCopyCurrent = false;
  state.restoredFromSafeCopy = true;
  state.spellcheckState = 4;
  bar.SetState(state);
  // The hints of the view buttons come from this hook, asked with the command that the button
  // would send.
  bar.Hooks().commandHint = [](int32_t command) { return QString("hint %1").arg(command); };
  const auto hint = [&](int section, int dx = 3) {
    const QPoint p = Inside(section, dx);
    return bar.HintAt({p.x(), p.y()}).toStdString();
  };
  EXPECT_EQ(hint(ssPagePosition),
            "Caret position in document.\r\rClick to go to another document location.\r\rRight-click to go to a bookmarked location.");
  EXPECT_EQ(hint(ssModified), "Modified/Unmodified.\r\rClick to save changes.");
  EXPECT_EQ(hint(ssInsertMode), "Insert/Overwrite mode.\r\rClick to toggle.");
  EXPECT_EQ(hint(ssSpellcheck),
            "Automatic spellchecking complete. Potential misspellings detected.\r\rClick to move on to the next item.\r\r"
            "Right-click for options.");
  EXPECT_EQ(hint(ssWords), "Number of words in document.\r\rClick to open the dialog with detailed statistics.");
  // The state says nothing of a known writing speed, which adds the paragraph asking for more
  // text.
  EXPECT_EQ(hint(ssWritingSpeed),
            "Writing speed.\r\rType more text to make this information available.\r\rRight-click for options.");
  EXPECT_EQ(hint(ssDraftWrapView), "hint 8102");
  EXPECT_EQ(hint(ssZoom), "Zoom level.\r\rClick to open the Zoom dialog.");
  EXPECT_EQ(hint(ssColorMode), "Color mode");

  // Status icons: only the icon whose condition holds has a hint.
  const TRect icons = bar.SectionRect(ssStatusIcons);
  // The restored icon sits in the middle of the section, and 15 pixels to the left is the icon for
  // the safe copy, whose condition is off.
  const int middle = (icons.left + icons.right) / 2;
  const int y = (icons.top + icons.bottom) / 2;
  EXPECT_EQ(bar.HintAt({middle, y}).toStdString(), "Restored from Safe Copy");
  EXPECT_EQ(bar.HintAt({middle - 15, y}).toStdString(), "") << "no safe copy";

  // The zoom slider's parts.
  const TZoomSliderGeometry g = bar.SliderGeometry();
  EXPECT_EQ(bar.HintAt({g.zoomOut.left + 2, g.zoomOut.top + 2}).toStdString(), "Zoom out");
  EXPECT_EQ(bar.HintAt({g.zoomIn.left + 2, g.zoomIn.top + 2}).toStdString(), "Zoom in");
  // On the track the hint names the zoom that a click at that point would set, not the current
  // one.
  EXPECT_EQ(bar.HintAt({g.track.left, g.zoomIn.top + 2}).toStdString(), "Zoom 10%");

  // With a selection, and with several documents selected.
  state.hasSelection = true;
  bar.SetState(state);
  EXPECT_EQ(hint(ssCharsWithSpaces),
            "Number of characters (with spaces) in selection.\r\rClick to open the dialog with detailed statistics.");
  // The selection is taken away first, so the wording can only come from the selected documents.
  state.hasSelection = false;
  state.selectedDocuments = 3;
  bar.SetState(state);
  EXPECT_EQ(hint(ssCharsWithoutSpaces),
            "Number of characters (without spaces) in selected documents.\r\rClick to open the dialog with detailed statistics.");
  EXPECT_EQ(hint(ssFileSize), "Combined file size of selected documents.\r\rClick to open the dialog with detailed statistics.");

  // No document: no hint, no section.
  state.hasDocument = false;
  bar.SetState(state);
  EXPECT_EQ(hint(ssZoom), "");
}

TEST_F(StatusBarTest, RightClicksOpenTheSectionsMenus) {
  struct TCase {
    int section;
    const char* menu;
  };
  for (const TCase c : {TCase{ssSpellcheck, "STATBAR_SPLCHCK"}, {ssWritingTime, "STATBAR_WRITINGDATA"},
                        {ssWritingSpeed, "STATBAR_WRITINGDATA"}, {ssZoom, "STATBAR"}, {ssPagePosition, "STATBAR"}}) {
    menus.clear();
    // A right button release alone opens the menu; no press is sent before it.
    QTest::mouseRelease(&bar, Qt::RightButton, {}, Inside(c.section, 3));
    EXPECT_EQ(menus, std::vector<std::string>{c.menu}) << c.section;
  }
  state.printPreview = true;
  bar.SetState(state);
  menus.clear();
  QTest::mouseRelease(&bar, Qt::RightButton, {}, Inside(ssSpellcheck, 3));
  EXPECT_TRUE(menus.empty()) << "no spelling menu in print preview";
}

TEST_F(StatusBarTest, SelectInstancesPanelShowsWithATextBetweenTheGroups) {
  const QString text = ComposeSelectInstancesText(12345, -1, false);
  const QString link1 = QString(QChar(1)) + QChar(2) + "1" + QChar(3);
  const QString close = QString(QChar(1));
  // Characters 1 and 2 open a link, its number follows and character 3 ends the number; a lone
  // character 1 closes the link. Four links are expected, numbered 1 to 4, and the count is
  // grouped by a space.
  EXPECT_EQ(text, "The document contains " + link1 + "\f12 345\f instances" + close + " of the selected text.        " +
                      QString(QChar(1)) + QChar(2) + "2" + QChar(3) + "\f[...]\f" + close + "   " + QChar(1) + QChar(2) + "3" +
                      QChar(3) + "\f[?]\f" + close + "   " + QChar(1) + QChar(2) + "4" + QChar(3) + "\f[X]\f" + close);
  // The second argument is the step of a running search, or -1 once it has finished.
  EXPECT_TRUE(ComposeSelectInstancesText(1, -1, false).isEmpty()) << "a finished search with one instance shows nothing";
  EXPECT_TRUE(ComposeSelectInstancesText(40, 2, false).isEmpty()) << "a running search shows from its third step";
  // While the search runs, even a count of 1 is shown, with "instance" in the singular. The last
  // argument changes the subject to the header or footer.
  EXPECT_TRUE(ComposeSelectInstancesText(1, 5, true)
                  .startsWith(QString("The active header/footer contains \f1") + QChar(14) + "255" + QChar(14) + " ...  " +
                              QChar(14) + QChar(14) + "\f instance of the selected text."));

  // The width and the default set of sections leave a gap between the two groups for the panel to
  // stand in.
  bar.resize(1800, 24);
  bar.SetSwitchedOn(kDefaultStatusSections);
  bar.SetSelectInstancesText(text);
  QWidget* panel = bar.SelectInstancesPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_GE(panel->x(), bar.SectionRect(ssSpellcheck).right) << "in the free space after the left group";
  EXPECT_LE(panel->x() + panel->width(), bar.SectionRect(ssDraftView).left);
  // The text stays set, so the new width alone makes the panel cover the bar.
  bar.resize(300, 24);
  bar.UpdateLayout();
  EXPECT_EQ(panel->geometry(), QRect(0, 0, 300, bar.height())) << "too narrow: the whole bar";
  bar.SetSelectInstancesText({});
  EXPECT_FALSE(panel->isVisible());
}

}  // namespace
