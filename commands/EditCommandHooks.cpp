#include "commands/EditCommandHooks.h"

#include "document/model/HookSlot.h"

namespace {

THookSlot<TEditCommandHooks>& Slot() {
  static THookSlot<TEditCommandHooks> slot;
  return slot;
}

}  // namespace

TEditCommandHooks& EditCommandHooks() { return Slot().Get(); }

TEditCommandHooks* SetEditCommandHooks(TEditCommandHooks* hooks) { return Slot().Install(hooks); }
