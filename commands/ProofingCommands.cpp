#include "commands/ProofingCommands.h"

#include "document/model/CaretPlacement.h"
#include "document/model/Document.h"
#include "document/model/SelectionFragments.h"
#include "proofing/DocumentSpellcheck.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/StringListEditor.h"
#include "proofing/UserDictionaries.h"

namespace {

void Spellcheck(TSpellcheckManager& manager, TDoc& doc) {
  CheckEditedWord(manager, doc, true);
  (void)manager.CheckDocument(doc, TCheckMode::Interactive);
}

// The word the spelling menu acts on: the pair for a doubled word.
const std::string& WordUnderTest(const TMisspeltWordAtCaretPos& record) {
  return record.doubled ? record.joinedWords : record.word;
}

void IgnoreWordEverywhere(TSpellcheckManager& manager) {
  const TMisspeltWordAtCaretPos& record = manager.WordAtCaret();
  if (record.spellchecker) IgnoreAll(manager, *record.spellchecker, WordUnderTest(record));
}

void ClearIgnoredWords(TSpellcheckManager& manager, TDoc& doc) {
  TSpellchecker* checker = manager.WordAtCaret().spellchecker;
  if (!checker) return;
  TSpellcheckLexicon& ignored = checker->IgnoreAllLexicon();
  while (ignored.WordCount() > 0) (void)ignored.RemoveWord(std::string(ignored.Word(ignored.WordCount() - 1)));
  manager.ResetResults();
  RestartSpellcheck(doc);
}

void AddWordToUserDictionary(TSpellcheckManager& manager, bool edit) {
  const TMisspeltWordAtCaretPos& record = manager.WordAtCaret();
  if (!record.spellchecker || !EnsureUserDictionary(*record.spellchecker)) return;
  if (!edit) {
    (void)AddToUserDictionary(manager, *record.spellchecker, WordUnderTest(record), 0);
    return;
  }
  SetPendingStringListEntry(TLanguageCodePage::ForLanguage(record.language).Decode(WordUnderTest(record)));
  (void)EditDictionary(manager, *record.spellchecker, 0);
}

void SpellcheckFromMisspeltWord(TSpellcheckManager& manager, TDoc& doc) {
  const TTextRange word = manager.WordAtCaret().textRange;
  SelectRange(doc, word.start, word.end, sfReplace);
  manager.SetSingleWordCheck(true);
  manager.ClearWholeDocumentRequest();
  Spellcheck(manager, doc);
  manager.SetSingleWordCheck(false);
  PlaceCaretAt(doc, word.start, TPlaceMode::Place);
  if (manager.WholeDocumentRequested()) {
    manager.ClearWholeDocumentRequest();
    Spellcheck(manager, doc);
  }
}

}  // namespace

bool IsProofingCommand(int32_t id) {
  switch (id) {
    case kCommandSpellcheck:
    case kCommandIgnoreAll:
    case kCommandClearIgnoredWords:
    case kCommandAddToDictionary:
    case kCommandEditDictionary:
    case kCommandSpellcheckDialog: return true;
    default: return false;
  }
}

void ExecuteProofingCommand(TSpellcheckManager& manager, int32_t id, TDoc& doc) {
  switch (id) {
    case kCommandSpellcheck: Spellcheck(manager, doc); break;
    case kCommandIgnoreAll: IgnoreWordEverywhere(manager); break;
    case kCommandClearIgnoredWords: ClearIgnoredWords(manager, doc); break;
    case kCommandAddToDictionary: AddWordToUserDictionary(manager, false); break;
    case kCommandEditDictionary: AddWordToUserDictionary(manager, true); break;
    case kCommandSpellcheckDialog: SpellcheckFromMisspeltWord(manager, doc); break;
    default: break;
  }
}

bool FindMisspeltWordUnderTest(TSpellcheckManager& manager, TDoc& doc) {
  const bool selected = HasSelection(doc);
  if (selected && !HasSingleSelection(doc)) return false;
  const TTextPos at = selected ? doc.Selection().GetRange(0).start : doc.caret;
  manager.CheckWordAtCaret(doc, at);
  const TMisspeltWordAtCaretPos& record = manager.WordAtCaret();
  if (!record.misspelt) return false;
  if (!selected) return true;
  const TTextRange& range = doc.Selection().GetRange(0);
  return SamePos(range.start, record.textRange.start) && SamePos(range.end, record.textRange.end);
}
