/*
 * Works as a small state machine kept in the document's spellState and driven by repeated calls.
 * MakeWrongLanguageCheckDue starts it when enough misspellings are found, and RunWrongLanguageStep
 * then opens spell checkers one at a time, counts samples from the last paragraph to the first,
 * and finally decides. The cursor tells the phases apart: kOpenCheckersFirst, a paragraph index,
 * or below zero once paragraph 0 is done. Counts and progress are stored with each paragraph, so a
 * step can stop anywhere and the next one resumes there.
 */
#include "shell/WrongLanguageCheck.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/FormatRecords.h"
#include "base/LangManager.h"
#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "base/UserActivity.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/SelectionQueries.h"
#include "document/model/CaretAttributes.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoNames.h"
#include "platform/TickClock.h"
#include "platform/UserLocale.h"
#include "platform/Utf.h"
#include "proofing/SpellcheckManager.h"

namespace {

constexpr int kOptMsgWrongLanguage = 41;
// The low 30 bits of countWord hold the count; the top two bits must be masked off before adding.
constexpr uint32_t kCountMask = 0x3FFFFFFF;
constexpr int32_t kSampleChars = 32;
constexpr uint32_t kSliceMs = 10;
constexpr const char* kQuestion =
    "This document contains text that is potentially marked as belonging to a wrong language or dialect. As a result, "
    "the Corvanta AutoCorrect, spellchecker, and various tools might work incorrectly regarding this document.\r\rDoes "
    "this document contain text belonging exclusively to the following language/dialect:\r\r%s";

bool IdleLongEnough() {
  return platform::TickDiff(platform::TickCount(), LastUserActivityTick()) >= kWrongLanguageIdleMs;
}

int OpenSpellcheckerCount(const TSpellcheckManager& manager) {
  return static_cast<int>(std::ranges::count_if(manager.Spellcheckers(), [](const auto& c) { return c->IsOpen(); }));
}

// Opens the last spell checker that is not open yet; true when all are open.
bool OpenNextSpellchecker(TSpellcheckManager& manager) {
  const auto& checkers = manager.Spellcheckers();
  for (size_t i = checkers.size(); i-- > 0;) {
    TSpellchecker& checker = *checkers[i];
    if (checker.IsOpen()) continue;
    if (!checker.Loaded()) checker.LoadSettings();
    // One that cannot be opened stays closed; the next step tries the next one.
    if (!checker.Open()) continue;
    // Restarts the idle wait, so the next checker is opened no sooner than kWrongLanguageIdleMs
    // after this one.
    NoteUserActivity();
    return false;
  }
  // Also reached when the checkers still closed all failed to open, so a failing one cannot hold
  // up the check for good.
  return true;
}

// A slice of at most 10 ms that always takes its first sample, so that every step gets on.
class TSlice {
 public:
  bool TimeLeft() {
    // The first call answers true without looking at the clock, and exchange clears the flag for
    // the calls after it.
    if (std::exchange(m_first, false)) return true;
    return platform::TickDiff(platform::TickCount(), m_start) < kSliceMs;
  }

