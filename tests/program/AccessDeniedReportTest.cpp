// Files the program could open only for reading although nothing marks them read-only: the main
// window's housekeeping lists them in one warning as soon as the window is free, once, and offers
// nothing else in that tick. A file marked read-only opens just as quietly but is never reported.

#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/TextTable.h"
#include "base/UserActivity.h"
#include "document/model/Document.h"
#include "document/model/LoadState.h"
#include "platform/TickClock.h"
#include "platform/UserPrompt.h"
#include "platform/ui/Capture.h"
#include "platform/ui/Popups.h"
#include "proofing/ProofingModules.h"
#include "shell/IdleWork.h"
#include "tests/program/ProgramFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnwritableFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrench = 1036;
constexpr uint32_t kIdleForOffers = 5000;

// The complete expected message. The files come one to a line, joined by the caller, and the exact
// comparison also covers their order.
std::string Report(const std::string& files) {
  return "Corvanta was denied full access to the following file(s):\n\n" + files +
         "\n\nPlease make sure that Corvanta is not blocked by your security software (antivirus, firewall, "
         "etc).\n\nYou might need to whitelist the home folder and the main executable of Corvanta with your "
         "security software:\n\n" +
         ProgramFolder.string() + "\n" + ProgramPath.string();
}

// Gives each test an empty folder of its own, a clock that stands still until the test moves it,
// and scripted answers to prompts. The list of refused files and the offer queue belong to the
// whole program, so they are cleared to keep one test's entries out of the next.
class AccessDeniedReport : public testsupport::TProgramFixture {
 protected:
  void SetUp() override {
    TProgramFixture::SetUp();
    AccessDeniedFiles().clear();
    folder = testsupport::TempDir() / "access-denied-report" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The source reads a member of this fixture, so TearDown must put the previous one back before
    // the object goes.
    m_previousTicks = platform::SetTickSource([this] { return now; });
    // The user counts as just active until a test moves the clock forward.
    NoteUserActivity();
  }
  void TearDown() override {
    platform::SetTickSource(m_previousTicks);
    AccessDeniedFiles().clear();
    ProofingOfferQueue() = TProofingOfferQueue();
    TProgramFixture::TearDown();
    fs::remove_all(folder);
  }

  fs::path WriteDocument(const std::string& name) {
    const fs::path path = folder / name;
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything opens it.
    std::ofstream(path, std::ios::binary) << "{\\rtf1\\ansi " << name << "\\par}";
    return path;
  }
  // Runs one housekeeping pass directly, so a test decides when each tick happens and what is
  // pending at that point.
  void Tick() { mainWindow->IdleWork()->RunHousekeeping(); }

  // Starts from the current tick count, so installing the fixed clock makes no large jump.
  uint32_t now = platform::TickCount();
  fs::path folder;
  platform::TScriptedPrompts prompts;

 private:
  std::function<uint32_t()> m_previousTicks;
};

TEST_F(AccessDeniedReport, RefusedFilesAreReportedOnceBeforeTheProofingOffer) {
  const fs::path first = WriteDocument("first.rtf");
  const fs::path second = WriteDocument("second.rtf");
  const fs::path marked = WriteDocument("marked-read-only.rtf");
  testsupport::TUnwritableFile firstRefused(first);
  testsupport::TUnwritableFile secondRefused(second);
  // The counterpart to the two refused files: it too opens only for reading, but its missing write
  // permission marks it as read-only.
  testsupport::TUnwritableFile markedReadOnly(marked, testsupport::TUnwritableFile::NoWriteBit);
  if (!firstRefused.Usable() || !secondRefused.Usable() || !markedReadOnly.Usable())
    GTEST_SKIP() << "this file system cannot refuse writing to this user";

  // The marked file is opened between the other two, so its absence from the report shows that it
  // was left out and not just reached too late.
  for (const fs::path& path : {first, marked, second}) {
    ASSERT_TRUE(dispatcher->OpenDocumentFile(path, TDocFormat::Detect, 0)) << path;
    ASSERT_NE(ActiveDocument(), nullptr);
    EXPECT_TRUE(ActiveDocument()->Flags().Test(TDocFlag::OpenedReadOnly)) << path;
  }
  // The streamed text is evaluated only if the assertion fails, and then there is a first prompt
  // to show.
  ASSERT_TRUE(prompts.Asked().empty()) << "opening asks nothing: " << prompts.Asked()[0].text;
  // Queued before the first tick, so report and offer are both pending and the tick has to choose
  // between them.
  ProofingOfferQueue().Queue(kFrench);

  // The user is still at work: the report does not wait for a pause, as the offer does.
  prompts.PushChoice("OK");
  Tick();
  ASSERT_EQ(prompts.Asked().size(), 1u);
  const platform::TPrompt& report = prompts.Asked()[0];
  EXPECT_EQ(report.text, Report(first.string() + "\n" + second.string()));
  EXPECT_EQ(report.caption, UiText(kTxtMessageCaptions + static_cast<int>(TMessageKind::Warning)));
  EXPECT_EQ(report.choices, std::vector<std::string>{"OK"});
  EXPECT_FALSE(report.option.empty()) << "an optional message the user can turn off";
  EXPECT_TRUE(AccessDeniedFiles().empty());

  // Idle now, the next tick makes the offer that the report held back, and reports nothing again.
  now += kIdleForOffers;
  // Only one answer is pushed for each expected prompt, and the count below shows that a tick asks
  // one question at most.
  prompts.PushChoice("No");
  Tick();
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_NE(prompts.Asked()[1].text.find("The proofing module for language"), std::string::npos)
      << prompts.Asked()[1].text;
  // Nothing is left to ask: the list was emptied by the report and the offer has been answered.
  Tick();
  EXPECT_EQ(prompts.Asked().size(), 2u);
}

TEST_F(AccessDeniedReport, TheReportWaitsForTheMainWindowToBeFree) {
  struct TCase {
    const char* name;
    std::function<void(bool)> busy;
  };
  QWidget* window = mainWindow->Widget();
  QMenu menu;
  menu.addAction("Open");
  // Each entry switches one obstacle on and off again, so every case shows that its obstacle alone
  // holds the report back.
  const TCase cases[] = {
      {"a modal dialog disables the main window", [window](bool on) { window->setEnabled(!on); }},
      {"a window holds the mouse capture",
       [window](bool on) { on ? platform::ui::SetCapture(window) : platform::ui::ReleaseCapture(); }},
      {"a menu is open",
       [&menu](bool on) {
         if (on) menu.popup(QPoint(0, 0));
         else menu.close();
       }},
  };
  const fs::path path = WriteDocument("refused.rtf");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Created for each case, so its record of prompts starts empty.
    platform::TScriptedPrompts answers;
    answers.PushChoice("OK");
    // What the loader records for a file it could open only for reading.
    AccessDeniedFiles() = {path};
    c.busy(true);
    // Makes sure the obstacle really took effect; otherwise the silent tick below would say
    // nothing about it.
    ASSERT_FALSE(mainWindow->IsEnabled() && !platform::ui::IsCaptureHeld() && !platform::ui::IsMenuOpen());
    Tick();
    EXPECT_TRUE(answers.Asked().empty());
    EXPECT_EQ(AccessDeniedFiles(), std::vector<fs::path>{path}) << "kept for later";
    c.busy(false);
    // The first tick after the obstacle is gone must report the file, without it being recorded
    // again.
    Tick();
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, Report(path.string()));
  }
}

}  // namespace
