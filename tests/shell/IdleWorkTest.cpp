/*
 * Drives TIdleWork by hand through its idle pass, timer entry points and housekeeping, and checks
 * what it does to documents, boxes, backups and the status bar. A fake host supplies the window's
 * state and logs each request in order, so many tests compare the whole log to prove both sequence
 * and absence. The tick source is replaced by the fixture's own counter, so time moves only when a
 * test moves it and a threshold can be checked one millisecond before and at its limit. User
 * activity has to be noted on that same clock, because idleness is the distance between the two.
 */
#include "shell/IdleWork.h"

#include <gtest/gtest.h>

#include <array>

#include <QClipboard>
#include <QGuiApplication>
#include <string>
#include <vector>

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/UserActivity.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/ops/UndoHistory.h"
#include "formats/Backups.h"
#include "platform/TickClock.h"
#include "platform/ui/SystemMetrics.h"
#include "shell/LiveStatistics.h"
#include "shell/StatusBar.h"
#include "shell/StatusBarTexts.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ShownPages.h"
#include "tests/support/TypingMethods.h"
#include "platform/ui/WindowTimers.h"
#include <algorithm>
#include <stdexcept>

namespace {

// The main window as the work sees it: its flags, and a log of what the work asked of it.
class TFakeHost : public TNullIdleWorkHost {
 public:
  bool IsStartingUp() const override { return startingUp; }
  bool IsHandlingException() const override { return handlingException; }
  bool IsTerminating() const override { return terminating; }
  bool IsMainWindowEnabled() const override { return enabled; }
  TDoc* ActiveDocument() const override { return active; }
  std::vector<TDoc*> Documents() const override { return documents; }
  std::vector<TDoc*> SideBySideDocuments() const override { return sideBySide; }
  TStatusBar* StatusBar() const override { return bar; }
  // A status bar counts as visible as soon as a test has set one.
  bool IsStatusBarVisible() const override { return bar != nullptr; }
  void RefreshUserInterfaceIfRequested() override { log.push_back("refresh"); }
  void InvalidateUserInterface() override { log.push_back("invalidate"); }
  void SaveSettingsPeriodically() override { log.push_back("save settings"); }
  // The attempt is logged before the result is decided, so a failed open is seen in the log as
  // well. The file name "missing.rtf" is the one that fails.
  bool OpenHandedOverFile(const std::filesystem::path& path) override {
    log.push_back("open " + path.filename().string());
    return path.filename() != "missing.rtf";
  }
  void ExecuteCommand(int32_t command) override { log.push_back("command " + std::to_string(command)); }
  bool CaptureClipboard() override {
    log.push_back("capture");
    return true;
  }

  bool startingUp = false, handlingException = false, terminating = false, enabled = true;
  TDoc* active = nullptr;
  // These are plain pointers that own nothing, so a test must keep the documents alive, or clear
  // the list, before the work runs again.
  std::vector<TDoc*> documents;
  std::vector<TDoc*> sideBySide;
  TStatusBar* bar = nullptr;
  std::vector<std::string> log;
};

class IdleWorkTest : public testsupport::TShellFixture {
 protected:
  void SetUp() override {
    TShellFixture::SetUp();
    backupFolder = folder / "Backups";
    // The source captures this fixture, so it must be replaced again before the fixture is
    // destroyed. It goes in before the activity is noted below, so that both times come from the
    // same clock.
    previousTicks = platform::SetTickSource([this] { return now; });
    NoteUserActivity();
  }
  void TearDown() override {
    platform::SetTickSource(previousTicks);
    TShellFixture::TearDown();
  }
  // The user has done nothing for ms milliseconds.
  void IdleFor(uint32_t ms) {
    // Noting activity first starts idleness from zero, so the idle time is exactly ms and does not
    // add to idleness left from an earlier step.
    NoteUserActivity();
    now += ms;
  }
  // Opens a new file through the dispatcher, types one character so that the document differs from
  // its file, and lists it with the host so that the work finds it. The reference is valid until
  // the document is closed.
  TDoc& OpenModified(const std::string& name) {
    EXPECT_TRUE(dispatcher->OpenDocumentFile(MakeDocument(name), TDocFormat::Detect, 0));
    TDoc& doc = *::ActiveDocument();
    TypeText(doc, u"x");
    host.documents.push_back(&doc);
    return doc;
  }
  // Counts what is in the fixture's folder, so a test that expects backups must first point
  // BackupOptions().folder there.
  size_t BackupCount() const { return ListBackups(backupFolder).size(); }

