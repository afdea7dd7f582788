/*
 * Ties the background check to typing through doc.spellState. MarkWordInProgress notes the word at
 * the caret as pending, which makes the checker pass it over. CheckEditedWord later judges that
 * word by a range check and then calls RestartSpellcheck, which only resets flags and position and
 * leaves the checking to later CheckDocument calls. Marks found are announced through
 * marksNeedRepaint, which RepaintSpellMarks clears before repainting.
 */
#include "proofing/DocumentSpellcheck.h"

#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/SelectionQueries.h"
#include "platform/TickClock.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"

namespace {

void RepaintWindow(TDoc& doc) {
  if (TDocWindow* window = doc.Window()) window->RepaintAll();
}

// Word completion learns the phrase a word just typed (and found right) ends.
void LearnTypedPhrases(TSpellcheckManager& manager, TDoc& doc, const TTextSpan& word) {
  int language = 0;
  const TWordRange range = manager.FindWordToCheck(doc, TextPosAt(word.paragraph, word.first), language);
  if (range.length == 0 || range.excluded || !manager.HasLanguage(language)) return;
  if (TSpellchecker* checker = manager.GetSpellchecker(language, false); checker && checker->IsOpen())
    LearnTypedWord(doc, range, *checker, language);
}

}  // namespace

bool ChecksInBackground(const TDoc& doc) { return doc.Window() != nullptr; }

void RestartSpellcheck(TDoc& doc) {
  if (!ChecksInBackground(doc)) return;
  TDocSpellState& state = doc.spellState;
  state.hasMisspellings = false;
  state.hasUnchecked = false;
  // Tested before the next line overwrites the state: only a first start asks for a repaint here.
  if (state.state == TSpellState::NotStarted) state.marksNeedRepaint = true;
  state.state = TSpellState::Running;
  state.position = TextPosAt(SearchRange(doc).start.paragraph, 0);
  // A typed character restarts the check too; the word it extends stays pending.
  if (!doc.Flags().Test(TDocFlag::Typing)) state.wordInProgress = false;
  ShellServices().InvalidateUserInterface();
}

void RepaintSpellMarks(TDoc& doc) {
  if (doc.spellState.state == TSpellState::NotStarted) return;
  doc.spellState.marksNeedRepaint = false;
  RepaintWindow(doc);
}

void MarkWordInProgress(TSpellcheckManager& manager, TDoc& doc, bool repaint) {
  if (!(OptionRecords().Get<TGeneralOptions>().spellCheckFlags & spellcheck_flags::kCheckAsYouType)) return;
  TDocSpellState& state = doc.spellState;
  int language = 0;
  const TWordRange word = manager.FindWordToCheck(doc, doc.caret, language);
  // An empty word is stored too, but wordInProgress is then false and the span is not used.
  state.pendingWord = {word.paragraph, word.first, word.length};
  state.wordInProgress = word.length > 0;
  if (state.wordInProgress && repaint) RepaintWindow(doc);
  state.lastTypingTick = platform::TickCount();
}

void CheckEditedWord(TSpellcheckManager& manager, TDoc& doc, bool repaint) {
  TDocSpellState& state = doc.spellState;
  const TTextSpan word = state.pendingWord;
  // The paragraph may have gone since the word was noted, hence the bounds test before the text is
  // touched.
  if (state.wordInProgress && word.paragraph < doc.ParCount() && !IsParDimmed(doc, word.paragraph)) {
    state.wordInProgress = false;
    // While typingCheck is set, CheckStretch judges the word again even if its marks are current,
    // and CheckWord lets completion learn it. It must be off again before the background check
    // resumes, or that would take over no earlier results.
    state.typingCheck = true;
    const TTextRange range{TextPosAt(word.paragraph, word.first), TextPosAt(word.paragraph, word.first + word.length)};
    // The background pass paints what the word got, as it paints what it finds itself.
    if (manager.CheckDocument(doc, TCheckMode::Range, &range) > 0) {
      state.marksNeedRepaint = true;
    } else {
      LearnTypedPhrases(manager, doc, word);
    }
    state.typingCheck = false;
    if (repaint) RepaintWindow(doc);
  }
  RestartSpellcheck(doc);
}

void SetSpellcheckAsYouType(TSpellcheckManager& manager, bool on) {
  int32_t& flags = GeneralOptions().spellCheckFlags;
  flags = on ? (flags | spellcheck_flags::kCheckAsYouType) : (flags & ~spellcheck_flags::kCheckAsYouType);
  manager.ResetResults();
  ShellServices().RefreshAllDocumentWindows();
  ShellServices().InvalidateUserInterface();
}
