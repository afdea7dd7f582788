#pragma once
// The help manager: turns a help topic number into a page of the online help and opens it in
// the user's browser. The base address is the setting "HelpURL" of section "General"; the
// program ships no help pages, so it is empty until the user or the installer sets one.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

constexpr std::string_view kMsgHelpNotInstalled = "Help is not installed: no address of the online help is set.";
// Sound event of an opened help page.
constexpr int kHelpOpenedEvent = 8300;
// Requests this close to the last page opened are dropped, so a held key opens one page.
constexpr uint32_t kHelpRepeatGapMs = 2999;

class THelpManager {
 public:
  // The program's "HELPINDEX" resource.
  THelpManager();
  // A given topic table (tests).
  explicit THelpManager(std::span<const uint8_t> index) : m_index(index) {}
  // The start page.
  void ShowContents();
  // The topic's page; an unknown topic does nothing.
  void ShowTopic(int32_t topic);
  // The page (empty: the start page) under the base address.
  void OpenOnlineHelp(std::string_view page);

 private:
  std::span<const uint8_t> m_index;
  uint32_t m_lastOpened = 0;
};

THelpManager& HelpManager();
