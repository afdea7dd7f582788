// Ordinal suffixes, fractions, Internet addresses as hyperlinks and the French and Spanish
// rules of numbers, ligatures and inverted marks.

#include <memory>
#include <string>

#include "base/CharClasses.h"
#include "base/FormatRecords.h"
#include "base/Urls.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/NavigationOptions.h"
#include "document/model/Paragraph.h"
#include "document/model/TextBoundaries.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/RangeObjectEditing.h"
#include "platform/LocaleServices.h"
#include "proofing/AutoFormatRules.h"
#include "proofing/AutocorrectOptions.h"

namespace {

bool IsDigits(std::u16string_view text) {
  return !text.empty() && text.find_first_not_of(u"0123456789") == std::u16string_view::npos;
}

// The word before the position that the language rules look at: no exception, no protected text.
TTextSpan RuleWord(TAutoFormatContext& c, std::u16string& word) {
  // Callers must test the length of the returned span, not the word: the word is already filled
  // when an exception or protected text makes the span empty.
  const TTextSpan span = WordBeforePosition(c.doc, c.pos);
  if (span.length <= 0) return {};
  word = SpanText(c.doc, span);
  if (IsOtherException(c, word) || IsProtectedText(c.doc, span)) return {};
  return span;
}

// Only the text is lowered, so the prefix has to be given in lower case.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (platform::SimpleLowerCase(text[i]) != prefix[i]) return false;
  return true;
}

// The link target of a typed address: "http://" before a bare host name, "mailto:" before an
// e-mail address.
std::u16string LinkTarget(std::u16string_view address) {
  const bool email = address.find(u'@') != std::u16string_view::npos;
  if (StartsWithNoCase(address, u"www.")) return u"http://" + std::u16string(address);
  for (std::u16string_view scheme : {u"ftp", u"http", u"https", u"mailto", u"file"}) {
    if (HasUrlScheme(address, scheme)) return std::u16string(address);
    if (StartsWithNoCase(address, std::u16string(scheme) + u".")) return std::u16string(address);
  }
  if (email) return u"mailto:" + std::u16string(address);
  return u"http://" + std::u16string(address);
}

// Tests for any given vertical position, not just superscript. One character that differs is
// enough for false, so a partly formatted span is formatted again as a whole.
bool SpanIsSuperscriptAlready(TDoc& doc, const TTextSpan& span, int32_t value) {
  TCharProps props;
  for (int32_t i = span.first; i < span.first + span.length; ++i) {
    CharPropsAt(doc.Par(span.paragraph), i, props);
    if (props[cpVerticalPosition] != value) return false;
  }
  return true;
}

// Sets the vertical position and leaves the rest unset. The rules below pass 1 for an ordinal
// suffix or numerator, 0 for the slash and 2 for the denominator.
TCharProps VerticalPosition(int32_t value) {
  TCharProps props = AllUnsetCharProps();
  props[cpVerticalPosition] = value;
  return props;
}

// Digits grouped by threes from the right with no-break spaces.
std::u16string GroupDigits(std::u16string_view digits) {
  std::u16string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A space goes in where the digits still to come are a multiple of three, but not in front of
    // the first. In 1234567 that holds at index 1 (6 left) and index 4 (3 left), which gives 1 234
    // 567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += u'\u00A0';
    out += digits[i];
  }
  return out;
}

// Index 0 applies ligatures and index 1 groups digits. The result is true only when the text was
// changed.
bool FrenchRule(TAutoFormatContext& c, int index) {
  std::u16string word;
  const TTextSpan span = RuleWord(c, word);
  if (span.length <= 0) return false;
  if (index == 0) {
    // Links and file names must keep their exact spelling, so they get no ligatures.
    if (GetLinkAt(c.doc, TextPosAt(span.paragraph, span.first)).length > 0 || IsFileNameLike(word)) return false;
    const std::u16string joined = c.options.ApplyLigatures(word);
    if (joined == word) return false;
    ReplaceSpan(c, span, joined, acrLanguageRule1);
    return true;
  }
  if (index == 1) {
    // Numbers of up to four digits, such as years, stay as they are; 12345 becomes 12 345.
    if (word.size() <= 4 || !IsDigits(word)) return false;
    ReplaceSpan(c, span, GroupDigits(word), acrLanguageRule2);
    return true;
  }
  return false;
}

bool SpanishRule(TAutoFormatContext& c, int index) {
  if (index == 0) {
    std::u16string word;
    const TTextSpan span = RuleWord(c, word);
    // Digits followed by one letter: "1a" becomes 1 with U+00AA and "3o" becomes 3 with U+00BA.
    // Only the letter is rewritten, so the digits are left untouched.
    if (span.length < 2 || (word.back() != u'a' && word.back() != u'o')) return false;
    if (!IsDigits(std::u16string_view(word).substr(0, word.size() - 1))) return false;
    RewriteSpan(c, {span.paragraph, span.first + span.length - 1, 1}, word.back() == u'a' ? u"\u00AA" : u"\u00BA",
                acrLanguageRule1);
    return true;
  }
  if (index == 1) {
    const std::u16string text = ParTextOf(c.doc, c.pos.paragraph);
    const int32_t at = c.pos.character - 1;
    if (at < 0 || at >= static_cast<int32_t>(text.size())) return false;
    const char16_t mark = text[static_cast<size_t>(at)];
    if (mark != u'!' && mark != u'?') return false;
    // A mark right after a word ends a phrase and stays. It is inverted only at the start of the
    // paragraph or after a non-word character.
    if (at > 0 && !IsNonWordChar(text[static_cast<size_t>(at - 1)])) return false;
    RewriteSpan(c, {c.pos.paragraph, at, 1}, mark == u'!' ? u"\u00A1" : u"\u00BF", acrLanguageRule2);
    return true;
  }
  return false;
}

}  // namespace

