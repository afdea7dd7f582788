/*
 * Runs the help and web commands through one range executor, which InstallHelpCommands hands to
 * the command system. Execute sorts the id into a help page, a web page, the update check, the
 * About box or a help topic; a web page takes its address from the settings, and a message
 * replaces a page without one. The setters fill three hooks that outlive the call, and the
 * executor tests a hook before it runs it, so one left unset is skipped.
 */
#include "commands/HelpCommands.h"

#include <string>
#include <utility>

#include "base/Hyperlinks.h"
#include "base/MessageBox.h"
#include "base/SettingsStorage.h"
#include "base/ShellServices.h"
#include "commands/CommandHooks.h"
#include "commands/Help.h"
#include "platform/HookSlot.h"
#include "platform/Utf.h"

namespace {

constexpr int32_t kFirstTopicCommand = 100060;
constexpr int32_t kLastTopicCommand = 101000;

TRequiredHook<void()>& AboutBoxHandler() {
  static TRequiredHook<void()> handler{"AboutBoxHandler"};
  return handler;
}
CORVANTA_REGISTER_HOOK_SLOT(AboutBoxHandler);

TRequiredHook<void()>& UpdateCheckHandler() {
  static TRequiredHook<void()> handler{"UpdateCheckHandler"};
  return handler;
}
CORVANTA_REGISTER_HOOK_SLOT(UpdateCheckHandler);

TRequiredHook<bool()>& DownloadsAvailableQuery() {
  static TRequiredHook<bool()> query{"DownloadsAvailableQuery"};
  return query;
}
CORVANTA_REGISTER_HOOK_SLOT(DownloadsAvailableQuery);

std::string WebSetting(std::string_view name) {
  TSettingsStorage* store = ShellServices().SettingsStore();
  if (!store) return {};
  store->OpenSection("General");
  return store->ReadStringOrEmpty(name);
}

// The address of a setting, with a fixed path below it; empty when the setting is.
std::string WebAddress(int32_t id) {
  const auto onSite = [](std::string_view path) {
    // Trailing slashes go because each path starts with one. A setting made of slashes alone ends
    // up empty and counts as unset, so no bare path is returned.
    std::string site = WebSetting(kSettingWebSite);
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site.empty() ? site : site + std::string(path);
  };
  switch (id) {
    case kCmdTechnicalSupport: return onSite("/en/support.htm");
    case kCmdLatestNews: return onSite("/en/news");
    case kCmdProductivityTips: return onSite("/en/help/corvantips.htm");
    case kCmdHomeSite: return WebSetting(kSettingHomePage);
    case kCmdFacebookPage: return WebSetting(kSettingFacebookPage);
    case kCmdTwitterPage: return WebSetting(kSettingTwitterPage);
    case kCmdYouTubeChannel: return WebSetting(kSettingYouTubeChannel);
    default: return {};
  }
}

// Execute has to ask this before it tests the topic range: 100090 lies between 100060 and 101000
// and would otherwise be shown as a help topic.
bool IsWebPageCommand(int32_t id) {
  return id == kCmdTechnicalSupport || (id >= kCmdHomeSite && id <= kCmdProductivityTips);
}

class THelpCommandRange : public TCommandRange {
 public:
  bool IsEnabled(int32_t id) override {
    if (id != kCmdCheckForUpdates) return true;
    // The first call tests that a query is installed, the second runs it.
    return DownloadsAvailableQuery() && DownloadsAvailableQuery()();
  }

  void Execute(int32_t id, const void* /*parameter*/) override {
    if (id == kCmdHelpContents) {
      HelpManager().ShowContents();
    } else if (IsWebPageCommand(id)) {
      const std::string address = WebAddress(id);
      if (address.empty())
        ShowInfo(kMsgNoWebAddress);
      else
        OpenHyperlink(platform::Utf8ToUtf16(address));
    } else if (id == kCmdCheckForUpdates) {
      if (UpdateCheckHandler()) UpdateCheckHandler()();
    } else if (id == kCmdAboutBox) {
      ShellServices().FireEvent(kAboutBoxEvent);
      if (AboutBoxHandler()) AboutBoxHandler()();
    } else if (id >= kFirstTopicCommand && id <= kLastTopicCommand) {
      HelpManager().ShowTopic(id);
    }
  }
};

}  // namespace

void SetAboutBoxHandler(std::function<void()> handler) { AboutBoxHandler() = std::move(handler); }

void SetUpdateCheckHandler(std::function<void()> handler) { UpdateCheckHandler() = std::move(handler); }

void SetDownloadsAvailableQuery(std::function<bool()> query) { DownloadsAvailableQuery() = std::move(query); }

void InstallHelpCommands() {
  // Static, because SetCommandRange gets a pointer to it that has to stay valid after this
  // function returns.
  static THelpCommandRange range;
  SetCommandRange(TCommandRangeKind::Help, &range);
}
