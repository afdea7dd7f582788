// When the program comes back to the front, its recent files drop what was deleted meanwhile
// (when the user asked for that), and its menus are rebuilt.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <filesystem>
#include <fstream>
#include <vector>

#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "tests/program/ProgramFixture.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using testsupport::TProgramFixture;

TEST_F(TProgramFixture, ComingToTheFrontDropsDeletedRecentFilesWhenAsked) {
  const fs::path folder = testsupport::TempDir() / "activation";
  fs::create_directories(folder);
  const fs::path kept = folder / "kept.rtf";
  // Never written to disk, so to the program it looks like a file deleted since it was last used.
  const fs::path deleted = folder / "deleted.rtf";
  std::ofstream(kept) << "{\\rtf1 kept\\par}";
  for (const bool drop : {false, true}) {
    TGeneralOptions& general = GeneralOptions();
    general.flagsDOff = drop ? general.flagsDOff | kFlagsDOffDropMissingRecent : general.flagsDOff & ~kFlagsDOffDropMissingRecent;
    // Filled anew in each pass, as an activation may have shortened the list.
    OptionsHolder().RecentDocs.SetEntries({deleted, kept});
    // The signals are emitted directly on the application, so no window has to gain or lose the
    // focus. Going inactive first makes the second signal a real return to the front.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    const std::vector<fs::path> expected = drop ? std::vector<fs::path>{kept} : std::vector<fs::path>{deleted, kept};
    EXPECT_EQ(OptionsHolder().RecentDocs.Entries(), expected) << (drop ? "dropping" : "keeping");
  }
  // Options and recent files are shared by the whole program, so the flag is switched off and the
  // list emptied for later tests.
  GeneralOptions().flagsDOff &= ~kFlagsDOffDropMissingRecent;
  OptionsHolder().RecentDocs.SetEntries({});
  fs::remove_all(folder);
}

}  // namespace
