/*
 * Runs the window and side-by-side commands through the command manager and checks what they do to
 * real child windows or ask of their host. The fixture puts three widgets into an MDI area and
 * registers a hook object, from which the commands get the area, the window and document lists and
 * the current pair. Arranging and minimising are checked on the area itself, while activation,
 * questions and side-by-side starts are checked in what the hook object recorded. Tests steer the
 * commands by changing the hook object's public fields first, so several steps in one test build
 * on the state left by the step before.
 */
#include "commands/WindowCommands.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <array>
#include <memory>

#include "base/ProgramOptions.h"
#include "commands/DynamicMenus.h"
#include "platform/ui/MdiArea.h"
#include "tests/support/ScopedOptions.h"
#include "tests/commands/CommandFixture.h"

namespace {

using platform::ui::TMdiChildState;

// Answers queries from fields that a test sets and writes down requests for the test to read. The
// side-by-side state lives in one field, the pair, so starting, ending and swapping show up at
// once in the next query.
class TAreaHooks : public TNullWindowCommandHooks {
 public:
  platform::ui::TMdiArea* MdiArea() override { return area; }
  std::vector<QWidget*> DocumentWindows() override { return windows; }
  void ActivateDocumentAt(size_t position) override { activated.push_back(position); }
  std::vector<TDoc*> Documents() override { return documents; }
  void ActivateDocument(TDoc& doc) override { activatedDocuments.push_back(&doc); }
  // The question is recorded before the answer is given, so a test can check it even when the
  // answer is null, which stands for Cancel.
  TDoc* ChooseOpenDocument(const std::string& caption, const TDoc* leaveOut, int32_t helpTopic) override {
    asked.push_back({caption, leaveOut, helpTopic});
    return chosen;
  }
  // A test that fills the pair directly therefore turns the view on without adding an entry to the
  // recorded starts.
  bool SideBySideOn() override { return pair.first != nullptr; }
  std::pair<TDoc*, TDoc*> SideBySidePair() override { return pair; }
  // Ending the view arrives here too, as a start with two null documents. It is recorded like any
  // other start and leaves the pair empty, which turns the view off.
  void StartSideBySide(TDoc* first, TDoc* second) override {
    starts.emplace_back(first, second);
    pair = {first, second};
  }
  void SwapSideBySideWindows() override { std::swap(pair.first, pair.second); }
  void RequestSideBySideActivation() override { ++activationRequests; }
  void KeepSideBySideScrollOffset() override { ++offsetsKept; }

  struct TAsked {
    std::string caption;
    const TDoc* leaveOut;
    int32_t helpTopic;
  };
  platform::ui::TMdiArea* area = nullptr;
  std::vector<QWidget*> windows;
  std::vector<size_t> activated;
  std::vector<TDoc*> documents;
  std::vector<TDoc*> activatedDocuments;
  TDoc* chosen = nullptr;
  std::vector<TAsked> asked;
  std::pair<TDoc*, TDoc*> pair;
  std::vector<std::pair<TDoc*, TDoc*>> starts;
  int activationRequests = 0;
  int offsetsKept = 0;
};

// Three document windows in a shown main window's area.
class WindowCommands : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // Passing null hands back the range installed until now; it is kept so that TearDown can put
    // it back for later tests.
    m_previousRange = SetCommandRange(TCommandRangeKind::Window, nullptr);
    InstallWindowCommands();
    SetWindowCommandHooks(&windowHooks);
    // This document is the command target, which the side-by-side tests expect as the first of the
    // pair.
    hooks.active = &doc;
    main.resize(900, 700);
    area = std::make_unique<platform::ui::TMdiArea>(&main);
    area->Widget()->resize(900, 700);
    for (int i = 0; i < 3; ++i) {
      auto* window = new QWidget;
      window->resize(300, 200);
      area->AddChild(window);
      window->show();
      windowHooks.windows.push_back(window);
      // A second list of the same pointers, because tests shorten or replace the one in the hook
      // object.
      m_created.push_back(window);
    }
    main.show();
    windowHooks.area = area.get();
  }
  void TearDown() override {
    // The hook object is a member of the fixture, so the commands must let go of its address
    // before the fixture is destroyed.
    SetWindowCommandHooks(nullptr);
    SetCommandRange(TCommandRangeKind::Window, m_previousRange);
    // The windows go before the area. A deleted QWidget leaves its parent, so a parent destroyed
    // later cannot delete it a second time.
    for (QWidget* window : m_created) delete window;
    area.reset();
    CommandTest::TearDown();
  }
  // Looks in the hook object's list without a bounds check, so once a test has cut that list to
  // one entry only index 0 may be used.
  QWidget* Window(size_t i) { return windowHooks.windows[i]; }

  TDoc doc;
  TAreaHooks windowHooks;
  QWidget main;
  std::unique_ptr<platform::ui::TMdiArea> area;

 private:
  TCommandRange* m_previousRange = nullptr;
  std::vector<QWidget*> m_created;
};

}  // namespace

