/*
 * Runs the AutoCorrect rules at a text position and gives them shared helpers for reading and
 * changing the document. RunAutoFormat builds one context and hands it to the permitted rules in
 * ascending order, so a later rule works on the text and position that earlier ones left. Rules
 * change text through the span helpers, which record each change in the context and in the global
 * AutoCorrectLastChange. That record holds the latest change only and is not cleared here; the
 * operation methods reset it before they start the engine.
 */
#include <algorithm>
#include <utility>

#include "base/CharClasses.h"
#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/ParTextPool.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TextBoundaries.h"
#include "document/model/ProofingHooks.h"
#include "document/ops/FastReplaceTextOperation.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/Typing.h"
#include "proofing/AutoFormatRules.h"
#include "proofing/AutocorrectManager.h"
#include "proofing/LanguageCodePage.h"

namespace {

// Shifts a position of the paragraph that lies at or after `from` by delta characters.
void Shift(TTextPos& pos, int32_t par, int32_t from, int32_t delta) {
  if (pos.paragraph == par && pos.character >= from) pos.character = std::max(from, pos.character + delta);
}

// `changed` is only ever set, never cleared, so it tells whether any rule of this pass did
// something, while `last` describes the newest change alone.
void NoteChange(TAutoFormatContext& c, const TTextSpan& changed, int rule) {
  TAutoCorrectLastChange& last = AutoCorrectLastChange();
  last.range = SpanToRange(changed);
  last.rule = rule;
  c.changed = true;
  if (c.mode != TAutoFormatMode::Run) return;
  // The run shows every changed range.
  TPostActions& after = c.doc.CurrentPostActions();
  // The post-action selection may be absent; the change itself is already recorded by then.
  if (!after.selection) return;
  after.selection->InsertRange(after.selection->GetCount(), last.range);
}

// Which option enables a rule.
bool RuleAllowed(const TAutoFormatContext& c, int rule) {
  // Most switches come from the program-wide option word; quotes and the language rules depend on
  // the options of the language alone. The spacing rules work only in a run, tables only while
  // typing.
  const uint32_t f = c.programFlags;
  const bool run = c.mode == TAutoFormatMode::Run;
  switch (rule) {
    case acrReplaceText: return f & acoReplaceText;
    case acrTwoInitialCapitals: return f & acoTwoInitialCapitals;
    case acrCapsLock: return f & acoCapsLock;
    case acrSentenceCapital: return f & acoSentenceCapitals;
    case acrQuotes: return c.options.Flags2 & TAutocorrectLangOptions::kReplaceStraightQuotes;
    case acrSpareSpaces:
    case acrMissingSpaces: return run && (f & acoSmartSpaces);
    // Needs the program's smart spaces as well as the language's own bit.
    case acrNonBreakingSpaces: return run && (f & acoSmartSpaces) && (c.options.Flags2 & 0x04);
    case acrOrdinals: return f & acoOrdinals;
    case acrFractions: return f & acoFractions;
    case acrHyperlinks: return f & acoHyperlinks;
    case acrAutomaticLists: return f & acoAutomaticLists;
    case acrLanguageRule1:
    case acrLanguageRule2:
    case acrLanguageRule3:
      // Rules 12 to 14 map to bits 0 to 2 of the language's flags; rule 13, for example, tests bit
      // 1. A negative LangRuleIndex turns all three off.
      return c.options.LangRuleIndex >= 0 && (c.options.Flags & (1u << (rule - acrLanguageRule1)));
    case acrTables: return !run && (f & acoTables);
    case acrHorizontalLines: return f & acoHorizontalLines;
    default: return false;
  }
}

bool ApplyRule(TAutoFormatContext& c, int rule) {
  switch (rule) {
    case acrReplaceText: return ReplaceTextRule(c);
    case acrTwoInitialCapitals: return TwoInitialCapitalsRule(c);
    case acrCapsLock: return CapsLockRule(c);
    case acrSentenceCapital: return SentenceCapitalRule(c);
    case acrQuotes: return QuotesRule(c);
    case acrSpareSpaces: return SpareSpacesRule(c);
    case acrMissingSpaces: return MissingSpacesRule(c);
    case acrNonBreakingSpaces: return NonBreakingSpacesRule(c);
    case acrOrdinals: return OrdinalsRule(c);
    case acrFractions: return FractionsRule(c);
    case acrHyperlinks: return HyperlinksRule(c);
    case acrAutomaticLists: return AutomaticListsRule(c);
    case acrLanguageRule1:
    case acrLanguageRule2:
    // The language rules share one function and are told apart by a number from 0 to 2.
    case acrLanguageRule3: return LanguageRule(c, rule - acrLanguageRule1);
    case acrTables: return TablesRule(c);
    case acrHorizontalLines: return HorizontalLinesRule(c);
    default: return false;
  }
}

// Internet addresses count as one word while the engine runs, as the "Edit" option bit 0x100
// asks; restored however the engine ends.
class TAddressesAsOneWord {
 public:
  // Keeps the earlier setting rather than assuming false, so the destructor puts back whatever was
  // in force, also on an early exit.
  TAddressesAsOneWord() : m_saved(std::exchange(TextBoundaryOptions().addressesAsOneWord, true)) {}
  ~TAddressesAsOneWord() { TextBoundaryOptions().addressesAsOneWord = m_saved; }
  // Not copyable, as a copy would write the saved setting back a second time.
  TAddressesAsOneWord(const TAddressesAsOneWord&) = delete;
  TAddressesAsOneWord& operator=(const TAddressesAsOneWord&) = delete;