  // Milliseconds. The start is not zero, so a time stamp taken from it differs from the 0 that
  // stands for a cleared caret mark.
  uint32_t now = 100000;
  platform::TTickSource previousTicks;
  TFakeHost host;
  testsupport::TScopedOptions<TLoadSaveOptions> loadSave{LoadSaveOptions()};
  std::filesystem::path backupFolder;
};

TEST_F(IdleWorkTest, NothingRunsDuringStartUpTheExceptionHandlerOrTermination) {
  QueueMessageBox("Later", TMessageKind::Information, kMbOk, -1);
  // Sets one flag per round, so each of the three must block the work on its own.
  for (const int blocker : {0, 1, 2}) {
    host.startingUp = blocker == 0;
    host.handlingException = blocker == 1;
    host.terminating = blocker == 2;
    TIdleWork work(host);
    work.handOvers.push_back({folder / "a.rtf", 2});
    work.NoteClipboardChange();
    // Ten seconds is longer than the idle times the other tests wait for (50 ms, 300 ms and 5 s),
    // so only the flag can be holding the jobs back.
    IdleFor(10000);
    work.OnIdle();
    for (const int timer : {mtPagination, mtFontCache, mtSpellcheck, mtSpellAnimation, mtClient, mtHousekeeping}) work.OnTimer(timer);
    EXPECT_TRUE(host.log.empty()) << blocker;
    // Blocked work stays queued and is not dropped.
    EXPECT_EQ(work.handOvers.size(), 1u);
    EXPECT_EQ(QueuedMessageBoxCount(), 1u);
  }
  host.startingUp = host.handlingException = host.terminating = false;
  TIdleWork work(host);
  // The box asks the scripted prompt handler, so its answer must be queued before the pass that
  // shows it. The queue of boxes lies outside TIdleWork: the box queued at the start is still
  // there for this new object.
  prompts.Push(platform::TPromptAnswer{});
  work.OnIdle();
  EXPECT_EQ(QueuedMessageBoxCount(), 0u);
}

TEST_F(IdleWorkTest, TheIdlePassRunsItsJobsInOrder) {
  TShownPages shown;
  shown.FillPages(1);
  TStatusBar bar;
  // Only the word count section is switched on, and the bar gets a size and a layout so that this
  // section is really shown.
  bar.SetSwitchedOn(1u << ssWords);
  bar.resize(800, 20);
  bar.UpdateLayout();
  host.bar = &bar;
  host.active = shown.doc.get();
  host.documents = {shown.doc.get()};
  TIdleWork work(host);
  work.handOvers.push_back({folder / "a.rtf", 2});
  work.NoteClipboardChange();
  work.OnIdle();
  EXPECT_EQ(host.log, (std::vector<std::string>{"refresh", "invalidate", "open a.rtf"}))
      << "the clipboard change is noticed; its capture waits for 50 ms of idleness";
  host.log.clear();
  // Exactly 50 ms is already enough. The capture now comes ahead of the refresh, while the change
  // itself was noticed in the pass before.
  IdleFor(50);
  work.OnIdle();
  EXPECT_EQ(host.log, (std::vector<std::string>{"capture", "refresh"})) << "counted already, nothing handed over";
}

TEST_F(IdleWorkTest, HandOversOpenOneAPassInOrderAndOnlyWhileTheWindowIsEnabled) {
  TIdleWork work(host);
  // The second value selects what follows the opening: with 2 the file is only opened, with 3
  // commands 280 and 140 follow, in that order, provided the open succeeded.
  work.handOvers = {{folder / "first.rtf", 2}, {folder / "second.rtf", 3}, {folder / "missing.rtf", 3}};
  host.enabled = false;
  work.OnIdle();
  EXPECT_EQ(work.handOvers.size(), 3u) << "a modal dialog is open";
  // A pass with the window disabled may still log other jobs, so the log is emptied before the
  // exact comparison.
  host.log.clear();
  host.enabled = true;
  work.OnIdle();
  EXPECT_EQ(host.log, (std::vector<std::string>{"refresh", "open first.rtf"}));
  host.log.clear();
  work.OnIdle();
  EXPECT_EQ(host.log, (std::vector<std::string>{"refresh", "open second.rtf", "command 280", "command 140"}));
  host.log.clear();
  work.OnIdle();
  EXPECT_EQ(host.log, (std::vector<std::string>{"refresh", "open missing.rtf"})) << "prints only a file that opened";
  EXPECT_TRUE(work.handOvers.empty()) << "a file that did not open is dropped";
}

TEST_F(IdleWorkTest, DeferredBoxesShowOnePerPass) {
  TIdleWork work(host);
  QueueMessageBox("One", TMessageKind::Information, kMbOk, -1);
  QueueMessageBox("Two", TMessageKind::Information, kMbOk, -1);
  // One answer for each box, queued up front; the passes decide when each is used.
  prompts.Push(platform::TPromptAnswer{});
  prompts.Push(platform::TPromptAnswer{});
  work.OnIdle();
  EXPECT_EQ(QueuedMessageBoxCount(), 1u);
  host.enabled = false;
  work.OnIdle();
  EXPECT_EQ(QueuedMessageBoxCount(), 1u) << "boxes wait for the main window";
  host.enabled = true;
  work.OnIdle();
  EXPECT_EQ(QueuedMessageBoxCount(), 0u);
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[0].text, "One");
  EXPECT_EQ(prompts.Asked()[1].text, "Two");
}

