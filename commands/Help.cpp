/*
 * Opens the online help at its start or at a topic's page. A topic number is turned into page text
 * through an id table resource, which is added to the base address from the settings.
 */
#include "commands/Help.h"

#include "base/Hyperlinks.h"
#include "base/IdTextResource.h"
#include "base/MessageBox.h"
#include "base/SettingsStorage.h"
#include "base/ShellServices.h"
#include "platform/TickClock.h"
#include "platform/Utf.h"
#include "resources/Resources.h"

namespace {

std::string HelpBaseAddress() {
  TSettingsStorage* store = ShellServices().SettingsStore();
  if (!store) return {};
  store->OpenSection("General");
  return store->ReadStringOrEmpty("HelpURL");
}

}  // namespace

THelpManager::THelpManager() : m_index(FindResource("HELPINDEX", "HELPINDEX")) {}

void THelpManager::ShowContents() { OpenOnlineHelp({}); }

void THelpManager::ShowTopic(int32_t topic) {
  if (topic < 0) return;
  const std::string page = FindIdTableText(m_index, static_cast<uint32_t>(topic));
  if (!page.empty()) OpenOnlineHelp(page);
}

void THelpManager::OpenOnlineHelp(std::string_view page) {
  const uint32_t now = platform::TickCount();
  if (m_lastOpened != 0 && platform::TickDiff(now, m_lastOpened) <= kHelpRepeatGapMs) return;
  // Noted before the address is checked, so a quick repeat does not show the message twice either.
  m_lastOpened = now;
  const std::string base = HelpBaseAddress();
  if (base.empty()) {
    ShowInfo(kMsgHelpNotInstalled);
    return;
  }
  // Joined without a separator, so the base address must end with its own.
  OpenHyperlink(platform::Utf8ToUtf16(base + std::string(page)));
  ShellServices().FireEvent(kHelpOpenedEvent);
}

THelpManager& HelpManager() {
  static THelpManager manager;
  return manager;
}
