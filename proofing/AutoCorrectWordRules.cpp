// The rules that rewrite words: replacement text, two initial capitals, accidental Caps Lock and
// the capital that starts a sentence.

#include <algorithm>
#include <string>

#include "base/FormatRecords.h"
#include "base/TextFormat.h"
#include "document/model/Document.h"
#include "document/model/TextBoundaries.h"
#include "platform/CaseMapping.h"
#include "platform/KeyboardToggles.h"
#include "platform/LocaleServices.h"
#include "proofing/AutoFormatRules.h"
#include "proofing/AutocorrectOptions.h"
#include "proofing/TextConversion.h"

namespace {

// The low ten bits of a Windows language id name the language without its region, so 0x040C and
// 0x0C0C both give 12 under the mask 0x3FF.
constexpr int32_t kFrenchPrimary = 12;

// A character counts as upper case when lowering it changes it, so digits and punctuation are
// neither upper nor lower here.
bool IsUpper(char16_t c, int32_t language) { return platform::LowerCaseUnit(c, language) != c; }
bool IsLower(char16_t c, int32_t language) { return platform::IsLowerCaseLetter(c, language); }

bool HasLetter(std::u16string_view text) { return std::ranges::any_of(text, platform::IsLetterUnit); }
// Needs at least one letter: "A1" passes, "12" does not.
bool AllUpper(std::u16string_view text, int32_t language) {
  return HasLetter(text) && std::ranges::none_of(text, [language](char16_t c) { return IsLower(c, language); });
}
// True as well for text without letters and for empty text, since it only asks that no capital
// occurs.
bool AllLower(std::u16string_view text, int32_t language) {
  return std::ranges::none_of(text, [language](char16_t c) { return IsUpper(c, language); });
}

std::u16string InCase(std::u16string_view text, TConversionMode mode, int32_t language) {
  return ConvertSentenceText(text, {}, mode, language);
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Where the candidate before `end` that holds one more unit begins: a single non-alphanumeric
// character, or a run of letters and digits that stops where a digit meets a following
// non-digit ("1st": "st", then "1st").
size_t PreviousUnitStart(std::u16string_view text, size_t end) {
  // `end` must be above 0. The caller passes each result back as the next `end`, so the candidates
  // grow leftwards.
  const char16_t last = text[end - 1];
  if (!platform::IsAlphaNumericUnit(last)) return end - 1;
  size_t start = end - 1;
  while (start > 0 && platform::IsAlphaNumericUnit(text[start - 1])) {
    // Only a digit before a non-digit stops the run; a letter before a digit does not, so "a1" is
    // one unit.
    if (IsDigit(text[start - 1]) && !IsDigit(text[start])) break;
    --start;
  }
  return start;
}

struct TReplacementMatch {
  int index = -1;
  // Counts from the start of the examined window, not of the paragraph; ReplaceTextRule adds
  // `from` to turn it into a paragraph position.
  size_t start = 0;  // in the examined text
  size_t length = 0;
  std::u16string candidate;
  TReplaceText_Pair pair;
};

// Decides on the case of a hit: a key without capitals takes any case of the candidate ("teh"
// takes "Teh"), while a key with capitals needs the exact text or a candidate all in capitals.
bool KeyMatches(std::u16string_view candidate, std::u16string_view key, int32_t language) {
  return candidate == key || AllLower(key, language) || AllUpper(candidate, language);
}

// The replacement as put into the text, and where its "^^" part starts (npos: none).
std::u16string ReplacementText(const TAutoFormatContext& c, const TReplacementMatch& m, size_t& superscript) {
  std::u16string text = m.pair.replacement;
  superscript = text.find(u"^^");
  // Once the two marks are erased, the index found above points at the first character to raise.
  if (superscript != std::u16string::npos) text.erase(superscript, 2);
  // The replacement follows the case of what was typed: with "teh" to "the", "TEH" gives "THE" and
  // "Teh" gives "The".
  if (AllUpper(m.candidate, c.language)) {
    text = c.options.UpperCaseForLang(text);
  } else if (!m.candidate.empty() && IsUpper(m.candidate[0], c.language) && !text.empty()) {
    text[0] = platform::UpperCaseUnit(text[0], c.language);
  }
  if (c.options.Flags2 & TAutocorrectLangOptions::kReplaceStraightQuotes) std::ranges::replace(text, u'\'', u'\u2019');
  if ((c.language & 0x3FF) == kFrenchPrimary && (c.options.Flags2 & 0x04)) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != u'\u00A0') continue;
      // The space character depends on its neighbour: the opening guillemet when the space follows
      // one, otherwise the character after it. The loop stops one short of the end, so a closing
      // no-break space stays as it is.
      const char16_t next = i > 0 && text[i - 1] == u'\u00AB' ? u'\u00AB' : text[i + 1];
      text[i] = c.options.SpaceCharFor(next);
    }
  }
  return text;
}

}  // namespace

