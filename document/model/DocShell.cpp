/*
 * Keeps the one set of shell hooks documents call through, neutral until the program installs its
 * own, and defines the two program-wide signs of change.
 */
#include "document/model/DocShell.h"

#include "platform/HookSlot.h"

bool AnyDocumentChanged = false;
bool SectionFormattingChanged = false;

namespace {
THookSlot<TDocShellHooks, TNullDocShellHooks>& Slot() {
  static THookSlot<TDocShellHooks, TNullDocShellHooks> slot{"TDocShellHooks"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);
}  // namespace

TDocShellHooks& DocShell() { return Slot().Get(); }

TDocShellHooks* SetDocShellHooks(TDocShellHooks* hooks) { return Slot().Install(hooks); }
