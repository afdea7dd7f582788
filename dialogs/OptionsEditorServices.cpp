#include "dialogs/OptionsEditorServices.h"

#include <utility>

namespace {

TOptionsEditorServices* g_installed = nullptr;
TSpellcheckersDialogSeam g_spellcheckers;

}  // namespace

TOptionsEditorServices& OptionsEditorServices() {
  static TOptionsEditorServices defaults;
  return g_installed ? *g_installed : defaults;
}

TOptionsEditorServices* SetOptionsEditorServices(TOptionsEditorServices* services) {
  return std::exchange(g_installed, services);
}

void SetSpellcheckersDialogSeam(TSpellcheckersDialogSeam seam) { g_spellcheckers = std::move(seam); }

const TSpellcheckersDialogSeam& SpellcheckersDialogSeam() { return g_spellcheckers; }
