/*
 * Applies the autocorrect rules to existing text by moving a position from word to word and trying
 * the rules there. BuildRanges picks the paragraphs, Run loops over them, ProcessParagraph makes
 * two passes with different rules, and Decide settles a change after the rule has already made it:
 * a rejected change is undone, an accepted one is counted and chained to the earlier ones. Answers
 * that hold for the rest of the run sit in RunRuleState, RunRejectedTexts and the run's own map of
 * texts. Run also switches display and word-boundary options, which its last steps put back.
 */
#include "proofing/AutocorrectRun.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/CharClasses.h"
#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TemporaryShow.h"
#include "document/model/TextBoundaries.h"
#include "document/ops/UndoHistory.h"
#include "platform/Utf.h"
#include "proofing/AutoCorrectTyping.h"
#include "proofing/AutocorrectPrompt.h"
#include "proofing/AutocorrectManager.h"
#include "proofing/AutocorrectOptions.h"

namespace {

// A run of whole paragraphs, first and last included.
struct TParRange {
  int32_t first = 0;
  int32_t last = 0;
};

// Tried in this order at each stop of the second pass, when the word rules have already gone
// through the whole paragraph.
const std::vector<int> kSecondPassRules = {acrQuotes,           acrSpareSpaces,       acrMissingSpaces,
                                           acrNonBreakingSpaces, acrAutomaticLists, acrHorizontalLines};
// Tried in this order where a word has just ended, which RulesAt tests two characters before the
// position.
const std::vector<int> kWordEndRules = {acrReplaceText,  acrTwoInitialCapitals, acrCapsLock,      acrSentenceCapital,
                                        acrOrdinals,     acrFractions,          acrHyperlinks,    acrLanguageRule1,
                                        acrLanguageRule2, acrLanguageRule3,     acrTables};

// The ranges come back in walking order, which for a caret in mid-story is not document order.
std::vector<TParRange> BuildRanges(TDoc& doc) {
  std::vector<TParRange> ranges;
  if (HasSelection(doc)) {
    const TCompoundFragment& selection = doc.Selection();
    for (int32_t r = 0; r < selection.GetCount(); ++r) {
      const TTextRange& range = selection.GetRange(r);
      int32_t last = range.end.paragraph;
      // A range that ends at a paragraph's start does not take that paragraph.
      if (last > range.start.paragraph && range.end.character == 0) --last;
      const TParRange pars{range.start.paragraph, std::min(last, doc.ParCount() - 1)};
      // Touching or overlapping ranges become one, so a paragraph holding two selected parts is
      // walked once: 2 to 4 followed by 5 to 6 gives 2 to 6. The merge keeps the earlier first
      // paragraph and so relies on the selection's ranges being in document order.
      if (!ranges.empty() && pars.first <= ranges.back().last + 1) {
        ranges.back().last = std::max(ranges.back().last, pars.last);
      } else {
        ranges.push_back(pars);
      }
    }
    return ranges;
  }
  // The caret's story from the caret's paragraph to its end, then round from its start.
  const TStory story = doc.StoryOfPar(doc.caret.paragraph);
  const int32_t storyFirst = doc.StoryFirstPar(story);
  const int32_t storyLast = storyFirst + doc.StoryParCount(story) - 1;
  // With a story of paragraphs 10 to 19 and the caret in 14, the ranges are 14 to 19 and then 10
  // to 13. A caret in the story's first paragraph needs only the first of them.
  ranges.push_back({doc.caret.paragraph, storyLast});
  if (doc.caret.paragraph > storyFirst) ranges.push_back({storyFirst, doc.caret.paragraph - 1});
  return ranges;
}

// Draws a nonbreaking space as a degree sign, since in the prompt it would look like an ordinary
// space.
std::u16string ShownWithDegrees(std::u16string text) {
  std::ranges::replace(text, u'\u00A0', u'\u00B0');
  return text;
}

std::u16string QuoteStyleName(uint8_t style) {
  switch (style) {
    case 1: return u"\u00ABFrench\u00BB";
    case 2: return u"\u201EGerman\u201C";
    case 3: return u"\u00BBGerman guillemets\u00AB";
    default: return u"\u201Ccurly\u201D";
  }
}

// Each argument takes the first "%s" still in the text. Arguments beyond the last placeholder are
// dropped.
std::u16string FormatPrompt(std::u16string format, std::initializer_list<std::u16string> arguments) {
  for (const std::u16string& argument : arguments) {
    const size_t at = format.find(u"%s");
    if (at == std::u16string::npos) break;
    format.replace(at, 2, argument);
  }
  return format;
}

// The bold line of the suggestion window for the change the rule made.
std::u16string PromptFor(int rule, const TAutoCorrectLastChange& change, int languageId) {
  switch (rule) {
    case acrReplaceText:
      // A "^^" in the raw replacement marks a superscript, so the prompt describes the formatting
      // instead of showing the marker.
      if (change.rawReplacement.find(u"^^") != std::u16string::npos) return u"Superscript the abbreviated part";
      return FormatPrompt(u"Replace\r\"%s\" with\r\"%s\"",
                          {ShownWithDegrees(change.replacementKey), ShownWithDegrees(change.rawReplacement)});
    case acrTwoInitialCapitals: return u"Correct two initial capitals";
    case acrCapsLock: return u"Correct accidental use of Caps Lock key";
    case acrSentenceCapital: return u"Capitalize first letter of sentence";
    case acrQuotes:
      if (change.oldQuote == u'\'') return FormatPrompt(u"Replace straight '\rwith curly %s", {std::u16string(1, change.newQuote)});
      return FormatPrompt(u"Replace \"straight\" quote\rwith %s quote",
                          {QuoteStyleName(AutocorrectManager().GetLangOptions(languageId).QuoteStyle)});
    case acrSpareSpaces: return u"Remove spare spaces or tabs";
    case acrMissingSpaces: return u"Add missing spaces";
    case acrNonBreakingSpaces: return u"Replace ordinary space\rwith nonbreaking space";
    case acrOrdinals: return u"Format ordinals with superscript";
    case acrFractions: return u"Format fraction with super/subscript (\u00BD)";
    case acrHyperlinks: return u"Format hyperlink";
    case acrAutomaticLists: return u"Replace manual bulleting or numbering with automatic";
    case acrLanguageRule1:
    case acrLanguageRule2:
    case acrLanguageRule3: {
      const std::vector<std::string> captions = LanguageRuleCaptions(languageId);
      // The subtraction needs the three language rules to have consecutive values. A language with
      // fewer captions gives an empty prompt line.
      const size_t index = static_cast<size_t>(rule - acrLanguageRule1);
      return index < captions.size() ? platform::Utf8ToUtf16(captions[index]) : std::u16string();
    }
    case acrHorizontalLines: return u"Replace hyphens with horizontal line";
    default: return {};
  }
}

// One object serves one run, so the count, the cancel flag and the decisions per text start afresh
// with each command.
class TAutocorrectRun {
 public:
  explicit TAutocorrectRun(TDoc& doc) : m_doc(doc) {}

