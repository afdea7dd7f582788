/*
 * Keeps one slot, built on first use, through which callers reach the installed hooks or the
 * do-nothing defaults.
 */
#include "commands/TableCommandHooks.h"

#include "platform/HookSlot.h"

namespace {

THookSlot<TTableCommandHooks, TNullTableCommandHooks>& Slot() {
  static THookSlot<TTableCommandHooks, TNullTableCommandHooks> slot{"TTableCommandHooks"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

}  // namespace

TTableCommandHooks& TableCommandHooks() { return Slot().Get(); }

TTableCommandHooks* SetTableCommandHooks(TTableCommandHooks* hooks) { return Slot().Install(hooks); }
