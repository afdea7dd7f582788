/*
 * Edits the list of typed words and phrases of a language and adds selected texts to it. Both
 * commands take the language from the document and fetch its spell checker, or tell the user why
 * there is none and stop. Each then builds a new set of entries, assigns it over the old list as a
 * whole and marks the checker changed. Editing converts between the list's 8-bit text and the
 * dialog's Unicode by the language's code page; adding goes range by range through AddText, which
 * raises the count of an entry or creates one.
 */
#include "commands/WordCompletionCommands.h"

#include <algorithm>
#include <vector>

#include "base/FormatProps.h"
#include "base/LangManager.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/RangeText.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"
#include "proofing/StringListEditor.h"
#include "proofing/WordCompletionOptions.h"

namespace {

constexpr int kNoLanguage = 1024;
constexpr int kFallbackLanguage = 1033;
constexpr int kWordCompletionHelpTopic = 20010;
constexpr const char* kMsgNoneLanguage =
    "Davaz Uvez is not available for text fragments marked with the \"<none>\" language.";
constexpr const char* kMsgNoSpellchecker =
    "Davaz Uvez is not available for the \"%s\" language because you do not have a spellchecker for this "
    "language. Please install a spellchecker for \"%0:s\" first.";
constexpr const char* kMsgOverlong =
    "The string that you want to add to Davaz Uvez is overlong. The maximum allowed is %d characters.";

// The caret's language, or with mixed languages the one just after the first selected range's start.
int CommandLanguage(TDoc& doc) {
  const int32_t language = doc.typingAttrs[cpLanguage];
  if (language != kUnsetProp) return language;
  // With no selection the caret stands in for the range start.
  const TTextPos start = doc.Selection().IsEmpty() ? doc.caret : doc.Selection().GetRange(0).start;
  return LanguageAt(doc, start.paragraph, start.character + 1);
}

// The language's spell checker; without one the user is told why Davaz Uvez cannot serve it.
TSpellchecker* WordCompletionSpellchecker(TSpellcheckManager& manager, int language) {
  if (TSpellchecker* checker = manager.GetSpellchecker(language, true)) return checker;
  if (language == kNoLanguage)
    ShowInfo(kMsgNoneLanguage);
  else
    ShowInfoFmt(kMsgNoSpellchecker, GetLanguageName(language));
  return nullptr;
}

// A case-blind equal entry of the list, none when there is none.
const TCountedWord* FindIgnoringCase(const TCountedWordList& list, std::string_view text, const TLanguageCodePage& page) {
  for (const TCountedWord& entry : list.WithPrefix(text))
    if (entry.text.size() == text.size() && page.CompareIgnoringCase(entry.text, text) == 0) return &entry;
  return nullptr;
}

// What a new text is stored as: lower case when it is a word in lower case; the spell checker's
// spelling when its first suggestion differs in case alone; else as selected.
std::string NewEntryForm(TSpellchecker& checker, const std::string& text, int language, const TLanguageCodePage& page) {
  const std::string lower = page.ToLower(text);
  // Text without capitals is returned as it is, without asking the spell checker.
  if (lower == text) return text;
  std::vector<std::string> suggestions;
  // If the checker accepts "house", a selected "House" is stored as "house". If it rejects "paris"
  // and suggests "Paris" first, a selected "PARIS" is stored as "Paris".
  if (checker.LookupWord(lower, &suggestions, language) == TWordVerdict::Correct) return lower;
  if (!suggestions.empty() && page.CompareIgnoringCase(suggestions.front(), lower) == 0) return suggestions.front();
  return text;
}

void AddText(TSpellchecker& checker, const std::string& text, int language) {
  TWordCompletionLists& lists = checker.WordCompletion();
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(language);
  // A copy is changed, not the list itself. It has the same order, so the index of the found entry
  // is valid in it.
  std::vector<TCountedWord> entries = lists.TypedWords().Entries();
  if (const TCountedWord* stored = FindIgnoringCase(lists.TypedWords(), text, page)) {
    TCountedWord& entry = entries[lists.TypedWords().IndexOf(*stored)];
    ++entry.count;
    // True when the stored spelling has more capitals than the new text, so the plainer one wins:
    // stored "House" becomes "house" when "house" is added, but not the other way round.
    if (HasMoreCapitals(text, entry.text, language)) entry.text = text;
  } else {
    entries.push_back({NewEntryForm(checker, text, language, page), 1});
  }
  lists.AssignTypedWords(std::move(entries));
  checker.MarkChanged();
}

}  // namespace

