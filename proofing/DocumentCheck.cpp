// TSpellcheckManager::CheckDocument: the word loop that marks a document's misspellings.

#include <algorithm>
#include <cctype>

#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "base/TextFormat.h"
#include "document/model/Document.h"
#include "document/model/ParTextPool.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/SelectionQueries.h"
#include "platform/TickClock.h"
#include "proofing/AutocorrectManager.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"

namespace {

// Finds and marks misspelt words, either in a range the caller gives or in short slices that carry
// on from the position kept in the document's spell state. CheckDocument picks the stretch,
// CheckStretch walks it paragraph by paragraph and passes over parts whose results still hold, and
// CheckWord judges one word. A TCheckRun takes the settings down this path and brings the mark
// count back. Calling the sliced pass again continues where the last call stopped, until the
// position is past the end.
constexpr int kNoProofingLanguage = 1024;
constexpr uint32_t kMisspeltMark = 255;
constexpr uint32_t kNoCheckerMark = 0x800000;
constexpr uint32_t kHasMisspelling = 1u << 31;
constexpr uint32_t kHasUnchecked = 1u << 30;
constexpr int32_t kSliceChars = 32;
constexpr uint32_t kSliceMs = 10;

bool SamePlace(const TTextPos& a, const TTextPos& b) { return a.paragraph == b.paragraph && a.character == b.character; }

// The position kSliceChars characters on, crossing paragraph ends, but not beyond the end.
TTextPos AdvanceSlice(TDoc& doc, TTextPos from, const TTextPos& end) {
  // Paragraph ends cost nothing: from character 20 of a 30-character paragraph the slice takes 10
  // characters, then up to 22 more from the following paragraphs.
  int32_t left = kSliceChars;
  while (left > 0) {
    const int32_t length = doc.Par(from.paragraph).CharCount();
    const int32_t take = std::min(left, length - from.character);
    from.character += take;
    left -= take;
    // In the last paragraph the end wins over the slice length, so the caller can tell by
    // SamePlace that the text is done.
    if (from.paragraph >= end.paragraph) {
      from.character = std::min(from.character, end.character);
      break;
    }
    if (from.character >= length) {
      ++from.paragraph;
      from.character = 0;
    }
  }
  return from;
}

}  // namespace

