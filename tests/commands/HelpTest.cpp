/*
 * Checks online help and the help commands by recording what they would open, ask or sound. The
 * fixture puts a recording shell, launcher and tick source in place of the program's own before
 * each test and takes them out afterwards. A request reads its address from the recorded settings
 * and ends as a string in the launcher's list, an event number in the shell's list or a scripted
 * prompt. Time stands still unless a test adds to the fixture's clock, which matters because help
 * requests are limited by time. Tests that install the help command range must clear it before
 * they end.
 */
#include "commands/Help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/SettingsStorage.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/HelpCommands.h"
#include "platform/DesktopLauncher.h"
#include "platform/TickClock.h"
#include "platform/UserPrompt.h"

namespace {

constexpr const char* kBase = "https://help.corvanta.example/en/help/";

// Answers only inside the section "General": a read before OpenSection, or from another section,
// gets the caller's default. Names missing from the web map fall back to that default too.
class THelpSettings : public TSettingsStorage {
 public:
  std::string ReadString(std::string_view name, std::string_view def) override {
    if (section != "General") return std::string(def);
    // Returned even when empty, so a test that clears the address is not handed the caller's
    // default instead.
    if (name == "HelpURL") return helpUrl;
    const auto found = web.find(std::string(name));
    return found != web.end() ? found->second : std::string(def);
  }
  void OpenSection(std::string_view name) override { section = name; }

  std::string section;
  std::string helpUrl = kBase;
  std::map<std::string, std::string> web;
};

class THelpShell : public TNullShellServices {
 public:
  void FireEvent(int eventId) override { events.push_back(eventId); }
  TSettingsStorage* SettingsStore() override { return &settings; }

  THelpSettings settings;
  std::vector<int> events;
};

// Reports every target as started without starting anything, so a test can compare the exact
// addresses and no browser opens.
class TRecordingLauncher : public platform::TDesktopLauncher {
 public:
  platform::TLaunchResult Open(const std::string& target) override {
    opened.push_back(target);
    return platform::TLaunchResult::Started;
  }
  std::vector<std::string> opened;
};

class Help : public testing::Test {
 protected:
  void SetUp() override {
    SetShellServices(&shell);
    m_previousLauncher = platform::SetDesktopLauncher(&launcher);
    // The source reads the clock member at each call, so adding to it moves time for the code
    // under test at once.
    m_previousTicks = platform::SetTickSource([this] { return now; });
  }
  // The tick source captures the fixture, and the launcher and shell are its members, so all three
  // are unhooked here, before the fixture is destroyed.
  void TearDown() override {
    platform::SetTickSource(m_previousTicks);
    platform::SetDesktopLauncher(m_previousLauncher);
    SetShellServices(nullptr);
  }

  uint32_t now = 100000;
  THelpShell shell;
  TRecordingLauncher launcher;
  platform::TScriptedPrompts prompts;

 private:
  platform::TDesktopLauncher* m_previousLauncher = nullptr;
  platform::TTickSource m_previousTicks;
};

}  // namespace

TEST_F(Help, ATopicOpensItsPageUnderTheBaseAddress) {
  THelpManager help;
  help.ShowTopic(15010);
  EXPECT_EQ(launcher.opened, std::vector<std::string>{std::string(kBase) + "lists_2.htm#_2_3"});
  EXPECT_EQ(shell.events, std::vector<int>{kHelpOpenedEvent});
  // The second request needs the full 3000 ms to count; one millisecond less and it would be
  // dropped.
  now += 3000;
  help.ShowContents();
  EXPECT_EQ(launcher.opened.back(), kBase);
}

TEST_F(Help, RequestsWithinThreeSecondsOpenOnePage) {
  struct TCase {
    uint32_t after;  // ms after the previous request
    int32_t topic;
    size_t pages;    // opened so far
  };
  // From 100000 the requests fall at 100000, 101000, 102999, 103000, 106100 and 106500. The gap
  // runs from the last page opened, not the last request: the fourth comes 1 ms after a dropped
  // one but 3000 ms after the page, so it opens. Had the unknown topic at 106100 restarted the
  // gap, the last request, 400 ms later, would have been dropped.
  const TCase cases[] = {
      {0, 2500, 1},
      {1000, 2700, 1},  // 1 s after the page: dropped
      {1999, 2700, 1},  // 2999 ms after it: still dropped
      {1, 2700, 2},     // 3000 ms after it
      {3100, 1, 2},     // an unknown topic opens nothing and keeps the time
      {400, 4000, 3},   // 3.5 s after the last page
  };
  THelpManager help;
  for (const TCase& c : cases) {
    now += c.after;
    help.ShowTopic(c.topic);
    EXPECT_EQ(launcher.opened.size(), c.pages) << c.topic << " at " << now;
  }
  EXPECT_EQ(launcher.opened.back(), std::string(kBase) + "_page_settings.htm");
}

// The message obeys the same gap as the pages: it is asked at 100000, held back at 101000 and
// asked again at 104000. The last request is for the contents, so topics and contents both give
// it.
TEST_F(Help, WithoutAnAddressItSaysHelpIsNotInstalledAtMostEveryThreeSeconds) {
  shell.settings.helpUrl.clear();
  THelpManager help;
  help.ShowTopic(15010);
  now += 1000;
  help.ShowTopic(15010);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked().front().text, kMsgHelpNotInstalled);
  now += 3000;
  help.ShowContents();
  EXPECT_EQ(prompts.Asked().size(), 2u);
  EXPECT_TRUE(launcher.opened.empty());
  EXPECT_EQ(std::count(shell.events.begin(), shell.events.end(), kHelpOpenedEvent), 0);
}