bool HasMoreCapitals(std::string_view first, std::string_view second, int languageId) {
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(languageId);
  const auto capitals = [&](std::string_view text) {
    // The text is counted byte by byte; the cast keeps bytes from 0x80 up from turning negative
    // where char is signed.
    return std::ranges::count_if(text, [&](char c) { return page.IsUpper(static_cast<uint8_t>(c)); });
  };
  return capitals(second) > capitals(first);
}

void EditWordCompletionList(TSpellcheckManager& manager, TDoc& doc) {
  const int language = CommandLanguage(doc);
  TSpellchecker* checker = WordCompletionSpellchecker(manager, language);
  if (!checker) return;
  TWordCompletionLists& lists = checker->WordCompletion();
  // The list is read after its load has ended, because the entries assigned below replace the
  // whole list.
  lists.WaitForWordCompletionLoad();
  TWordCompletionOptions options(manager, *checker);
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(checker->LanguageId());
  std::vector<std::u16string> items;
  for (const TCountedWord& entry : lists.TypedWords().Entries()) items.push_back(page.Decode(entry.text));

  TStringListRequest request;
  request.caption = "Davaz Uvez - " + GetLanguageName(checker->LanguageId());
  request.label = "Typed &words and phrases:";
  request.helpTopic = kWordCompletionHelpTopic;
  request.maxEntryLength = TWordCompletionOptions::kMaxEntryLength;
  request.accepts = [](const std::u16string& text) {
    // Between 1 and kMaxEntryLength UTF-16 units; empty entries are refused.
    return !text.empty() && text.size() <= static_cast<size_t>(TWordCompletionOptions::kMaxEntryLength);
  };
  request.wordCompletionOptions = &options;
  if (!EditStringList(request, items)) {
    // On Cancel only the options need putting back, since the words were edited in the local
    // items.
    options.Restore();
    return;
  }
  // Phrases the user kept keep their counts; added ones start at 1.
  std::vector<TCountedWord> entries;
  for (const std::u16string& item : items) {
    const std::string text = page.Encode(item);
    const std::optional<uint32_t> count = lists.TypedWords().CountOf(text);
    entries.push_back({text, count.value_or(1)});
  }
  // The old list has to stay in place until here, because the loop above reads its counts.
  lists.AssignTypedWords(std::move(entries));
  EditOptions().flags &= ~kEditFlagWordCompletionOffWithSpellcheck;
  checker->MarkChanged();
}

void AddSelectionToWordCompletion(TSpellcheckManager& manager, TDoc& doc) {
  int language = CommandLanguage(doc);
  TSpellchecker* checker = WordCompletionSpellchecker(manager, language);
  if (!checker) return;
  // The checker is already chosen; the fallback affects only the code page and the language of the
  // word lookups.
  if (language == kUnsetProp || language <= 0) language = kFallbackLanguage;
  const TCompoundFragment& selection = doc.Selection();
  // Runs from the last range to the first: three ranges give 2, 1, 0, and an empty selection gives
  // no pass.
  for (int32_t i = selection.GetCount(); i-- > 0;) {
    std::string text = GetRangeAnsiText(doc, selection.GetRange(i));
    // Removes leading spaces only. Text made of spaces alone finds no other character, and the
    // minimum turns that result into the full length, so three spaces are erased to nothing.
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    // Counted in bytes after trimming: 63 pass, 64 end the command with a message. Texts of ranges
    // handled before stay added.
    if (text.size() > static_cast<size_t>(kMaxWordCompletionText)) {
      ShowInfoFmtInt(kMsgOverlong, kMaxWordCompletionText);
      return;
    }
    if (!text.empty()) AddText(*checker, text, language);
  }
}
