/*
 * Keeps the installed paragraph dialogs in one static slot, created on first use and shared by the
 * getter, setter and hook registration.
 */
#include "commands/ParagraphDialogHooks.h"

#include "platform/HookSlot.h"

namespace {

TOptionalHookSlot<TParagraphDialogs>& Slot() {
  static TOptionalHookSlot<TParagraphDialogs> slot{"TParagraphDialogs"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

}  // namespace

TParagraphDialogs* ParagraphDialogs() { return Slot().Get(); }

TParagraphDialogs* SetParagraphDialogs(TParagraphDialogs* dialogs) { return Slot().Install(dialogs); }