TEST_F(WindowCommands, ArrangingPlacesTheChildren) {
  CommandManager().Execute(kCmdTileVertical);
  const platform::TRect a = area->NormalPlacement(Window(0));
  const platform::TRect b = area->NormalPlacement(Window(1));
  const platform::TRect c = area->NormalPlacement(Window(2));
  EXPECT_EQ(a.top, b.top);
  EXPECT_NE(a.left, b.left);
  EXPECT_NE(b.left, c.left);

  CommandManager().Execute(kCmdTileHorizontal);
  EXPECT_EQ(area->NormalPlacement(Window(0)).left, area->NormalPlacement(Window(1)).left);
  EXPECT_NE(area->NormalPlacement(Window(0)).top, area->NormalPlacement(Window(1)).top);

  CommandManager().Execute(kCmdCascadeWindows);
  std::vector<int32_t> lefts;
  for (size_t i = 0; i < 3; ++i) lefts.push_back(area->NormalPlacement(Window(i)).left);
  // Sorting makes the check independent of which window the cascade puts first; the strict
  // comparisons then prove three different left edges.
  std::sort(lefts.begin(), lefts.end());
  EXPECT_LT(lefts[0], lefts[1]);
  EXPECT_LT(lefts[1], lefts[2]);
}

// The states before Minimize All are the states after its Undo; a maximised window is the active
// one, as activating another shows that one maximised.
TEST_F(WindowCommands, UndoMinimizeAllRestoresEveryMixOfStates) {
  using S = TMdiChildState;
  struct TCase {
    std::array<S, 3> states;
    size_t active;
  };
  const TCase cases[] = {
      {{S::Maximized, S::Normal, S::Normal}, 0},       {{S::Normal, S::Minimized, S::Maximized}, 2},
      {{S::Normal, S::Normal, S::Maximized}, 2},       {{S::Minimized, S::Maximized, S::Minimized}, 1},
      {{S::Normal, S::Minimized, S::Normal}, 0},       {{S::Maximized, S::Minimized, S::Minimized}, 0},
  };
  TCommandManager& manager = CommandManager();
  for (const TCase& c : cases) {
    // The cases share the same three windows, so what the previous case left minimised or
    // maximised is cleared first.
    for (size_t i = 0; i < 3; ++i) area->SetState(Window(i), S::Normal);
    for (size_t i = 0; i < 3; ++i)
      if (c.states[i] == S::Minimized) area->SetState(Window(i), S::Minimized);
    // Maximising comes last, after the minimising and the activation. For Normal, Minimized,
    // Maximized with active 2, window 1 is minimised, then window 2 is activated and maximised.
    area->Activate(Window(c.active));
    if (c.states[c.active] == S::Maximized) area->SetState(Window(c.active), S::Maximized);
    // An assertion, so that a mix that could not be set up ends the test here instead of looking
    // like a failed undo.
    for (size_t i = 0; i < 3; ++i) ASSERT_EQ(area->State(Window(i)), c.states[i]) << "set-up, window " << i;

    manager.Execute(kCmdMinimizeAll);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(area->State(Window(i)), S::Minimized) << i;
    manager.Execute(kCmdUndoMinimizeAll);
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(area->State(Window(i)), c.states[i]) << "window " << i << ", active " << c.active;
  }
}

