#pragma once
// The user's own word lists of a spell checker (".tlx" user dictionaries) and the words ignored
// everywhere: naming and creating a dictionary, adding a word with the capitals it must keep,
// editing a dictionary in the string-list editor. Words are 8-bit text in the language's code page.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class TSpellcheckManager;
class TSpellchecker;

// The first "My Dictionary %d.tlx" (1, 2, ...) that does not exist in the dictionary folder.
std::filesystem::path MakeUserDictionaryName(const TSpellchecker& checker);

// Adds a new user dictionary to the spell checker and makes it the current one; its index.
size_t CreateUserDictionary(TSpellchecker& checker);
// Without a user dictionary, asks whether to create one; true when the spell checker has one.
bool EnsureUserDictionary(TSpellchecker& checker);

// The word normalised, its suffixes stripped, goes to the ignore list; results are reset.
void IgnoreAll(TSpellcheckManager& manager, TSpellchecker& checker, std::string_view word);

constexpr int kNewUserDictionary = -1;
// Adds the word (normalised, with the capitals the user confirms) to user dictionary `index`
// (kNewUserDictionary: a new one); true when added.
bool AddToUserDictionary(TSpellcheckManager& manager, TSpellchecker& checker, std::string_view word, int index);
// Edits user dictionary `index` (kNewUserDictionary: a new one) in the string-list editor; true on OK.
bool EditDictionary(TSpellcheckManager& manager, TSpellchecker& checker, int index);

// The three capitalisations a word may be stored with, and the one proposed.
struct TWordCapitalization {
  std::string lower;        // "nasa"
  std::string capitalised;  // "Nasa" (capitals after hyphens and, where it applies, apostrophes)
  std::string capitals;     // "NASA"
  int proposed = 2;         // 1 lower case, 2 capitalised, 3 capitals
  // What each choice allows, as the form shows it under its button (1 to 3).
  std::string Forms(int choice) const;
  const std::string& Chosen(int choice) const;
};
// The capitalisations of a word written with capitals; none for a word that is stored as it is
// (one character, lower case or mixed case).
std::optional<TWordCapitalization> WordCapitalization(std::string_view word, int languageId);
// Asks how the word may be capitalised: the form to store, or none when the user refused.
std::optional<std::string> AskWordCapitalization(std::string_view word, int languageId);

// The "Add Word To Dictionary" window: the choice (1 to 3) on OK, 0 on Cancel. Installed by the
// dialogs at start-up.
using TWordCaseForm = std::function<int(const TWordCapitalization& forms, int languageId)>;
void SetWordCaseForm(TWordCaseForm form);
