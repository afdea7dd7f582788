/*
 * Keeps the one slot that holds the editing commands' hooks and passes reading and replacing them
 * through to it.
 */
#include "commands/EditCommandHooks.h"

#include "platform/HookSlot.h"

namespace {

THookSlot<TEditCommandHooks>& Slot() {
  static THookSlot<TEditCommandHooks> slot{"TEditCommandHooks"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

}  // namespace

TEditCommandHooks& EditCommandHooks() { return Slot().Get(); }

TEditCommandHooks* SetEditCommandHooks(TEditCommandHooks* hooks) { return Slot().Install(hooks); }
