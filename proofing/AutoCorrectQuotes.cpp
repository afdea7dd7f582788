// Straight quotes to the language's quotes, with the apostrophe of '99 and 'em, and the spaces
// that smart spacing puts inside quotes.

#include <string>

#include "document/model/Document.h"
#include "proofing/AutoFormatRules.h"
#include "proofing/AutocorrectOptions.h"

namespace {

constexpr int32_t kEnglishPrimary = 9;
constexpr int32_t kFrenchPrimary = 12;

struct TQuoteSet {
  char16_t openDouble, closeDouble, openSingle, closeSingle;
};
// Indexed by QuoteStyle & 3, so the order of the rows is the meaning of the option, and there must
// be four of them.
constexpr TQuoteSet kQuoteStyles[] = {
    {u'\u201C', u'\u201D', u'\u2018', u'\u2019'},
    {u'\u00AB', u'\u00BB', u'\u2018', u'\u2019'},
    {u'\u201E', u'\u201C', u'\u2018', u'\u2019'},
    {u'\u00BB', u'\u00AB', u'\u2018', u'\u2019'},
};

// 11 is the document's own no-break space, which counts as a blank beside U+00A0.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0' || c == 11; }
bool IsApostrophe(char16_t c) { return c == u'\'' || c == u'\u2018' || c == u'\u2019'; }
bool IsQuoteChar(char16_t c) {
  return c == u'"' || c == u'\'' || (c >= u'\u2018' && c <= u'\u201F') || c == u'\u00AB' || c == u'\u00BB';
}
bool Contains(std::u16string_view set, char16_t c) { return set.find(c) != std::u16string_view::npos; }

// '99 and 'em: the mark before such a word is an apostrophe.
bool ApostropheBeforeWord(TAutoFormatContext& c) {
  TTextSpan word = WordBeforePosition(c.doc, c.pos);
  if (word.length <= 0) return false;
  const std::u16string text = ParTextOf(c.doc, word.paragraph);
  // The word may include the mark as its first character. It is then shortened by one, so that in
  // both cases the mark stands just before the word.
  if (word.first < static_cast<int32_t>(text.size()) && IsApostrophe(text[static_cast<size_t>(word.first)])) {
    ++word.first;
    --word.length;
  }
  if (word.first == 0 || word.length <= 0) return false;
  const char16_t mark = text[static_cast<size_t>(word.first - 1)];
  // An opening single quote is accepted too, because QuotesRule may have curled the mark before
  // the word was typed.
  if (mark != u'\'' && mark != u'\u2018') return false;
  const size_t after = static_cast<size_t>(word.first + word.length);
  // A closing mark right behind the word makes it a quotation, so the quotes of '99' are not
  // turned into an apostrophe.
  if (after < text.size() && (text[after] == u'\'' || text[after] == u'\u2019')) return false;
  const std::u16string_view w = std::u16string_view(text).substr(static_cast<size_t>(word.first), static_cast<size_t>(word.length));
  const bool number = w.find_first_not_of(u"0123456789") == std::u16string_view::npos;
  // The low ten bits are the primary language, so every regional variant of English matches.
  const bool em = (c.language & 0x3FF) == kEnglishPrimary && w.size() == 2 && (w[0] == u'e' || w[0] == u'E') &&
                  (w[1] == u'm' || w[1] == u'M');
  if (!number && !em) return false;
  AutoCorrectLastChange().oldQuote = mark;
  AutoCorrectLastChange().newQuote = u'\u2019';
  RewriteSpan(c, {word.paragraph, word.first - 1, 1}, u"\u2019", acrQuotes);
  return true;
}

// Decides from the text before the quote alone; what follows is not looked at. A quote at the
// start of the paragraph opens.
bool IsClosingAt(const TAutoFormatContext& c, std::u16string_view text, size_t q, char16_t quote) {
  const TAutocorrectLangOptions& o = c.options;
  if (q == 0) return false;
  const char16_t before = text[q - 1];
  // After a French elision a quote opens, as the second mark in l'"ami" does.
  if ((c.language & 0x3FF) == kFrenchPrimary && IsApostrophe(before)) return false;
  // A quote closes when it follows a character that is neither blank nor in NoSpaceAfter, such as
  // the last letter of a word, or when it follows an identical straight quote.
  if ((!IsBlank(before) && !Contains(o.NoSpaceAfter, before)) || before == quote) return true;
  if (quote == u'\'') {
    // The nearest curly single quote before decides: after an opening one this one closes, after
    // U+2019 or with none found it opens.
    for (size_t k = q; k-- > 0;) {
      if (text[k] == u'\u2019') return false;
      if (text[k] == u'\u2018') return true;
    }
    return false;
  }
  if (IsBlank(before) || before == u'(' || before == u'[' || before == u'{') return false;
  const TQuoteSet& style = kQuoteStyles[o.QuoteStyle & 3];
  // Only the unbroken run of quote characters before the mark is searched. A double quote typed
  // right after an opening one therefore closes it and completes an empty pair.
  for (size_t k = q; k-- > 0 && IsQuoteChar(text[k]);) {
    if (text[k] == style.closeDouble) return false;
    if (text[k] == style.openDouble) return true;
  }
  return false;
}

}  // namespace