 private:
  uint32_t m_start = platform::TickCount();
  bool m_first = true;
};

// Checks the paragraph at the cursor with every spell checker in 32-character samples, its own
// marks kept, while the slice has time left.
void CountParagraph(TSpellcheckManager& manager, TDoc& doc, TSlice& slice) {
  TDocSpellState& state = doc.spellState;
  TPar& par = doc.Par(state.wrongLanguageCursor);
  ResetSpellMarksIfCheckersChanged(par);
  const auto& checkers = manager.Spellcheckers();
  const int32_t length = par.CharCount();
  TParSpellData& spell = par.Spell();
  // Resizing keeps the entries of earlier slices and gives new ones 0. checkerData1 adds up what
  // each checker found, checkerData2 is the offset up to which it has read.
  spell.checkerData1.resize(checkers.size(), 0);
  spell.checkerData2.resize(checkers.size(), 0);
  for (size_t i = checkers.size(); i-- > 0;) {
    // A paragraph of 70 characters is read as 0-32, 32-64 and 64-70. When time runs out, the
    // stored offset lets a later slice go on with the next sample.
    while (static_cast<int32_t>(par.Spell().checkerData2[i]) < length && slice.TimeLeft()) {
      const auto from = static_cast<int32_t>(par.Spell().checkerData2[i]);
      TTextRange sample;
      SetRangeInPar(sample, state.wrongLanguageCursor, from, std::min(length, from + kSampleChars));
      // CheckDocument works on the paragraph's own spell data, so that is saved and put back. The
      // counters are part of it and must be updated after the restore, or the update would be
      // lost.
      const TParSpellData own = par.Spell();
      const int found = checkers[i]->IsOpen() ? manager.CheckDocument(doc, TCheckMode::Range, &sample, checkers[i].get()) : 0;
      par.Spell() = own;
      par.Spell().checkerData1[i] += static_cast<uint32_t>(found);
      par.Spell().checkerData2[i] = static_cast<uint32_t>(sample.end.character);
    }
  }
  // Checkers are worked through from the last to the first, so once checker 0 has reached the end
  // the others have too. Otherwise the cursor stays and the paragraph is continued in the next
  // slice.
  if (checkers.empty() || static_cast<int32_t>(par.Spell().checkerData2[0]) >= length) --state.wrongLanguageCursor;
}

// Marks every stretch with a language (all but text without proofing) with the language and
// makes it the document's default, as one undo step.
void ApplyLanguage(TDoc& doc, int language) {
  TCompoundFragment stretches;
  const TTextRange range = SearchRange(doc);
  for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount(); ++p) {
    const int32_t length = doc.Par(p).CharCount();
    int32_t first = -1;
    // Runs one step past the last character, where proofed is false, so a stretch reaching the end
    // is closed as well. With 5 characters of which 2 and 3 are without proofing, the stretches
    // are 0-2 and 4-5.
    for (int32_t c = 0; c <= length; ++c) {
      const bool proofed = c < length && LanguageAt(doc, p, c + 1) != kNoProofingLanguage;
      if (proofed && first < 0) first = c;
      if (!proofed && first >= 0) {
        TTextRange stretch;
        SetRangeInPar(stretch, p, first, c);
        stretches.InsertRange(stretches.GetCount(), stretch);
        first = -1;
      }
    }
  }
  stretches.Normalize();
  if (!stretches.IsEmpty()) {
    // Only the language is set; the other properties stay unset so that the formatting of the text
    // is kept.
    TCharProps props = AllUnsetCharProps();
    props[cpLanguage] = language;
    doc.nameOverride = unChangeDefaultLanguage;
    (void)PerformOperation(doc, TOperationKind::FormatCharacters, TFormatCharactersArgs{{&stretches, nullptr}, &props, 0});
    doc.nameOverride = 255;
    // Chained to the formatting above so that both are undone together; without any stretch the
    // default language is changed alone.
    if (PerformOperation(doc, TOperationKind::SetDefaultLanguage, TLanguageArgs{language})) ChainLastOperation(doc);
    return;
  }
  (void)PerformOperation(doc, TOperationKind::SetDefaultLanguage, TLanguageArgs{language});
}

