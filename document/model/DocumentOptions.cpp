/*
 * Hands out the shared options record and sets its two justification switches from a flag word; a
 * clear bit turns its switch off.
 */
#include "document/model/DocumentOptions.h"

#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"

TDocumentOptions& DocumentOptions() { return OptionRecords().Get<TDocumentOptions>(); }

void ApplyJustificationFlags(uint32_t generalFlagsDOn) {
  TDocumentOptions& options = DocumentOptions();
  options.justifyNonBreakingSpaces = (generalFlagsDOn & kGeneralOnJustifyNonBreakingSpaces) != 0;
  options.justifyLineBreakLines = (generalFlagsDOn & kGeneralOnJustifyLineBreakLines) != 0;
}