bool QuotesRule(TAutoFormatContext& c) {
  // This may rewrite a mark, so the paragraph text is read only afterwards. Its result is returned
  // by the early exits, or its change would go unreported.
  const bool apostrophe = ApostropheBeforeWord(c);
  const std::u16string text = ParTextOf(c.doc, c.pos.paragraph);
  if (c.pos.character <= 0 || c.pos.character > static_cast<int32_t>(text.size())) return apostrophe;
  const size_t q = static_cast<size_t>(c.pos.character - 1);
  const char16_t quote = text[q];
  if (quote != u'"' && quote != u'\'') return apostrophe;

  const TAutocorrectLangOptions& o = c.options;
  const TQuoteSet& style = kQuoteStyles[o.QuoteStyle & 3];
  const bool closing = IsClosingAt(c, text, q, quote);
  const char16_t curly = quote == u'"' ? (closing ? style.closeDouble : style.openDouble)
                                       : (closing ? style.closeSingle : style.openSingle);
  const int32_t par = c.pos.paragraph;
  AutoCorrectLastChange().oldQuote = quote;
  AutoCorrectLastChange().newQuote = curly;
  // One character replaces one, so q still points at the quote for the insertions below.
  RewriteSpan(c, {par, static_cast<int32_t>(q), 1}, std::u16string(1, curly), acrQuotes);
  // Single marks double as apostrophes ("it's", "'99"): no sets list them, and a space beside
  // them would split words, so only double quotes get spaces.
  if (!(c.programFlags & acoSmartSpaces) || quote == u'\'') return true;
  // The guillemets of style 3 face the other way: the sets hold them by their French roles.
  char16_t member = curly;
  // Style 2 closes with U+201C, which opens in style 0, so it is looked up as U+201D.
  if (o.QuoteStyle == 3 && curly == u'\u00BB') member = u'\u00AB';
  else if (o.QuoteStyle == 3 && curly == u'\u00AB') member = u'\u00BB';
  else if (o.QuoteStyle == 2 && closing && curly == u'\u201C') member = u'\u201D';
  const char16_t space = o.SpaceCharFor(member);
  // An opening quote gets its space behind it, at q + 1. A closing one gets it in front, at q,
  // which moves the quote one place on. A mark listed in the set gets none.
  if (!closing && !Contains(o.NoSpaceAfter, member)) {
    InsertAt(c, TextPosAt(par, static_cast<int32_t>(q) + 1), std::u16string(1, space), acrQuotes);
    AutoCorrectLastChange().spaceInsertedAfter = true;
  } else if (closing && !Contains(o.NoSpaceBefore, member)) {
    InsertAt(c, TextPosAt(par, static_cast<int32_t>(q)), std::u16string(1, space), acrQuotes);
    AutoCorrectLastChange().spaceInsertedBefore = true;
  }
  return true;
}
