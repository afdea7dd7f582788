/*
 * Runs the spelling, word completion and thesaurus commands. The commands on a misspelt word share
 * the manager's record of the word at the caret, so that record has to be current before they run.
 * ExecuteProofingCommand first handles the commands that need no document, then the rest. Showing
 * the next misspelling takes two stages: the command only sets a flag, and a later call of
 * ContinueShowNextMisspelling searches the document and may set the flag again. As-you-type
 * checking and word completion are tied through two bits of the edit flags.
 */
#include "commands/ProofingCommands.h"

#include <algorithm>

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/DeleteCommands.h"
#include "commands/HotKeys.h"
#include "commands/ThesaurusCommand.h"
#include "proofing/ThesaurusDialog.h"
#include "commands/WordCompletionCommands.h"
#include "document/model/CaretPlacement.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/SelectionFragments.h"
#include "platform/ui/Popups.h"
#include "proofing/AutocorrectOptionsForm.h"
#include "proofing/DocumentSpellcheck.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/OverusedWordsWindowModel.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"
#include "commands/OptionsDialogHooks.h"
#include "proofing/StringListEditor.h"
#include "proofing/UserDictionaries.h"

namespace {

constexpr uint32_t kMisspeltMark = 255;

constexpr const char* kMsgDisableSpellcheckAsYouType =
    "Spellcheck-As-You-Type is required by the Corvanta Davaz Uvez feature (Tools | Davaz Uvez). Disabling "
    "Spellcheck-As-You-Type will also disable Davaz Uvez.\r\rDo you still want to disable Spellcheck-As-You-Type?";
constexpr const char* kMsgEnableWordCompletionToo =
    "Spellcheck-As-You-Type is now enabled. Would you like to also enable the Corvanta Davaz Uvez feature (Tools | "
    "Davaz Uvez)?";
constexpr int kOptMsgDisableSpellcheckAsYouType = 33;
constexpr int kOptMsgEnableWordCompletionToo = 34;

bool g_showNextMisspellingRequested = false;

bool SpellcheckAsYouTypeOn() { return (GeneralOptions().spellCheckFlags & spellcheck_flags::kCheckAsYouType) != 0; }

void Spellcheck(TSpellcheckManager& manager, TDoc& doc) {
  CheckEditedWord(manager, doc, true);
  (void)manager.CheckDocument(doc, TCheckMode::Interactive);
}

// The word the spelling menu acts on: the pair for a doubled word.
const std::string& WordUnderTest(const TMisspeltWordAtCaretPos& record) {
  return record.doubled ? record.joinedWords : record.word;
}

// Without a checker for the word nothing is ignored; a doubled word is ignored as the pair, not as
// its single word.
void IgnoreWordEverywhere(TSpellcheckManager& manager) {
  const TMisspeltWordAtCaretPos& record = manager.WordAtCaret();
  if (record.spellchecker) IgnoreAll(manager, *record.spellchecker, WordUnderTest(record));
}

void ClearIgnoredWords(TSpellcheckManager& manager, TDoc& doc) {
  TSpellchecker* checker = manager.WordAtCaret().spellchecker;
  if (!checker) return;
  // Words are taken from the end until the count reaches zero. Results found with the old list no
  // longer hold, so they are reset and the check starts again afterwards.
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
  // The entry has to be pending before the editor opens. It is decoded with the language's code
  // page, whereas the direct addition above passes the word as the record holds it.
  SetPendingStringListEntry(TLanguageCodePage::ForLanguage(record.language).Decode(WordUnderTest(record)));
  (void)EditDictionary(manager, *record.spellchecker, 0);
}

// Takes the single word even when the record is a doubled pair, and needs no checker.
void AddWordToAutoCorrect(TSpellcheckManager& manager) {
  const TMisspeltWordAtCaretPos& record = manager.WordAtCaret();
  (void)ShowAutocorrectOptions(record.language, TLanguageCodePage::ForLanguage(record.language).Decode(record.word));
}

void SpellcheckFromMisspeltWord(TSpellcheckManager& manager, TDoc& doc) {
  // A copy, not a reference: the checks below may replace the manager's record, and the start is
  // still needed to put the caret back.
  const TTextRange word = manager.WordAtCaret().textRange;
  SelectRange(doc, word.start, word.end, sfReplace);
  manager.SetSingleWordCheck(true);
  // Cleared first, so that only a request made during the single-word check leads to the second
  // run below.
  manager.ClearWholeDocumentRequest();
  Spellcheck(manager, doc);
  // Single-word mode has to end before that second run, which is meant for the whole document.
  manager.SetSingleWordCheck(false);
  PlaceCaretAt(doc, word.start, TPlaceMode::Place);
  if (manager.WholeDocumentRequested()) {
    manager.ClearWholeDocumentRequest();
    Spellcheck(manager, doc);
  }
}


void ToggleSpellcheckAsYouType(TSpellcheckManager& manager) {
  // A reference into the stored options, so the two helpers below change the word completion bits
  // in place.
  uint32_t& edit = EditOptions().flags;
  if (SpellcheckAsYouTypeOn() && !MayDisableSpellcheckAsYouType(edit)) return;
  SetSpellcheckAsYouType(manager, !SpellcheckAsYouTypeOn());
  if (SpellcheckAsYouTypeOn()) OfferWordCompletionWithSpellcheck(edit);
}

void ToggleUnderlineMisspellings() {
  GeneralOptions().spellCheckFlags ^= spellcheck_flags::kUnderlineMisspellings;
  ShellServices().RefreshAllDocumentWindows();
}

// The doubled word alone (the pair's second word) goes, as the Delete command takes a selection.
void DeleteDoubledWord(TSpellcheckManager& manager, TDoc& doc) {
  const TMisspeltWordAtCaretPos& record = manager.WordAtCaret();
  if (!record.doubled || record.wordRange.length == 0) return;
  // With first 12 and length 3 the selection runs from position 12 to 15, which is three
  // characters.
  const TWordRange& word = record.wordRange;
  SelectRange(doc, TextPosAt(word.paragraph, word.first), TextPosAt(word.paragraph, word.first + word.length),
              sfReplace);
  DeleteSelection(doc, TDeleteKey::No);
}

void RequestShowNextMisspelling() {
  // A request still pending is enough; a second one would only close menus and register the keys
  // again.
  if (g_showNextMisspellingRequested) return;
  // The request is carried out in the document, which an open menu would keep from the keys.
  platform::ui::CloseOpenMenus();
  g_showNextMisspellingRequested = true;
  THotKeyManager& keys = HotKeyManager();
  keys.UnregisterGlobalHotKeys();
  keys.RegisterGlobalHotKeys(GlobalHotKeyCommands());
}

}  // namespace

