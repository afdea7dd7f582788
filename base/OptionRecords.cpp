/*
 * Keeps the option records in use behind one hook slot, and numbers record types from a single
 * counter that only goes up.
 */
#include "base/OptionRecords.h"

#include "platform/HookSlot.h"

namespace {

THookSlot<TOptionRecords>& Slot() {
  static THookSlot<TOptionRecords> slot{"TOptionRecords"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

}  // namespace

size_t TOptionRecords::NextSlot() {
  static size_t next = 0;
  return next++;
}

TOptionRecords& OptionRecords() { return Slot().Get(); }

TOptionRecords* SetOptionRecords(TOptionRecords* records) { return Slot().Install(records); }
