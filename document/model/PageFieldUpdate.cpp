/*
 * Lets the model request field updates that other code carries out. Two hooks, each created on
 * first use, hold the installed updaters; the setters swap them and the update functions call
 * them. A missing page updater throws, while a missing preview updater is passed over.
 */
#include "document/model/PageFieldUpdate.h"

#include <stdexcept>
#include <utility>

#include "platform/HookSlot.h"

namespace {
TRequiredHook<void(TDoc&, int32_t, TTextRange)>& Updater() {
  static TRequiredHook<void(TDoc&, int32_t, TTextRange)> updater{"TPageFieldUpdater"};
  return updater;
}
CORVANTA_REGISTER_HOOK_SLOT(Updater);

TRequiredHook<void(TDoc&)>& PreviewUpdater() {
  static TRequiredHook<void(TDoc&)> updater{"TPreviewFieldUpdater"};
  return updater;
}
CORVANTA_REGISTER_HOOK_SLOT(PreviewUpdater);

// The function pointer held by the hook; null when none.
template <typename TPointer, typename THook>
TPointer InstallPointer(THook& hook, TPointer pointer) {
  // A null pointer is installed as an empty function, which leaves the hook without an updater.
  auto previous = hook.Install(pointer != nullptr ? typename THook::TFunction(pointer) : nullptr);
  // The lookup matches only a callable stored as exactly this pointer type; for anything else the
  // caller gets null.
  const TPointer* held = previous.template target<TPointer>();
  return held != nullptr ? *held : nullptr;
}
}  // namespace

void UpdateFieldsForPage(TDoc& doc, int32_t pageIndex, TTextRange range) {
  if (!Updater()) throw std::logic_error("header and footer fields are updated only after InstallFieldUpdateOperation");
  Updater()(doc, pageIndex, range);
}

TPageFieldUpdater SetPageFieldUpdater(TPageFieldUpdater updater) { return InstallPointer(Updater(), updater); }

void UpdateFieldsForPrintPreview(TDoc& doc) {
  if (PreviewUpdater()) PreviewUpdater()(doc);
}

TPreviewFieldUpdater SetPreviewFieldUpdater(TPreviewFieldUpdater updater) {
  return InstallPointer(PreviewUpdater(), updater);
}
