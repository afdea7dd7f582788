/*
 * Advances the active document's spell check in small steps, driven by repeated calls.
 * RunBackgroundSpellcheckStep applies the guards and then, by the document's state, runs CheckStep
 * while the check is Running or the wrong-language step once it has ended. CheckStep moves
 * spellState.position forward, through PassCheckedParagraphs where marks are current and through
 * the manager where they are not, and FinishPass settles the state when the end is reached.
 * Progress is kept in the document's spellState, so the next step resumes where the last one
 * stopped.
 */
#include "shell/BackgroundSpellcheck.h"

#include <algorithm>

#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/SelectionQueries.h"
#include "platform/ProcessMemory.h"
#include "platform/TickClock.h"
#include "proofing/DocumentSpellcheck.h"
#include "proofing/ProofingModules.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"
#include "shell/WrongLanguageCheck.h"

namespace {

// Flag bits at the top of a paragraph's countWord. They let PassCheckedParagraphs take over
// earlier findings without checking the text again.
constexpr uint32_t kHasMisspelling = 1u << 31;
constexpr uint32_t kHasUnchecked = 1u << 30;

bool g_stepRunning = false;  // a message box inside a step must not start another
bool g_paused = false;

bool AutomaticCheckingOn() {
  return (OptionRecords().Get<TGeneralOptions>().spellCheckFlags & spellcheck_flags::kCheckAsYouType) != 0;
}

// The end is exclusive: with the end at paragraph 4, character 10, the positions (4, 10) and (5,
// 0) are past it and (4, 9) is not.
bool PastEnd(const TTextPos& pos, const TTextPos& end) {
  return pos.paragraph > end.paragraph || (pos.paragraph == end.paragraph && pos.character >= end.character);
}

// Passes over paragraphs whose marks are current for their whole text, taking their findings;
// the number passed.
int32_t PassCheckedParagraphs(TDoc& doc, const TTextPos& end) {
  TDocSpellState& state = doc.spellState;
  const int32_t first = state.position.paragraph;
  const int32_t last = std::min(end.paragraph, first + kParagraphsPassedPerStep - 1);
  int32_t p = first;
  for (; p <= last; ++p) {
    const TPar& par = doc.Par(p);
    if (!IsSpellCheckValid(par, 0, par.CharCount())) break;
    // The pending word has not been judged yet, so its paragraph must not be passed over as
    // finished.
    if (state.wordInProgress && state.pendingWord.paragraph == p) break;
    if (IsParHidden(doc, p)) continue;
    const uint32_t countWord = par.SpellData() ? par.SpellData()->countWord : 0;
    if (countWord & kHasMisspelling) state.hasMisspellings = true;
    if (countWord & kHasUnchecked) state.hasUnchecked = true;
  }
  // p is the first paragraph not passed. After a full run up to the end it is end.paragraph + 1,
  // which PastEnd accepts as finished; a result of 0 tells CheckStep that the first paragraph
  // needs real checking.
  state.position = TextPosAt(p, 0);
  return p - first;
}

void FinishPass(TSpellcheckManager& manager, TDoc& doc) {
  TDocSpellState& state = doc.spellState;
  state.state = state.hasMisspellings ? TSpellState::Misspelt
                : state.hasUnchecked  ? TSpellState::Unchecked
                                      : TSpellState::Clean;
  MakeWrongLanguageCheckDue(manager, doc);
  ShellServices().InvalidateUserInterface();
}

void CheckStep(TSpellcheckManager& manager, TDoc& doc) {
  TDocSpellState& state = doc.spellState;
  state.wrongLanguageDue = false;
  if (state.wordInProgress && platform::TickDiff(platform::TickCount(), state.lastTypingTick) > kPendingWordRestMs)
    CheckEditedWord(manager, doc, true);
  const TTextPos end = SearchRange(doc).end;
  // Collapsed text is not checked.
  while (!PastEnd(state.position, end) && IsParHidden(doc, state.position.paragraph))
    state.position = TextPosAt(state.position.paragraph + 1, 0);
  if (!PastEnd(state.position, end)) {
    int32_t passed = 0;
    // Passing judges whole paragraphs, so it is tried only from a paragraph's first character; a
    // position inside one goes on with the slice check.
    if (state.position.character == 0 && !IsEditingHeaderFooter(doc)) passed = PassCheckedParagraphs(doc, end);
    if (passed == 0 && !PastEnd(state.position, end)) {
      TPar& par = doc.Par(state.position.paragraph);
      // Marks of part of the paragraph (painting checks lines) are found again from its start.
      if (state.position.character == 0 && !IsSpellCheckValid(par, 0, par.CharCount()) &&
          par.SpellData())
        par.SpellData()->generation = 0;
      (void)manager.CheckDocument(doc, TCheckMode::Background);
    }
  }
  // A pending word keeps the check Running even at the end of the text, until a later step has
  // judged it.
  if (PastEnd(state.position, end) && !state.wordInProgress) FinishPass(manager, doc);
  if (state.marksNeedRepaint) RepaintSpellMarks(doc);
}

}  // namespace

void RunBackgroundSpellcheckStep(TSpellcheckManager& manager, TDoc* active, bool mainWindowEnabled) {
  if (g_stepRunning || g_paused || !active || !AutomaticCheckingOn() || !mainWindowEnabled) return;
  if (platform::ProcessMemoryBytes() >= kBackgroundSpellcheckMemoryLimit) return;
  if (active->View().PrintPreview() || manager.Checking()) return;
  g_stepRunning = true;
  if (active->spellState.state == TSpellState::Running) {
    CheckStep(manager, *active);
  } else if (!ProofingOfferQueue().HasPendingOffer()) {
    RunWrongLanguageStep(manager, *active);
  }
  g_stepRunning = false;
}

// The answer tells whether this call did the pausing. In nested pauses the inner call gets false,
// so its Resume changes nothing and only the outer one starts the checking again.
bool PauseBackgroundSpellcheck() {
  const bool wasRunning = !g_paused;
  g_paused = true;
  return wasRunning;
}

void ResumeBackgroundSpellcheck(bool wasRunning) {
  if (wasRunning) g_paused = false;
}

int32_t ShownSpellcheckState(const TDoc& doc) {
  return AutomaticCheckingOn() ? static_cast<int32_t>(doc.spellState.state) : 0;
}