// Tries ever longer pieces of text that end at the position and replaces the longest one the list
// knows. The details left in AutoCorrectLastChange serve the run's prompt and report.
bool ReplaceTextRule(TAutoFormatContext& c) {
  const int32_t par = c.pos.paragraph;
  const std::u16string whole = ParTextOf(c.doc, par);
  const int32_t end = std::min<int32_t>(c.pos.character, static_cast<int32_t>(whole.size()));
  // Looks back two characters further than the longest key, which leaves room for the separator
  // that the second form drops. With a longest key of 5 and the position at 20, the window starts
  // at 13.
  const int32_t from = std::max(0, end - (c.options.MaxReplaceKeyLength + 2));
  std::u16string text = whole.substr(static_cast<size_t>(from), static_cast<size_t>(end - from));
  // Keys are looked up with straight apostrophes. Each character is swapped for exactly one other,
  // so offsets in the window still fit the paragraph.
  for (char16_t& ch : text)
    if (ch == u'`' || ch == u'\u2018' || ch == u'\u2019') ch = u'\'';
  if (text.empty()) return false;

  const bool endsInSeparator = !platform::IsAlphaNumericUnit(text.back());
  TReplacementMatch match;
  for (size_t start = text.size(); start > 0;) {
    start = PreviousUnitStart(text, start);
    const std::u16string_view candidate = std::u16string_view(text).substr(start);
    // Form 0 is the candidate as it stands, form 1 the same without its closing separator. For
    // "teh " the second step back tries "teh " and then "teh", which gives start 0 and length 3.
    for (int form = 0; form < (endsInSeparator ? 2 : 1); ++form) {
      const std::u16string_view probe = form == 0 ? candidate : candidate.substr(0, candidate.size() - 1);
      if (probe.empty() || (form == 1 && !platform::IsAlphaNumericUnit(probe.back()))) continue;
      // An exception ends the whole rule, even when a shorter candidate has already matched.
      if (IsOtherException(c, probe)) return false;
      const int index = c.options.FindReplacement(probe);
      if (index < 0) continue;
      const TReplaceText_Pair pair = c.options.GetReplacement(index);
      if (!KeyMatches(probe, pair.text, c.language)) continue;
      // Overwrites any shorter match. The break leaves only the loop over the forms, so the search
      // goes on to longer candidates.
      match = {index, start, probe.size(), std::u16string(probe), pair};
      break;
    }
  }
  if (match.index < 0) return false;
  // A replacement equal to the matched text is still worth applying when it has a raised part,
  // because the formatting may change.
  const bool hasSuperscript = match.pair.replacement.find(u"^^") != std::u16string::npos;
  if (!hasSuperscript && (match.pair.replacement == match.candidate || match.pair.text == match.pair.replacement))
    return false;

  const TTextSpan span{par, from + static_cast<int32_t>(match.start), static_cast<int32_t>(match.length)};
  if (IsProtectedText(c.doc, span)) return false;
  size_t superscript = std::u16string::npos;
  const std::u16string replacement = ReplacementText(c, match, superscript);
  // Read from the document again, because the candidate has its apostrophes straightened while the
  // rejected texts and the report use the text as it stood.
  const std::u16string current = SpanText(c.doc, span);
  if (c.mode == TAutoFormatMode::Run && std::ranges::find(RunRejectedTexts(), current) != RunRejectedTexts().end())
    return false;
  TAutoCorrectLastChange& last = AutoCorrectLastChange();
  if (replacement != current) ReplaceSpan(c, span, replacement, acrReplaceText);
  last.replacementIndex = match.index;
  last.replacementKey = match.pair.text;
  last.rawReplacement = match.pair.replacement;
  last.insertedReplacement = replacement;
  last.matchedText = current;
  last.superscript = {};
  const TTextRange replaced = SpanToRange({par, span.first, static_cast<int32_t>(replacement.size())});
  if (superscript != std::u16string::npos) {
    // A closing space is not raised: "m^^2 " becomes "m2 " with the raised part from 1 to 2.
    size_t superEnd = replacement.size();
    if (superEnd > superscript && (replacement[superEnd - 1] == u' ' || replacement[superEnd - 1] == u'\u00A0'))
      --superEnd;
    const TTextSpan raised{par, span.first + static_cast<int32_t>(superscript),
                           static_cast<int32_t>(superEnd - superscript)};
    TCharProps props = AllUnsetCharProps();
    props[cpVerticalPosition] = 1;
    FormatSpan(c, raised, props, acrReplaceText);
    last.superscript = SpanToRange(raised);
  }
  // Set again because FormatSpan has narrowed the range to the raised part.
  last.range = replaced;
  return c.changed;
}

