/*
 * Holds the program-wide hook table and view options, each built on first call.
 */
#include "editor/DocFormHooks.h"

#include "platform/HookSlot.h"

TDocFormHooks& DocFormHooks() {
  static TDocFormHooks hooks;
  return hooks;
}
CORVANTA_REGISTER_HOOK_SLOT(DocFormHooks);

TDocFormOptions& DocFormOptions() {
  static TDocFormOptions options;
  return options;
}