TEST_F(IdleWorkTest, PaginationWaitsForIdlenessAndRunsInSlices) {
  TShownPages shown;
  shown.FillPages(40);
  TDoc& doc = *shown.doc;
  TIdleWork work(host);
  NoteUserActivity();
  now += 299;
  work.RunBackgroundDocumentWork(doc);
  EXPECT_TRUE(doc.Pages().empty()) << "not yet 300 ms idle";

  // A clock that moves on 20 ms at every read ends the slice after 50 ms.
  now += 1;
  // Every read returns a later time, so three reads after the one that starts the slice add 60 ms
  // and exceed its limit. Moving on also keeps the document idle for more than 300 ms.
  platform::TTickSource fixed = platform::SetTickSource([this] { return now += 20; });
  work.RunBackgroundDocumentWork(doc);
  // Puts back the clock that stands still. The time already added to now remains, and no activity
  // was noted, so the next call still counts as idle.
  platform::SetTickSource(fixed);
  const size_t afterOneSlice = doc.Pages().size();
  EXPECT_GT(afterOneSlice, 0u);
  EXPECT_LT(afterOneSlice, 40u) << "one slice builds a few pages only";
  EXPECT_EQ(host.log, std::vector<std::string>{"invalidate"}) << "the page count changed";

  // With time standing still the slice runs until pagination is complete.
  work.RunBackgroundDocumentWork(doc);
  EXPECT_EQ(doc.Pages().size(), 40u);
  EXPECT_TRUE(doc.Flags().Test(TDocFlag::AllPagesExist));
}

// The pagination timer works on the active document and on the other one shown beside it.
TEST_F(IdleWorkTest, PaginationAlsoRunsForTheOtherDocumentShownSideBySide) {
  std::array<TShownPages, 3> shown;
  for (TShownPages& pages : shown) pages.FillPages(5);
  host.active = shown[0].doc.get();
  // The active document is in this list too, and not in first place, so the work must cope with
  // meeting it twice. The third document is in neither place and must stay without pages.
  host.sideBySide = {shown[1].doc.get(), shown[0].doc.get()};
  TIdleWork work(host);
  IdleFor(400);
  work.OnTimer(mtPagination);
  EXPECT_EQ(shown[0].doc->Pages().size(), 5u);
  EXPECT_EQ(shown[1].doc->Pages().size(), 5u);
  EXPECT_TRUE(shown[2].doc->Pages().empty()) << "not shown side by side";
}

