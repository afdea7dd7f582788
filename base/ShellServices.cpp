/*
 * Keeps the one slot that holds the shell's services, created on first use so that callers during
 * static initialisation find it ready.
 */
#include "base/ShellServices.h"

#include "platform/HookSlot.h"

namespace {

THookSlot<TShellServices, TNullShellServices>& Slot() {
  static THookSlot<TShellServices, TNullShellServices> slot{"TShellServices"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

}  // namespace

TShellServices& ShellServices() { return Slot().Get(); }

void SetShellServices(TShellServices* services) { Slot().Install(services); }
