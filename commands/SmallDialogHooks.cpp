/*
 * Keeps the one program-wide set of dialog hooks; installing replaces the whole set, not single
 * hooks.
 */
#include "commands/SmallDialogHooks.h"

#include <utility>

#include "platform/HookSlot.h"

namespace {

TSmallDialogs& Dialogs() {
  static TSmallDialogs dialogs;
  return dialogs;
}
CORVANTA_REGISTER_HOOK_SLOT(Dialogs);

}  // namespace

void SetSmallDialogs(TSmallDialogs dialogs) { Dialogs() = std::move(dialogs); }

const TSmallDialogs& SmallDialogs() { return Dialogs(); }
