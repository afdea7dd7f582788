#pragma once
// The spell checker of one language, described by a ".csc" settings file in the dictionary
// folder: which engine it uses (its own lexicons or Hunspell over a ".dic"/".aff" pair) and which
// lexicon files it consults. Settings are read on demand and lexicons loaded only when a word of
// the language must be checked. Words are 8-bit text in the language's code page.

#include <array>
#include <memory>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "proofing/LexiconLookup.h"
#include "proofing/LexiconPool.h"
#include "proofing/SpellcheckLexicon.h"
#include "proofing/WordCompletionLists.h"

class TDoc;
class TSettingsStorage;
struct Hunhandle;
struct TWordRange;

// Suggestions for the user are ordered and cut to six; a scratch list keeps every candidate.
enum class TSuggestionList { Offered, Scratch };

// What CheckWord found.
enum class TWordVerdict { Correct = 0, ChangeAll = 1, Misspelt = 2 };

class TSpellchecker {
 public:
  // Settings are not read yet; the lexicons come from and go back to the pool. A Hunspell
  // dictionary that the settings name and the dictionary folder lacks is looked for in the
  // system's dictionary folder.
  TSpellchecker(std::filesystem::path settingsPath, TLexiconPool& pool, std::filesystem::path systemDictionaries = {});
  // A Hunspell checker over a dictionary of the system's folder, before any settings file
  // exists for it; its settings, once changed, are written to `settingsPath`.
  TSpellchecker(std::filesystem::path settingsPath, TLexiconPool& pool, const std::filesystem::path& systemDictionary,
                int languageId);
  // Closes and writes changed settings.
  ~TSpellchecker();
  TSpellchecker(const TSpellchecker&) = delete;
  TSpellchecker& operator=(const TSpellchecker&) = delete;

  // Reads the settings file; Loaded() tells whether that succeeded.
  void LoadSettings();
  // Closes, reads the settings when needed, opens the engine and loads the lexicons; the
  // AutoCorrect exceptions of the language count as words.
  bool Open();
  // Opens again (the lists and AutoCorrect options may have changed), keeping the words the user
  // chose to ignore; nothing happens when closed.
  bool Reopen();
  void Close();
  // Writes the settings file when something changed; false when that failed.
  bool SaveSettings();

  // Checks a word of the text's language: a checker serves every region of its language, and
  // the text's own region decides the spelling rules (Swiss German "ss" for "ß"; French capitals
  // without their accents when AutoCorrect accepts them).
  TWordVerdict CheckWord(std::string_view word, bool useCache, std::vector<std::string>* suggestions, int languageId);
  // The dictionary lookup alone, for the language given (French may ask for 3084's rules).
  TWordVerdict LookupWord(std::string_view word, std::vector<std::string>* suggestions, int languageId,
                          TSuggestionList listKind = TSuggestionList::Offered);
  // A misspelt word is accepted where it stands with its neighbours as an entry of several words
  // (Correct), or as an English "s" or "es" in parentheses after a word that takes that ending;
  // when only the other ending fits, it becomes the one suggestion. Else Misspelt.
  TWordVerdict CheckWordInContext(TDoc& doc, const TWordRange& range, int languageId,
                                  std::vector<std::string>* suggestions, std::string_view word);
  // Whether a token with hyphens or periods is judged as one word (else part by part): when it is
  // a word, or misspelt with suggestions that are not just its parts joined, or with two or more
  // misspelt parts. The answer is remembered until the caches are cleared.
  bool CheckCompoundWhole(std::string_view token);
  bool HunspellSpell(std::string_view word) const;
  std::vector<std::string> HunspellSuggest(std::string_view word) const;

  // A user dictionary (created empty when missing) or a fixed lexicon joins the lists.
  void AddLexiconFile(const std::filesystem::path& path, TLexiconEntry entry);
  void RemoveLexiconFile(size_t index, TLexiconEntry entry);
  void ClearCaches();
  // An entry of several words widens how many neighbours the multi-word check combines.
  void NoteMultiWordEntry(std::string_view entry);

  // "Change All" in the dialog: the word is reported with its replacement from now on.
  void AddChangeAll(std::string_view word, std::string_view replacement);
  // The end of an interactive run forgets its Change All pairs.
  void ClearChangeAll();

