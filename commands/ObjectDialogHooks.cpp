/*
 * Keeps one pointer to the installed object dialogs in a registered slot, created at first use,
 * and hands it out or replaces it.
 */
#include "commands/ObjectDialogHooks.h"

#include "platform/HookSlot.h"

namespace {

TOptionalHookSlot<TObjectDialogs>& Slot() {
  static TOptionalHookSlot<TObjectDialogs> slot{"TObjectDialogs"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

}  // namespace

TObjectDialogs* ObjectDialogs() { return Slot().Get(); }

TObjectDialogs* SetObjectDialogs(TObjectDialogs* dialogs) { return Slot().Install(dialogs); }
