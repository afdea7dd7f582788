/*
 * Gives access to the installed proofing hooks through one process-wide slot, which both public
 * functions share, so a replacement takes effect at the next call of Proofing.
 */
#include "document/model/ProofingHooks.h"

#include <algorithm>
#include <climits>
#include <string>

#include "base/ContentToken.h"
#include "document/model/Document.h"
#include "platform/HookSlot.h"
#include "document/model/Paragraph.h"

namespace {
THookSlot<TProofingHooks>& Slot() {
  static THookSlot<TProofingHooks> slot{"TProofingHooks"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);
}  // namespace

TProofingHooks& Proofing() { return Slot().Get(); }

TProofingHooks* SetProofingHooks(TProofingHooks* hooks) { return Slot().Install(hooks); }
