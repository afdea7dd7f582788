/*
 * Fills one table with the functions that open the reference dialogs and hands it over whole, for
 * the commands to call.
 */
#include "dialogs/ReferenceDialogs.h"

#include "commands/ReferenceDialogHooks.h"
#include "dialogs/FieldForm.h"
#include "dialogs/IndexForms.h"
#include "dialogs/TocForms.h"

void InstallReferenceDialogs() {
  TReferenceDialogs dialogs;
  dialogs.field = ShowFieldDialog;
  dialogs.tableOfContents = ShowTocDialog;
  dialogs.index = ShowIndexDialog;
  dialogs.scaleFont = ShowScaleFontForm;
  SetReferenceDialogs(std::move(dialogs));
}
