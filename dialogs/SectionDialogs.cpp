/*
 * Registers the section, note and date dialogs as hooks that the commands call, and remembers that
 * this was done.
 */
#include "dialogs/SectionDialogs.h"

#include "commands/FieldInsertion.h"
#include "commands/NoteCommands.h"
#include "commands/SectionCommands.h"
#include "dialogs/ApplyTemplateForm.h"
#include "dialogs/ColumnsDialog.h"
#include "dialogs/DateTimeDialog.h"
#include "dialogs/FootnoteDialog.h"
#include "dialogs/PageNumberFormatDialog.h"

namespace {
// Set by InstallSectionDialogs and not cleared here afterwards.
bool installed = false;
}  // namespace

bool SectionDialogsInstalled() { return installed; }

void InstallSectionDialogs() {
  installed = true;
  TSectionDialogs dialogs;
  dialogs.columns = ShowColumnsDialog;
  dialogs.pageNumberFormat = RunPageNumberFormatCommand;
  dialogs.applyTemplate = ShowApplyTemplateDialog;
  SetSectionDialogs(std::move(dialogs));
  SetNoteDialog(RunNoteDialog);
  // The hook passes the document by reference while the dialog takes a pointer, hence the lambda.
  SetDateTimeDialog([](TDoc& doc) { return ShowDateTimeDialog(&doc); });
}