bool MayDisableSpellcheckAsYouType(uint32_t& editFlags) {
  if (!(editFlags & kEditFlagWordCompletion)) return true;
  if (ShowOptionalMessage(kMsgDisableSpellcheckAsYouType, TMessageKind::Confirmation,
                          kOptMsgDisableSpellcheckAsYouType) != kResultYes)
    return false;
  // The second bit remembers that completion went off along with spell checking, which is what
  // OfferWordCompletionWithSpellcheck looks for later.
  editFlags = (editFlags & ~kEditFlagWordCompletion) | kEditFlagWordCompletionOffWithSpellcheck;
  return true;
}

void OfferWordCompletionWithSpellcheck(uint32_t& editFlags) {
  // Asks only if completion is off and the remembered bit is set; completion that is off without
  // that bit is not offered. On an answer other than Yes both bits stay as they are, so the offer
  // returns the next time checking comes on.
  if ((editFlags & kEditFlagWordCompletion) || !(editFlags & kEditFlagWordCompletionOffWithSpellcheck)) return;
  if (ShowOptionalMessage(kMsgEnableWordCompletionToo, TMessageKind::Confirmation, kOptMsgEnableWordCompletionToo) ==
      kResultYes)
    editFlags = (editFlags | kEditFlagWordCompletion) & ~kEditFlagWordCompletionOffWithSpellcheck;
}

bool IsProofingCommand(int32_t id) {
  switch (id) {
    case kCommandSpellcheck:
    case kCommandIgnoreAll:
    case kCommandClearIgnoredWords:
    case kCommandAddToDictionary:
    case kCommandEditDictionary:
    case kCommandAddToAutoCorrect:
    case kCommandSpellcheckDialog:
    case kCommandSpellcheckAsYouType:
    case kCommandUnderlineMisspellings:
    case kCommandSpellingOptions:
    case kCommandDeleteDoubledWord:
    case kCommandShowNextMisspelling:
    case kCommandWordCompletionList:
    case kCommandAddToWordCompletion:
    case kCommandThesaurus:
    case kCommandOverusedWords: return true;
    default: return false;
  }
}

