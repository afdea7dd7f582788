/*
 * Looks for the next place, forward or backward, where a compiled search pattern matches the
 * document's text. SearchRange walks the candidate positions and a TMatcher tries the pattern at
 * each one by backtracking: every element receives the rest of the pattern as a continuation and
 * calls it with the position it reached. A false answer from the continuation makes the element
 * try another repetition count, and the last continuation, Accept, checks the match and fills the
 * result. The matcher notes starts, ends and repetition counts in the pattern's own tokens, so one
 * token tree can serve only one attempt at a time. The character comparison is shared by the
 * matcher and by the table that lets the forward scan skip hopeless starts.
 */
#include "panels/SearchEngine.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "base/CharClasses.h"
#include "base/MeasureUnits.h"
#include "base/StyleSheet.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionQueries.h"
#include "platform/LocaleServices.h"
#include "platform/TickClock.h"

namespace {

// MatchOnce lets no character element consume a cell or row end, so a match may stop in front of
// one but cannot contain it.
constexpr char16_t kCellEndCode = 4;
constexpr char16_t kRowEndCode = 5;
constexpr char16_t kOptionalHyphenCode = 15;
constexpr char16_t kNoteMarkCode = 16;
constexpr int32_t kNoHighlight = static_cast<int32_t>(0xFF000000);
constexpr uint32_t kPollInterval = 1000;  // ms
// Nested group repetitions each hold a few stack frames; past this depth an attempt gives up.
constexpr int kMaxGroupDepth = 4000;
// Sets whose ranges are wider than this compare by code only, not code by code.
constexpr int kMaxFoldedRange = 512;

// The tab is left out here: a plain space in a pattern does not match a tab, while ^w adds it
// through IsWhiteSpace.
bool IsSpaceClass(char16_t c) {
  return c == 11 || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F ||
         c == 0x205F || c == 0x3000 || c == 0xFEFF;
}
bool IsNonBreakingSpace(char16_t c) { return c == 11 || c == 0xA0 || c == 0x202F || c == 0xFEFF; }
bool IsHyphenOrDash(char16_t c) {
  return c == 12 || c == 15 || c == u'-' || c == 0x2010 || c == 0x2011 || (c >= 0x2013 && c <= 0x2015);
}
bool IsDoubleQuote(char16_t c) {
  return c == 0x22 || c == 0xAB || c == 0xBB || c == 0x201C || c == 0x201D || c == 0x201E;
}
bool IsSingleQuote(char16_t c) { return c == 0x27 || c == 0x60 || c == 0x2018 || c == 0x2019; }
bool IsBasicLatinLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
// What ^w stands for.
bool IsWhiteSpace(char16_t c) { return c == 9 || IsSpaceClass(c); }
bool IsWordChar(char16_t c) { return !IsNonWordChar(c); }

// Word boundaries at character ch of a paragraph's text (ch inside the text).
bool IsWordStartAt(std::u16string_view text, int32_t ch) {
  const bool wordHere = IsWordChar(text[static_cast<size_t>(ch)]);
  return ch == 0 ? wordHere : !IsWordChar(text[static_cast<size_t>(ch - 1)]) && wordHere;
}
bool IsWordEndAt(std::u16string_view text, int32_t ch) {
  // Looks at the characters on both sides of ch, so the result is false at character 0, and ch
  // must index an existing character even though the word lies before it.
  return ch > 0 && IsWordChar(text[static_cast<size_t>(ch - 1)]) && !IsWordChar(text[static_cast<size_t>(ch)]);
}

bool Before(const TFindTextPos& a, const TFindTextPos& b) { return a.par < b.par || (a.par == b.par && a.ch < b.ch); }
bool Same(const TFindTextPos& a, const TFindTextPos& b) { return a.par == b.par && a.ch == b.ch; }
TFindTextPos ToFind(const TTextPos& p) { return {p.paragraph, p.character}; }
TTextPos ToText(const TFindTextPos& p) { return TextPosAt(p.par, p.ch); }

bool IsAnyCharElement(const TToken& e) { return e.kind == TTokenKind::Char && e.code == kFindAnyChar; }

char16_t FoldedBase(char16_t unit);

// Which text characters the pattern code matches, for the scanner's quick test; kept for the
// code asked last, which is the same for every search of a run.
const std::vector<bool>& FirstCharTable(char16_t code, bool exact) {
  static std::vector<bool> table;
  static char16_t tableCode = 0;
  static bool tableExact = false;
  if (table.empty() || code != tableCode || exact != tableExact) {
    // Runs the full comparison once for all 65536 units, so that the scanner's test of each text
    // character is a single lookup. The returned reference is to the static table, which a call
    // with another code or exactness overwrites.
    table.assign(0x10000, false);
    for (uint32_t c = 0; c < 0x10000; ++c) table[c] = CompareFindChar(code, static_cast<char16_t>(c), exact);
    tableCode = code;
    tableExact = exact;
  }
  return table;
}

// FoldedBaseUnit asks the platform's decomposition; each unit's answer is kept once known.
char16_t FoldedBase(char16_t unit) {
  static std::vector<char16_t> folded;
  static std::vector<bool> known;
  if (folded.empty()) {
    folded.resize(0x10000);
    known.resize(0x10000);
  }
  // The separate flag tells a stored answer from an entry that still holds its initial zero.
  if (!known[unit]) {
    folded[unit] = platform::FoldedBaseUnit(unit);
    known[unit] = true;
  }
  return folded[unit];
}

// What the matcher calls once an element has matched: a reference to a callable, so that the
// continuations of a backtracking attempt allocate nothing.
class TContinuation {
 public:
  // Only the callable's address is kept, so the callable must outlive the continuation. Lambdas
  // written directly in a call do, because they live until the whole call expression has ended;
  // storing a continuation for later use would leave a dangling pointer.
  template <typename TFn>
  TContinuation(const TFn& fn)  // NOLINT: made implicitly from lambdas
      : m_object(&fn), m_call([](const void* object, TFindTextPos end) { return (*static_cast<const TFn*>(object))(end); }) {}
  bool operator()(TFindTextPos end) const { return m_call(m_object, end); }

