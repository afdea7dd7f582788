/*
 * Hands proofing the functions that open its dialogs, so that it reaches each window through a
 * hook. The string-list and capitalisation hooks pass the form's answer back, while the spelling
 * hook returns nothing.
 */
#include "dialogs/ProofingForms.h"

#include "dialogs/AdjustWordCaseForm.h"
#include "dialogs/OverusedWordsForm.h"
#include "dialogs/SpellcheckForm.h"
#include "dialogs/StringListEditForm.h"
#include "dialogs/ThesForm.h"
#include "proofing/SpellcheckDialogModel.h"
#include "proofing/StringListEditor.h"
#include "proofing/UserDictionaries.h"

void InstallProofingForms() {
  SetSpellcheckForm([](TSpellcheckDialogModel& model) { RunSpellcheckForm(model); });
  SetStringListForm([](TStringListEditModel& model) { return RunStringListEditForm(model); });
  InstallOverusedWordsWindow();
  InstallThesaurusForm();
  SetWordCaseForm([](const TWordCapitalization& forms, int languageId) { return RunAdjustWordCaseForm(forms, languageId); });
}
