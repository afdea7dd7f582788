#include "dialogs/ToolDialogs.h"

#include "commands/FactorySettings.h"
#include "dialogs/FactSettingsForm.h"

void InstallToolDialogs() {
  SetFactorySettingsForm([] { return RunFactSettingsForm(); });
}