 private:
  const void* m_object;
  bool (*m_call)(const void*, TFindTextPos);
};

// One attempt of the pattern at a position and what it needs of the document.
class TMatcher {
 public:
  // A matcher serves one search. It refers to the request instead of copying it, and it keeps the
  // searched range and paragraph texts it has read, so neither the request nor the document may
  // change during its life, not even from the request's callbacks.
  explicit TMatcher(const TSearchRequest& request)
      : m_request(request),
        m_doc(*request.doc),
        m_root(*request.root),
        m_searched(SearchRange(*request.doc)),
        m_skipHyphens(FindCompileState().skipOptionalHyphens),
        m_defaultPattern(FindCompileState().defaultPattern),
        m_lastPoll(platform::TickCount()) {
    const TFindFormat* format = request.format;
    m_charCondition = format && format->HasCharCondition();
    m_parCondition = format && format->HasParCondition();
    if (format && !format->styleName.empty()) {
      // A style the document does not have matches nothing.
      m_styleIndex = m_doc.Styles().IndexOfDisplayName(format->styleName);
    }
    for (const auto& child : m_root.children) {
      if (child->kind == TTokenKind::WordStart || child->kind == TTokenKind::ParStart) continue;
      // The element must occur at least once, since an optional one may be absent from the start
      // of a match. Codes from kFindAnyChar to kFindClipboard are excluded and get no quick test.
      const bool plainChar = child->kind == TTokenKind::Char && child->minimum >= 1 &&
                             (child->code < kFindAnyChar || child->code > kFindClipboard);
      if (plainChar) m_firstChar = child.get();
      break;
    }
  }

  bool Cancelled() const { return m_cancelled; }

  // The first candidate at or after the position in its paragraph (its length when none): when
  // the pattern begins with a character (after zero-width boundaries), a match can only start
  // where that character matches.
  int32_t NextCandidate(const TFindTextPos& pos) {
    const std::u16string& text = Text(pos.par);
    const auto length = static_cast<int32_t>(text.size());
    if (!m_firstChar) return pos.ch;
    const std::vector<bool>& starts =
        FirstCharTable(m_firstChar->code, m_request.options.exactMatch || m_firstChar->exact);
    int32_t ch = pos.ch;
    while (ch < length) {
      const char16_t c = text[static_cast<size_t>(ch)];
      // An optional hyphen is a candidate too when hyphens are skipped, because MatchOnce steps
      // over it to the character behind. For example, with "c" as first character and the text
      // "abcat", the scan from 0 stops at 2.
      if (starts[c] || (m_skipHyphens && c == kOptionalHyphenCode)) break;
      ++ch;
    }
    return ch;
  }