// Turns "THe" into "The". All characters from the third on must be lower-case letters, so a
// two-letter word, or one with a digit or apostrophe there, is left alone.
bool TwoInitialCapitalsRule(TAutoFormatContext& c) {
  const TTextSpan span = WordBeforePosition(c.doc, c.pos);
  if (span.length <= 2) return false;
  const std::u16string word = SpanText(c.doc, span);
  if (!IsUpper(word[0], c.language) || !IsUpper(word[1], c.language)) return false;
  if (!std::all_of(word.begin() + 2, word.end(), [&](char16_t ch) { return IsLower(ch, c.language); })) return false;
  if (c.options.MatchOrdinal(word).length > 0 || IsOtherException(c, word) || IsProtectedText(c.doc, span)) return false;
  if (IsKnownWord(word, c.language)) return false;
  // Only the second character is rewritten; the word keeps its length and the position stays
  // valid.
  RewriteSpan(c, {span.paragraph, span.first + 1, 1},
              InCase(std::u16string_view(word).substr(1, 1), TConversionMode::LowerCase, c.language), acrTwoInitialCapitals);
  return true;
}

// Typing requires Caps Lock to be on; a run over existing text has no key state to go by and
// judges the word alone.
bool CapsLockRule(TAutoFormatContext& c) {
  if (c.Typing() && platform::CapsLockState() != platform::TToggleState::On) return false;
  const TTextSpan span = WordBeforePosition(c.doc, c.pos);
  if (span.length <= 1) return false;
  const std::u16string word = SpanText(c.doc, span);
  std::u16string letters = word;
  // Apostrophes are dropped for the test only: "dON'T" is judged as "dONT", then the whole word is
  // inverted to "Don't".
  std::erase_if(letters, [](char16_t ch) { return ch == u'\'' || ch == u'\u2019'; });
  if (letters.size() <= 1 || !IsLower(letters[0], c.language)) return false;
  // Digits may follow the first letter, but at least one letter must, so "a1" does not count as a
  // Caps Lock slip.
  if (!std::all_of(letters.begin() + 1, letters.end(), [&](char16_t ch) { return !IsLower(ch, c.language); }) ||
      !HasLetter(std::u16string_view(letters).substr(1)))
    return false;
  if (IsOtherException(c, word) || IsProtectedText(c.doc, span) || IsKnownWord(word, c.language)) return false;
  RewriteSpan(c, span, InCase(word, TConversionMode::InvertCase, c.language), acrCapsLock);
  if (c.Typing()) platform::SwitchCapsLockOff();
  return true;
}

// While typing, this rule gets a RunAutoFormat call of its own after the others, at a position one
// past the end of the word. A word with a capital anywhere, such as "eBook", is left as it is.
bool SentenceCapitalRule(TAutoFormatContext& c) {
  const TTextSpan span = WordBeforePosition(c.doc, c.pos);
  if (span.length <= 0) return false;
  const std::u16string word = SpanText(c.doc, span);
  if (!platform::IsLetterUnit(word[0]) || !IsLower(word[0], c.language) || !AllLower(word, c.language)) return false;
  // A list number: a single letter or a Roman numeral followed by ")" or ".".
  const std::u16string text = ParTextOf(c.doc, span.paragraph);
  const size_t after = static_cast<size_t>(span.first + span.length);
  if (after < text.size() && (text[after] == u')' || text[after] == u'.')) {
    std::string roman;
    // Non-ASCII characters become '?', so the narrow string handed to RomanToInt holds ASCII only.
    // "ii." is read as II and stays in lower case, as does "a)".
    for (char16_t ch : word) roman += static_cast<char>(ch < 0x80 ? platform::UpperCaseUnit(ch, c.language) : '?');
    if (word.size() == 1 || RomanToInt(roman, -1) > 0) return false;
  }
  if (IsOtherException(c, word) || IsProtectedText(c.doc, span)) return false;
  if (GetAddressAt(c.doc, TextPosAt(span.paragraph, span.first)).length > 0) return false;
  if (!IsSentenceStart(c.doc, TextPosAt(span.paragraph, span.first))) return false;
  RewriteSpan(c, {span.paragraph, span.first, 1},
              InCase(std::u16string_view(word).substr(0, 1), TConversionMode::UpperCase, c.language), acrSentenceCapital);
  return true;
}
