/*
 * Rewrites document text in place, changing characters but not their number. ConvertTextMethod
 * decodes the request, gathers the ranges and widens an empty one to a word or sentence.
 * ConvertRange goes through the paragraphs, gets new text from ConvertPart and replaces the
 * stretches that differ. ConvertPart retypes by keyboard layout itself and leaves the case rules
 * to ConvertSentenceText, which needs word spans for sentence and heading case. The unchanged
 * length keeps offsets and ranges valid through to the later language change and selection.
 */
#include "proofing/TextConversion.h"

#include <algorithm>
#include <memory>

#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "base/KeyboardLayouts.h"
#include "base/MessageBox.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/ParTextPool.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TextBoundaries.h"
#include "document/ops/FastReplaceTextOperation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoNames.h"
#include "platform/CaseMapping.h"
#include "platform/LocaleServices.h"
#include "platform/UserLocale.h"

namespace {

// Primary language numbers, the low ten bits of a Windows language identifier.
constexpr int32_t kFrenchPrimary = 12;
constexpr int32_t kItalianPrimary = 16;

bool IsLower(char16_t c, int32_t language) { return platform::IsLowerCaseLetter(c, language); }

bool HasLower(std::u16string_view text, int32_t language) {
  return std::ranges::any_of(text, [language](char16_t c) { return IsLower(c, language); });
}

char16_t Upper(char16_t c, int32_t language) { return platform::UpperCaseUnit(c, language); }
char16_t Lower(char16_t c, int32_t language) { return platform::LowerCaseUnit(c, language); }

std::u16string_view WordText(std::u16string_view text, const TTextSpan& word) {
  return text.substr(static_cast<size_t>(word.first), static_cast<size_t>(word.length));
}

// The first letter or digit goes up and the rest goes down, except where keep is set. "heLLO NASA
// World" becomes "Hello NASA World". "HELLO NASA" has no lower-case letter to tell acronyms by and
// becomes "Hello nasa".
void ToSentenceCase(std::u16string& out, const std::vector<TTextSpan>& words, int32_t language) {
  const bool sentenceHasLower = HasLower(out, language);
  // Word starts and acronyms keep their case in a sentence that has lower-case letters.
  std::vector<bool> keep(out.size(), false);
  // keep is filled before a character changes, since the acronym test must see the original case.
  if (sentenceHasLower) {
    for (const TTextSpan& word : words) {
      const bool acronym = !HasLower(WordText(out, word), language);
      for (int32_t i = word.first; i < word.first + word.length; ++i)
        keep[static_cast<size_t>(i)] = acronym || i == word.first;
    }
  }
  // Leading quotes or brackets are passed over. If there is no letter or digit, first is the end
  // and no character goes up.
  const auto first = std::ranges::find_if(out, platform::IsAlphaNumericUnit);
  for (size_t i = 0; i < out.size(); ++i) {
    if (out.begin() + static_cast<ptrdiff_t>(i) == first) out[i] = Upper(out[i], language);
    else if (!keep[i]) out[i] = Lower(out[i], language);
  }
}

// Works word by word and leaves characters outside the spans alone: "heLLO NASA world" becomes
// "Hello NASA World", and "HELLO NASA" becomes "Hello Nasa".
void ToHeadingCase(std::u16string& out, const std::vector<TTextSpan>& words, int32_t language) {
  // Taken before the loop: the first converted word would bring in lower-case letters and make the
  // remaining capitals look like acronyms.
  const bool sentenceHasLower = HasLower(out, language);
  for (const TTextSpan& word : words) {
    if (sentenceHasLower && !HasLower(WordText(out, word), language)) continue;  // an acronym
    bool started = false;
    for (int32_t i = word.first; i < word.first + word.length; ++i) {
      char16_t& c = out[static_cast<size_t>(i)];
      if (started) {
        c = Lower(c, language);
      } else if (platform::IsAlphaNumericUnit(c)) {
        c = Upper(c, language);
        started = true;
      }
    }
  }
}

// French and Italian elide articles: there an apostrophe ends a word ("l'école").
TApostrophes ApostrophesAt(TDoc& doc, int32_t par, int32_t i) {
  // The mask drops the regional part: 0x080C, Belgian French, gives 0x0C, which is 12.
  const int32_t primary = LanguageAt(doc, par, i) & 0x3FF;
  return primary == kFrenchPrimary || primary == kItalianPrimary ? TApostrophes::Break : TApostrophes::AsConfigured;
}

// The words of par[first, end), cut to that span and relative to first.
std::vector<TTextSpan> WordsOf(TDoc& doc, int32_t parIndex, int32_t first, int32_t end) {
  TPar& par = doc.Par(parIndex);
  std::vector<TTextSpan> words;
  for (int32_t i = first; i < end;) {
    const TTextSpan word = GetParWordAt(par, i, ApostrophesAt(doc, parIndex, i));
    // A result that does not cover i is passed over; otherwise i could stand still or go back.
    if (word.length <= 0 || word.first > i || word.first + word.length <= i) {
      ++i;
      continue;
    }
    const int32_t wordEnd = std::min(word.first + word.length, end);
    // A word begun before the span is cut: with first 10, a word at 8 of length 5 becomes offset
    // 0, length 3.
    const int32_t wordStart = std::max(word.first, first);
    words.push_back({.paragraph = 0, .first = wordStart - first, .length = wordEnd - wordStart});
    i = wordEnd;
  }
  return words;
}

// The paragraph's characters before its mark.
int32_t TextLength(TDoc& doc, int32_t par) { return std::max(doc.Par(par).CharCount() - 1, 0); }

struct TConversion {
  TConversionMode mode;
  int32_t language;  // of the case rules
  TKeyboardLayoutHandle fromLayout = 0;
  TKeyboardLayoutHandle toLayout = 0;
};

// The converted text of par[first, end): each sentence on its own for the sentence modes.
std::u16string ConvertPart(TDoc& doc, int32_t par, int32_t first, int32_t end, std::u16string_view original,
                           const TConversion& conversion) {
  const TConversionMode mode = conversion.mode;
  const int32_t language = conversion.language;
  if (mode == TConversionMode::KeyboardLayout) {
    std::u16string out(original);
    for (char16_t& c : out) c = LayoutManager().TranslateChar(c, conversion.fromLayout, conversion.toLayout);
    return out;
  }
  if (mode != TConversionMode::SentenceCase && mode != TConversionMode::HeadingCase)
    return ConvertSentenceText(original, {}, mode, language);
  std::u16string out(original);
  // Sentences and words are sought in the document, which is still unchanged because ConvertRange
  // replaces text after this returns. A document position less first is an offset into original.
  for (int32_t pos = first; pos < end;) {
    TTextPos at;
    SetTextPos(at, par, pos);
    const TTextRange sentence = GetSentenceAt(doc, at);
    // A sentence may reach into neighbouring paragraphs, so it is cut to this one and to the
    // range. Starting no earlier than pos keeps a stretch from being converted twice.
    const int32_t start = std::max(sentence.start.paragraph == par ? sentence.start.character : first, pos);
    const int32_t stop = std::min(sentence.end.paragraph == par ? sentence.end.character : end, end);
    if (stop <= start) {
      ++pos;
      continue;
    }
    std::vector<TTextSpan> words = WordsOf(doc, par, start, stop);
    const std::u16string converted = ConvertSentenceText(
        original.substr(static_cast<size_t>(start - first), static_cast<size_t>(stop - start)), words, mode, language);
    out.replace(static_cast<size_t>(start - first), converted.size(), converted);
    pos = stop;
  }
  return out;
}

// Converts the range, a run of changed characters at a time, so that marks, objects and
// formatting stay as they are.
bool ConvertRange(TDoc& doc, TTextRange range, const TConversion& conversion) {
  // A range ending on paragraph marks stops at the last character before them.
  while (range.end.paragraph > range.start.paragraph && range.end.character == 0)
    SetTextPos(range.end, range.end.paragraph - 1, TextLength(doc, range.end.paragraph - 1));
  bool changed = false;
  const int32_t lastPar = std::min(range.end.paragraph, doc.ParCount() - 1);
  for (int32_t par = std::max(range.start.paragraph, 0); par <= lastPar; ++par) {
    const int32_t length = TextLength(doc, par);
    const int32_t first = par == range.start.paragraph ? std::clamp(range.start.character, 0, length) : 0;
    const int32_t end = par == range.end.paragraph ? std::clamp(range.end.character, first, length) : length;
    if (end <= first) continue;
    std::u16string original;
    {
      // The block copies the text and ends the life of the TParText before the operations below
      // alter the paragraph.
      const TParText text = GetParText(doc.Par(par));
      original.assign(text.Text().substr(static_cast<size_t>(first), static_cast<size_t>(end - first)));
    }
    const std::u16string converted = ConvertPart(doc, par, first, end, original, conversion);
    // Going from "Hello" to "HELLO" leaves the H and performs one operation, "ELLO" at first + 1.
    // Replacements keep the length, so earlier ones do not shift later offsets.
    for (size_t i = 0; i < converted.size();) {
      if (converted[i] == original[i]) {
        ++i;
        continue;
      }
      size_t runEnd = i;
      while (runEnd < converted.size() && converted[runEnd] != original[runEnd]) ++runEnd;
      Perform(std::make_unique<TFastReplaceTextOperation>(doc, par, first + static_cast<int32_t>(i),
                                                          converted.substr(i, runEnd - i)));
      changed = true;
      i = runEnd;
    }
  }
  return changed;
}

TTextRange SpanRange(const TTextSpan& span) {
  TTextRange range;
  SetTextPos(range.start, span.paragraph, span.first);
  SetTextPos(range.end, span.paragraph, span.first + span.length);
  return range;
}

// The layouts of the request; none, after telling the user, with fewer than two installed.
bool ResolveLayouts(const TLayoutRequest& request, TConversion& conversion) {
  TLayoutManager& manager = LayoutManager();
  // Refreshed first, so that the count and the indices refer to the current list.
  manager.Refresh();
  const std::vector<TKeyboardLayoutHandle>& layouts = manager.Layouts();
  const int count = static_cast<int>(layouts.size());
  if (count < 2) {
    ShowError(FormatOneArgument(kMsgTwoLayoutsRequired, UndoName(unConvertKeyboardLayouts)));
    return false;
  }
  // Clamped, as the remembered index may lie outside the refreshed list. With three layouts, 0
  // goes to 2 and 2 goes to 1; with at least two, from and to differ.
  int from = std::clamp(manager.CurrentIndex, 0, count - 1);
  int to = from == 0 ? count - 1 : from - 1;
  if (request.kind == TLayoutRequestKind::Given) {
    // The indices are unsigned bytes, so just the upper bound needs a check. This refusal shows no
    // message.
    if (request.from >= count || request.to >= count) return false;
    from = request.from;
    to = request.to;
  }
  conversion.fromLayout = layouts[static_cast<size_t>(from)];
  conversion.toLayout = layouts[static_cast<size_t>(to)];
  return true;
}

// Reverses EncodeLayoutRequest: 0x010002 gives kind Given, from 0, to 1. The top byte is left out
// because kConvertSelectsRanges lies there.
TLayoutRequest DecodeLayoutRequest(int32_t option) {
  return {static_cast<TLayoutRequestKind>(option & 0xFF), static_cast<uint8_t>((option >> 8) & 0xFF),
          static_cast<uint8_t>((option >> 16) & 0xFF)};
}

// Retyped text takes the target layout's language, and the target becomes the layout in use
// (recorded only: the desktop offers no portable way to switch it).
void FinishLayoutConversion(TDoc& doc, const std::vector<TTextRange>& ranges, const TConversion& conversion) {
  TCharProps props = AllUnsetCharProps();
  props[cpLanguage] = KeyboardLayoutLanguageId(conversion.toLayout);
  for (const TTextRange& range : ranges)
    RunOperationMethod(doc, TOperationKind::FormatCharacters,
                       TFormatCharactersArgs{{.fragments = nullptr, .range = &range}, &props, 0});
  TLayoutManager& manager = LayoutManager();
  // ResolveLayouts took toLayout from this list, so while the list is unchanged the search finds
  // it and the distance is its index.
  const auto target = std::ranges::find(manager.Layouts(), conversion.toLayout);
  manager.CurrentIndex = static_cast<int>(target - manager.Layouts().begin());
}

// The characters keep their places, so the ranges still hold the converted text.
void SelectRanges(TDoc& doc, const std::vector<TTextRange>& ranges) {
  TPostActions& after = doc.CurrentPostActions();
  TCompoundFragment& selection = *after.selection;
  selection.SetCount(0);
  for (const TTextRange& range : ranges) selection.InsertRange(selection.GetCount(), range);
  selection.Normalize();
  if (selection.GetCount() == 0) selection.Clear();
  // Read last, once the selection has its final form.
  after.caret = selection.Current().end;
}

bool ConvertTextMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TConvertTextArgs>(args);
  if (a.conversion > static_cast<uint8_t>(TConversionMode::HeadingCase)) return false;
  // Case follows the user's language, not the language set on the text.
  TConversion conversion{static_cast<TConversionMode>(a.conversion), platform::UserDefaultLanguageId()};
  const TLayoutRequest request = DecodeLayoutRequest(a.option);
  if (conversion.mode == TConversionMode::KeyboardLayout) {
    // The kind was cast from a raw byte, so values without an enumerator have to be refused here.
    if (request.kind != TLayoutRequestKind::CurrentToPrevious && request.kind != TLayoutRequestKind::Given) return false;
    if (!ResolveLayouts(request, conversion)) return false;
  }
  std::vector<TTextRange> ranges;
  if (a.range) {
    ranges.push_back(*a.range);
  } else if (a.fragments || HasSelection(doc)) {
    const TCompoundFragment& fragment = a.fragments ? *a.fragments : doc.Selection();
    for (int32_t i = 0; i < fragment.GetCount(); ++i) ranges.push_back(fragment.GetRange(i));
  } else {
    ranges.push_back({doc.caret, doc.caret});
  }
  bool changed = false;
  // By reference: an empty range is overwritten with the word or sentence found, and the language
  // change and selection below use the widened range.
  for (TTextRange& range : ranges) {
    if (range.start.paragraph == range.end.paragraph && range.start.character == range.end.character)
      range = conversion.mode == TConversionMode::SentenceCase ? GetSentenceAt(doc, range.start)
                                                               : SpanRange(GetWordAt(doc, range.start));
    // ConvertRange stands left of || so that it still runs after an earlier range has changed.
    changed = ConvertRange(doc, range, conversion) || changed;
  }
  if (changed && conversion.mode == TConversionMode::KeyboardLayout) FinishLayoutConversion(doc, ranges, conversion);
  // Done even when no character changed, for example when upper-casing a word already in capitals.
  if (a.option & kConvertSelectsRanges) SelectRanges(doc, ranges);
  return changed;
}

}  // namespace

