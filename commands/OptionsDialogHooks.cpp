/*
 * Keeps the installed Options dialog handler in a static created at first use, which registration
 * and the functions below share, and calls it with the requested page.
 */
#include "commands/OptionsDialogHooks.h"

#include <utility>

#include "platform/HookSlot.h"

namespace {

TRequiredHookFor<TOptionsDialogHandler>& Handler() {
  static TRequiredHookFor<TOptionsDialogHandler> handler{"TOptionsDialogHandler"};
  return handler;
}
CORVANTA_REGISTER_HOOK_SLOT(Handler);

}  // namespace

void SetOptionsDialogHandler(TOptionsDialogHandler handler) { Handler() = std::move(handler); }

bool OptionsDialogInstalled() { return static_cast<bool>(Handler()); }

void OpenOptionsDialog(int page) {
  if (Handler()) Handler()(page);
}