  // Tries the pattern at the position; on success fills the result's ranges.
  bool TryAt(TFindTextPos pos, TSearchResult& result) {
    // The steps must be zero before Advance runs: it compares stories only once steps have been
    // spent, and until then m_attemptStart still belongs to the previous attempt.
    m_steps = 0;
    m_groupDepth = 0;
    if (!Advance(pos)) return false;
    m_attemptStart = pos;
    // A count left from an earlier attempt would let a group reference match text this attempt has
    // not captured.
    for (auto& group : m_root.groups) group->count = 0;
    return MatchSequence(m_root, 0, pos, 0, [&](TFindTextPos end) { return Accept(pos, end, result); });
  }

  const std::u16string& Text(int32_t par) {
    // Neighbouring characters mostly ask for the same paragraph, so the last one bypasses the map.
    // References to map values survive insertions, so a text stays valid while others are added;
    // only TrimTexts ends its life.
    if (par == m_lastPar) return *m_lastText;
    auto found = m_texts.find(par);
    if (found == m_texts.end()) {
      found = m_texts.try_emplace(par).first;
      m_doc.Par(par).BuildText(found->second);
    }
    m_lastPar = par;
    m_lastText = &found->second;
    return found->second;
  }

  // Between attempts only, so that texts in use stay valid.
  void TrimTexts() {
    if (m_texts.size() <= 64) return;
    m_texts.clear();
    // m_lastText dangles after the clear, and the impossible paragraph number keeps Text from
    // returning it.
    m_lastPar = -1;
  }

  bool InFragment(const TFindTextPos& pos) const {
    const TCompoundFragment* fragment = m_request.fragment;
    if (!fragment) return true;
    for (int32_t i = 0; i < fragment->GetCount(); ++i) {
      const TTextRange& range = fragment->GetRange(i);
      // Both edges count as inside, because the position after the last matched character may
      // equal the range's end. Without a fragment every position is inside; a fragment with no
      // ranges contains none.
      if (!Before(pos, ToFind(range.start)) && !Before(ToFind(range.end), pos)) return true;
    }
    return false;
  }

  void Poll() {
    const uint32_t now = platform::TickCount();
    // The callback is asked at most once per interval, however often Poll is called, and a
    // cancellation stays set for the rest of the search.
    if (platform::TickDiff(now, m_lastPoll) < kPollInterval) return;
    m_lastPoll = now;
    if (m_request.cancelRequested && m_request.cancelRequested()) m_cancelled = true;
  }

 private:
  using TCont = TContinuation;

  // Moves a position at or past its paragraph's end to the next paragraph; false when there is
  // none in the attempt's story and the searched range.
  bool Advance(TFindTextPos& pos) {
    // The loop also steps over empty paragraphs: with five characters in paragraph 3, position {3,
    // 5} becomes {4, 0}, or {5, 0} when paragraph 4 is empty. On failure the position may already
    // have moved over some of them.
    while (pos.ch >= static_cast<int32_t>(Text(pos.par).size())) {
      const int32_t next = pos.par + 1;
      if (next >= m_doc.ParCount() || next > m_searched.end.paragraph) return false;
      if (m_steps > 0 && m_doc.StoryOfPar(next) != m_doc.StoryOfPar(m_attemptStart.par)) return false;
      pos = {next, 0};
    }
    return true;
  }

  bool Spend() {
    // Beyond the budget each further MatchOnce fails, so a pattern with explosive backtracking
    // unwinds as an ordinary mismatch and the scan goes on at the next position. Cancellation is
    // looked at every 1024 steps, which lets a single long attempt be stopped.
    if (m_cancelled || ++m_steps > m_request.attemptBudget) return false;
    if ((m_steps & 0x3FF) == 0) Poll();
    return !m_cancelled;
  }