  void Run() {
    std::vector<TParRange> ranges = BuildRanges(m_doc);
    if (ranges.empty()) return;
    TTextPos first;
    SetTextPos(first, ranges.front().first, 0);
    m_doc.Layout().SetCaretPos(m_doc, first, 0);

    AutocorrectManager().BeginRun();
    // The call is a toggle, so it is made only when the symbols are hidden, and the same flag
    // decides whether to toggle back at the end.
    const bool symbolsWereHidden = !SpecialSymbolsShown();
    if (symbolsWereHidden) ToggleSpecialSymbols(m_doc);
    // Internet addresses count as one word while the run walks the text.
    const bool addressesWereWords = TextBoundaryOptions().addressesAsOneWord;
    TextBoundaryOptions().addressesAsOneWord = true;

    for (size_t r = 0; r < ranges.size() && !m_cancelled; ++r) {
      for (int32_t par = ranges[r].first; par <= ranges[r].last && !m_cancelled; ++par) {
        const int32_t parCount = m_doc.ParCount();
        ProcessParagraph(par);
        // Paragraphs a change added or removed move the rest of the ranges.
        const int32_t added = m_doc.ParCount() - parCount;
        // If paragraph 5 of a range 5 to 8 is split in two, the range becomes 5 to 9, and the new
        // paragraph 6 is walked as well.
        ranges[r].last += added;
        for (size_t later = r + 1; later < ranges.size(); ++later) {
          // The caret's second range lies before the first one, so changes made further down must
          // not shift it.
          if (ranges[later].first > par) {
            ranges[later].first += added;
            ranges[later].last += added;
          }
        }
        // Between paragraphs an open suggestion window is polled, so that Cancel also works during
        // stretches in which no question is asked.
        if (!m_cancelled && AutocorrectFormShown() &&
            AutocorrectPrompt({}, {}, 0, true) == TAutocorrectAnswer::Cancel)
          m_cancelled = true;
      }
    }

    // A cancelled run passes through here too; it differs only in showing no count, and its
    // accepted changes stay.
    if (symbolsWereHidden) ToggleSpecialSymbols(m_doc);
    TextBoundaryOptions().addressesAsOneWord = addressesWereWords;
    AutocorrectManager().EndRun();
    // "All" answers end with the run; without this reset the next run would apply them unasked.
    RunRuleState().fill(rrdAsk);
    RunRejectedTexts().clear();
    m_doc.Layout().ScrollToCaret(m_doc, TScrollMode::Default);
    ShellServices().InvalidateUserInterface();
    if (!m_cancelled) ShowInfoFmtInt(kMsgAutocorrectComplete, m_changes);
  }

