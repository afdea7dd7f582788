/*
 * Sorts the characters on either side of a text position into spacing classes and uses them to
 * tidy the spaces there. The paragraph's text is read once, quotes are mapped to one opening and
 * one closing form, and the classes to the left and right then decide. Two touching words get a
 * space, a run of spaces between words shrinks to one, and a run that does not lie between words
 * goes entirely. The language in effect at the position supplies the character sets and the quote
 * style.
 */
#include "document/ops/SmartSpaces.h"

#include <string>

#include "base/CharClasses.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/ops/EditingHooks.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"
#include "platform/UserLocale.h"

namespace {

bool Has(const std::u16string& set, char16_t c) { return set.find(c) != std::u16string::npos; }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The options' sets as the quote style reads them.
struct TClassifier {
  TClassifier(std::u16string_view text, const TSmartSpaceOptions& options)
      : text(text), opening(options.opening), closing(options.closing), style(options.quoteStyle) {
    if (style == 2) {
      // U+201C closes in this style.
      for (std::u16string* set : {&opening, &closing}) {
        const bool closingQuote = Has(*set, u'\u201D');
        std::erase(*set, u'\u201C');
        if (closingQuote) *set += u'\u201C';
      }
    } else if (style == 3) {
      // Guillemets point inwards in this style.
      for (std::u16string* set : {&opening, &closing}) {
        // Both memberships are read before either character is erased; otherwise the exchange of
        // the two guillemets between the sets would lose one of them.
        const bool left = Has(*set, u'\u00AB');
        const bool right = Has(*set, u'\u00BB');
        std::erase(*set, u'\u00AB');
        std::erase(*set, u'\u00BB');
        if (left) *set += u'\u00BB';
        if (right) *set += u'\u00AB';
      }
    }
  }

  bool IsOpeningQuote(char16_t c) const {
    return c == u'\u201E' || (c == u'\u201C' && style != 2) || (c == u'\u00BB' && style == 3) ||
           (c == u'\u00AB' && style != 3);
  }

  // Single and straight quotes are reduced to U+201C or U+201D, so the sets are looked up with the
  // double curly forms. A straight quote opens at the paragraph's start, after whitespace or after
  // an opening character, unless another quote stands right before it. In (" it therefore opens
  // when the bracket is in the opening set, while the apostrophe in don't counts as closing.
  char16_t Normalized(size_t p) const {
    const char16_t q = text[p];
    if (q == u'\u2018') return u'\u201C';
    if (q == u'\u2019') return u'\u201D';
    if (q != u'"' && q != u'\'') return q;
    if (p == 0) return u'\u201C';
    const char16_t previous = text[p - 1];
    const bool opensAfter = WhitespaceSet().Contains(previous) || Has(opening, previous);
    const bool quoteBefore = previous == u'"' || previous == u'\'' || previous == u'\u2018' || IsOpeningQuote(previous);
    return opensAfter && !quoteBefore ? u'\u201C' : u'\u201D';
  }

  static bool IsWordOrPunctuation(char16_t c) { return !IsNonWordChar(c) || PunctuationSet().Contains(c); }

  uint8_t Before(size_t i) const {
    if (i == 0) return scOpening;
    const char16_t c = text[i - 1];
    if (WhitespaceSet().Contains(c)) return scWhitespace;
    // A time separator between digits must not attract a space. In 10:30 the place after the colon
    // (i = 3) is classed as opening here, and the place before it (i = 2) gets closing from After,
    // so neither looks like two words touching.
    if (1 < i && i + 1 < text.size() && IsDigit(text[i - 2]) && IsDigit(text[i]) && c == platform::UserTimeSeparator())
      return scOpening;
    const char16_t n = Normalized(i - 1);
    if (Has(opening, n)) return scOpening;
    if (Has(closing, n)) return scClosing;
    return IsWordOrPunctuation(n) ? scWord : scOther;
  }

  uint8_t After(size_t i) const {
    if (i >= text.size()) return scClosing;
    const char16_t d = text[i];
    if (0 < i && i + 2 < text.size() && IsDigit(text[i - 1]) && IsDigit(text[i + 1]) && d == platform::UserTimeSeparator())
      return scClosing;
    const char16_t n = Normalized(i);
    if (WhitespaceSet().Contains(n)) return scWhitespace;
    if (Has(closing, n)) return scClosing;
    if (Has(opening, n)) return scOpening;
    return IsWordOrPunctuation(n) ? scWord : scOther;
  }