  bool IsContext(const TToken& sequence, size_t index, int depth) const {
    if (depth != 0) return false;
    const auto i = static_cast<int32_t>(index);
    // Elements outside the markers must match by character but are exempt from the format
    // conditions. With four elements, a first marker of 1 and a second of 3, elements 0 and 3 are
    // context, and Accept reports elements 1 and 2. Inside groups the depth is not 0, so nothing
    // there counts as context.
    if (sequence.firstMarker != kFindNoMarker && i < sequence.firstMarker) return true;
    return sequence.secondMarker != kFindNoMarker && i >= sequence.secondMarker;
  }

  bool MatchSequence(TToken& sequence, size_t index, TFindTextPos pos, int depth, const TCont& next) {
    // Reaching the end hands over to whatever follows: Accept for the root, the next repetition
    // for a group.
    if (index == sequence.children.size()) return next(pos);
    // The position is moved on first so that the element's recorded start lies on a real
    // character. A failed move is not decisive: an element allowed zero times can still finish,
    // and MatchOnce repeats the test for the others.
    TToken& child = *sequence.children[index];
    (void)Advance(pos);
    const bool context = IsContext(sequence, index, depth);
    const bool leading = depth == 0 && index == 0;
    return MatchRepeated(child, context, leading, depth, pos, [&](TFindTextPos end) {
      return MatchSequence(sequence, index + 1, end, depth, next);
    });
  }

  // The element repeated between its minimum and maximum, greedy ones trying the most
  // repetitions first, lazy ones the fewest.
  bool MatchRepeated(TToken& e, bool context, bool leading, int depth, TFindTextPos pos, const TCont& next) {
    // A group can match in several ways at one position, so its repetitions need real
    // backtracking; a leaf has one way only, and a list of end positions is enough.
    if (e.kind == TTokenKind::Sequence) return MatchGroup(e, 0, pos, pos, depth, next);
    int32_t maximum = e.maximum;
    bool greedy = e.countDown;
    // ^w stands for a run of white space.
    if (e.kind == TTokenKind::Char && e.code == kFindWhiteSpace && e.minimum == 1 && maximum == 1) {
      maximum = kFindNoMaximum;
      greedy = true;
    }
    // A leading "*" or "?@" takes one character at most: the scanner tries every start anyway.
    if (leading && IsAnyCharElement(e) && maximum == kFindNoMaximum && !m_defaultPattern) maximum = 1;
    // The positions are recorded before the rest of the pattern runs, because Accept reads them at
    // the end. Each retry overwrites them, so on success they belong to the path that matched.
    auto finish = [&](TFindTextPos end) {
      e.start = pos;
      e.end = end;
      return next(end);
    };
    if (greedy) {
      // ends[n] is the position after n repetitions. For "a" with minimum 1 and no maximum on the
      // text "aaab", it holds 0, 1, 2, 3, and the rest of the pattern is tried after three, two
      // and then one repetition.
      std::vector<TFindTextPos> ends = {pos};
      TFindTextPos at = pos;
      while (static_cast<int32_t>(ends.size()) - 1 < maximum) {
        TFindTextPos after;
        if (!MatchOnce(e, at, context, after) || Same(after, at)) break;
        ends.push_back(after);
        at = after;
      }
      for (auto count = static_cast<int32_t>(ends.size()) - 1; count >= e.minimum; --count) {
        if (finish(ends[static_cast<size_t>(count)])) return true;
      }
      return false;
    }
    TFindTextPos at = pos;
    for (int32_t count = 0;; ++count) {
      if (count >= e.minimum && finish(at)) return true;
      if (count >= maximum) return false;
      TFindTextPos after;
      if (!MatchOnce(e, at, context, after)) return false;
      // Zero-width elements (boundaries) hold once; repeating them finds nothing new.
      if (Same(after, at) && count + 1 >= e.minimum) return finish(after);
      at = after;
    }
  }

  // A group (or the pair of a character beyond 16 bits) repeated.
  bool MatchGroup(TToken& g, int32_t count, TFindTextPos first, TFindTextPos pos, int depth, const TCont& next) {
    // The depth stays raised while the rest of the pattern runs inside this call, so it measures
    // the real nesting of the stack, and both ways out restore it.
    if (++m_groupDepth > kMaxGroupDepth) {
      --m_groupDepth;
      return false;
    }
    auto stop = [&]() {
      if (count < g.minimum) return false;
      // The span runs from the first repetition to the last, so a reference repeats all of them: a
      // group "ab" taken twice on "abab" gives 0 to 4, and its reference expects "abab" again.
      g.start = first;
      g.end = pos;
      g.count = count;
      return next(pos);
    };
    auto more = [&]() {
      if (count >= g.maximum) return false;
      return MatchSequence(g, 0, pos, depth + 1, [&](TFindTextPos end) {
        // A repetition that consumed nothing is refused, since it could be repeated without end at
        // the same place.
        return !Same(end, pos) && MatchGroup(g, count + 1, first, end, depth, next);
      });
    };
    const bool matched = g.countDown ? (more() || stop()) : (stop() || more());
    --m_groupDepth;
    return matched;
  }