 private:
  // The last index is where the paragraph mark stands, and no position of the walk goes beyond it.
  // It must be read again after a change, because the length may differ.
  int32_t LastChar(int32_t par) const { return m_doc.Par(par).CharCount() - 1; }

  bool IsWordCharAt(int32_t par, int32_t i) const {
    return i >= 0 && i < m_doc.Par(par).CharCount() && !IsNonWordChar(GetParChar(m_doc.Par(par), i));
  }

  // One character after the paragraph's first word or address, apostrophes separating words.
  int32_t FirstPosition(int32_t par) {
    // In "Hello world" the first word covers 0 to 4, so the walk starts at 6: the word's last
    // letter is at 6 - 2 and the space that ends it at 6 - 1, as RulesAt expects. A paragraph
    // without a word starts at its mark.
    const int32_t last = LastChar(par);
    int32_t i = 0;
    while (i < last && !IsWordCharAt(par, i)) ++i;
    if (i >= last) return last;
    TTextSpan span = GetAddressAt(m_doc, TextPosAt(par, i));
    if (span.length == 0) span = GetParWordAt(m_doc.Par(par), i, TApostrophes::Break);
    // Taking at least i + 1 keeps the walk moving if no span was found.
    return std::min(std::max(span.first + span.length, i + 1) + 1, last);
  }

  // Past the character, or past the word, address or file name that starts there, and one more.
  int32_t NextPosition(int32_t par, int32_t pos) {
    const TTextPos at = TextPosAt(par, pos);
    if (!IsWordCharAt(par, pos)) {
      const TTextSpan file = GetFileNameAt(m_doc, at);
      // A file name may start with a character that is not part of a word. One that began earlier
      // does not count, and the walk moves by a single character.
      if (file.length == 0 || file.first != pos) return pos + 1;
      return file.first + file.length + 1;
    }
    const TTextSpan word = GetLinkOrWordAt(m_doc, at);
    // From 6 in "Hello world" the word ends at 11, which gives 12; ProcessParagraph then limits
    // that to the mark at 11.
    return std::max(word.first + word.length, pos + 1) + 1;
  }

  std::vector<int> RulesAt(int32_t par, int32_t pos, int pass) {
    if (pass == 2) return kSecondPassRules;
    // Below 2 there is no character at pos - 2 to test.
    if (pos < 2) return {acrReplaceText};
    if (IsWordCharAt(par, pos - 2)) return kWordEndRules;
    std::vector<int> rules = {acrReplaceText};
    if (pos == LastChar(par)) rules.push_back(acrFractions);
    // An address can end in a character that is not part of a word, which the test above would
    // miss.
    if (GetAddressAt(m_doc, TextPosAt(par, pos - 2)).length > 0) rules.push_back(acrHyperlinks);
    return rules;
  }

  void ProcessParagraph(int32_t par) {
    for (int pass = 1; pass <= 2 && !m_cancelled; ++pass) {
      int32_t pos = FirstPosition(par);
      // Both bounds are read anew on each turn, because a change can shorten the paragraph or
      // remove it.
      while (!m_cancelled && par < m_doc.ParCount() && pos <= LastChar(par)) {
        const int32_t walked = pos;
        // The rules are chosen once for the starting position. If one of them makes a change, the
        // rest of the list is tried at the position Decide returned.
        for (const int rule : RulesAt(par, pos, pass)) {
          if (m_cancelled || pos > LastChar(par)) break;
          if (RunRuleState()[static_cast<size_t>(rule)] == rrdRejectAll) continue;
          if (AutoCorrectRule(m_doc, TextPosAt(par, pos), rule)) pos = Decide(par, pos, rule);
        }
        if (m_cancelled || pos >= LastChar(par)) break;
        // The paragraph's last word still gets its turn at the paragraph mark.
        pos = std::min(std::max(NextPosition(par, pos), walked + 1), LastChar(par));
      }
    }
  }

