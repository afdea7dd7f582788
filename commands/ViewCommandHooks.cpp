/*
 * Keeps the installed view hooks in a function-local slot, which is therefore built by its first
 * use, whichever caller comes first.
 */
#include "commands/ViewCommandHooks.h"

#include "platform/HookSlot.h"

namespace {

THookSlot<TViewCommandHooks>& Slot() {
  static THookSlot<TViewCommandHooks> slot{"TViewCommandHooks"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

}  // namespace

TViewCommandHooks& ViewCommandHooks() { return Slot().Get(); }

TViewCommandHooks* SetViewCommandHooks(TViewCommandHooks* hooks) { return Slot().Install(hooks); }