  bool InTable(int32_t par) const { return GetParProp(m_doc.Par(par).Format(), ppInTable) > 0; }

  // One repetition of a leaf element at the position.
  bool MatchOnce(TToken& e, TFindTextPos pos, bool context, TFindTextPos& after) {
    if (!Spend() || !Advance(pos)) return false;
    // Going backward, no element may start at or beyond the limit. A word end is exempt because it
    // examines the character behind the match: with the limit at 10, characters 8 and 9 can be
    // taken and the word end tested at 10.
    if (m_request.options.backward && e.kind != TTokenKind::WordEnd && !Before(pos, ToFind(m_request.limit))) {
      return false;
    }
    if (m_skipHyphens) {
      while (Text(pos.par)[static_cast<size_t>(pos.ch)] == kOptionalHyphenCode) {
        ++pos.ch;
        if (!Advance(pos)) return false;
      }
    }
    const std::u16string& text = Text(pos.par);
    const char16_t c = text[static_cast<size_t>(pos.ch)];
    if (e.kind != TTokenKind::WordEnd && (c == kCellEndCode || c == kRowEndCode)) return false;
    // A match never runs from one table paragraph into the next.
    if (pos.ch == 0 && pos.par > m_attemptStart.par && InTable(pos.par) && InTable(pos.par - 1)) return false;
    // Boundaries leave this value as it is, and an unchanged position is how the callers recognise
    // an element without width. They also return before the format conditions are asked.
    after = pos;
    switch (e.kind) {
      case TTokenKind::WordStart:
        return IsWordStartAt(text, pos.ch);
      case TTokenKind::WordEnd:
        return IsWordEndAt(text, pos.ch);
      case TTokenKind::ParStart:
        return pos.ch == 0;
      case TTokenKind::GroupRef:
        return MatchReference(e, pos, context, after);
      case TTokenKind::Char:
      case TTokenKind::CharSet:
      case TTokenKind::NegatedCharSet:
        break;
      case TTokenKind::Sequence:
        return false;
    }
    if (!context && !ConditionsHold(pos)) return false;
    if (!MatchesCharacter(e, c, pos)) return false;
    after = {pos.par, pos.ch + 1};
    // Testing after each character stops a repetition at the fragment's edge, instead of letting
    // it run on and fail in Accept.
    return InFragment(after);
  }

  bool MatchesCharacter(const TToken& e, char16_t c, const TFindTextPos& pos) {
    const bool exactOption = m_request.options.exactMatch;
    if (e.kind == TTokenKind::Char) {
      if (e.code == kFindFootnoteMark || e.code == kFindEndnoteMark) return IsNoteMark(e.code, c, pos);
      if (e.code == kFindWhiteSpace) return IsWhiteSpace(c);
      return CompareFindChar(e.code, c, exactOption || e.exact);
    }
    bool found = false;
    for (auto range = e.ranges.rbegin(); range != e.ranges.rend() && !found; ++range) {
      const bool exact = exactOption || range->exact;
      if (range->first == range->last) {
        found = CompareFindChar(range->first, c, exact);
      } else if (c >= range->first && c <= range->last) {
        found = true;
      } else if (!exact && range->last - range->first <= kMaxFoldedRange) {
        // A range without exactness also matches by folding: for a to z and the character Q, the
        // direct test fails, but the range spans only 25 codes, so each is compared and q matches.
        for (int code = range->first; code <= range->last && !found; ++code) {
          found = CompareFindChar(static_cast<char16_t>(code), c, false);
        }
      }
    }
    return e.kind == TTokenKind::CharSet ? found : !found;
  }

