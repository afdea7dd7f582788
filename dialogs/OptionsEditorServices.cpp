#include "dialogs/OptionsEditorServices.h"

#include <utility>

#include "base/FontManager.h"
#include "base/ShellServices.h"
#include "document/model/Document.h"

namespace {

TOptionsEditorServices* g_installed = nullptr;

}  // namespace

TOptionsEditorServices& OptionsEditorServices() {
  static TOptionsEditorServices defaults;
  return g_installed ? *g_installed : defaults;
}

TOptionsEditorServices* SetOptionsEditorServices(TOptionsEditorServices* services) {
  return std::exchange(g_installed, services);
}

void TOptionsEditorServices::ApplyTextRendering(int option) {
  if (option == FontManager().TextRendering()) return;
  FontManager().SetTextRendering(option);
  ShellServices().RefreshAllDocumentWindows();
}

TImportSourceDocument TOptionsEditorServices::OpenNewDocumentTemplate(bool /*plainText*/) { return {}; }