  // The loaded user dictionary of EditableLexiconFiles()[index]; null while closed or when its
  // file could not be read.
  TSpellcheckLexicon* EditableLexicon(size_t index);
  // The user dictionary words are added to, clamped to the list (0 without any).
  size_t CurrentUserDictionary() const;
  void SetCurrentUserDictionary(size_t index) { m_currentUserDictionary = index; }

  const std::filesystem::path& SettingsPath() const { return m_settingsPath; }
  bool Loaded() const { return m_loaded; }
  bool IsOpen() const { return m_open; }
  bool Changed() const { return m_changed; }
  bool UsesHunspell() const { return m_hunspell; }
  int LanguageId() const { return m_languageId; }
  int MultiWordSpan() const { return m_multiWordSpan; }
  const std::vector<std::filesystem::path>& FixedLexiconFiles() const { return m_fixedFiles; }
  const std::vector<std::filesystem::path>& EditableLexiconFiles() const { return m_editableFiles; }
  // The words the user chose to ignore everywhere; it survives closing.
  TSpellcheckLexicon& IgnoreAllLexicon() { return *m_ignoreAll; }

  // Word completion: the lists, whether the user's phrases are collected ("Collect words"), and
  // the counting that marks the settings changed so the lists are saved with them.
  TWordCompletionLists& WordCompletion() { return m_wordCompletion; }
  bool CollectsWords() const { return m_collectsWords; }
  void SetCollectsWords(bool on) {
    m_collectsWords = on;
    m_changed = true;
  }
  // The word-completion lists were edited: they are saved with the settings.
  void MarkChanged() { m_changed = true; }
  void CountDictionaryWord(std::string_view word);
  void CountTypedPhrase(std::string_view phrase);

 private:
  struct TLoadedEntry {
    std::filesystem::path path;
    TSpellcheckLexicon* lexicon = nullptr;
  };

  std::filesystem::path DictionaryFolder() const;
  std::vector<std::filesystem::path> ReadLexiconSection(TSettingsStorage& settings, const char* section) const;
  void ResolveHunspellDictionary();
  void MakeSessionLists();
  void CollectAutocorrectExceptions();
  void UseBuiltInEnglishAndFrenchLexicons();
  bool OpenHunspell();
  // Loads the listed files from last to first; entries the user chose to drop leave the list.
  void LoadLexicons(std::vector<std::filesystem::path>& files, TLexiconEntry entry);
  TLexiconList LookupOrder() const;
  // Hunspell's suggestions, the dictionaries' spellings and replacements, then the edits, ordered.
  void BuildSuggestions(std::string_view word, const TLexiconList& lexicons, int languageId,
                        std::vector<std::string>& suggestions, TSuggestionList listKind) const;
  void AddAutocorrectReplacement(std::string_view word, int languageId, std::vector<std::string>& suggestions,
                                 TLookupContext& context) const;
  bool JudgeCompound(std::string_view token);
  std::string ToEngineText(std::string_view word) const;
  std::string FromEngineText(std::string_view text) const;
  TWordVerdict CheckClitic(std::string_view word, bool useCache, std::vector<std::string>* suggestions,
                           char apostrophe, int languageId);
  bool IsIgnoredByOptions(std::string_view word) const;

  std::filesystem::path m_settingsPath;
  TLexiconPool& m_pool;
  std::filesystem::path m_systemDictionaries;
  int m_multiWordSpan = 3;
  bool m_utf = true;
  bool m_loaded = false;
  bool m_open = false;
  bool m_changed = false;
  bool m_hunspell = false;
  bool m_collectsWords = true;
  int m_languageId = 0;
  Hunhandle* m_hunspellHandle = nullptr;
  std::vector<std::filesystem::path> m_fixedFiles;
  std::vector<std::filesystem::path> m_editableFiles;
  std::vector<TLoadedEntry> m_loadedLexicons;  // in lookup order: fixed, then editable
  std::unique_ptr<TSpellcheckLexicon> m_ignoreAll;
  std::unique_ptr<TSpellcheckLexicon> m_autocorrectExceptions;
  std::unique_ptr<TSpellcheckLexicon> m_changeAll;
  std::vector<std::string> m_changeAllReplacements;
  size_t m_currentUserDictionary = 0;
  std::array<std::vector<std::string>, 256> m_correctWords;
  int m_correctWordsLanguage = 0;  // the lookup language the cache holds words of
  std::vector<std::string> m_wholeCompounds;
  std::vector<std::string> m_splitCompounds;
  TWordCompletionLists m_wordCompletion;
};
