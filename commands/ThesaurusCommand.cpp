/*
 * Finds the word to look up, shows the thesaurus and puts the chosen word in its place. The span
 * comes from the selection or the caret, and its text is looked up with straight apostrophes. The
 * choice then takes on the old word's capitals and apostrophe, the span is selected, and the
 * insertion replaces it as one operation with its own undo name.
 */
#include "commands/ThesaurusCommand.h"

#include <algorithm>
#include <optional>

#include "base/FormatProps.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TextBoundaries.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoNames.h"
#include "platform/CaseMapping.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/ThesaurusDialog.h"

namespace {

constexpr int32_t kMaxWordLength = 63;

bool SameSpan(const TTextSpan& a, const TTextSpan& b) {
  return a.paragraph == b.paragraph && a.first == b.first && a.length == b.length;
}

TTextSpan SpanOf(const TWordRange& word) { return {word.paragraph, word.first, word.length}; }

// The one selected range when it is exactly one word of one paragraph, as the spell checker or
// the document's word boundaries see it.
std::optional<TTextSpan> SelectedWord(TSpellcheckManager& manager, TDoc& doc) {
  if (!IsSelectionOneRange(doc)) return std::nullopt;
  const TTextRange range = doc.Selection().GetRange(0);
  if (range.start.paragraph != range.end.paragraph) return std::nullopt;
  // The length can be taken from the character positions because both ends were just found to lie
  // in one paragraph.
  const TTextSpan selected{range.start.paragraph, range.start.character, range.end.character - range.start.character};
  if (selected.length <= 0 || selected.length > kMaxWordLength) return std::nullopt;
  int language = 0;
  if (SameSpan(SpanOf(manager.FindWordToCheck(doc, range.start, language)), selected)) return selected;
  // Second chance by the document's word boundaries: the words found at both ends must be the same
  // one and cover exactly the selection, so part of a word or a trailing blank is turned down.
  const TTextSpan first = GetWordAt(doc, range.start);
  const TTextSpan last = GetWordAt(doc, range.end);
  if (SameSpan(first, last) && SameSpan(first, selected)) return selected;
  return std::nullopt;
}

std::optional<TTextSpan> WordAtCaret(TSpellcheckManager& manager, TDoc& doc) {
  int language = 0;
  TTextSpan word = SpanOf(manager.FindWordToCheck(doc, doc.caret, language));
  // The document's word boundaries step in where the spell checker finds no word.
  if (word.length == 0) word = GetWordAt(doc, doc.caret);
  if (word.length < 1 || word.length > kMaxWordLength) return std::nullopt;
  return word;
}

// A language set for the next typing goes before the language of the text at the caret.
int CaretLanguage(TDoc& doc) {
  const int32_t language = doc.typingAttrs[cpLanguage];
  return language != kUnsetProp ? language : LanguageAt(doc, doc.caret.paragraph, doc.caret.character);
}

bool HasLowerCase(const std::u16string& text, int languageId) {
  return std::ranges::any_of(text, [&](char16_t c) { return platform::IsLowerCaseLetter(c, languageId); });
}
// A letter counts as upper case when lowering changes it, so digits and apostrophes count as
// neither case.
bool HasUpperCase(const std::u16string& text, int languageId) {
  return std::ranges::any_of(text, [&](char16_t c) { return platform::LowerCaseUnit(c, languageId) != c; });
}

}  // namespace

bool IsApostropheVariant(char16_t c) {
  // U+2018 and U+2019 are what typed text holds; U+0091 and U+0092 what old 8-bit text decoded to.
  return c == u'\'' || c == u'`' || c == 0x91 || c == 0x92 || c == 0xB4 || c == 0x2018 || c == 0x2019;
}

// For the choice "home", "HOUSE" gives "HOME" and "House" gives "Home". A choice with a capital of
// its own, such as "NASA" for "House", is left alone.
std::u16string CarryCaseOver(const std::u16string& lookedUp, std::u16string choice, int languageId) {
  if (lookedUp.empty() || choice.empty()) return choice;
  if (HasUpperCase(lookedUp, languageId) && !HasLowerCase(lookedUp, languageId)) {
    for (char16_t& c : choice) c = platform::UpperCaseUnit(c, languageId);
  } else if (platform::LowerCaseUnit(lookedUp[0], languageId) != lookedUp[0] && !HasUpperCase(choice, languageId)) {
    choice[0] = platform::UpperCaseUnit(choice[0], languageId);
  }
  return choice;
}

void ShowThesaurusForSelection(TSpellcheckManager& manager, TDoc& doc) {
  const std::optional<TTextSpan> word = HasSelection(doc) ? SelectedWord(manager, doc) : WordAtCaret(manager, doc);
  if (!word) return;
  std::u16string text = GetRangeText(doc, *word, 0);
  char16_t apostrophe = u'\'';
  bool found = false;
  for (char16_t& c : text) {
    if (!IsApostropheVariant(c)) continue;
    // Only the first variant is remembered; it later stands for all apostrophes of the
    // replacement, even if the word mixed several.
    if (!found) apostrophe = c;
    found = true;
    c = u'\'';
  }
  const int language = CaretLanguage(doc);
  const std::optional<std::u16string> chosen = ShowThesaurusDialog(manager, text, language);
  if (!chosen) return;
  std::u16string replacement = CarryCaseOver(text, *chosen, language);
  std::ranges::replace(replacement, u'\'', apostrophe);
  // The word must be selected before the insertion, which is given no range and works at the
  // caret.
  SelectRange(doc, TextPosAt(word->paragraph, word->first), TextPosAt(word->paragraph, word->first + word->length),
              sfReplace);
  doc.nameOverride = unThesaurus;
  PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = replacement});
}
