#include "commands/ViewCommandHooks.h"

#include "document/model/HookSlot.h"

namespace {

THookSlot<TViewCommandHooks>& Slot() {
  static THookSlot<TViewCommandHooks> slot;
  return slot;
}

}  // namespace

TViewCommandHooks& ViewCommandHooks() { return Slot().Get(); }

TViewCommandHooks* SetViewCommandHooks(TViewCommandHooks* hooks) { return Slot().Install(hooks); }
