/*
 * Changes the editable word lists and the ignore list of a spell checker. Adding and editing first
 * turn the index into a lexicon, creating a dictionary when asked, then change the lexicon and
 * reset the manager's results. An added word also passes through WordCapitalization, which decides
 * whether there is a choice of capitals at all, and AskWordCapitalization, which puts that choice
 * to the user.
 */
#include "proofing/UserDictionaries.h"

#include <algorithm>

#include "base/LangManager.h"
#include "base/MessageBox.h"
#include "platform/HookSlot.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/StringListEditor.h"
#include "proofing/WordNormalization.h"

namespace {

constexpr const char* kCreateDictionary =
    "No custom dictionary is currently available for this language (%s). Would you like to create one?";
constexpr const char* kCaseCaption = "Add Word To Dictionary";
constexpr const char* kCaseText =
    "You are about to add a word containing capital letters to the current user dictionary. It is important to add "
    "this word with proper capitalization. Otherwise, Corvanta might not be able to detect wrongly capitalized forms "
    "of this word nor suggest proper replacements in the future. Please select one of the following options, then "
    "click OK:";
constexpr int kEnglishPrimary = 9;

TRequiredHookFor<TWordCaseForm>& CaseForm() {
  static TRequiredHookFor<TWordCaseForm> form{"TWordCaseForm"};
  return form;
}
CORVANTA_REGISTER_HOOK_SLOT(CaseForm);

// Capitals start the word and follow hyphens, and apostrophes where the language elides or is English.
std::string Capitalised(std::string_view word, int languageId) {
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(languageId);
  const bool afterApostrophe = (languageId & 0x3FF) == kEnglishPrimary || IsElidingLanguage(languageId);
  // The whole word is lowered first, then single letters are raised: "JEAN-PAUL" becomes
  // "jean-paul" and then "Jean-Paul", because the flag is set again after the hyphen.
  std::string out = page.ToLower(word);
  bool capital = true;
  for (char& c : out) {
    const auto byte = static_cast<uint8_t>(c);
    if (capital) c = static_cast<char>(page.Upper(byte));
    capital = c == '-' || (afterApostrophe && IsApostropheInCodePage(byte, languageId));
  }
  return out;
}

// Called after each change to a word list, since results found with the old lists may no longer
// hold.
void ResultsChanged(TSpellcheckManager& manager) { manager.ResetResults(); }

}  // namespace

std::filesystem::path MakeUserDictionaryName(const TSpellchecker& checker) {
  const std::filesystem::path folder = checker.SettingsPath().parent_path();
  std::error_code error;
  // Takes the lowest free number: with 1 and 3 on disk the name gets 2. Nothing is created here,
  // so the name is not reserved, and a check that fails counts as a free name.
  for (int n = 1;; ++n) {
    std::filesystem::path path = folder / ("My Dictionary " + std::to_string(n) + ".tlx");
    if (!std::filesystem::exists(path, error)) return path;
  }
}

size_t CreateUserDictionary(TSpellchecker& checker) {
  checker.AddLexiconFile(MakeUserDictionaryName(checker), TLexiconEntry::Editable);
  // The new dictionary is taken to be the last of the editable ones. The index is 0 as well when
  // the list is still empty, so callers test the lexicon or the list afterwards and not the index.
  const size_t index = checker.EditableLexiconFiles().empty() ? 0 : checker.EditableLexiconFiles().size() - 1;
  checker.SetCurrentUserDictionary(index);
  return index;
}