  bool IsNoteMark(char16_t code, char16_t c, const TFindTextPos& pos) {
    if (c != kNoteMarkCode) return false;
    const TStory story = m_doc.StoryOfPar(pos.par);
    const TNoteKind wanted = code == kFindFootnoteMark ? TNoteKind::Footnote : TNoteKind::Endnote;
    // Both kinds of note use the same mark character. Inside the notes' own text the story tells
    // them apart; elsewhere the reference field at the mark does, and a mark without such a field
    // matches neither.
    if (story == (wanted == TNoteKind::Footnote ? TStory::Footnotes : TStory::Endnotes)) return true;
    const TField* note = FieldAt(m_doc, ToText(pos), TFieldKind::NoteReference);
    return note && note->noteKind == wanted;
  }

  // The text of group N must follow again.
  bool MatchReference(const TToken& e, TFindTextPos pos, bool context, TFindTextPos& after) {
    if (e.groupNumber < 0 || static_cast<size_t>(e.groupNumber) >= m_root.groups.size()) return false;
    const TToken& group = *m_root.groups[static_cast<size_t>(e.groupNumber)];
    // A group that was not taken or captured no text makes the reference fail rather than match
    // nothing.
    if (group.count <= 0 || !Before(group.start, group.end)) return false;
    TFindTextPos from = group.start;
    TFindTextPos at = pos;
    const bool exact = m_request.options.exactMatch;
    while (Before(from, group.end)) {
      if (!Advance(at) || !Advance(from)) return false;
      const char16_t expected = Text(from.par)[static_cast<size_t>(from.ch)];
      const char16_t actual = Text(at.par)[static_cast<size_t>(at.ch)];
      // Without exactness only the case is ignored here. The wider equivalences of
      // CompareFindChar, such as those between kinds of quotes or dashes, do not apply to a
      // repeated group.
      const bool equal = exact ? expected == actual : platform::SimpleLowerCase(expected) == platform::SimpleLowerCase(actual);
      if (!equal || (!context && !ConditionsHold(at))) return false;
      ++from.ch;
      ++at.ch;
    }
    // Boundaries at the group's edges hold at the copy's edges too.
    if (!group.children.empty() && group.children.front()->kind == TTokenKind::WordStart &&
        !IsWordStartAt(Text(pos.par), pos.ch)) {
      return false;
    }
    if (!group.children.empty() && group.children.back()->kind == TTokenKind::WordEnd) {
      TFindTextPos end = at;
      if (!Advance(end) || !IsWordEndAt(Text(end.par), end.ch)) return false;
    }
    after = at;
    return InFragment(after);
  }

  bool ConditionsHold(const TFindTextPos& pos) {
    if (m_parCondition && !ParConditionHolds(m_doc.Par(pos.par).Format())) return false;
    if (!m_charCondition) return true;
    TCharProps props;
    ParCharAttrsAt(m_doc, pos.par, pos.ch + 1, props);
    const TCharProps& wanted = m_request.format->chars;
    for (int slot = 0; slot < kCharPropCount; ++slot) {
      const int32_t value = wanted[static_cast<size_t>(slot)];
      if (value == kUnsetProp) continue;
      const int32_t actual = props[static_cast<size_t>(slot)];
      // Asking for any highlight accepts every value except the one for no highlight; all other
      // slots must be equal, and unset slots ask nothing.
      if (slot == cpHighlight && value == kAnyHighlight) {
        if (actual == kNoHighlight) return false;
      } else if (actual != value) {
        return false;
      }
    }
    return true;
  }

  bool ParConditionHolds(const TParFormat& format) const {
    const TFindFormat& wanted = *m_request.format;
    if (!wanted.styleName.empty() && GetParProp(format, ppStyle) != m_styleIndex) return false;
    for (int n = kParPropCount - 1; n >= 0; --n) {
      // The style is left out because it was compared by name above, through the index looked up
      // once in the constructor.
      if (n == ppStyle || IsParPropUnset(wanted.par, n)) continue;
      int32_t expected = GetParProp(wanted.par, n);
      int32_t actual = GetParProp(format, n);
      // Indents compare as the user sees them, in hundredths of the measurement unit.
      if (n == ppFirstIndent || n == ppLeftIndent || n == ppRightIndent) {
        expected = TwipsToUnits(expected);
        actual = TwipsToUnits(actual);
      }
      if (expected != actual) return false;
    }
    return true;
  }