 private:
  bool m_saved;
};

}  // namespace

std::u16string ParTextOf(TDoc& doc, int32_t par) {
  const TParText text = GetParText(doc.Par(par));
  std::u16string_view all = text.Text();
  // The last unit of the stored text is dropped, so the paragraph's content ends at size().
  if (!all.empty()) all.remove_suffix(1);
  // An independent copy: it does not follow later edits, so a rule must fetch the text again after
  // it changes the paragraph.
  return std::u16string(all);
}

// Skips back over separators, then takes the word that holds the character before them. In "teh "
// with the position at 4 it stops at 3, asks for the word at 2 and gets "teh". When nothing but
// separators precede the position there is no word, so callers test the length first.
TTextSpan WordBeforePosition(TDoc& doc, const TTextPos& pos) {
  if (pos.paragraph < 0 || pos.paragraph >= doc.ParCount()) return {};
  const std::u16string text = ParTextOf(doc, pos.paragraph);
  int32_t i = std::min<int32_t>(pos.character, static_cast<int32_t>(text.size()));
  while (i > 0 && IsNonWordChar(text[static_cast<size_t>(i - 1)])) --i;
  if (i == 0) return {.paragraph = pos.paragraph};
  TTextSpan word = GetWordAt(doc, TextPosAt(pos.paragraph, i - 1));
  word.paragraph = pos.paragraph;
  // The word search may reach past the position (an address read as one word).
  if (word.length > 0 && word.first + word.length > pos.character) word.length = std::max(0, pos.character - word.first);
  return word;
}

std::u16string SpanText(TDoc& doc, const TTextSpan& span) {
  const std::u16string text = ParTextOf(doc, span.paragraph);
  // A span that starts outside the text gives an empty string; one that only runs past the end is
  // cut short by substr.
  if (span.first < 0 || span.length <= 0 || span.first >= static_cast<int32_t>(text.size())) return {};
  return text.substr(static_cast<size_t>(span.first), static_cast<size_t>(span.length));
}

TTextRange SpanToRange(const TTextSpan& span) {
  return {TextPosAt(span.paragraph, span.first), TextPosAt(span.paragraph, span.first + span.length)};
}

bool IsOtherException(const TAutoFormatContext& c, std::u16string_view word) {
  return !word.empty() && std::ranges::find(c.options.OtherExceptions, word) != c.options.OtherExceptions.end();
}

bool IsInSymbolFont(TDoc& doc, const TTextSpan& span) {
  TPar& par = doc.Par(span.paragraph);
  TCharProps props;
  // Looks at one character at least, so an empty span is judged by the character at its place. A
  // single symbol character protects the whole span.
  for (int32_t i = span.first; i < span.first + std::max(span.length, 1); ++i) {
    CharPropsAt(par, i, props);
    if (IsSymbolFont(static_cast<THandle>(props[cpFont]))) return true;
  }
  return false;
}

bool IsInsideField(TDoc& doc, const TTextSpan& span) {
  const TTextRange range = SpanToRange(span);
  for (TField* field : FieldsInRange(doc, range)) {
    if (field->Kind() != TFieldKind::Field) continue;
    const TTextRange at = FieldRange(doc, *field);
    // Both comparisons are strict, so a span that merely touches a field is not inside it: for a
    // field from 5 to 10, a span from 10 to 12 is free, while one from 9 to 12 is protected.
    if (ComparePositions(at.start, range.end) < 0 && ComparePositions(range.start, at.end) < 0) return true;
  }
  return false;
}

bool IsProtectedText(TDoc& doc, const TTextSpan& span) { return IsInSymbolFont(doc, span) || IsInsideField(doc, span); }