  // Replacements are decided per replaced text, the other rules per rule.
  uint8_t& DecisionFor(int rule, const TAutoCorrectLastChange& change) {
    // A text met for the first time gets a zero entry, so rrdAsk has to be zero for it to be asked
    // about. The returned reference stays valid while the map grows.
    if (rule == acrReplaceText) return m_textDecisions[change.matchedText];
    return RunRuleState()[static_cast<size_t>(rule)];
  }

  // Undoes the history's latest step, so the rule's change must still be that step. Dropping the
  // redo keeps a rejected change from being brought back.
  void TakeBack() {
    m_doc.History().Undo();
    m_doc.History().DiscardRedo();
  }

  // Decides about the change the rule just made at pos; returns where the walk goes on.
  int32_t Decide(int32_t par, int32_t pos, int rule) {
    const TAutoCorrectLastChange change = AutoCorrectLastChange();
    const int languageId = LanguageAt(m_doc, par, std::max(pos - 1, 0));
    uint8_t& decision = DecisionFor(rule, change);
    TAutocorrectAnswer answer = TAutocorrectAnswer::None;
    // After AutoCorrectAll nothing is asked any more, but a text or rule rejected for good earlier
    // is still taken back.
    if (m_autoCorrectAll || decision != rrdAsk) {
      answer = decision == rrdRejectAll ? TAutocorrectAnswer::RejectAll : TAutocorrectAnswer::Accept;
    } else {
      m_doc.Layout().ScrollToCaret(m_doc, TScrollMode::Default);
      answer = AutocorrectPrompt(PromptFor(rule, change, languageId), change.matchedText, languageId, false,
                                 [this](bool uncorrected) {
                                   // The window can show the text before and after the change;
                                   // undo and redo switch between the two.
                                   if (uncorrected) m_doc.History().Undo();
                                   else m_doc.History().Redo();
                                 });
    }

    int32_t next = pos;
    switch (answer) {
      case TAutocorrectAnswer::AcceptAll:
        decision = rrdAcceptAll;
        next = CountChange(par, pos, change);
        break;
      case TAutocorrectAnswer::AutoCorrectAll:
        // Only undecided rules are switched to accepting. Replaced texts have their own map, so
        // the flag below covers those.
        for (uint8_t& state : RunRuleState())
          if (state == rrdAsk) state = rrdAcceptAll;
        m_autoCorrectAll = true;
        next = CountChange(par, pos, change);
        break;
      case TAutocorrectAnswer::Accept:
        next = CountChange(par, pos, change);
        break;
      case TAutocorrectAnswer::RejectAll:
        decision = rrdRejectAll;
        if (rule == acrReplaceText) RunRejectedTexts().push_back(change.matchedText);
        TakeBack();
        break;
      case TAutocorrectAnswer::Cancel:
      // A window closed without an answer counts as Cancel: the pending change goes, the earlier
      // ones stay.
      case TAutocorrectAnswer::None:
        TakeBack();
        m_cancelled = true;
        break;
      // Resuming among spaces that were just kept could offer the same removal again.
      case TAutocorrectAnswer::Reject:
        TakeBack();
        // The walk goes on behind the spaces that stay.
        if (rule == acrSpareSpaces && change.removedSpaces.end.paragraph == par)
          next = std::max(pos, change.removedSpaces.end.character);
        break;
    }
    // An empty range at the caret clears any selection that the change or its undo left.
    SelectRange(m_doc, m_doc.caret, m_doc.caret, sfReplace);
    m_doc.Layout().Paint(m_doc, nullptr);
    return next;
  }

  // An accepted change: counted and joined to the run's earlier changes for one Undo; the walk
  // goes on from where the change left the caret.
  int32_t CountChange(int32_t par, int32_t pos, const TAutoCorrectLastChange& change) {
    // The first accepted change carries no flag. With three changes the second and third are
    // chained, so one Undo runs back through all of them.
    if (m_changes > 0) m_doc.History().At(m_doc.History().Cursor()).flags |= ofChained;
    ++m_changes;
    // A caret in another paragraph says nothing about this one, so the old position is kept.
    if (m_doc.caret.paragraph != par) return pos;
    return m_doc.caret.character + (change.spaceInsertedBefore ? 1 : 0);
  }

  TDoc& m_doc;
  int m_changes = 0;
  bool m_cancelled = false;
  bool m_autoCorrectAll = false;
  // Keyed by the matched text, so accepting or rejecting one replacement for good leaves the
  // others open.
  std::map<std::u16string, uint8_t> m_textDecisions;
};

}  // namespace

void RunAutoCorrect(TDoc& doc) { TAutocorrectRun(doc).Run(); }
