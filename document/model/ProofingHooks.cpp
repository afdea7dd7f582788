#include "document/model/ProofingHooks.h"

#include "document/model/HookSlot.h"

namespace {
THookSlot<TProofingHooks>& Slot() {
  static THookSlot<TProofingHooks> slot;
  return slot;
}
}  // namespace

TProofingHooks& Proofing() { return Slot().Get(); }

TProofingHooks* SetProofingHooks(TProofingHooks* hooks) { return Slot().Install(hooks); }
