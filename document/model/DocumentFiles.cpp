/*
 * Gives document code its access to the installed file readers and writers through one hook slot;
 * the base class itself answers every load and write with NotAvailable.
 */
#include "document/model/DocumentFiles.h"

#include "platform/HookSlot.h"

void InitOpeningOptionsFromMemory(TDocOpeningOptions& options, const uint8_t* data, int32_t length) {
  // The whole record is reset first, so anything set earlier, such as pasteTarget, is lost;
  // callers fill it in afterwards.
  options = TDocOpeningOptions{};
  options.source = TDocSource::Memory;
  options.format = TDocFormat::Rtf;  // code 0 from memory: detected from the content
  options.data = data;
  options.length = length;
}

TDocFileResult TDocumentFiles::Load(TDoc&, TDocOpeningOptions&) { return {TDocFileError::NotAvailable, {}}; }

TDocFileResult TDocumentFiles::WriteToFile(TDoc&, const TDocSavingOptions&) { return {TDocFileError::NotAvailable, {}}; }

namespace {
THookSlot<TDocumentFiles>& Slot() {
  static THookSlot<TDocumentFiles> slot{"TDocumentFiles"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);
}  // namespace

TDocumentFiles& DocumentFiles() { return Slot().Get(); }

TDocumentFiles* SetDocumentFiles(TDocumentFiles* files) { return Slot().Install(files); }
