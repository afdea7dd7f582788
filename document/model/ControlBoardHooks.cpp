#include "document/model/ControlBoardHooks.h"

#include "document/model/HookSlot.h"

uint32_t ControlBoardChangeStamp = 0;
bool ListLabelsChanged = false;

namespace {
THookSlot<TControlBoardHooks>& Slot() {
  static THookSlot<TControlBoardHooks> slot;
  return slot;
}
}  // namespace

TControlBoardHooks& ControlBoard() { return Slot().Get(); }

TControlBoardHooks* SetControlBoardHooks(TControlBoardHooks* hooks) { return Slot().Install(hooks); }