TEST_F(IdleWorkTest, BackupsAndSafeCopiesFollowTheirOptionsAndTheUndoPosition) {
  BackupOptions().folder = backupFolder;
  // Each case gives the settings first, then what is expected of them. An autoSave of 0 minutes
  // turns safe copies off, and sameUndoPosition stands for a document already backed up at its
  // present undo position.
  struct TCase {
    const char* name;
    bool backupsOn;
    int32_t autoSave;
    bool sameUndoPosition;
    bool backup, safeCopy;
  };
  for (const TCase& c : {TCase{"both", true, 3, false, true, true}, {"no safe copies", true, 0, false, true, false},
                         {"backups off", false, 3, false, false, true}, {"unchanged since", true, 3, true, false, true}}) {
    SCOPED_TRACE(c.name);
    // Each case starts without backups, so the counts below belong to it alone.
    std::filesystem::remove_all(backupFolder);
    BackupOptions().enabled = c.backupsOn;
    LoadSaveOptions().autoSaveMinutes = c.autoSave;
    // The previous case closed its document, so the pointer left in the list must go before any
    // work runs.
    host.documents.clear();
    TIdleWork work(host);
    TDoc& doc = OpenModified(std::string(c.name) + ".rtf");
    // Moves the backup marker to the undo cursor. The document is still modified, but a backup has
    // nothing new to hold; the safe copy does not look at this marker and is still written.
    if (c.sameUndoPosition) doc.History().NoteBackup();
    // Lets the three-minute interval pass first, so that idleness is the only condition left: 4999
    // ms is too short, and one more millisecond makes it 5000.
    now += 3 * 60000;
    IdleFor(4999);
    work.RunHousekeeping();
    EXPECT_EQ(BackupCount(), 0u) << "not yet idle for 5 s";
    EXPECT_TRUE(doc.safeCopyPath.empty());
    now += 1;
    work.RunHousekeeping();
    EXPECT_EQ(BackupCount() > 0, c.backup);
    EXPECT_EQ(!doc.safeCopyPath.empty(), c.safeCopy);
    if (c.backup) {
      // After a backup the marker stands at the undo cursor, the same state that suppressed the
      // backup in the "unchanged since" case.
      EXPECT_EQ(doc.History().backupMarker, doc.History().Cursor());
    }
    dispatcher->CloseDocument(doc);
  }
}

// Each round after the interval copies what changed since the last copy, into the same file.
TEST_F(IdleWorkTest, SafeCopyRoundsCopyTheChangesSinceTheLastCopy) {
  // With backups off, only the safe copies can write anything here.
  BackupOptions().enabled = false;
  LoadSaveOptions().autoSaveMinutes = 1;
  TIdleWork work(host);
  TDoc& doc = OpenModified("copied.rtf");
  TypeText(doc, u"Quokka");
  IdleFor(59999);
  work.RunHousekeeping();
  EXPECT_TRUE(doc.safeCopyPath.empty()) << "a minute has not passed";
  now += 1;
  work.RunHousekeeping();
  ASSERT_FALSE(doc.safeCopyPath.empty());
  const std::filesystem::path copy = doc.safeCopyPath;
  EXPECT_NE(testsupport::ReadTextFile(copy).find("Quokka"), std::string::npos);

  // Replaces the copy's content from outside, so that any write by the next round would show.
  testsupport::WriteTextFile(copy, "left alone");
  IdleFor(60000);
  work.RunHousekeeping();
  EXPECT_EQ(testsupport::ReadTextFile(copy), "left alone") << "nothing changed since the copy";

  // The typing continues where the last one ended, so a copy of the present text holds both words
  // joined.
  TypeText(doc, u"Wombat");
  IdleFor(60000);
  work.RunHousekeeping();
  EXPECT_EQ(doc.safeCopyPath, copy);
  EXPECT_NE(testsupport::ReadTextFile(copy).find("QuokkaWombat"), std::string::npos);
}

TEST_F(IdleWorkTest, TypingForAMinuteStillRunsTheRoundsThenTheBusyClockStartsAgain) {
  BackupOptions().folder = backupFolder;
  BackupOptions().enabled = true;
  TIdleWork work(host);
  TDoc& doc = OpenModified("busy.rtf");
  for (int tick = 0; tick <= 600; ++tick) {  // 60 s of typing, a tick every 100 ms
    // Activity at every tick keeps the idle time at zero, so the five-second rule cannot start a
    // round and only the busy clock can. The last round in the loop runs 600 x 100 = 60000 ms
    // after the first; the one after the loop runs at 60100 ms.
    NoteUserActivity();
    work.RunHousekeeping();
    now += 100;
  }
  EXPECT_EQ(BackupCount(), 0u) << "busy for exactly 60 s";
  NoteUserActivity();
  work.RunHousekeeping();
  EXPECT_GT(BackupCount(), 0u) << "busy for more than 60 s";
  const size_t backups = BackupCount();
  // A new edit and a cleared backup time make the document due again, so only the restarted busy
  // clock can hold the next backup back.
  TypeText(doc, u"y");
  doc.saveState.lastBackupTime = 0;
  now += 100;
  NoteUserActivity();
  work.RunHousekeeping();
  EXPECT_EQ(BackupCount(), backups) << "the busy clock started again";
}