TEST_F(WindowCommands, UndoMinimizeAllGivesEachWindowItsStateBack) {
  TCommandManager& manager = CommandManager();
  // A window minimised on its own does not count for the undo, which stays disabled until Minimize
  // All has run.
  area->SetState(Window(1), TMdiChildState::Minimized);
  EXPECT_FALSE(manager.IsEnabled(kCmdUndoMinimizeAll));
  EXPECT_EQ(manager.GetDisabledReason(),
            "there are no document windows previously minimized by the \"Minimize all\" command");

  ASSERT_TRUE(manager.IsEnabled(kCmdMinimizeAll));
  manager.Execute(kCmdMinimizeAll);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(area->State(Window(i)), TMdiChildState::Minimized) << i;
  EXPECT_FALSE(manager.IsEnabled(kCmdMinimizeAll));

  ASSERT_TRUE(manager.IsEnabled(kCmdUndoMinimizeAll));
  manager.Execute(kCmdUndoMinimizeAll);
  EXPECT_EQ(area->State(Window(0)), TMdiChildState::Normal);
  EXPECT_EQ(area->State(Window(1)), TMdiChildState::Minimized) << "it was minimised before";
  EXPECT_EQ(area->State(Window(2)), TMdiChildState::Normal);
  // One undo uses up what was remembered: the command is disabled again although window 1 is still
  // minimised.
  EXPECT_FALSE(manager.IsEnabled(kCmdUndoMinimizeAll));
  EXPECT_EQ(manager.GetDisabledReason(),
            "there are no document windows previously minimized by the \"Minimize all\" command");
}

TEST_F(WindowCommands, NumberedActivationAndWindowStates) {
  TCommandManager& manager = CommandManager();
  // Two windows stay in the list, so the offset 1 from the first command is the last valid one and
  // 2 has no window.
  windowHooks.windows.pop_back();
  EXPECT_TRUE(manager.IsEnabled(kCmdActivateDocumentFirst + 1));
  EXPECT_FALSE(manager.IsEnabled(kCmdActivateDocumentFirst + 2));
  EXPECT_EQ(manager.GetDisabledReason(), "there is no open document associated with this number");
  manager.Execute(kCmdActivateDocumentFirst + 1);
  EXPECT_EQ(windowHooks.activated, std::vector<size_t>{1});

  area->Activate(Window(0));
  ASSERT_EQ(area->ActiveChild(), Window(0));
  EXPECT_FALSE(manager.IsEnabled(kCmdWindowNormal));
  manager.Execute(kCmdWindowMinimized);
  EXPECT_EQ(area->State(Window(0)), TMdiChildState::Minimized);
  // Which child is active after minimising is left to the area, so these checks apply only if it
  // is still window 0.
  if (area->ActiveChild() == Window(0)) {
    EXPECT_FALSE(manager.IsEnabled(kCmdWindowMinimized)) << "already minimised";
    EXPECT_TRUE(manager.IsEnabled(kCmdWindowMaximized));
  }
}


TEST_F(WindowCommands, ActivateOtherAsksInTheDocumentListAndActivatesTheChoice) {
  TDoc other;
  windowHooks.chosen = &other;
  CommandManager().Execute(kCmdActivateOtherDocument);
  ASSERT_EQ(windowHooks.asked.size(), 1u);
  EXPECT_EQ(windowHooks.asked[0].caption, "Activate Window");
  // No document is left out here, unlike in the side-by-side question, which omits the target.
  EXPECT_EQ(windowHooks.asked[0].leaveOut, nullptr);
  EXPECT_EQ(windowHooks.asked[0].helpTopic, 35000);
  EXPECT_EQ(windowHooks.activatedDocuments, std::vector<TDoc*>{&other});
  windowHooks.chosen = nullptr;
  CommandManager().Execute(kCmdActivateOtherDocument);
  EXPECT_EQ(windowHooks.activatedDocuments.size(), 1u) << "Cancel activates nothing";
}

// The value recorded when the view ends. It has a name because the comma in a braced pair would
// split it into two macro arguments.
const std::pair<TDoc*, TDoc*> kNoPair{nullptr, nullptr};