bool OrdinalsRule(TAutoFormatContext& c) {
  std::u16string word;
  const TTextSpan span = RuleWord(c, word);
  if (span.length <= 0) return false;
  const TOrdinalSuffix suffix = c.options.MatchOrdinal(word);
  if (suffix.length == 0) return false;
  // The suffix is counted from the start of the word, the span from the start of the paragraph: a
  // suffix at 2 in a word at 10 begins at 12.
  const TTextSpan raised{span.paragraph, span.first + static_cast<int32_t>(suffix.first), static_cast<int32_t>(suffix.length)};
  // Without this test a second run over the same word would format it again and report a change.
  if (SpanIsSuperscriptAlready(c.doc, raised, 1)) return false;
  FormatSpan(c, raised, VerticalPosition(1), acrOrdinals);
  return true;
}

bool FractionsRule(TAutoFormatContext& c) {
  const std::u16string text = ParTextOf(c.doc, c.pos.paragraph);
  int32_t end = std::min<int32_t>(c.pos.character, static_cast<int32_t>(text.size()));
  // Steps over one separator typed after the fraction. For "1/2 " with the position at 4, the end
  // becomes 3 and the three characters before it are the fraction.
  if (end > 0 && !platform::IsAlphaNumericUnit(text[static_cast<size_t>(end - 1)])) --end;
  if (end < 3) return false;
  const size_t first = static_cast<size_t>(end - 3);
  const char16_t a = text[first], slash = text[first + 1], b = text[first + 2];
  if (slash != u'/' || a < u'1' || a > u'9' || b < u'1' || b > u'9') return false;
  // A slash, letter or digit in front means a part of something longer: neither 11/2 nor 1/1/2 is
  // a fraction.
  if (first > 0) {
    const char16_t before = text[first - 1];
    if (before == u'/' || platform::IsAlphaNumericUnit(before)) return false;
  }
  const TTextSpan span{c.pos.paragraph, static_cast<int32_t>(first), 3};
  if (IsOtherException(c, text.substr(first, 3)) || IsProtectedText(c.doc, span)) return false;
  // Looking at the numerator is enough, as the three parts are formatted together below.
  if (SpanIsSuperscriptAlready(c.doc, {span.paragraph, span.first, 1}, 1)) return false;
  FormatSpan(c, {span.paragraph, span.first, 1}, VerticalPosition(1), acrFractions);
  TCharProps slashLook = VerticalPosition(0);
  slashLook[cpItalic] = 1;
  FormatSpan(c, {span.paragraph, span.first + 1, 1}, slashLook, acrFractions);
  FormatSpan(c, {span.paragraph, span.first + 2, 1}, VerticalPosition(2), acrFractions);
  return true;
}

bool HyperlinksRule(TAutoFormatContext& c) {
  const TTextSpan word = WordBeforePosition(c.doc, c.pos);
  if (word.length <= 0) return false;
  // The address is looked up from the word's last character and can differ from the word in
  // extent, so the steps below use the address span.
  TTextSpan address = GetAddressAt(c.doc, TextPosAt(word.paragraph, word.first + word.length - 1));
  if (address.length <= 0) return false;
  address.paragraph = word.paragraph;
  const std::u16string text = SpanText(c.doc, address);
  if (IsOtherException(c, text) || IsInSymbolFont(c.doc, address)) return false;
  const TTextRange range = SpanToRange(address);
  if (FindInnermostField(c.doc, range.start, nullptr, nullptr, kFieldTypeToc)) return false;
  // An address already in a hyperlink field only gets its look again; a second field would nest in
  // the first. This has to come before the test for being inside a field, which would turn it
  // away.
  if (FieldOfTypeAt(c.doc, range.start, kFieldTypeHyperlink)) {
    FormatSpan(c, address, NavigationOptions().hyperlinkFormat, acrHyperlinks);
    return true;
  }
  if (IsInsideField(c.doc, address)) return false;
  auto link = CreateField(kFieldTypeHyperlink);
  THyperlinkTarget target;
  target.address = LinkTarget(text);
  link->text = BuildHyperlinkField(target);
  // The field is handed over here and must not be used afterwards. The address span was measured
  // before the insertion, and the formatting below still uses it.
  InsertFieldAt(c.doc, std::move(link), range.start, range.end, TMarkPlacement::Innermost);
  FormatSpan(c, address, NavigationOptions().hyperlinkFormat, acrHyperlinks);
  return true;
}

// The option picks the language and the index picks one of that language's two rules; an unknown
// language changes nothing.
bool LanguageRule(TAutoFormatContext& c, int index) {
  switch (c.options.LangRuleIndex) {
    case 0: return FrenchRule(c, index);
    case 1: return SpanishRule(c, index);
    default: return false;
  }
}