  // The end of a whole match: the part between the selection markers is reported, without
  // optional hyphens at its edges; an empty report is no match.
  bool Accept(TFindTextPos start, TFindTextPos end, TSearchResult& result) {
    // A refusal here does not end the attempt: the false travels back through the continuations,
    // and the elements try their other repetition counts.
    if (Same(start, end) || !InFragment(start) || !InFragment(end)) return false;
    const auto& children = m_root.children;
    const auto count = static_cast<int32_t>(children.size());
    TFindTextPos from = start;
    if (m_root.firstMarker != kFindNoMarker && m_root.firstMarker > 0) {
      // A marker behind the last element makes the reported part empty, which the test further
      // down refuses.
      from = m_root.firstMarker >= count ? end : children[static_cast<size_t>(m_root.firstMarker)]->start;
    }
    TFindTextPos to = end;
    if (m_root.secondMarker != kFindNoMarker && m_root.secondMarker > 0) {
      to = children[static_cast<size_t>(m_root.secondMarker - 1)]->end;
    }
    if (m_skipHyphens) {
      while (Before(from, to) && Advance(from) && Before(from, to) &&
             Text(from.par)[static_cast<size_t>(from.ch)] == kOptionalHyphenCode) {
        ++from.ch;
      }
      while (Before(from, to) && to.ch > 0 && Text(to.par)[static_cast<size_t>(to.ch - 1)] == kOptionalHyphenCode) --to.ch;
    }
    // An end at the start of a paragraph is moved back to the end of the previous one, for example
    // from {4, 0} to {3, length}, so the reported range does not touch a paragraph it takes
    // nothing from.
    if (to.ch == 0 && to.par > from.par) to = {to.par - 1, static_cast<int32_t>(Text(to.par - 1).size())};
    if (!Before(from, to)) return false;
    // The complete range includes the context around the markers; the match is only the part
    // between them.
    MakeTextRange(result.complete, ToText(start), ToText(end));
    MakeTextRange(result.match, ToText(from), ToText(to));
    return true;
  }

  const TSearchRequest& m_request;
  TDoc& m_doc;
  TToken& m_root;
  TTextRange m_searched;
  bool m_skipHyphens;
  bool m_defaultPattern;
  bool m_charCondition = false;
  bool m_parCondition = false;
  int m_styleIndex = -1;
  const TToken* m_firstChar = nullptr;
  uint32_t m_lastPoll;
  bool m_cancelled = false;
  int64_t m_steps = 0;
  int m_groupDepth = 0;
  TFindTextPos m_attemptStart;
  // Paragraph texts of the paragraphs looked at lately; the last one found first.
  std::unordered_map<int32_t, std::u16string> m_texts;
  int32_t m_lastPar = -1;
  const std::u16string* m_lastText = nullptr;
};

}  // namespace

TSearchOptions TSearchOptions::FromByte(uint8_t bits) {
  // The values must agree with ToByte, and the saved searches rely on them: their mask 0x0B keeps
  // 1, 2 and 8 and drops 4, the direction. A byte of 9 means exact match with wildcards.
  return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
}

uint8_t TSearchOptions::ToByte() const {
  return static_cast<uint8_t>((exactMatch ? 1 : 0) | (wholeWords ? 2 : 0) | (backward ? 4 : 0) | (wildcards ? 8 : 0));
}

TFindFormat::TFindFormat() {
  // Zero would be a value to look for, so a format without conditions has to be filled with the
  // unset marker.
  chars.fill(kUnsetProp);
  for (int n = 0; n < kParPropCount; ++n) ClearParProp(par, n);
}

bool TFindFormat::HasCharCondition() const {
  return std::any_of(chars.begin(), chars.end(), [](int32_t value) { return value != kUnsetProp; });
}

bool TFindFormat::HasParCondition() const {
  if (!styleName.empty()) return true;
  for (int n = 0; n < kParPropCount; ++n) {
    if (!IsParPropUnset(par, n)) return true;
  }
  return false;
}