bool IsKnownWord(std::u16string_view word, int32_t language) {
  const std::string bytes = TLanguageCodePage::ForLanguage(language).Encode(word);
  // Message boxes are held back during the lookup, which may happen in the middle of typing. The
  // earlier state is restored afterwards, so a caller that had already suppressed them keeps that.
  const bool suppressed = std::exchange(MessageBoxesSuppressed, true);
  const bool known = Proofing().IsWordKnown(bytes, language);
  MessageBoxesSuppressed = suppressed;
  return known;
}

// For text whose length may differ from the span's. The range noted is the new text, not the old
// span.
void ReplaceSpan(TAutoFormatContext& c, const TTextSpan& span, std::u16string_view text, int rule) {
  TypeText(c.doc, TextPosAt(span.paragraph, span.first), TextPosAt(span.paragraph, span.first + span.length), 0, text);
  Shift(c.pos, span.paragraph, span.first + span.length, static_cast<int32_t>(text.size()) - span.length);
  NoteChange(c, {span.paragraph, span.first, static_cast<int32_t>(text.size())}, rule);
}

// Overwrites in place: the operation gets a start and the text but no old length, and the position
// is not shifted. The text must therefore be as long as the span; use ReplaceSpan otherwise.
void RewriteSpan(TAutoFormatContext& c, const TTextSpan& span, std::u16string_view text, int rule) {
  Perform(std::make_unique<TFastReplaceTextOperation>(c.doc, span.paragraph, span.first, std::u16string(text)));
  NoteChange(c, span, rule);
}

void FormatSpan(TAutoFormatContext& c, const TTextSpan& span, const TCharProps& props, int rule) {
  // An empty span leaves no trace, so `changed` does not report formatting that touched nothing.
  if (span.length <= 0) return;
  FormatCharacterRange(c.doc, SpanToRange(span), props);
  NoteChange(c, span, rule);
}

void InsertAt(TAutoFormatContext& c, const TTextPos& at, std::u16string_view text, int rule) {
  UpdateTypingAttrs(c.doc, at, true);
  InsertPlainText(c.doc, text, at, 0);
  // A position exactly at the insertion point moves behind the new text: inserting one space at 10
  // takes a position of 10 to 11.
  Shift(c.pos, at.paragraph, at.character, static_cast<int32_t>(text.size()));
  NoteChange(c, {at.paragraph, at.character, static_cast<int32_t>(text.size())}, rule);
}

void DeleteSpan(TAutoFormatContext& c, const TTextSpan& span, int rule) {
  if (span.length <= 0) return;
  DeleteRange(c.doc, nullptr, TextPosAt(span.paragraph, span.first), 0,
              TextPosAt(span.paragraph, span.first + span.length));
  Shift(c.pos, span.paragraph, span.first + span.length, -span.length);
  // Nothing remains to show, so the change is noted as an empty range where the text began.
  NoteChange(c, {span.paragraph, span.first, 0}, rule);
}

TAutoFormatResult RunAutoFormat(TDoc& doc, const TTextPos& position, uint32_t ruleMask, int32_t languageId,
                                TAutoFormatMode mode) {
  if (position.paragraph < 0 || position.paragraph >= doc.ParCount()) return {.pos = position};
  TAutoFormatContext c{.doc = doc,
                       .pos = position,
                       .language = languageId,
                       .mode = mode,
                       .options = AutocorrectManager().GetLangOptions(languageId),
                       .programFlags = static_cast<uint32_t>(AutocorrectSectionOptions().flags)};
  // Must be a named object: a temporary would restore the option at the end of this statement,
  // before the rules run.
  const TAddressesAsOneWord addresses;
  const std::array<uint8_t, kAutoCorrectRuleCount>& decisions = RunRuleState();
  for (int rule = 0; rule < kAutoCorrectRuleCount; ++rule) {
    if (!(ruleMask & RuleBit(rule)) || decisions[static_cast<size_t>(rule)] == rrdRejectAll) continue;
    if (!RuleAllowed(c, rule)) continue;
    // Checked before every rule, because the one before may have moved the position or changed the
    // number of paragraphs.
    if (c.pos.paragraph < 0 || c.pos.paragraph >= doc.ParCount()) break;
    // The rule's own result is dropped; the outcome reported is what the helpers noted in the
    // context.
    ApplyRule(c, rule);
  }
  return {.pos = c.pos, .changed = c.changed, .madeTable = c.madeTable};
}

// Returns only the position; a caller that must know whether something changed or a table was made
// uses RunAutoFormat.
TTextPos AutoFormatAsYouType(TDoc& doc, const TTextPos& position, uint32_t ruleMask, int32_t languageId,
                             TAutoFormatMode mode) {
  return RunAutoFormat(doc, position, ruleMask, languageId, mode).pos;
}