std::u16string ConvertSentenceText(std::u16string_view sentence, const std::vector<TTextSpan>& words,
                                   TConversionMode mode, int32_t languageId) {
  std::u16string out(sentence);
  // Just the sentence and heading modes read words, so ConvertPart passes an empty list for the
  // others. KeyboardLayout returns the text as it is, since the layouts are not known here.
  switch (mode) {
    case TConversionMode::UpperCase:
      for (char16_t& c : out) c = Upper(c, languageId);
      break;
    case TConversionMode::LowerCase:
      for (char16_t& c : out) c = Lower(c, languageId);
      break;
    case TConversionMode::InvertCase:
      // Lower-case and caseless characters go up, the rest down.
      for (char16_t& c : out) c = Lower(c, languageId) == c ? Upper(c, languageId) : Lower(c, languageId);
      break;
    case TConversionMode::SentenceCase: ToSentenceCase(out, words, languageId); break;
    case TConversionMode::HeadingCase: ToHeadingCase(out, words, languageId); break;
    case TConversionMode::KeyboardLayout: break;
  }
  return out;
}

// Each part has its own byte, so even an index of 255 stays below bit 24, which is left for
// kConvertSelectsRanges.
int32_t EncodeLayoutRequest(const TLayoutRequest& request) {
  return static_cast<int32_t>(request.kind) | (request.from << 8) | (request.to << 16);
}

void InstallTextConversionMethods() {
  SetOperationMethods(TOperationKind::ConvertText, {.method = ConvertTextMethod});
}