bool CompareFindChar(char16_t p, char16_t c, bool exact) {
  // Setting bit 0x20 turns A (0x41) into a (0x61), which settles plain letters without any
  // folding. Both sides must be plain letters; an accented one goes on to the folding at the end.
  if (IsBasicLatinLetter(p) && IsBasicLatinLetter(c)) return exact ? p == c : (p | 0x20) == (c | 0x20);
  // The relation is one-sided: a non-breaking space in the pattern matches only its own kind,
  // while an ordinary space further down matches non-breaking ones as well.
  if (IsNonBreakingSpace(p)) return exact ? p == c : IsNonBreakingSpace(c);
  switch (p) {
    case kFindAnyChar: return true;
    case kFindAnyDigit: return c >= u'0' && c <= u'9';
    case kFindAnyLetter: return platform::IsLetterUnit(c);
    case kFindAnyUpper: return c != platform::SimpleLowerCase(c);
    case kFindAnyLower: return c != platform::SimpleUpperCase(c);
    case kFindFootnoteMark:
    case kFindEndnoteMark: return c == kNoteMarkCode;
    default: break;
  }
  // The class codes are answered above, so they keep their meaning in an exact search too.
  if (exact) return p == c;
  if (IsSpaceClass(p)) return IsSpaceClass(c);
  if (IsHyphenOrDash(p)) return IsHyphenOrDash(c);
  if (IsDoubleQuote(p)) return IsDoubleQuote(c);
  if (IsSingleQuote(p)) return IsSingleQuote(c);
  if (p == c) return true;
  if (p < 0x80 && c < 0x80) return false;  // no accents or case left to fold
  return FoldedBase(p) == FoldedBase(c);
}

TSearchResult SearchRange(const TSearchRequest& request) {
  TMatcher matcher(request);
  TDoc& doc = *request.doc;
  TSearchResult result;
  int32_t firstPar = 0;
  int32_t lastPar = doc.ParCount() - 1;
  if (request.fragment && request.fragment->GetCount() > 0) {
    // The first range's start and the last range's end bound the walk, which takes the ranges to
    // be in document order. Gaps between them are still scanned, and InFragment refuses matches
    // there.
    firstPar = request.fragment->GetRange(0).start.paragraph;
    lastPar = request.fragment->GetRange(request.fragment->GetCount() - 1).end.paragraph;
  } else {
    const TTextRange searched = SearchRange(doc);
    firstPar = searched.start.paragraph;
    lastPar = searched.end.paragraph;
  }
  lastPar = std::min(lastPar, doc.ParCount() - 1);
  const uint32_t started = platform::TickCount();
  auto outOfTime = [&] {
    // A limit of 0 means none. The time is checked only on leaving a paragraph, so a paragraph
    // once begun is scanned to its end.
    return request.timeLimit != 0 && platform::TickDiff(platform::TickCount(), started) >= request.timeLimit;
  };

  TFindTextPos pos = ToFind(request.start);
  const bool backward = request.options.backward;
  for (uint32_t candidates = 0;; ++candidates) {
    if ((candidates & 0xFFF) == 0) matcher.Poll();
    if (matcher.Cancelled()) {
      result.cancelled = true;
      break;
    }
    if (backward) {
      if (pos.par < firstPar || pos.par < 0) break;
      if (pos.ch < 0) {
        if (pos.par == 0 || outOfTime()) break;
        --pos.par;
        matcher.TrimTexts();
        if (request.paragraphReached) request.paragraphReached(pos.par);
        // An empty paragraph gives -1 here, and the next round moves on to the one before it.
        pos.ch = static_cast<int32_t>(matcher.Text(pos.par).size()) - 1;
        continue;
      }
    } else {
      if (pos.par > lastPar) break;
      pos.ch = matcher.NextCandidate(pos);
      if (pos.ch >= static_cast<int32_t>(matcher.Text(pos.par).size())) {
        // The position moves on before the callback and the time check, so a search that ran out
        // of time reports the paragraph to continue from. The callback can also receive the number
        // just after the last paragraph, because the range is tested only in the next round.
        pos = {pos.par + 1, 0};
        matcher.TrimTexts();
        if (request.paragraphReached) request.paragraphReached(pos.par);
        if (outOfTime()) break;
        continue;
      }
    }
    if (pos.ch >= 0 && matcher.TryAt(pos, result)) {
      result.found = true;
      // The stop is the end of the reported part in both directions; without a match it is the
      // position where the walk broke off.
      result.stop = result.match.end;
      return result;
    }
    pos.ch += backward ? -1 : 1;
  }
  result.cancelled = result.cancelled || matcher.Cancelled();
  result.stop = ToText(pos);
  return result;
}
