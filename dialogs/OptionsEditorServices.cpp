#include "dialogs/OptionsEditorServices.h"

#include <utility>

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
