/*
 * Keeps the program-wide command-bar hooks in one slot, built on first use, through which the bars
 * reach them and start-up replaces them.
 */
#include "controls/CommandBarHooks.h"

#include "platform/HookSlot.h"

namespace {

THookSlot<TCommandBarHooks, TNullCommandBarHooks>& Slot() {
  static THookSlot<TCommandBarHooks, TNullCommandBarHooks> slot{"TCommandBarHooks"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

}  // namespace

TCommandBarHooks& CommandBarHooks() { return Slot().Get(); }

TCommandBarHooks* SetCommandBarHooks(TCommandBarHooks* hooks) { return Slot().Install(hooks); }
