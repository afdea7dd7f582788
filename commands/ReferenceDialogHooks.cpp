/*
 * Keeps one shared set of dialogs in a function-local static, created on first use and replaced as
 * a whole.
 */
#include "commands/ReferenceDialogHooks.h"

#include "platform/HookSlot.h"

namespace {

TReferenceDialogs& Installed() {
  static TReferenceDialogs dialogs;
  return dialogs;
}
CORVANTA_REGISTER_HOOK_SLOT(Installed);

}  // namespace

void SetReferenceDialogs(TReferenceDialogs dialogs) { Installed() = std::move(dialogs); }

const TReferenceDialogs& ReferenceDialogs() { return Installed(); }
