// The spacing rules of the AutoCorrect run: spare spaces go, missing spaces around punctuation
// come, and spaces beside quotes, brackets and French punctuation become no-break spaces.

#include <string>

#include "base/CharClasses.h"
#include "document/model/Document.h"
#include "platform/UserLocale.h"
#include "proofing/AutoFormatRules.h"
#include "proofing/AutocorrectOptions.h"

namespace {

constexpr char16_t kDocNonBreakingSpace = 11;
constexpr int32_t kEnglishPrimary = 9;
constexpr int32_t kFrenchPrimary = 12;

// Paragraph mark (the end of the text), section break, cell and row ends, column, line and page
// breaks.
bool IsObjectAt(std::u16string_view text, size_t i) { return i >= text.size() || (text[i] >= 2 && text[i] <= 8); }
// Tabs and no-break spaces are not counted, so code that means them as well has to test for them.
bool IsSpace(char16_t c) { return c == u' ' || c == u'\u3000'; }
bool Contains(std::u16string_view set, char16_t c) { return set.find(c) != std::u16string_view::npos; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A separator inside a number (3.5, 1,000, 1/2) or a time (the user's time separator).
bool SeparatesNumber(std::u16string_view text, size_t i) {
  // A digit is needed on both sides, so the full stop that ends "in 1999." is not part of the
  // number.
  if (i == 0 || i + 1 >= text.size() || !IsDigit(text[i - 1]) || !IsDigit(text[i + 1])) return false;
  const char16_t c = text[i];
  return c == u'.' || c == u',' || c == u'/' || c == platform::UserTimeSeparator();
}

// "(s)" after an English word, "(e)" or "(s)" after a French one.
bool OpensPluralEnding(const TAutoFormatContext& c, std::u16string_view text, size_t i) {
  if (text[i] != u'(' || i == 0 || IsNonWordChar(text[i - 1])) return false;
  const size_t close = text.find(u')', i);
  if (close == std::u16string_view::npos) return false;
  // The ending is what stands between the brackets: in "word(s)" the brackets are at 4 and 6,
  // which leaves "s". English takes "es" as well.
  const std::u16string_view ending = text.substr(i + 1, close - i - 1);
  switch (c.language & 0x3FF) {
    case kEnglishPrimary: return ending == u"s" || ending == u"es";
    case kFrenchPrimary: return ending == u"e" || ending == u"s";
    default: return false;
  }
}

// The text between the blanks around i, or one of its forms trimmed of non-word characters at
// either end one at a time, is an exception.
bool RunIsException(const TAutoFormatContext& c, std::u16string_view text, size_t i) {
  size_t first = i;
  while (first > 0 && !IsSpace(text[first - 1]) && text[first - 1] != u'\t') --first;
  size_t end = i + 1;
  while (end < text.size() && !IsSpace(text[end]) && text[end] != u'\t' && !IsObjectAt(text, end)) ++end;
  std::u16string_view run = text.substr(first, end - first);
  // Marks at the front go before those at the back, so "(abc)" is tried as "(abc)", "abc)" and
  // "abc", but not as "(abc". The loop ends when both ends are word characters or nothing is left.
  while (!run.empty()) {
    if (IsOtherException(c, run)) return true;
    if (IsNonWordChar(run.front())) run.remove_prefix(1);
    else if (IsNonWordChar(run.back())) run.remove_suffix(1);
    else break;
  }
  return false;
}

}  // namespace

bool SpareSpacesRule(TAutoFormatContext& c) {
  const int32_t par = c.pos.paragraph;
  const std::u16string text = ParTextOf(c.doc, par);
  const auto at = static_cast<size_t>(std::min<int32_t>(c.pos.character, static_cast<int32_t>(text.size())));
  // Before a break or the end of the paragraph no blank is kept, and here tabs and character 15 go
  // too.
  if (IsObjectAt(text, at)) {
    size_t first = at;
    while (first > 0 && (IsSpace(text[first - 1]) || text[first - 1] == u'\t' || text[first - 1] == 15)) --first;
    if (first == at) return false;
    DeleteSpan(c, {par, static_cast<int32_t>(first), static_cast<int32_t>(at - first)}, acrSpareSpaces);
    // The position pointed behind the deleted text; it moves to where that text began, so that it
    // stays valid.
    c.pos = TextPosAt(par, static_cast<int32_t>(first));
    return true;
  }
  // The run is gathered on both sides of the position, which may stand in the middle of it.
  size_t first = at;
  while (first > 0 && IsSpace(text[first - 1])) --first;
  size_t end = at;
  while (end < text.size() && IsSpace(text[end])) ++end;
  if (end == first) return false;
  // How many spaces may stay: none at the start of the paragraph, before a break or beside
  // characters of the no-space sets, two after a sentence end when flag 0x02 is set, otherwise
  // one.
  size_t keep = 0;
  if (!IsObjectAt(text, end) && first > 0) {
    const char16_t before = text[first - 1];
    if ((c.options.Flags2 & 0x02) && (before == u'.' || before == u'!' || before == u'?')) keep = 2;
    else if (!Contains(c.options.NoSpaceAfter, before) && !Contains(c.options.NoSpaceBefore, text[end])) keep = 1;
  }
  // This rule only removes. In "a   b" the run is 1 to 4 and one space stays, so 2 and 3 are
  // deleted; a run that is too short is left alone.
  if (end - first <= keep) return false;
  const size_t from = first + keep;
  DeleteSpan(c, {par, static_cast<int32_t>(from), static_cast<int32_t>(end - from)}, acrSpareSpaces);
  // Both positions are those from before the deletion, so the pair also tells how many spaces
  // went.
  AutoCorrectLastChange().removedSpaces = {TextPosAt(par, static_cast<int32_t>(from)), TextPosAt(par, static_cast<int32_t>(end))};
  c.pos = TextPosAt(par, static_cast<int32_t>(from));
  return true;
}

bool MissingSpacesRule(TAutoFormatContext& c) {
  const int32_t par = c.pos.paragraph;
  const std::u16string text = ParTextOf(c.doc, par);
  if (c.pos.character <= 0 || c.pos.character > static_cast<int32_t>(text.size())) return false;
  const size_t i = static_cast<size_t>(c.pos.character - 1);
  const char16_t ch = text[i];
  // Only a punctuation mark just before the position matters. Apostrophes are left out because
  // they join the parts of a word.
  if (!IsNonWordChar(ch) || IsSpace(ch) || ch == u'\t' || ch < u' ' || ch == u'\'' || ch == u'\u2019') return false;
  if (SeparatesNumber(text, i) || RunIsException(c, text, i)) return false;
  size_t first = i;
  while (first > 0 && !IsSpace(text[first - 1])) --first;
  size_t end = i + 1;
  while (end < text.size() && !IsSpace(text[end]) && !IsObjectAt(text, end)) ++end;
  // The whole run between spaces is looked up, marks included, so a word known with its
  // punctuation is not split.
  if (IsKnownWord(std::u16string_view(text).substr(first, end - first), c.language)) return false;

  const TAutocorrectLangOptions& o = c.options;
  // An ordinary mark is in neither set, so the sets forbid a space on neither side of it.
  const bool ordinary = !Contains(o.NoSpaceAfter, ch) && !Contains(o.NoSpaceBefore, ch);
  bool changed = false;
  // Control characters, among them tabs, breaks and the document's no-break space (11), already
  // separate the mark, so nothing is added after them.
  if (i > 0 && !IsSpace(text[i - 1]) && text[i - 1] >= u' ') {
    const char16_t before = text[i - 1];
    const bool beforeFits = !Contains(o.NoSpaceAfter, before);
    // A mark that is only in NoSpaceBefore gets no space in front. None is added either after a
    // character that forbids one behind it, or before a plural ending, so "word(s)" stays whole.
    if (beforeFits && (ordinary || Contains(o.NoSpaceAfter, ch)) && !OpensPluralEnding(c, text, i)) {
      const char16_t space = ordinary && !o.IsOpeningQuoteOrBracket(ch) ? o.SpaceCharFor(ch) : u' ';
      InsertAt(c, TextPosAt(par, static_cast<int32_t>(i)), std::u16string(1, space), acrMissingSpaces);
      AutoCorrectLastChange().spaceInsertedBefore = true;
      changed = true;
    }
  }
  const int32_t after = c.pos.character;
  // An inserted space shifts what follows it, so the text is read again before the character
  // behind the mark is tested.
  const std::u16string now = changed ? ParTextOf(c.doc, par) : text;
  if (after < static_cast<int32_t>(now.size()) && !IsNonWordChar(now[static_cast<size_t>(after)]) &&
      !Contains(o.NoSpaceAfter, ch)) {
    const char16_t space = o.IsOpeningQuoteOrBracket(ch) ? o.SpaceCharFor(ch) : u' ';
    InsertAt(c, TextPosAt(par, after), std::u16string(1, space), acrMissingSpaces);
    AutoCorrectLastChange().spaceInsertedAfter = true;
    changed = true;
  }
  return changed;
}

bool NonBreakingSpacesRule(TAutoFormatContext& c) {
  const int32_t par = c.pos.paragraph;
  const std::u16string text = ParTextOf(c.doc, par);
  // Together these limits guarantee a character on both sides of the space, so the reads at i - 1
  // and i + 1 stay within the text.
  if (c.pos.character <= 1 || c.pos.character >= static_cast<int32_t>(text.size())) return false;
  const size_t i = static_cast<size_t>(c.pos.character - 1);
  const char16_t space = text[i];
  if (space != u' ' && space != kDocNonBreakingSpace) return false;
  const TAutocorrectLangOptions& o = c.options;
  const char16_t before = text[i - 1];
  const char16_t next = text[i + 1];
  // The mark that the space belongs to. An opening quote or bracket before it wins over a closing
  // one after it, and other punctuation comes last. A second space on the far side rules a case
  // out, so runs of spaces are not converted.
  char16_t mark = 0;
  if (o.IsOpeningQuoteOrBracket(before) && !IsSpace(next)) mark = before;
  else if (o.IsClosingQuoteOrBracket(next) && !IsSpace(before)) mark = next;
  else if (IsPunctuationChar(next) && !Contains(o.NoSpaceBefore, next) && !IsSpace(before)) mark = next;
  if (mark == 0) return false;
  const char16_t wanted = o.SpaceCharFor(mark);
  // The document's no-break space and U+00A0 count as the same; otherwise the rule would replace
  // one with the other and report a change.
  if (wanted == space || (space == kDocNonBreakingSpace && wanted == u'\u00A0')) return false;
  ReplaceSpan(c, {par, static_cast<int32_t>(i), 1}, std::u16string(1, wanted), acrNonBreakingSpaces);
  return true;
}
