/*
 * Connects the command core to the parts that run commands and answer for the window. Executors
 * sit in an array indexed by range kind, and the window hooks sit in one slot. Installing either
 * hands back the previous one, so a caller can restore it.
 */
#include "commands/CommandHooks.h"

#include <array>
#include <utility>

#include "commands/BrowseCommands.h"
#include "commands/HotKeys.h"
#include "platform/HookSlot.h"

namespace {

// Null means no executor. The pointers are not owned, so an installed range must outlive its
// entry.
std::array<TCommandRange*, kCommandRangeKindCount> ranges{};
// Every range runs the executor its commands unit installs; the wiring check names those without.
const hooks::TRequiredHookRegistration kRangesRegistration{[]() -> std::vector<std::string> {
  std::vector<std::string> missing;
  for (size_t kind = 0; kind < ranges.size(); ++kind) {
    if (ranges[kind] == nullptr) missing.push_back("TCommandRange.kind" + std::to_string(kind));
  }
  return missing;
}};

THookSlot<TCommandHooks>& Slot() {
  static THookSlot<TCommandHooks> slot{"TCommandHooks"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

}  // namespace

uint8_t TCommandHooks::BrowseKind() const { return static_cast<uint8_t>(CurrentBrowseKind()); }

// Keeps the manager's key order, which decides the hot key that hints show.
std::vector<std::string> TCommandHooks::HotKeyTexts(int32_t id) const {
  std::vector<std::string> texts;
  for (const uint32_t key : HotKeyManager().GetCommandKeys(id)) texts.push_back(HotKeyToText(key));
  return texts;
}

// The kind is used as an index unchecked, so it must be a declared enumerator.
TCommandRange* SetCommandRange(TCommandRangeKind kind, TCommandRange* range) {
  return std::exchange(ranges[static_cast<size_t>(kind)], range);
}

TCommandRange* CommandRange(TCommandRangeKind kind) { return ranges[static_cast<size_t>(kind)]; }

TCommandHooks& CommandHooks() { return Slot().Get(); }

TCommandHooks* SetCommandHooks(TCommandHooks* hooks) { return Slot().Install(hooks); }