  std::u16string_view text;
  std::u16string opening;
  std::u16string closing;
  uint8_t style;
};

TSmartSpaceOptions OptionsAt(TDoc& doc, int32_t par, int32_t i) {
  TCharProps props;
  CharPropsAt(doc.Par(par), i, props);
  return EditingHooks().SmartSpaceOptions(props[cpLanguage]);
}

bool MarkAt(const TPar& par, int32_t character) {
  bool found = false;
  ForEachRangeMark(par, [&](bool, THandle, int32_t at) { found = found || at == character; });
  return found;
}

bool EndsSentence(char16_t c) { return c == u'!' || c == u'.' || c == u'?'; }

}  // namespace

TSpacingClasses GetSpacingClasses(TDoc& doc, int32_t par, int32_t i, std::u16string_view text,
                                  const TSmartSpaceOptions* options) {
  // Options passed in spare the lookup of the language at the index.
  const TSmartSpaceOptions own = options != nullptr ? *options : OptionsAt(doc, par, i);
  const TClassifier classes(text, own);
  const auto index = static_cast<size_t>(i);
  TSpacingClasses result;
  result.before = classes.Before(index);
  result.after = classes.After(index);
  const bool atEnd = index >= text.size();
  const char16_t d = atEnd ? 0 : classes.Normalized(index);
  result.opensAfter = !atEnd && Has(classes.opening, d);
  result.closesAfter = atEnd || Has(classes.closing, d);
  result.neither = !result.opensAfter && !result.closesAfter;
  return result;
}

TSmartSpaceResult AdjustSpacesAt(TDoc& doc, const TTextPos& pos) {
  TSmartSpaceResult result;
  // The caret is set before the early returns, so it is given even when no space changes.
  doc.CurrentPostActions().caret = pos;
  if (pos.paragraph >= doc.ParCount()) return result;
  TFlagGuard adjusting(doc.Flags(), TDocFlag::AdjustingSpaces);
  const TPar& par = doc.Par(pos.paragraph);
  std::u16string text;
  par.BuildText(text);
  const TSmartSpaceOptions options = OptionsAt(doc, pos.paragraph, pos.character);
  const TClassifier classes(text, options);
  // Every index from here on refers to the text as built above. That holds because at most one
  // edit is made, as the last step before returning.
  const auto i = static_cast<size_t>(pos.character);
  auto endsWord = [](uint8_t c) { return c == scClosing || c == scWord; };
  auto startsWord = [](uint8_t c) { return c == scOpening || c == scWord; };
  if (endsWord(classes.Before(i)) && startsWord(classes.After(i))) {
    // Two words touch: a space goes between them, but never next to a field's mark.
    if (MarkAt(par, pos.character)) return result;
    UpdateTypingAttrs(doc, pos, true);
    InsertPlainText(doc, u" ", pos, 0);
    result.inserted = 1;
    return result;
  }
  size_t before = 0;
  while (before < i && classes.Before(i - before) == scWhitespace) ++before;
  size_t after = 0;
  while (i + after < text.size() && classes.After(i + after) == scWhitespace) ++after;
  // Only a run with a word end on its left and a word start on its right keeps a space. At the
  // paragraph's start Before gives scOpening, so leading spaces are removed completely.
  if (endsWord(classes.Before(i - before)) && startsWord(classes.After(i + after))) {
    // One space stays between the words; a second one after a sentence end when the language wants.
    const bool twoAfterSentence = (options.flags2 & 0x2) != 0;
    // With the whole run after the position, one space less is removed: three spaces give after =
    // 2 and one stays. Exactly two after a sentence end stay when the language wants two.
    if (before == 0) {
      if (after == 2 && i >= 1 && EndsSentence(text[i - 1]) && twoAfterSentence) after = 0;
      else if (after > 0) --after;
    } else {
      // With spaces before the position, the first of them stays and all those after it go. One
      // space on each side gives before = 0 and after = 1, so one is left.
      if (before == 2 && i >= 3 && EndsSentence(text[i - 3]) && twoAfterSentence) before = 0;
      else --before;
    }
  }
  const auto first = static_cast<int32_t>(i - before);
  const auto last = static_cast<int32_t>(i + after);
  // A mark at either edge of the stretch calls the removal off, and the result then reports zeros.
  if (before + after == 0 || MarkAt(par, first) || MarkAt(par, last)) return result;
  TTextPos start = pos;
  start.character = first;
  TTextPos end = pos;
  end.character = last;
  DeleteRange(doc, nullptr, start, 0, end);
  result.before = static_cast<int32_t>(before);
  result.after = static_cast<int32_t>(after);
  return result;
}