bool OpensUnbuiltProofingWindow(int32_t id) {
  // The answer depends on what is installed at the time of the call; ids other than these three
  // give false.
  if (id == kCommandOverusedWords) return !OverusedWordsWindowInstalled();
  if (id == kCommandSpellingOptions) return !OptionsDialogInstalled();
  return id == kCommandThesaurus && !ThesaurusFormInstalled();
}

void ExecuteProofingCommand(TSpellcheckManager& manager, int32_t id, TDoc* doc) {
  // These commands work without a document and return here, so the null check below concerns only
  // the rest.
  switch (id) {
    case kCommandSpellcheckAsYouType: ToggleSpellcheckAsYouType(manager); return;
    case kCommandUnderlineMisspellings: ToggleUnderlineMisspellings(); return;
    case kCommandSpellingOptions: OpenOptionsDialog(kOptionsSpellcheckPage); return;
    case kCommandShowNextMisspelling: RequestShowNextMisspelling(); return;
    case kCommandOverusedWords: ShowOverusedWordsWindow(); return;
    default: break;
  }
  if (!doc) return;
  switch (id) {
    case kCommandSpellcheck: Spellcheck(manager, *doc); break;
    case kCommandIgnoreAll: IgnoreWordEverywhere(manager); break;
    case kCommandClearIgnoredWords: ClearIgnoredWords(manager, *doc); break;
    case kCommandAddToDictionary: AddWordToUserDictionary(manager, false); break;
    case kCommandEditDictionary: AddWordToUserDictionary(manager, true); break;
    case kCommandAddToAutoCorrect: AddWordToAutoCorrect(manager); break;
    case kCommandSpellcheckDialog: SpellcheckFromMisspeltWord(manager, *doc); break;
    case kCommandDeleteDoubledWord: DeleteDoubledWord(manager, *doc); break;
    case kCommandWordCompletionList: EditWordCompletionList(manager, *doc); break;
    case kCommandAddToWordCompletion: AddSelectionToWordCompletion(manager, *doc); break;
    case kCommandThesaurus: ShowThesaurusForSelection(manager, *doc); break;
    default: break;
  }
}

bool FindMisspeltWordUnderTest(TSpellcheckManager& manager, TDoc& doc) {
  const bool selected = HasSelection(doc);
  // Several separate selections cannot be one word; the manager's record is left untouched then.
  if (selected && !HasSingleSelection(doc)) return false;
  const TTextPos at = selected ? doc.Selection().GetRange(0).start : doc.caret;
  manager.CheckWordAtCaret(doc, at);
  const TMisspeltWordAtCaretPos& record = manager.WordAtCaret();
  if (!record.misspelt) return false;
  if (!selected) return true;
  // The check looked only at the word where the selection starts, so both ends are compared: a
  // selection that covers part of the word or runs beyond it fails.
  const TTextRange& range = doc.Selection().GetRange(0);
  return SamePos(range.start, record.textRange.start) && SamePos(range.end, record.textRange.end);
}

bool ShowNextMisspellingRequested() { return g_showNextMisspellingRequested; }
void SetShowNextMisspellingRequest(bool on) { g_showNextMisspellingRequested = on; }

bool ContinueShowNextMisspelling(TSpellcheckManager& manager, TDoc& doc) {
  CheckEditedWord(manager, doc, true);
  for (int32_t p = doc.caret.paragraph; p < doc.ParCount(); ++p) {
    TPar& par = doc.Par(p);
    if (!par.SpellData()) continue;
    // Marks left by checkers that have since changed are reset first, so the search does not stop
    // at an outdated one.
    ResetSpellMarksIfCheckersChanged(par);
    const int32_t from = p == doc.caret.paragraph ? doc.caret.character : 0;
    const TSpellMark* next = nullptr;
    for (const TSpellMark& mark : par.Spell().marks) {
      // The end decides, not the start: with the caret at 10, a mark from 4 to 10 is passed over,
      // while one from 8 to 12 still counts.
      if (mark.value != kMisspeltMark || static_cast<int32_t>(mark.key2) <= from) continue;
      // The marks are not taken to be in order, so the smallest start wins.
      if (!next || mark.key < next->key) next = &mark;
    }
    if (!next) continue;
    const TTextPos start = TextPosAt(p, static_cast<int32_t>(next->key));
    SelectRange(doc, start, TextPosAt(p, static_cast<int32_t>(next->key2)), sfReplace);
    manager.CheckWordAtCaret(doc, start);
    return true;
  }
  if (doc.spellState.state == TSpellState::Running) g_showNextMisspellingRequested = true;
  return false;
}
