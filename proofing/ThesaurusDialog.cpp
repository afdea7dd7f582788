/*
 * Leads from a word to its replacement through a chain of checks, each of which ends the request
 * with no result: a supported language, a thesaurus in memory or on disk, an installed window and
 * a word chosen there. The window itself is a hook that other code sets through SetThesaurusForm.
 */
#include "proofing/ThesaurusDialog.h"

#include <filesystem>

#include "base/LangManager.h"
#include "base/MessageBox.h"
#include "base/TextFormat.h"
#include "platform/HookSlot.h"
#include "proofing/ProofingModules.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/ThesData.h"

namespace {

TRequiredHookFor<TThesaurusForm>& InstalledForm() {
  static TRequiredHookFor<TThesaurusForm> form{"TThesaurusForm"};
  return form;
}
CORVANTA_REGISTER_HOOK_SLOT(InstalledForm);

}  // namespace

void SetThesaurusForm(TThesaurusForm form) { InstalledForm() = std::move(form); }

bool ThesaurusFormInstalled() { return static_cast<bool>(InstalledForm()); }

std::optional<std::u16string> ShowThesaurusDialog(TSpellcheckManager& manager, const std::u16string& word, int languageId) {
  if (!ThesaurusLanguageSupported(languageId)) {
    ShowWarningFmt("Sorry, but the thesaurus tool is not yet available for language %s.", GetLanguageName(languageId));
    return std::nullopt;
  }
  const std::filesystem::path path = GetThesaurusPath(manager, languageId);
  std::error_code error;
  // A thesaurus already in memory is used even if its file has gone. With the error code, a failed
  // check counts as a missing file instead of throwing.
  if (path.empty() || (!ThesaurusLoaded(path) && !std::filesystem::exists(path, error))) {
    ProofingOfferQueue().Requeue(languageId);
    // A setup queued here runs when the program ends; nothing is offered again meanwhile.
    (void)ProofingOfferQueue().OfferProofingModuleDownload();
    return std::nullopt;
  }
  const TThesData& data = LoadedThesaurus(path);
  if (!InstalledForm()) return std::nullopt;
  const std::optional<std::u16string> chosen = InstalledForm()(data, word, languageId);
  if (!chosen) return std::nullopt;
  return TrimBlanks(*chosen);
}
