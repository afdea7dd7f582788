/*
 * Exercises how the command manager routes an identifier to a range executor, and what it does
 * around that call. The recording ranges of the fixture stand in for the executors, so a test runs
 * a command and then looks at which ranges noted it. Other tests cover the target document stack,
 * clipboard events sent to a command window, toolbar customizing and the state set when a manager
 * is created. Time comes from the fixture's own counter, which makes the activity stamps exact.
 */
#include "commands/Command.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "base/Forms.h"
#include "base/UserActivity.h"
#include "document/model/DocNavigation.h"
#include "document/model/TemporaryShow.h"
#include "platform/TickClock.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

namespace {

class CommandDispatch : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The lambda reads the fixture's counter through this, so TearDown must put the earlier source
    // back before the fixture is destroyed.
    m_previousTicks = platform::SetTickSource([this] { return now; });
  }
  void TearDown() override {
    platform::SetTickSource(m_previousTicks);
    CommandTest::TearDown();
  }

  uint32_t now = 1000;

 private:
  platform::TTickSource m_previousTicks;
};

}  // namespace

TEST_F(CommandDispatch, EachIdentifierReachesTheExecutorOfItsRangeOnly) {
  // An empty expected list means that no range may run the identifier. The way of calling matters
  // as well: 206100 runs only with a parameter, 6000 only without one.
  struct TCase {
    int32_t id;
    bool parameterised;
    std::vector<int32_t> expected;
  };
  const TCase cases[] = {
      {100, false, {100}},         {2999, false, {2999}},      {3360, false, {3360}},     {6000, false, {6000}},
      {9000, false, {9000}},       {12120, false, {12120}},    {15000, false, {15000}},   {90000, false, {90000}},
      {100070, false, {100070}},   {150100, false, {}},        {150200, false, {}},       {99, false, {}},
      {18000, false, {}},          {206100, false, {}},        {206100, true, {206100}},  {200000, true, {200000}},
      {209050, true, {209050}},    {212200, true, {212200}},   {215000, true, {215000}},  {218000, true, {}},
      {6000, true, {}},
  };
  TShownDocument shown;  // the parameterised ranges need a document
  hooks.active = shown.doc.get();
  for (const TCase& c : cases) {
    // AllExecuted() joins the records of all ranges, so what an earlier case left behind would
    // spoil the comparison.
    for (TRecordingRange& range : ranges) range.executed.clear();
    if (c.parameterised) {
      const int32_t parameter = 150;
      ExecuteVarCommand(c.id, &parameter);
    } else {
      ExecuteCommand(c.id);
    }
    EXPECT_EQ(AllExecuted(), c.expected) << c.id << (c.parameterised ? " (parameterised)" : "");
  }
  // The pointers themselves are compared: the executor must receive the very address the caller
  // passed, and null for a plain command.
  const int32_t size = 21;
  ExecuteVarCommand(212200, &size);
  EXPECT_EQ(Range(TCommandRangeKind::FontVar).parameters.back(), &size);
  ExecuteCommand(12120);
  EXPECT_EQ(Range(TCommandRangeKind::Font).parameters.back(), nullptr);
}

TEST_F(CommandDispatch, ARangeWithoutExecutorIsDisabledAndRunsNothing) {
  SetCommandRange(TCommandRangeKind::View, nullptr);
  EXPECT_FALSE(CommandManager().IsEnabled(6000));
  ExecuteCommand(6000);
  EXPECT_TRUE(AllExecuted().empty());
  EXPECT_TRUE(CommandManager().IsEnabled(150200));  // a pseudo identifier stays enabled
  EXPECT_FALSE(CommandManager().IsEnabled(150101));
}

TEST_F(CommandDispatch, EveryRunHidesPopupsEndsTheShowAndStampsActivityEvenWhenRefused) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  FillParagraphs(doc, {{TContentBuilder().Text(u"some text to show").Mark()}});
  hooks.active = &doc;
  Range(TCommandRangeKind::File).enabled = false;
  // The first two identifiers belong to no range and the last two are refused while the File range
  // is disabled, so nothing executes, yet the side effects are expected for all four.
  for (const int32_t id : {150100, 150200, 180, 100}) {
    doc.caret = PosAt(0, 0);
    // A new show is started for each identifier, so the state 0 checked below has to come from
    // this run and not from the one before.
    ShowRangeTemporarily(doc, RangeOf(0, 5, 0, 9), TShowSymbols::No);
    StepTemporaryShow(doc);
    const int hidesBefore = hooks.popupHides;
    // Each run gets its own tick, 1100 for the first and 1400 for the fourth, so an old stamp
    // cannot pass.
    now += 100;
    ExecuteCommand(id);
    EXPECT_EQ(hooks.popupHides, hidesBefore + 1) << id;
    EXPECT_EQ(doc.Navigation().show.state, 0) << id;
    EXPECT_EQ(LastUserActivityTick(), now) << id;
  }
  EXPECT_TRUE(AllExecuted().empty());
}

