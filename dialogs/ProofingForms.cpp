#include "dialogs/ProofingForms.h"

#include "dialogs/AdjustWordCaseForm.h"
#include "dialogs/OverusedWordsForm.h"
#include "dialogs/SpellcheckForm.h"
#include "dialogs/StringListEditForm.h"
#include "proofing/SpellcheckDialogModel.h"
#include "proofing/StringListEditor.h"
#include "proofing/UserDictionaries.h"

void InstallProofingForms() {
  SetSpellcheckForm([](TSpellcheckDialogModel& model) { RunSpellcheckForm(model); });
  SetStringListForm([](TStringListEditModel& model) { return RunStringListEditForm(model); });
  InstallOverusedWordsWindow();
  SetWordCaseForm([](const TWordCapitalization& forms, int languageId) { return RunAdjustWordCaseForm(forms, languageId); });
}