TEST_F(IdleWorkTest, AFailingBackupWriteRecordsTheAttempt) {
  BackupOptions().folder = backupFolder;
  BackupOptions().enabled = true;
  // With safe copies off, the only write that can fail is the backup's.
  LoadSaveOptions().autoSaveMinutes = 0;
  TIdleWork work(host);
  TDoc& doc = OpenModified("fail.rtf");
  doc.fileHandle.Close();
  // Every write fails.
  struct TFailingWrites : TDocumentFiles {
    explicit TFailingWrites(TDocumentFiles& loader) : loader(loader) {}
    TDocFileResult Load(TDoc& doc, TDocOpeningOptions& options) override { return loader.Load(doc, options); }
    TDocFileResult WriteToFile(TDoc&, const TDocSavingOptions&) override { return {TDocFileError::CannotWrite, {}}; }
    TDocumentFiles& loader;
  } failing{DocumentFiles()};
  // Installed only after the document has been opened. The failing object is local to this test,
  // so the earlier one must be put back before it goes out of scope.
  TDocumentFiles* installed = SetDocumentFiles(&failing);
  prompts.Push(platform::TPromptAnswer{});
  IdleFor(5000);
  work.RunHousekeeping();
  SetDocumentFiles(installed);
  EXPECT_EQ(BackupCount(), 0u);
  EXPECT_GT(doc.saveState.lastBackupTime, 0) << "tried again only after the interval";
}

TEST_F(IdleWorkTest, TheClipboardsChangesRaiseTheCounterAndTheCaptureFollows) {
  QObject window;
  TIdleWork work(host);
  work.StartTimers(&window);
  // The counter is compared with its value here and not with zero, since only the change matters.
  const uint32_t before = work.ClipboardChangeCount();
  QGuiApplication::clipboard()->setText("copied");
  if (work.ClipboardChangeCount() == before) GTEST_SKIP() << "this platform's clipboard sends no change notification";
  // The first pass notices the change; the capture can follow only in a later pass, after 50 ms
  // without activity.
  work.OnIdle();
  host.log.clear();
  IdleFor(50);
  work.OnIdle();
  EXPECT_EQ(host.log.front(), "capture");
  work.StopTimers(&window);
}

}  // namespace

namespace {

TEST_F(IdleWorkTest, TheWindowsTimersRunTheirJobsAndNothingEscapesThem) {
  QObject window;
  TIdleWork work(host);
  work.StartTimers(&window);
  work.MarkOptionsToSave();
  int clientTicks = 0;
  // The client counts its call before it throws, so the test can tell a swallowed exception from a
  // client that was not called.
  work.timerClient = [&] {
    ++clientTicks;
    throw std::runtime_error("a failing client");
  };
  now += 150;
  EXPECT_NO_THROW(platform::ui::FireDueTimers());
  EXPECT_EQ(clientTicks, 1);
  EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "save settings"), 1) << "timer 100";
  work.StopTimers(&window);
  // A full second would make the client's timer due again if it were still running.
  now += 1000;
  platform::ui::FireDueTimers();
  EXPECT_EQ(clientTicks, 1) << "stopped";
}

TEST_F(IdleWorkTest, GoBacksLargeCaretIndicatorGoesOneBlinkTimeAfterTheJumpInActiveAndOtherDocuments) {
  TDoc& first = OpenModified("first.rtf");
  TDoc& second = OpenModified("second.rtf");
  host.active = &second;
  TIdleWork work(host);
  const auto blink = static_cast<uint32_t>(platform::ui::CaretBlinkTime());
  first.caretState.goBackMarkTime = now;
  second.caretState.goBackMarkTime = now;
  // Opening the documents may already have made caret calls, so they are cleared to leave only
  // those of the idle passes.
  windowCalls.Clear();
  // The mark must be older than the blink time, not just as old. With a blink time of 500 ms, a
  // mark set at 100000 is still there at 100500 and gone at 100501.
  now += blink;
  work.OnIdle();
  EXPECT_EQ(first.caretState.goBackMarkTime, now - blink) << "one blink time is not over yet";
  EXPECT_FALSE(windowCalls.Has("window.UpdateCaret"));
  now += 1;
  work.OnIdle();
  EXPECT_EQ(first.caretState.goBackMarkTime, 0u) << "the document left behind loses its mark too";
  EXPECT_EQ(second.caretState.goBackMarkTime, 0u);
  EXPECT_EQ(std::count(windowCalls.calls.begin(), windowCalls.calls.end(), "window.UpdateCaret"), 2)
      << "each caret is made again without the indicator";
}

