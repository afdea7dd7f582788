/*
 * Checks how the interface is brought up to date and laid out. Requests only mark a refresh as
 * needed; a later pass runs the registered steps once, however many requests came in. The
 * remaining tests cover functions that compute from their arguments alone: which command bars are
 * shown, kept as a mask with one bit per bar, and the rectangles of the main window's parts. One
 * test opens a real document, because the context bars depend on where its caret stands.
 */
#include "shell/InterfaceRefresh.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "document/model/Document.h"
#include "tests/shell/ShellFixture.h"

namespace {

TEST(InterfaceRefreshTest, ManyRequestsGiveOneRefreshAndARequestDuringOneRunsAtTheNextPass) {
  TInterfaceRefresh refresh;
  int runs = 0;
  bool askAgain = false;
  // The request made inside the step comes while the refresh is running, so it must neither start
  // a second run at once nor be lost when this one ends.
  refresh.AddStep([&] {
    ++runs;
    if (askAgain) refresh.Invalidate();
  });
  refresh.AddStep([&] { refresh.Update(); });  // a nested refresh does nothing

  refresh.UpdateIfInvalid();
  EXPECT_EQ(runs, 0) << "nothing asked for";
  for (int i = 0; i < 10; ++i) refresh.Invalidate();
  refresh.UpdateIfInvalid();
  // The first call used up the request, so this one must run nothing.
  refresh.UpdateIfInvalid();
  EXPECT_EQ(runs, 1);

  askAgain = true;
  refresh.Invalidate();
  refresh.UpdateIfInvalid();
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(refresh.IsInvalid()) << "asked during the refresh: left for the next pass";
  askAgain = false;
  refresh.UpdateIfInvalid();
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(refresh.IsInvalid());

  refresh.Suspend();
  // A request made while suspended is kept: after Resume the steps run without a new Invalidate.
  refresh.Invalidate();
  refresh.UpdateIfInvalid();
  EXPECT_EQ(runs, 3) << "suspended";
  refresh.Resume();
  refresh.UpdateIfInvalid();
  EXPECT_EQ(runs, 4);
}

TEST(InterfaceRefreshTest, AFailingStepIsSwallowedAndTheOthersStillRun) {
  TInterfaceRefresh refresh;
  std::string ran;
  refresh.AddStep([&] { ran += "a"; });
  refresh.AddStep([] { throw std::runtime_error("no menu"); });
  // Throws something not derived from std::exception, so a handler for that type alone would let
  // it through.
  refresh.AddStep([] { throw 42; });
  refresh.AddStep([&] { ran += "b"; });
  EXPECT_NO_THROW(refresh.Update());
  EXPECT_EQ(ran, "ab");
  EXPECT_EQ(refresh.SwallowedFailures(), 2);
  EXPECT_FALSE(refresh.InRefresh());
}

TEST(InterfaceRefreshTest, TheTableBarFollowsTheCaretAlsoWithClassicToolbars) {
  for (const bool classic : {false, true}) {
    TCommandBarSituation situation;
    situation.classicToolbars = classic;
    const uint32_t outside = ShownCommandBars(situation);
    situation.contextBars = 1u << kTableBar;
    const uint32_t inside = ShownCommandBars(situation);
    EXPECT_FALSE(outside & (1u << kTableBar)) << classic;
    EXPECT_TRUE(inside & (1u << kTableBar)) << classic;
    // Apart from the table bar's own bit, entering a table must leave the set of bars as it was.
    EXPECT_EQ(inside & ~(1u << kTableBar), outside) << classic;
    // 0x3FF covers bits 0 to 9. Without classic toolbars all ten are set; with them at least one
    // is missing.
    EXPECT_EQ((outside & 0x3FF) != 0x3FF, classic) << "classic toolbars show only bar 7 of the first ten";
    // The context still calls for the bar here, so this shows that the user's choice wins.
    situation.hiddenByUser = 1u << kTableBar;
    EXPECT_FALSE(ShownCommandBars(situation) & (1u << kTableBar)) << "hidden by the user";
  }
  EXPECT_STREQ(CommandBarName(kTableBar), "Table");
}

TEST(InterfaceRefreshTest, TheNewestBarIsTheHighestAdded) {
  EXPECT_EQ(NewestCommandBar(0, (1u << 15) | (1u << 19) | 1u), 19);
  // Bar 19 was there before, so the lower bar 11 is the only new one and is the answer.
  EXPECT_EQ(NewestCommandBar(1u << 19, (1u << 19) | (1u << 11)), 11);
  // Bar 0 is new here, yet the result is -1, so bar 0 alone is not reported as a newest bar.
  EXPECT_EQ(NewestCommandBar(1u << 19, 1u), -1);
}

class ContextBarsTest : public testsupport::TShellFixture {};

TEST_F(ContextBarsTest, TheCaretInATableCallsForTheTableBar) {
  const std::filesystem::path path = folder / "table.rtf";
  testsupport::WriteTextFile(path,
                             "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Before\\par"
                             "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row\\pard After\\par}");
  ASSERT_TRUE(dispatcher->OpenDocumentFile(path, TDocFormat::Detect, 0));
  TDoc& doc = *ActiveDocument();
  // Paragraph 1 is the first cell, after "Before" in paragraph 0. Selection and caret are moved
  // together so that they agree on the place.
  doc.Selection().SetRange(1, 0, 1, 0);
  doc.caret.paragraph = 1;
  EXPECT_TRUE(ContextBarsOf(doc) & (1u << kTableBar));
  doc.Selection().SetRange(0, 1, 0, 1);
  doc.caret.paragraph = 0;
  EXPECT_FALSE(ContextBarsOf(doc) & (1u << kTableBar));
}

TEST(FrameLayoutTest, BarsStackWithoutOverlapping) {
  TFrameInput in;
  in.clientWidth = 1000;
  in.clientHeight = 700;
  in.monitorWidth = 1200;
  in.toolBandShown = true;
  in.toolBandHeight = 30;
  in.documentBarShown = true;
  in.documentBarPosition = TDocBarPosition::Top;
  in.documentBarHeight = 32;
  in.statusBarShown = true;
  in.statusBarHeight = 22;
  in.boardsShown = 2;
  in.boardLayout = 2;
  in.boardWidths = {150, 120};

  TFrameLayout top = ArrangeFrame(in);
  EXPECT_EQ(top.toolBand, platform::TRect({0, 0, 1000, 30}));
  EXPECT_EQ(top.documentBar.top, top.toolBand.bottom) << "the document bar lies below the band";
  EXPECT_EQ(top.documentBar.left, 150) << "between the boards";
  EXPECT_EQ(top.documentBar.right, 880);
  EXPECT_EQ(top.statusBar, platform::TRect({150, 678, 880, 700})) << "the status bar spans between the boards";
  EXPECT_EQ(top.boards[0], platform::TRect({0, 30, 150, 700}));
  // What is left after the other bars: the left edge is the first board's 150, the top is 30 + 32
  // = 62, the right is 1000 - 120 = 880 and the bottom is 700 - 22 = 678.
  EXPECT_EQ(top.documents, platform::TRect({150, 62, 880, 678}));

  in.documentBarPosition = TDocBarPosition::Bottom;
  in.statusBarMaximumWidth = true;
  const TFrameLayout bottom = ArrangeFrame(in);
  EXPECT_EQ(bottom.statusBar, platform::TRect({0, 678, 1000, 700})) << "maximum width";
  EXPECT_EQ(bottom.documentBar.bottom, bottom.statusBar.top) << "the document bar lies above the status bar";
  EXPECT_EQ(bottom.documents.bottom, bottom.documentBar.top);

  // The band keeps its rectangle but no longer takes space from the documents. The document bar is
  // still at the bottom, so nothing else pushes their top down.
  in.toolBandAutoHidden = true;
  in.boardsShown = 0;
  const TFrameLayout floating = ArrangeFrame(in);
  EXPECT_EQ(floating.toolBand, platform::TRect({0, 0, 1000, 30}));
  EXPECT_EQ(floating.documents.top, 0) << "an auto-hidden band floats over the documents";
}

TEST(FrameLayoutTest, AControlBoardIsAtMostHalfTheMonitorWide) {
  struct TCase {
    int32_t extra, monitor, width;
  };
  constexpr int32_t kLeast = 226;
  // The width is the least width plus the extra, limited to half the monitor: 226 + 300 = 526 fits
  // within 960, 226 + 5000 is cut to 960, and on a monitor 300 wide the limit of 150 wins even
  // over the least width.
  for (const TCase& c : {TCase{0, 1920, kLeast}, TCase{300, 1920, kLeast + 300}, TCase{5000, 1920, 960}, TCase{0, 300, 150}}) {
    EXPECT_EQ(ControlBoardWidth(kLeast, c.extra, c.monitor), c.width) << c.extra << " " << c.monitor;
  }
}

}  // namespace