void Decide(TSpellcheckManager& manager, TDoc& doc) {
  TDocSpellState& state = doc.spellState;
  // Cleared before anything else, so the decision is made once for each time the check becomes
  // due.
  state.wrongLanguageDue = false;
  const auto& checkers = manager.Spellcheckers();
  if (checkers.empty()) return;
  const TTextRange range = SearchRange(doc);
  int64_t own = 0;
  int64_t characters = 0;
  std::vector<int64_t> totals(checkers.size(), 0);
  for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount(); ++p) {
    const TPar& par = doc.Par(p);
    // The paragraph mark is not counted as text.
    characters += std::max(0, par.CharCount() - 1);
    const TParSpellData* spell = par.SpellData();
    if (!spell) continue;
    own += spell->countWord & kCountMask;
    for (size_t i = 0; i < totals.size() && i < spell->checkerData1.size(); ++i) totals[i] += spell->checkerData1[i];
  }
  const int userLanguage = platform::UserDefaultLanguageId();
  // Starts with the last checker, and the loop goes from the one before it down to 0. With totals
  // 4, 4, 9 and checker 0 in the user's language, best goes from 2 to 1 and then, on the tie, to
  // 0.
  size_t best = checkers.size() - 1;
  for (size_t i = checkers.size() - 1; i-- > 0;) {
    // On a tie the user's own language wins.
    if (totals[i] < totals[best] || (totals[i] == totals[best] && checkers[i]->LanguageId() == userLanguage)) best = i;
  }
  const int64_t fewest = totals[best];
  // The best language must have over 10 misspellings fewer than the present marking, less than 90%
  // of them, and fewer than one per 70 characters. With own 40 and 2100 characters, 29 passes and
  // 30 does not. As fewest is at least 0, own must be 11 or more.
  if (!(fewest < own - 10 && fewest * 10 < own * 9 && fewest * 70 < characters)) return;
  // Set before the box is shown, so the document is not asked about again whatever the answer. A
  // document that fails the test above keeps it false and can become due again.
  state.wrongLanguageAsked = true;
  const int language = checkers[best]->LanguageId();
  const std::u16string name = platform::Utf8ToUtf16(LangManager().NameOf(language));
  if (ShowOptionalMessageFmtW(kQuestion, name, TMessageKind::Confirmation, kOptMsgWrongLanguage) == kResultYes)
    ApplyLanguage(doc, language);
}

}  // namespace

void MakeWrongLanguageCheckDue(TSpellcheckManager& manager, TDoc& doc) {
  TDocSpellState& state = doc.spellState;
  if (state.wrongLanguageAsked || IsEditingHeaderFooter(doc) || doc.ParCount() >= kWrongLanguageParagraphLimit) return;
  const int open = OpenSpellcheckerCount(manager);
  const bool suspicious = (state.state == TSpellState::Unchecked && open >= 1) || (state.state == TSpellState::Misspelt && open >= 2);
  // With bit 0x80 set in the stored answer to this question, the check does not become due and
  // none of the counting is done.
  if (!suspicious || (OptionalMessageAnswers()[kOptMsgWrongLanguage] & 0x80) != 0) return;
  uint32_t misspellings = 0;
  for (int32_t p = doc.ParCount(); p-- > 0;) {
    const TParSpellData* spell = doc.Par(p).SpellData();
    if (spell) misspellings += spell->countWord & kCountMask;
    // The tenth misspelling is enough, and the remaining paragraphs are not looked at.
    if (misspellings > 9) {
      state.wrongLanguageDue = true;
      state.wrongLanguageCursor = kOpenCheckersFirst;
      ShellServices().InvalidateUserInterface();
      return;
    }
  }
}

void RunWrongLanguageStep(TSpellcheckManager& manager, TDoc& doc) {
  TDocSpellState& state = doc.spellState;
  if (!state.wrongLanguageDue) return;
  if (state.wrongLanguageCursor == kOpenCheckersFirst) {
    if (manager.Spellcheckers().empty()) {
      state.wrongLanguageDue = false;
      return;
    }
    // The idle test comes first so that no checker is opened while the user is working. A step
    // that opens one ends here; counting begins only after a step that finds none left to open.
    if (!IdleLongEnough() || !OpenNextSpellchecker(manager)) return;
    state.wrongLanguageCursor = std::min(SearchRange(doc).end.paragraph, doc.ParCount() - 1);
    return;
  }
  if (state.wrongLanguageCursor >= 0) {
    TSlice slice;
    // At least one paragraph is worked on per step; further ones follow while the slice lasts.
    do {
      CountParagraph(manager, doc, slice);
    } while (state.wrongLanguageCursor >= 0 && slice.TimeLeft());
    // Counting does not wait for idleness, but it restarts the idle clock, so the question comes
    // at least kWrongLanguageIdleMs after the last slice.
    NoteUserActivity();
    return;
  }
  if (IdleLongEnough()) Decide(manager, doc);
}
