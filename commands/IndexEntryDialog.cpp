/*
 * Keeps the installed index-entry dialog in one function-local slot, created on first use. Showing
 * the dialog forwards the call to it, or answers as cancelled while the slot is empty.
 */
#include "commands/IndexEntryDialog.h"

#include <utility>

#include "platform/HookSlot.h"

namespace {

TRequiredHookFor<TIndexEntryDialog>& Installed() {
  static TRequiredHookFor<TIndexEntryDialog> dialog{"TIndexEntryDialog"};
  return dialog;
}
CORVANTA_REGISTER_HOOK_SLOT(Installed);

}  // namespace

void SetIndexEntryDialog(TIndexEntryDialog dialog) { Installed() = std::move(dialog); }

bool IndexEntryDialogInstalled() { return static_cast<bool>(Installed()); }

int ShowIndexEntryDialog(TDoc& doc, std::u16string& code, TIndexEntryMode mode) {
  return Installed() ? Installed()(doc, code, mode) : kIndexEntryCancelled;
}
