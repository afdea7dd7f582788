/*
 * Looks through a document for a word or phrase that comes back within a set number of words, and
 * for sentences with too many words. FindRepetition picks a start position and hands it to
 * TRepetitionFinder, whose Run walks word by word. At each stop CompareFollowing tests the words
 * that come after, and Grow widens a matching pair into the phrase both places share. The language
 * data in m_data is chosen anew for each first word and must be set before Grow runs.
 * FindOverlongSentence works apart from the finder, moving by sentences and paragraphs.
 */
#include "proofing/OverusedWordsSearch.h"

#include <algorithm>

#include "document/model/CaretAttributes.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/ProofingHooks.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TextBoundaries.h"
#include "document/model/TextStatistics.h"
#include "proofing/OverusedWordsData.h"
#include "proofing/WordFamily.h"
#include "proofing/WordNormalization.h"

namespace {

constexpr int32_t kNoProofing = 1024;

bool IsDigitsOnly(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the language one character past the position, held back to the paragraph's last index, so
// a paragraph with a CharCount of 0 or 1 is read at index 0.
bool IsNoProofing(TDoc& doc, int32_t par, int32_t character) {
  const int32_t limit = std::max(doc.Par(par).CharCount() - 1, 0);
  return (LanguageAt(doc, par, std::min(character + 1, limit)) & 0xFFFF) == kNoProofing;
}

int32_t WordLanguage(TDoc& doc, const TTextSpan& span) {
  const int32_t limit = std::max(doc.Par(span.paragraph).CharCount() - 1, 0);
  return LanguageAt(doc, span.paragraph, std::min(span.first + 1, limit));
}

bool Earlier(const TTextSpan& span, const TTextPos& pos) {
  return ComparePositions(TextPosAt(span.paragraph, span.first), pos) < 0;
}

TTextRange RangeOfSpan(const TTextSpan& span) {
  TTextRange range;
  SetRangeInPar(range, span.paragraph, span.first, span.first + span.length);
  return range;
}

// Blanks, hyphens and quotation marks may stand between the words of a grown phrase.
bool IsPhraseSeparator(std::string_view separator) {
  if (separator.empty()) return false;
  return std::all_of(separator.begin(), separator.end(), [](char c) {
    // Plain char may be signed, and bytes from 0x80 up would then compare as negative numbers.
    const auto byte = static_cast<uint8_t>(c);
    return byte == ' ' || byte == '-' || byte == 0x22 || byte == 0x27 || byte == 0x60 || byte == 0x84 ||
           (byte >= 0x91 && byte <= 0x94) || byte == 0xAB || byte == 0xBB;
  });
}

struct TPhrase {
  TTextSpan span;
  std::string text;
  int32_t End() const { return span.first + span.length; }
};

struct TNeighbour {
  TSearchWord word;
  std::string separator;
};

// The pair is read forwards even in a backward search: Run moves the first word back, and
// CompareFollowing looks for its repetition further on.
class TRepetitionFinder {
 public:
  TRepetitionFinder(TDoc& doc, int32_t distance, int32_t flags) : m_doc(doc), m_distance(distance), m_flags(flags) {
    const TTextRange range = SearchRange(doc);
    m_firstPar = range.start.paragraph;
    m_endPar = VisibleParAtOrBefore(doc, range.end.paragraph);
  }

  // Backwards the step comes before the test, so the word at the start position is not itself
  // tested; forwards the test comes first. A move that makes no headway ends the search, or the
  // loop would never finish.
  std::optional<TRepetition> Run(TSearchDirection direction, TTextPos pos) {
    while (true) {
      TTextSpan word;
      if (direction == TSearchDirection::Previous) {
        if (pos.paragraph <= m_firstPar && pos.character == 0) return std::nullopt;
        const TTextPos left = GetWordLeft(m_doc, pos);
        if (ComparePositions(left, pos) >= 0) return std::nullopt;
        pos = left;
        word = GetWordAt(m_doc, pos);
      } else {
        word = GetWordAt(m_doc, pos);
        if (AtEnd(pos)) return std::nullopt;
      }
      if (std::optional<TRepetition> found = CompareFollowing(word)) return found;
      if (direction == TSearchDirection::Next) {
        const TTextPos right = GetWordRight(m_doc, pos);
        if (ComparePositions(right, pos) <= 0) return std::nullopt;
        pos = right;
      }
    }
  }

 private:
  bool AtEnd(const TTextPos& pos) const {
    return pos.paragraph > m_endPar ||
           (pos.paragraph == m_endPar && pos.character >= m_doc.Par(pos.paragraph).CharCount() - 1);
  }

  // Returns the first pair within m_distance words that is not to be ignored; a distance of 1
  // reaches just the next word. Empty spans, text without proofing and plain numbers never start a
  // pair.
  std::optional<TRepetition> CompareFollowing(const TTextSpan& word) {
    if (word.length <= 0 || IsNoProofing(m_doc, word.paragraph, word.first)) return std::nullopt;
    const TSearchWord first = WordTextOf(m_doc, word);
    if (first.text.empty() || IsDigitsOnly(first.text)) return std::nullopt;
    m_data = &LoadOverusedWordsData(WordLanguage(m_doc, word));
    TPhrase a{first.span, first.text};
    TTextPos pos = TextPosAt(word.paragraph, word.first);
    TTextPos previousEnd = TextPosAt(word.paragraph, word.first + word.length);
    for (int32_t steps = 0; steps < m_distance;) {
      if (AtEnd(pos)) return std::nullopt;
      const TTextPos right = GetWordRight(m_doc, pos);
      if (ComparePositions(right, pos) <= 0) return std::nullopt;
      pos = right;
      const TTextSpan candidate = GetWordAt(m_doc, pos);
      // A word move may stop inside a word, at punctuation, that the word before reaches over.
      if (candidate.length <= 0 || Earlier(candidate, previousEnd)) continue;
      previousEnd = TextPosAt(candidate.paragraph, candidate.first + candidate.length);
      // Counted before the comparison, so unmatched and ignored words use up the distance too,
      // while the candidates skipped above do not.
      ++steps;
      const TSearchWord second = WordTextOf(m_doc, candidate);
      if (second.text.empty() || !IsWordRepetition(a.text, second.text, *m_data, m_flags) ||
          IsIgnoredPair(a.text, second.text, *m_data))
        continue;
      TPhrase grownA = a;
      TPhrase grownB{second.span, second.text};
      const bool grew = Grow(grownA, grownB);
      // A pair that did not grow has already passed the ignore test above; a grown one has new
      // texts and is looked up again.
      if (!grew || !IsIgnoredPair(grownA.text, grownB.text, *m_data)) return TRepetition{grownA.span, grownB.span};
      a = grownA;  // an ignored grown pair: the rest compare with the grown first phrase
    }
    return std::nullopt;
  }

  std::optional<TNeighbour> Neighbour(const TPhrase& phrase, bool before) {
    const int32_t par = phrase.span.paragraph;
    TNeighbour found;
    if (before) {
      const TTextPos left = GetWordLeft(m_doc, TextPosAt(par, phrase.span.first));
      // The word needs at least one character and the separator another: for a phrase starting at
      // 10, the move must land on 8 or before.
      if (left.paragraph != par || left.character > phrase.span.first - 2) return std::nullopt;
      if (IsNoProofing(m_doc, par, left.character)) return std::nullopt;
      const TTextSpan word = GetWordAt(m_doc, left);
      if (word.length <= 0) return std::nullopt;
      found.word = WordTextOf(m_doc, word, false);
      if (found.word.span.first + found.word.span.length > phrase.span.first) return std::nullopt;
      // Apostrophes that WordTextOf trimmed off lie outside the word's span, so they land in the
      // separator, which may hold them.
      found.separator = GetRangeAnsiText(m_doc, RangeOfSpan({par, found.word.span.first + found.word.span.length,
                                                             phrase.span.first - found.word.span.first - found.word.span.length}));
    } else {
      const TTextPos right = GetWordRight(m_doc, TextPosAt(par, phrase.End()));
      if (right.paragraph != par || right.character <= phrase.End()) return std::nullopt;
      if (IsNoProofing(m_doc, par, right.character)) return std::nullopt;
      const TTextSpan word = GetWordAt(m_doc, right);
      if (word.length <= 0) return std::nullopt;
      found.word = WordTextOf(m_doc, word, false);
      if (found.word.span.first < phrase.End()) return std::nullopt;
      found.separator =
          GetRangeAnsiText(m_doc, RangeOfSpan({par, phrase.End(), found.word.span.first - phrase.End()}));
    }
    if (found.word.text.empty() || !IsPhraseSeparator(found.separator)) return std::nullopt;
    return found;
  }

  // Grows both phrases by equal neighbouring words, backwards and then forwards; weak pairs
  // (numbers, ignored pairs) at the outer ends are given back. True when either direction grew.
  bool Grow(TPhrase& a, TPhrase& b) {
    bool grew = false;
    for (const bool before : {true, false}) {
      // The phrases as they were before a run of weak pairs. A strong pair clears it, so weak
      // pairs between strong ones stay; a run still open at the end is undone.
      std::optional<std::pair<TPhrase, TPhrase>> remembered;
      bool lastStrong = true;
      while (true) {
        const std::optional<TNeighbour> na = Neighbour(a, before);
        const std::optional<TNeighbour> nb = Neighbour(b, before);
        if (!na || !nb) break;
        // Within one paragraph the two phrases must not meet. In "very good very good news" the
        // first phrase grows to "very good" and stops there, because its next neighbour ends at
        // 14, past the second phrase's start at 10.
        if (a.span.paragraph == b.span.paragraph) {
          if (before && nb->word.span.first <= a.End()) break;
          if (!before && na->word.span.first + na->word.span.length >= b.span.first) break;
        }
        if (!IsWordRepetition(na->word.text, nb->word.text, *m_data, m_flags)) break;
        const bool weak = IsDigitsOnly(na->word.text) || IsIgnoredPair(na->word.text, nb->word.text, *m_data);
        if (weak && lastStrong) remembered.emplace(a, b);
        if (!weak) remembered.reset();
        lastStrong = !weak;
        Extend(a, *na, before);
        Extend(b, *nb, before);
        grew = true;
      }
      if (remembered) std::tie(a, b) = *remembered;
    }
    return grew;
  }

  static void Extend(TPhrase& phrase, const TNeighbour& neighbour, bool before) {
    const TTextSpan& word = neighbour.word.span;
    if (before) {
      phrase.text = neighbour.word.text + neighbour.separator + phrase.text;
      // The length is worked out before first moves, since End() depends on both. A phrase at 10
      // of length 4 that takes in a word at 5 gets length 14 - 5 = 9.
      phrase.span.length = phrase.End() - word.first;
      phrase.span.first = word.first;
    } else {
      phrase.text += neighbour.separator + neighbour.word.text;
      phrase.span.length = word.first + word.length - phrase.span.first;
    }
  }

  TDoc& m_doc;
  int32_t m_distance;
  int32_t m_flags;
  int32_t m_firstPar = 0;
  int32_t m_endPar = 0;
  TOverusedWords_LangData* m_data = nullptr;
};

}  // namespace

// Equal words count with no flag set; the flags add the looser tests. A homophone pair may come
// from the built-in table or the user's.
bool IsWordRepetition(std::string_view first, std::string_view second, TOverusedWords_LangData& data, int32_t flags) {
  if (data.SameText(first, second)) return true;
  if ((flags & kReportInflectedForms) && ShareRoot(first, second, data)) return true;
  return (flags & kReportHomophones) && (IsHomophonePair(data, first, second, data.builtinHomophones) ||
                                         IsHomophonePair(data, first, second, data.userHomophoneIndex));
}

TSearchWord WordTextOf(TDoc& doc, const TTextSpan& word, bool straighten) {
  TSearchWord result{word, GetRangeAnsiText(doc, RangeOfSpan(word))};
  // Comes before the trimming, as the loops below look for the straight apostrophe alone. 'dog' at
  // 5 with length 5 becomes dog at 6 with length 3; a word of nothing but apostrophes ends up
  // empty.
  if (straighten) result.text = StraightenQuotes(result.text, WordLanguage(doc, word));
  while (!result.text.empty() && result.text.front() == '\'') {
    result.text.erase(0, 1);
    ++result.span.first;
    --result.span.length;
  }
  while (!result.text.empty() && result.text.back() == '\'') {
    result.text.pop_back();
    --result.span.length;
  }
  return result;
}

std::optional<TRepetition> FindRepetition(TDoc& doc, TSearchDirection direction, int32_t distance, int32_t flags,
                                          const std::optional<TTextPos>& fromRepetition) {
  TTextPos start = doc.caret;
  if (direction == TSearchDirection::Previous && fromRepetition) {
    start = *fromRepetition;
  } else if (const TTextSpan word = GetWordAt(doc, doc.caret); word.length > 0) {
    // Going back from the word's start, the first move leaves this word behind. Going forwards, a
    // caret inside the word skips it: for a word at 4 of length 3 and the caret at 5, the search
    // starts at 8. With the caret on its first character, the word itself is tested.
    if (direction == TSearchDirection::Previous) start = TextPosAt(word.paragraph, word.first);
    else if (doc.caret.character != word.first) start = TextPosAt(word.paragraph, word.first + word.length + 1);
  }
  return TRepetitionFinder(doc, distance, flags).Run(direction, start);
}

// The range must lie in one paragraph, as the paragraph of its end is not looked at.
int32_t CountRangeWords(TDoc& doc, const TTextRange& range) {
  return static_cast<int32_t>(
      CountParagraphText(doc, range.start.paragraph, range.start.character, range.end.character).words);
}

std::optional<TOverlongSentence> FindOverlongSentence(TDoc& doc, TSearchDirection direction, int32_t minWords) {
  const bool previous = direction == TSearchDirection::Previous;
  const bool selected = HasSelection(doc);
  const TTextPos anchor = selected ? doc.Selection().GetRange(0).start : doc.caret;
  const TTextRange current = GetSentenceAt(doc, anchor);
  TTextPos pos = doc.caret;
  // Leaves the current sentence behind, so that a repeated search moves on from the one found
  // last. The exception is a forward search with no selection and the caret at or before the
  // sentence's start, where that sentence is still to be tested.
  if (!IsRangeEmpty(current) && !(!selected && !previous && ComparePositions(current.start, doc.caret) >= 0))
    pos = previous ? TextPosAt(current.start.paragraph, current.start.character - 1)
                   : TextPosAt(current.end.paragraph, current.end.character + 1);
  const TTextRange limits = SearchRange(doc);
  const int32_t firstPar = limits.start.paragraph;
  const int32_t lastPar = limits.end.paragraph;
  while (true) {
    if (previous) {
      // Stepping back from a sentence at the paragraph's start gives -1, which is turned here into
      // the end of an earlier paragraph.
      if (pos.character < 1) {
        const int32_t visible = VisibleParAtOrBefore(doc, pos.paragraph);
        if (visible <= firstPar) return std::nullopt;
        pos = TextPosAt(visible - 1, doc.Par(visible - 1).CharCount());
      }
    } else if (pos.character >= doc.Par(pos.paragraph).CharCount() - 1) {
      int32_t next = pos.paragraph + 1;
      while (next < lastPar && IsParHidden(doc, next)) ++next;
      if (pos.paragraph >= lastPar || next > lastPar) return std::nullopt;
      pos = TextPosAt(next, 0);
    }
    TTextRange sentence = GetSentenceAt(doc, pos);
    // A sentence lying wholly on the side the search came from would lead it back over text
    // already seen, so the position moves on by one character instead.
    const bool none = IsRangeEmpty(sentence) || (previous ? ComparePositions(sentence.start, pos) > 0
                                                          : ComparePositions(sentence.end, pos) < 0);
    if (none) {
      pos.character += previous ? -1 : 1;
      continue;
    }
    const int32_t words = CountRangeWords(doc, sentence);
    if (words >= minWords) return TOverlongSentence{sentence, words};
    pos = previous ? TextPosAt(sentence.start.paragraph, sentence.start.character - 1)
                   : TextPosAt(sentence.end.paragraph, sentence.end.character + 1);
  }
}
