/*
 * Keeps the slot through which the Options dialog reaches the program's services, and the defaults
 * too long for the header.
 */
#include "dialogs/OptionsEditorServices.h"

#include <utility>

#include "base/FontManager.h"
#include "base/ShellServices.h"
#include "document/model/Document.h"
#include "platform/HookSlot.h"

namespace {

// A local static is built on first call, so registration does not depend on initialisation order
// between source files.
THookSlot<TOptionsEditorServices>& Slot() {
  static THookSlot<TOptionsEditorServices> slot{"TOptionsEditorServices"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

}  // namespace

TOptionsEditorServices& OptionsEditorServices() { return Slot().Get(); }

TOptionsEditorServices* SetOptionsEditorServices(TOptionsEditorServices* services) {
  return Slot().Install(services);
}

void TOptionsEditorServices::ApplyTextRendering(int option) {
  // An unchanged choice costs no font rebuild or repaint.
  if (option == FontManager().TextRendering()) return;
  FontManager().SetTextRendering(option);
  ShellServices().RefreshAllDocumentWindows();
}

TImportSourceDocument TOptionsEditorServices::OpenNewDocumentTemplate(bool /*plainText*/) { return {}; }
