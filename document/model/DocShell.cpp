#include "document/model/DocShell.h"

#include "document/model/HookSlot.h"

bool AnyDocumentChanged = false;
bool SectionFormattingChanged = false;

namespace {
THookSlot<TDocShellHooks>& Slot() {
  static THookSlot<TDocShellHooks> slot;
  return slot;
}
}  // namespace

TDocShellHooks& DocShell() { return Slot().Get(); }

TDocShellHooks* SetDocShellHooks(TDocShellHooks* hooks) { return Slot().Install(hooks); }
