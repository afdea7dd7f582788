/*
 * Owns the slot for the hooks as a function-local static, built on first use, and defines the two
 * change markers shared with the Control Board.
 */
#include "document/model/ControlBoardHooks.h"

#include "platform/HookSlot.h"

uint32_t ControlBoardChangeStamp = 0;
bool ListLabelsChanged = false;

namespace {
THookSlot<TControlBoardHooks, TNullControlBoardHooks>& Slot() {
  static THookSlot<TControlBoardHooks, TNullControlBoardHooks> slot{"TControlBoardHooks"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);
}  // namespace

TControlBoardHooks& ControlBoard() { return Slot().Get(); }

TControlBoardHooks* SetControlBoardHooks(TControlBoardHooks* hooks) { return Slot().Install(hooks); }