TEST_F(Help, ADamagedTopicTableOpensNothing) {
  const std::vector<uint8_t> cut = {2, 0, 0, 0, 0x10, 0x27, 0, 0};
  THelpManager help(cut);
  // Topic 15010 opens a page with the built-in table, so asking for it here also shows that a
  // damaged table is not quietly replaced by that one.
  help.ShowTopic(10000);
  help.ShowTopic(15010);
  EXPECT_TRUE(launcher.opened.empty());
}

TEST_F(Help, WebCommandsOpenTheirAddressSettings) {
  InstallHelpCommands();
  TCommandRange& range = *CommandRange(TCommandRangeKind::Help);
  shell.settings.web = {{"WebSiteURL", "https://www.corvanta.example/"},
                        {"HomePageURL", "https://home.corvanta.example/"},
                        {"FacebookURL", "https://social.example/corvanta"},
                        {"TwitterURL", "https://short.example/corvanta"},
                        {"YouTubeURL", "https://video.example/corvanta"}};
  struct TCase {
    int32_t id;
    std::string opened;
  };
  // Support and news have no setting of their own: their paths are added to WebSiteURL. The tips
  // page is built on the help address instead, which is why it needs no entry in the map.
  const TCase cases[] = {
      {kCmdTechnicalSupport, "https://www.corvanta.example/en/support.htm"},
      {kCmdHomeSite, "https://home.corvanta.example/"},
      {kCmdLatestNews, "https://www.corvanta.example/en/news"},
      {kCmdFacebookPage, "https://social.example/corvanta"},
      {kCmdTwitterPage, "https://short.example/corvanta"},
      {kCmdYouTubeChannel, "https://video.example/corvanta"},
      {kCmdProductivityTips, "https://www.corvanta.example/en/help/corvantips.htm"},
  };
  // The clock does not move in this loop, yet each command opens its page: the three-second gap of
  // help topics does not hold these commands back.
  for (const TCase& c : cases) {
    EXPECT_TRUE(range.IsEnabled(c.id)) << c.id;
    range.Execute(c.id, nullptr);
    ASSERT_FALSE(launcher.opened.empty()) << c.id;
    EXPECT_EQ(launcher.opened.back(), c.opened) << c.id;
  }
  EXPECT_FALSE(range.IsEnabled(kCmdCheckForUpdates)) << "no download library is bound";
  SetDownloadsAvailableQuery([] { return true; });
  EXPECT_TRUE(range.IsEnabled(kCmdCheckForUpdates));
  // The query is set program-wide, so it is removed again once checked.
  SetDownloadsAvailableQuery(nullptr);

  // Help topics go to the online help (the program's help manager, past its repeat gap).
  now += 10000;
  range.Execute(kCmdHelpContents, nullptr);
  EXPECT_EQ(launcher.opened.back(), kBase);

  // Empty settings say so and open nothing.
  shell.settings.web.clear();
  launcher.opened.clear();
  for (int32_t id : {kCmdTechnicalSupport, kCmdHomeSite, kCmdYouTubeChannel}) range.Execute(id, nullptr);
  EXPECT_TRUE(launcher.opened.empty());
  // Three commands at one moment give three prompts, so this message is not limited by time
  // either. The commands that ran earlier in the test asked nothing.
  ASSERT_EQ(prompts.Asked().size(), 3u);
  EXPECT_EQ(prompts.Asked().back().text, kMsgNoWebAddress);
  SetCommandRange(TCommandRangeKind::Help, nullptr);
}

TEST_F(Help, AWebAddressSettingNeverStartsAProgram) {
  InstallHelpCommands();
  TCommandRange& range = *CommandRange(TCommandRangeKind::Help);
  // A setting pointing at a program: followed as a link, so it is refused, never launched.
  shell.settings.web = {{"HomePageURL", "/bin/sh"}, {"WebSiteURL", "file:///usr/bin/env"}};
  // The two commands cover a bare path and a file address. News adds its own path to WebSiteURL,
  // so the refusal holds for a built address as well as for one taken as it stands.
  range.Execute(kCmdHomeSite, nullptr);
  range.Execute(kCmdLatestNews, nullptr);
  EXPECT_TRUE(launcher.opened.empty());
  ASSERT_EQ(prompts.Asked().size(), 2u);
  for (const auto& asked : prompts.Asked()) EXPECT_TRUE(asked.text.starts_with("Unable to open")) << asked.text;
  SetCommandRange(TCommandRangeKind::Help, nullptr);
}

TEST_F(Help, AboutFiresItsSoundAndShowsTheBox) {
  InstallHelpCommands();
  int shown = 0;
  SetAboutBoxHandler([&shown] { ++shown; });
  CommandRange(TCommandRangeKind::Help)->Execute(kCmdAboutBox, nullptr);
  EXPECT_EQ(shell.events, std::vector<int>{kAboutBoxEvent});
  EXPECT_EQ(shown, 1);
  // The handler refers to a local counter, so it must be removed before the test returns.
  SetAboutBoxHandler(nullptr);
  SetCommandRange(TCommandRangeKind::Help, nullptr);
}
