// The options are written while the program runs, by the safe-copy round of the main window's
// housekeeping, so that a crash keeps them; with safe copies off they wait for the exit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/ProgramOptions.h"
#include "base/UserActivity.h"
#include "platform/TickClock.h"
#include "shell/IdleWork.h"
#include "tests/program/ProgramFixture.h"

namespace fs = std::filesystem;

namespace {

using testsupport::TProgramFixture;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(TProgramFixture, SafeCopyRoundWritesChangedOptionsWhileSafeCopiesAreOn) {
  struct TCase {
    int minutes;
    bool written;
  };
  const fs::path settings = OptionsHolder().SettingsPath();
  // The round falls due by the clock: the main window's last round is long past, the user idle.
  const std::u16string previousName = GeneralOptions().userName;
  uint32_t now = platform::TickCount() + 10 * 60000;
  const auto previousTicks = platform::SetTickSource([&now] { return now; });
  for (const TCase c : {TCase{1, true}, TCase{0, false}}) {
    fs::remove(settings);
    LoadSaveOptions().autoSaveMinutes = c.minutes;
    const std::u16string name = u"Periodic " + std::u16string(1, static_cast<char16_t>(u'0' + c.minutes));
    GeneralOptions().userName = name;
    now += 2 * 60000;
    mainWindow->IdleWork()->RunHousekeeping();
    EXPECT_EQ(fs::exists(settings), c.written) << c.minutes << " minutes";
    if (c.written) EXPECT_NE(ReadText(settings).find("UsrName=Periodic 1"), std::string::npos);
  }
  platform::SetTickSource(previousTicks);
  GeneralOptions().userName = previousName;
  fs::remove(settings);
}

TEST_F(TProgramFixture, OptionsAreNotWrittenBeforeTheSafeCopyIntervalPassed) {
  const fs::path settings = OptionsHolder().SettingsPath();
  fs::remove(settings);
  uint32_t now = platform::TickCount();
  const auto previousTicks = platform::SetTickSource([&now] { return now; });
  LoadSaveOptions().autoSaveMinutes = 3;
  NoteUserActivity();
  now += 10000;  // idle long enough, but the interval has not passed
  mainWindow->IdleWork()->RunHousekeeping();
  EXPECT_FALSE(fs::exists(settings));
  now += 3 * 60000;
  mainWindow->IdleWork()->RunHousekeeping();
  EXPECT_TRUE(fs::exists(settings));
  platform::SetTickSource(previousTicks);
  fs::remove(settings);
}

}  // namespace