TEST_F(CommandDispatch, TheTargetStackRestoresWhateverTheActiveDocumentDid) {
  TDoc first;
  TDoc second;
  TDoc third;
  EXPECT_EQ(CommandTargetDoc(), nullptr);
  PushCommandTargetDoc(&first);
  EXPECT_EQ(CommandTargetDoc(), &first);
  PopCommandTargetDoc();
  EXPECT_EQ(CommandTargetDoc(), nullptr);

  hooks.active = &first;
  PushCommandTargetDoc(&second);
  PushCommandTargetDoc(&third);
  hooks.active = &second;  // the active document changes while documents are pushed
  EXPECT_EQ(CommandTargetDoc(), &third);
  // The null entry covers third, so the answer falls through to the active document, which is
  // second by now.
  PushCommandTargetDoc(nullptr);  // none: commands follow the active document again
  EXPECT_EQ(CommandTargetDoc(), &second);
  // These two pops remove the null entry and then third, leaving the pushed second on top.
  PopCommandTargetDoc();
  PopCommandTargetDoc();
  EXPECT_EQ(CommandTargetDoc(), &second);
  PopCommandTargetDoc();
  hooks.active = &first;
  EXPECT_EQ(CommandTargetDoc(), &first);
  // The stack is empty again after the matching pops, and one pop too many throws instead of being
  // ignored.
  EXPECT_THROW(PopCommandTargetDoc(), std::logic_error);
}

TEST_F(CommandDispatch, ClipboardRequestsOfCommandWindowsRunTheirCommandsOnce) {
  TCommandForm window;
  for (const TClipboardRequest request :
       {TClipboardRequest::Cut, TClipboardRequest::Copy, TClipboardRequest::Paste, TClipboardRequest::Clear}) {
    TClipboardRequestEvent event(request);
    // sendEvent delivers before it returns, so the commands are already recorded when the list is
    // compared; one entry per request shows that none ran twice.
    EXPECT_TRUE(QCoreApplication::sendEvent(&window, &event));
  }
  EXPECT_EQ(Range(TCommandRangeKind::Edit).executed, (std::vector<int32_t>{3420, 3340, 3360, 3200}));
}

TEST_F(CommandDispatch, CustomizingToolbarsLeavesOnlyTheToolbarStyleChoicesEnabled) {
  TCommandManager& manager = CommandManager();
  manager.SetToolbarCustomizing(true);
  // Of the identifiers tried, 1500 and 1506 stay enabled and 1507 does not. Even 150200, which is
  // enabled outside this mode, is refused.
  EXPECT_TRUE(manager.IsEnabled(1500));
  EXPECT_TRUE(manager.IsEnabled(1506));
  EXPECT_FALSE(manager.IsEnabled(1507));
  EXPECT_FALSE(manager.IsEnabled(150200));
  ExecuteCommand(100);
  EXPECT_TRUE(AllExecuted().empty());
  manager.SelectCommandBarForCustomizing(7);
  EXPECT_EQ(manager.CustomizedBarTag(), 7);
  manager.SetToolbarCustomizing(false);
  manager.SelectCommandBarForCustomizing(9);  // outside customizing mode nothing is recorded
  EXPECT_EQ(manager.CustomizedBarTag(), 7);
  ExecuteCommand(100);
  EXPECT_EQ(AllExecuted(), std::vector<int32_t>{100});
}

TEST_F(CommandDispatch, CreatingTheManagerSetsTheProgramStateWord) {
  // Cleared first so that the value checked below can only come from the creation, which here runs
  // a second time after the one in SetUp.
  ProgramStateFlags = 0;
  CreateCommandManager();
  EXPECT_EQ(ProgramStateFlags, 0xE1u);
  EXPECT_EQ(CommandManager().clipboardTableShape, 255);
}