bool EnsureUserDictionary(TSpellchecker& checker) {
  if (!checker.EditableLexiconFiles().empty()) return true;
  const std::string language = LangManager().NameOf(checker.LanguageId());
  if (ShowMessageBoxFmt(kCreateDictionary, language, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes)
    return false;
  (void)CreateUserDictionary(checker);
  // The list is read again because creating the dictionary may not have added one.
  return !checker.EditableLexiconFiles().empty();
}

void IgnoreAll(TSpellcheckManager& manager, TSpellchecker& checker, std::string_view word) {
  // Normalised in the same way as in AddToUserDictionary, so both lists hold words in the same
  // form.
  checker.IgnoreAllLexicon().AddWord(NormalizeWord(word, checker.LanguageId(), TSuffixStripping::Strip));
  ResultsChanged(manager);
}

bool AddToUserDictionary(TSpellcheckManager& manager, TSpellchecker& checker, std::string_view word, int index) {
  // The dictionary is created before the user is asked about capitals, as the lexicon must be
  // known to exist before the question makes sense.
  const size_t dictionary = index == kNewUserDictionary ? CreateUserDictionary(checker) : static_cast<size_t>(index);
  TSpellcheckLexicon* lexicon = checker.EditableLexicon(dictionary);
  if (!lexicon) return false;
  const std::optional<std::string> accepted =
      AskWordCapitalization(NormalizeWord(word, checker.LanguageId(), TSuffixStripping::Strip), checker.LanguageId());
  // None means that the user refused; an empty text means that normalising left nothing to store.
  if (!accepted || accepted->empty()) return false;
  (void)lexicon->AddWord(*accepted);
  checker.NoteMultiWordEntry(*accepted);
  ResultsChanged(manager);
  return true;
}

bool EditDictionary(TSpellcheckManager& manager, TSpellchecker& checker, int index) {
  const size_t dictionary = index == kNewUserDictionary ? CreateUserDictionary(checker) : static_cast<size_t>(index);
  TSpellcheckLexicon* lexicon = checker.EditableLexicon(dictionary);
  if (!lexicon) return false;
  const TLanguageCodePage& page = lexicon->CodePage();
  std::vector<std::u16string> words;
  // The editor works on a decoded copy, so the lexicon stays as it is while the window is open.
  for (size_t i = 0; i < lexicon->WordCount(); ++i) words.push_back(page.Decode(lexicon->Word(i)));
  const std::string caption =
      "Dictionary \"" + platform::Utf16ToUtf8(checker.EditableLexiconFiles()[dictionary].filename().u16string()) + "\"";
  // Cancel leaves before the lexicon is touched. After OK it is emptied from its end and filled
  // again from the edited list, so removed, changed and new entries need no separate handling.
  if (!EditStringList({caption, "&Words:"}, words)) return false;
  while (lexicon->WordCount() > 0) (void)lexicon->RemoveWord(std::string(lexicon->Word(lexicon->WordCount() - 1)));
  for (const std::u16string& entry : words) {
    // Edited entries go in as typed, encoded in the lexicon's code page; they are neither
    // normalised nor checked for capitals as in AddToUserDictionary.
    const std::string encoded = page.Encode(entry);
    (void)lexicon->AddWord(encoded);
    checker.NoteMultiWordEntry(encoded);
  }
  ResultsChanged(manager);
  return true;
}

// Each choice also allows the forms with more capitals: for "nasa", 1 gives "nasa", "Nasa" and
// "NASA" separated by carriage returns, 2 gives the last two and 3 gives "NASA" alone.
std::string TWordCapitalization::Forms(int choice) const {
  switch (choice) {
    case 1: return lower + "\r" + Forms(2);
    case 2: return capitalised + "\r" + capitals;
    default: return capitals;
  }
}

// The reference points into this object, so it must not be kept longer than the object. Numbers
// other than 1 and 2 give the capitals.
const std::string& TWordCapitalization::Chosen(int choice) const {
  return choice == 1 ? lower : choice == 2 ? capitalised : capitals;
}

std::optional<TWordCapitalization> WordCapitalization(std::string_view word, int languageId) {
  if (word.size() <= 1) return std::nullopt;
  const TCasePattern pattern = CasePatternClass(word, languageId);
  if (pattern != TCasePattern::Capitalised && pattern != TCasePattern::Capitals) return std::nullopt;
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(languageId);
  TWordCapitalization forms;
  forms.lower = page.ToLower(word);
  forms.capitalised = Capitalised(word, languageId);
  forms.capitals = page.ToUpper(word);
  // The proposal follows the way the word was written: "NASA" proposes 3, "Paris" proposes 2.
  forms.proposed = pattern == TCasePattern::Capitals ? 3 : 2;
  return forms;
}

void SetWordCaseForm(TWordCaseForm form) { CaseForm() = std::move(form); }

std::optional<std::string> AskWordCapitalization(std::string_view word, int languageId) {
  const std::optional<TWordCapitalization> forms = WordCapitalization(word, languageId);
  // With no choice to make, the word is accepted as it stands and no window opens.
  if (!forms) return std::string(word);
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = kCaseCaption;
  prompt.text = kCaseText;
  prompt.choices = {"OK", "Cancel"};
  prompt.value = std::to_string(forms->proposed);
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    platform::TPromptAnswer result;
    // Without an installed window the choice is 0, the same value as its Cancel.
    const int choice = CaseForm() ? CaseForm()(*forms, languageId) : 0;
    if (choice > 0) {
      result.choice = 0;
      result.value = std::to_string(choice);
    }
    return result;
  });
  if (answer.choice != 0) return std::nullopt;
  int choice = forms->proposed;
  // The answer arrives as text. "1" to "3" become the numbers 1 to 3; other text keeps the
  // proposed form.
  if (answer.value == "1" || answer.value == "2" || answer.value == "3") choice = answer.value[0] - '0';
  return forms->Chosen(choice);
}