TEST_F(IdleWorkTest, AFailingJobIsSwallowedAndTheLaterJobsStillRun) {
  // Throws before anything is logged, so the expected log holds only the hand-over that runs later
  // in the same pass.
  struct TThrowingHost : TFakeHost {
    void RefreshUserInterfaceIfRequested() override { throw std::runtime_error("refresh failed"); }
  } throwing;
  TIdleWork work(throwing);
  work.handOvers.push_back({folder / "after.rtf", 2});
  EXPECT_NO_THROW(work.OnIdle());
  EXPECT_EQ(throwing.log, std::vector<std::string>{"open after.rtf"});
}

TEST_F(IdleWorkTest, AReachedWritingTargetBlinksAtMostEveryHalfSecond) {
  TShownPages shown;
  shown.FillPages(1);
  TStatusBar bar;
  bar.SetSwitchedOn(kDefaultStatusSections | (1u << ssWritingTarget));
  bar.resize(1600, 20);
  bar.UpdateLayout();
  host.bar = &bar;
  host.active = shown.doc.get();
  TIdleWork work(host);
  // A tick without a target must leave the blink state off, so the first change below comes from
  // the reached target.
  work.OnTimer(mtSpellcheck);
  EXPECT_FALSE(bar.TargetBlink()) << "no target";
  TWritingTarget& target = shown.doc->fileSettings.writingTarget;
  target.set = true;
  target.amount = 10;
  target.progress = kWritingTargetReached;
  std::vector<bool> states;
  // Twelve ticks, 100 ms apart. The first one switches the blink on at once; the sixth, 500 ms
  // later, switches it off, and the eleventh switches it on again, which gives the runs of five
  // below.
  for (int tick = 0; tick < 12; ++tick) {
    now += 100;
    work.OnTimer(mtSpellcheck);
    states.push_back(bar.TargetBlink());
  }
  EXPECT_EQ(states, (std::vector<bool>{true, true, true, true, true, false, false, false, false, false, true, true}));
}

}  // namespace

namespace {

TEST_F(IdleWorkTest, TheWritingTargetFollowsTheWholeCountEvenWithASelection) {
  TShownPages shown;
  // Three paragraphs of ten words each, 30 words in all.
  std::vector<TParDescription> pars;
  for (int i = 0; i < 3; ++i) {
    TContentBuilder content;
    content.Text(u"one two three four five six seven eight nine ten");
    pars.push_back({content.Mark()});
  }
  shown.Fill(pars);
  TDoc& doc = *shown.doc;
  host.active = &doc;
  host.documents = {&doc};
  TWritingTarget& target = doc.fileSettings.writingTarget;
  target.set = true;
  target.kind = 2;  // words
  target.amount = 25;
  // Words that were there when the target was set do not count: 30 - 10 = 20, which is short of
  // the 25 wanted.
  target.relativeTo = 10;
  // Selects only the three letters of "one". If the progress followed the selection, it could not
  // reach 20.
  doc.Selection().SetRange(0, 0, 0, 3);
  TIdleWork work(host);
  // Several passes, each 51 ms after the last, give the count time to be made and to reach the
  // target.
  for (int pass = 0; pass < 5; ++pass) {
    now += 51;
    work.OnIdle();
  }
  EXPECT_EQ(target.progress, 20) << "30 words, 10 of them there when the target was set";
  TStatusTextSources sources;
  sources.active = &doc;
  EXPECT_EQ(ComposeStatusBarTexts(sources, 1u << ssWritingTarget)[ssWritingTarget].toStdString(),
            "   20 of 25 words   ");
  // More text: the target is reached.
  doc.Selection().Clear();
  // A fourth paragraph makes 40 words, and 40 - 10 = 30 passes the 25 wanted.
  pars.push_back(pars.front());
  shown.Fill(pars);
  for (int pass = 0; pass < 5; ++pass) {
    now += 51;
    work.OnIdle();
  }
  EXPECT_TRUE(target.Reached());
}

}  // namespace
