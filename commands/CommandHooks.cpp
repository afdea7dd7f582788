#include "commands/CommandHooks.h"

#include <array>
#include <utility>

#include "document/model/HookSlot.h"

namespace {

std::array<TCommandRange*, kCommandRangeKindCount> ranges{};

THookSlot<TCommandHooks>& Slot() {
  static THookSlot<TCommandHooks> slot;
  return slot;
}

}  // namespace

TCommandRange* SetCommandRange(TCommandRangeKind kind, TCommandRange* range) {
  return std::exchange(ranges[static_cast<size_t>(kind)], range);
}

TCommandRange* CommandRange(TCommandRangeKind kind) { return ranges[static_cast<size_t>(kind)]; }

TCommandHooks& CommandHooks() { return Slot().Get(); }

TCommandHooks* SetCommandHooks(TCommandHooks* hooks) { return Slot().Install(hooks); }