bool IsListNumberWord(std::string_view word) {
  if (word.size() < 2 || (word.back() != ')' && word.back() != '.')) return false;
  const std::string_view number = word.substr(0, word.size() - 1);
  if (std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; })) return true;
  if (number.size() == 1 && std::isalpha(static_cast<unsigned char>(number[0]))) return true;
  std::string capitals(number);
  std::ranges::transform(capitals, capitals.begin(), [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
  // Lower-case numerals count too: "iv." is tried as "IV".
  return RomanToInt(capitals, 0) != 0;
}

struct TSpellcheckManager::TCheckRun {
  TDoc& doc;
  TCheckMode mode;
  TSpellchecker* forced;
  uint32_t flags;
  int marks = 0;
  bool unchecked = false;
};

int TSpellcheckManager::CheckDocument(TDoc& doc, TCheckMode mode, const TTextRange* range, TSpellchecker* forced) {
  if (mode == TCheckMode::Interactive) return RunInteractiveCheck(doc);
  // Painting checks its lines in range mode even while another check shows its dialog.
  if (m_checking && mode != TCheckMode::Range) return 0;
  TCheckRun run{doc, mode, forced, static_cast<uint32_t>(OptionRecords().Get<TGeneralOptions>().spellCheckFlags)};
  // Range mode neither reads nor moves the stored position and leaves m_checking alone, so it can
  // run inside another check.
  if (mode == TCheckMode::Range) {
    if (range && doc.ParCount() > 0) CheckStretch(run, range->start, range->end);
    return run.marks;
  }
  m_checking = true;
  TDocSpellState& state = doc.spellState;
  const TTextPos end = SearchRange(doc).end;
  const uint32_t start = platform::TickCount();
  // The clock is read only between slices, so ten milliseconds is a point to stop at, not a hard
  // limit, and a call with text left checks at least one slice.
  do {
    const TTextPos from = state.position;
    if (from.paragraph > end.paragraph || (from.paragraph == end.paragraph && from.character >= end.character)) break;
    const TTextPos to = AdvanceSlice(doc, from, end);
    state.position = to;
    // One paragraph past the end makes the test above stop later calls, until something such as
    // RestartSpellcheck sets the position back.
    if (SamePlace(to, end)) state.position = TextPosAt(end.paragraph + 1, 0);
    CheckStretch(run, from, to);
  } while (platform::TickDiff(platform::TickCount(), start) < kSliceMs);
  if (run.marks > 0) {
    state.hasMisspellings = true;
    state.marksNeedRepaint = true;
  }
  if (run.unchecked) state.hasUnchecked = true;
  m_checking = false;
  return run.marks;
}

void TSpellcheckManager::CheckStretch(TCheckRun& run, TTextPos from, const TTextPos& to) {
  TDoc& doc = run.doc;
  TDocSpellState& state = doc.spellState;
  const int32_t lastPar = std::min(to.paragraph, doc.ParCount() - 1);
  for (int32_t p = std::max(from.paragraph, 0); p <= lastPar; ++p) {
    TPar& par = doc.Par(p);
    const int32_t length = par.CharCount();
    // Clamping keeps a range that reaches past the paragraph's present text inside it.
    const int32_t first = p == from.paragraph ? std::clamp(from.character, 0, length) : 0;
    const int32_t last = p == to.paragraph ? std::clamp(to.character, 0, length) : length;
    // Each word asks for the paragraph's text: a long paragraph is not built again for each.
    const TParTextPin pinned(par);
    // Must come before the loop, which takes over whatever IsSpellCheckValid still reports as
    // current.
    ResetSpellMarksIfCheckersChanged(par);
    int32_t checkedTo = first;
    for (int32_t c = first; c < last;) {
      // Marks still current are taken over instead of being found again.
      if (!run.forced && !state.typingCheck && IsSpellCheckValid(par, c, c + 1)) {
        // RestartSpellcheck clears the document's flags, so they are built up again from the
        // paragraph's own when its words are not checked anew.
        if (par.Spell().countWord & kHasMisspelling) state.hasMisspellings = true;
        if (par.Spell().countWord & kHasUnchecked) state.hasUnchecked = true;
        // Moves at least one character on, or a checkedLast at or before c would loop forever.
        c = std::max(c + 1, par.Spell().checkedLast);
        checkedTo = std::max(checkedTo, c);
        continue;
      }
      int language = 0;
      const TWordRange word = FindWordToCheck(doc, TextPosAt(p, c), language);
      const int32_t wordEnd = word.first + word.length;
      if (word.length == 0 || wordEnd <= c) {
        checkedTo = std::max(checkedTo, ++c);
        continue;
      }
      if (!word.excluded) CheckWord(run, word, language);
      // A word may run past the slice: with last at 32 and a word from 28 to 35, it is judged
      // whole and the span recorded below ends at 35.
      c = wordEnd;
      checkedTo = std::max(checkedTo, c);
    }
    AddCheckedSpan(par, first, std::max(checkedTo, last));
  }
}

void TSpellcheckManager::CheckWord(TCheckRun& run, const TWordRange& word, int language) {
  TDoc& doc = run.doc;
  TDocSpellState& state = doc.spellState;
  TPar& par = doc.Par(word.paragraph);
  const auto wordFirst = static_cast<uint32_t>(word.first);
  const auto wordEnd = static_cast<uint32_t>(word.first + word.length);
  if (language == kNoProofingLanguage) {
    // Text without a proofing language gets no mark of its own, only the paragraph's flag.
    par.Spell().countWord |= kHasUnchecked;
    run.unchecked = true;
    return;
  }
  TSpellchecker* checker = run.forced ? run.forced : GetSpellchecker(language, true);
  if (!checker) {
    AddSpellMark(par, wordFirst, wordEnd, kNoCheckerMark);
    run.unchecked = true;
    return;
  }
  // A forced spell checker judges the text as written in its own language.
  if (run.forced) language = run.forced->LanguageId();
  const std::string text = GetWordText(doc, word, language);
  if (text.empty() || IsListNumberWord(text)) return;
  const std::u16string shown(GetParText(par).Text().substr(static_cast<size_t>(word.first), static_cast<size_t>(word.length)));
  if (AutocorrectManager().GetLangOptions(language).MatchOrdinal(shown).length > 0) return;
  // Only the start is compared, so the pending word is still recognised after it has grown.
  const bool inProgress = state.wordInProgress && !state.typingCheck && state.pendingWord.paragraph == word.paragraph &&
                          state.pendingWord.first == word.first;
  if (inProgress) return;
  const TWordVerdict verdict = checker->CheckWord(text, !state.typingCheck, nullptr, language);
  // A ChangeAll verdict stands by itself; another adverse verdict counts only if the check in
  // context agrees.
  const bool misspelt = verdict != TWordVerdict::Correct &&
                        (verdict == TWordVerdict::ChangeAll ||
                         checker->CheckWordInContext(doc, word, language, nullptr, text) != TWordVerdict::Correct);
  if (misspelt) {
    AddSpellMark(par, wordFirst, wordEnd, kMisspeltMark);
    ++run.marks;
    return;
  }
  // The word just typed is one the user writes: word completion learns it.
  if (state.typingCheck && verdict == TWordVerdict::Correct) LearnDictionaryWord(*checker, text, language);
  if (!(run.flags & spellcheck_flags::kReportDoubledWords)) return;
  std::string joined;
  if (const std::optional<TWordRange> pair = FindDoubledWordPair(*this, doc, word, text, language, *checker, joined)) {
    // One mark runs from the start of the pair to the end of this word and counts once.
    AddSpellMark(par, static_cast<uint32_t>(pair->first), wordEnd, kMisspeltMark);
    ++run.marks;
  }
}
