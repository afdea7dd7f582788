#include "dialogs/SectionDialogs.h"

#include "commands/SectionCommands.h"
#include "dialogs/ColumnsDialog.h"
#include "dialogs/PageNumberFormatDialog.h"

void InstallSectionDialogs() {
  SetSectionDialogs({.columns = ShowColumnsDialog, .pageNumberFormat = RunPageNumberFormatCommand});
}
