/*
 * Registers the dialog runners as callbacks with the command code, and calls the document
 * properties form's own installer.
 */
#include "dialogs/ToolDialogs.h"

#include "commands/FactorySettings.h"
#include "commands/ViewCommands.h"
#include "dialogs/DocPropertiesForm.h"
#include "dialogs/FactSettingsForm.h"
#include "dialogs/SpotlightForm.h"

void InstallToolDialogs() {
  SetFactorySettingsForm([] { return RunFactSettingsForm(); });
  InstallDocPropertiesDialog();
  SetSpotlightSettingsDialog(ShowSpotlightSettings);
}