// Who View Side by Side pairs the command target with, by the number of open documents.
TEST_F(WindowCommands, ViewSideBySidePairsTheTargetWithTheOtherOrTheChosenDocument) {
  TDoc second, third;
  TCommandManager& manager = CommandManager();
  windowHooks.documents = {&doc};
  windowHooks.windows.resize(1);
  EXPECT_FALSE(manager.IsEnabled(kCmdViewSideBySide));
  EXPECT_EQ(manager.GetDisabledReason(), "you do not have at least two open documents");

  // The same window is entered twice just to bring the count back to two; index 1 no longer exists
  // after the resize above.
  windowHooks.windows = {Window(0), Window(0)};
  // The target is second in the list on purpose: the expected pair still begins with it, so list
  // order does not decide who comes first.
  windowHooks.documents = {&second, &doc};
  ASSERT_TRUE(manager.IsEnabled(kCmdViewSideBySide));
  EXPECT_EQ(manager.GetCheckState(kCmdViewSideBySide), 0);
  manager.Execute(kCmdViewSideBySide);
  EXPECT_TRUE(windowHooks.asked.empty()) << "two documents: no question";
  ASSERT_EQ(windowHooks.starts.size(), 1u);
  EXPECT_EQ(windowHooks.starts[0], std::make_pair(&doc, &second));
  EXPECT_EQ(manager.GetCheckState(kCmdViewSideBySide), 1);
  // On: the command ends the view, and so does Close Side by Side, only while it is on.
  manager.Execute(kCmdViewSideBySide);
  EXPECT_EQ(windowHooks.starts.back(), kNoPair);
  manager.Execute(kCmdCloseSideBySide);
  // The two entries are the start and its end; closing a view that is already off adds no third.
  EXPECT_EQ(windowHooks.starts.size(), 2u) << "nothing to close";

  windowHooks.documents = {&second, &doc, &third};
  windowHooks.chosen = nullptr;
  manager.Execute(kCmdViewSideBySide);
  ASSERT_EQ(windowHooks.asked.size(), 1u);
  EXPECT_EQ(windowHooks.asked[0].caption, "View Side by Side With ...");
  EXPECT_EQ(windowHooks.asked[0].leaveOut, &doc) << "the target is left out of the list";
  EXPECT_EQ(windowHooks.starts.size(), 2u) << "Cancel changes nothing";
  windowHooks.chosen = &third;
  manager.Execute(kCmdViewSideBySide);
  EXPECT_EQ(windowHooks.starts.back(), std::make_pair(&doc, &third));
  manager.Execute(kCmdCloseSideBySide);
  EXPECT_EQ(windowHooks.starts.back(), kNoPair);
}

TEST_F(WindowCommands, SideBySideOptionsAndRestartsWithTheSamePair) {
  testsupport::TScopedOptions<TGeneralOptions> general{GeneralOptions()};
  GeneralOptions().flags = kGeneralFlagSynchronizedScrolling;
  TDoc second;
  TCommandManager& manager = CommandManager();
  // Set directly, so the view is on with no recorded start and the counts below cover only
  // restarts made by the commands.
  windowHooks.pair = {&doc, &second};
  struct TCase {
    int32_t id;
    uint32_t flagsAfter;
    std::array<uint8_t, 3> checked;  // 90401, 90402, 90403
    size_t startsAfter;
  };
  // The rows run in order on one state. Scrolling is switched off and on again without a restart,
  // then stacking adds its flag and restarts (1), next to each other removes it and restarts (2),
  // and restoring restarts with unchanged flags (3). Of the last two check marks exactly one is
  // set in each row.
  const TCase cases[] = {
      {kCmdSynchronizedScrolling, 0, {0, 0, 1}, 0},
      {kCmdSynchronizedScrolling, kGeneralFlagSynchronizedScrolling, {1, 0, 1}, 0},
      {kCmdSideBySideOneAboveTheOther, kGeneralFlagSynchronizedScrolling | kGeneralFlagSideBySideStacked, {1, 1, 0}, 1},
      {kCmdSideBySideNextToEachOther, kGeneralFlagSynchronizedScrolling, {1, 0, 1}, 2},
      {kCmdRestoreSideBySide, kGeneralFlagSynchronizedScrolling, {1, 0, 1}, 3},
  };
  for (const TCase& c : cases) {
    ASSERT_TRUE(manager.IsEnabled(c.id)) << c.id;
    manager.Execute(c.id);
    EXPECT_EQ(GeneralOptions().flags, c.flagsAfter) << c.id;
    EXPECT_EQ(manager.GetCheckState(kCmdSynchronizedScrolling), c.checked[0]) << c.id;
    EXPECT_EQ(manager.GetCheckState(kCmdSideBySideOneAboveTheOther), c.checked[1]) << c.id;
    EXPECT_EQ(manager.GetCheckState(kCmdSideBySideNextToEachOther), c.checked[2]) << c.id;
    EXPECT_EQ(windowHooks.starts.size(), c.startsAfter) << c.id;
  }
  EXPECT_EQ(windowHooks.offsetsKept, 2) << "each toggle of synchronized scrolling keeps the offset";
  for (const auto& start : windowHooks.starts) EXPECT_EQ(start, std::make_pair(&doc, &second));
  // Swapping comes after the loop, as the restarts above are compared with the pair in its first
  // order.
  manager.Execute(kCmdSwapSideBySideWindows);
  EXPECT_EQ(windowHooks.pair, std::make_pair(&second, &doc));
  // An arrangement asks for the pair to be shown again.
  manager.Execute(kCmdTileVertical);
  EXPECT_EQ(windowHooks.activationRequests, 1);
}
