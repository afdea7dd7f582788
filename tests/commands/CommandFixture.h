#pragma once
// A command manager made fresh for each test, with recording range executors, command hooks that
// answer what the test sets, and an active document the test can switch.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"

// Records what it ran; answers enabled for the identifiers the test lists, and may write a
// reason or ask about another command first.
class TRecordingRange : public TCommandRange {
 public:
  bool IsEnabled(int32_t id) override {
    if (const auto asks = asksAbout.find(id); asks != asksAbout.end()) CommandManager().IsEnabled(asks->second);
    if (const auto reason = reasons.find(id); reason != reasons.end()) {
      CommandManager().SetWhyDisabled(reason->second);
      return false;
    }
    return enabled;
  }
  void Execute(int32_t id, const void* parameter) override {
    executed.push_back(id);
    parameters.push_back(parameter);
  }

  bool enabled = true;
  std::map<int32_t, TWhyDisabled> reasons;
  std::map<int32_t, int32_t> asksAbout;  // the enabled test of the key asks about the value first
  std::vector<int32_t> executed;
  std::vector<const void*> parameters;
};

class TFakeCommandHooks : public TCommandHooks, public TNullDocShellHooks {
 public:
  void HideInPlacePopups() override { ++popupHides; }
  std::vector<std::string> HotKeyTexts(int32_t id) const override {
    const auto found = hotKeys.find(id);
    return found == hotKeys.end() ? std::vector<std::string>() : found->second;
  }
  uint8_t BrowseKind() const override { return browseKind; }
  std::string ChosenStyleName() const override { return chosenStyle; }
  std::vector<TDoc*> SelectedBarDocuments() const override { return barSelection; }
  TDoc* ActiveDocument() const override { return active; }

  int popupHides = 0;
  std::map<int32_t, std::vector<std::string>> hotKeys;
  uint8_t browseKind = 4;
  std::string chosenStyle;
  std::vector<TDoc*> barSelection;
  TDoc* active = nullptr;
};

class CommandTest : public testing::Test {
 protected:
  void SetUp() override {
    CreateCommandManager();
    m_previousHooks = SetCommandHooks(&hooks);
    m_previousShell = SetDocShellHooks(&hooks);
    for (int kind = 0; kind < kCommandRangeKindCount; ++kind) {
      m_previousRanges[kind] = SetCommandRange(static_cast<TCommandRangeKind>(kind), &ranges[kind]);
    }
    MouseTool() = TMouseTool();
  }
  void TearDown() override {
    for (int kind = 0; kind < kCommandRangeKindCount; ++kind) {
      SetCommandRange(static_cast<TCommandRangeKind>(kind), m_previousRanges[kind]);
    }
    SetDocShellHooks(m_previousShell);
    SetCommandHooks(m_previousHooks);
    MouseTool() = TMouseTool();
  }

  TRecordingRange& Range(TCommandRangeKind kind) { return ranges[static_cast<int>(kind)]; }
  // Every identifier any range executed, in order.
  std::vector<int32_t> AllExecuted() const {
    std::vector<int32_t> all;
    for (const TRecordingRange& range : ranges) all.insert(all.end(), range.executed.begin(), range.executed.end());
    return all;
  }

  TFakeCommandHooks hooks;
  TRecordingRange ranges[kCommandRangeKindCount];

 private:
  TCommandHooks* m_previousHooks = nullptr;
  TDocShellHooks* m_previousShell = nullptr;
  TCommandRange* m_previousRanges[kCommandRangeKindCount] = {};
};
