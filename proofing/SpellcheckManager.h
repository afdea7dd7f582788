#pragma once
// The program-wide owner of spell checking: one spell checker per language settings file of the
// dictionary folder, after one per dictionary of the system's Hunspell folder, the lexicons they
// share, and the generation that makes every stored spell-check result stale when it grows.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/model/TextRange.h"
#include "proofing/LexiconPool.h"
#include "proofing/Spellchecker.h"
#include "proofing/WordCompletion.h"
#include "proofing/WordFinder.h"

class TDoc;

// The last check of the word at the caret, which the document window's context menu shows.
struct TMisspeltWordAtCaretPos {
  TWordRange wordRange;  // length 0 when there is no word
  TTextRange textRange;  // the same word, for selecting and replacing it
  TSpellchecker* spellchecker = nullptr;
  std::string word;         // in the language's code page
  std::string joinedWords;  // a doubled word: the previous word, the blanks between and the word
  int language = 0;
  bool misspelt = false;
  bool doubled = false;
  bool noSpellchecker = false;
};

// The ways CheckDocument walks a document.
enum class TCheckMode : uint8_t {
  Interactive = 0,  // the selection, or the story from the caret on, stopping at each finding with the dialog
  Background = 1,  // slices from the document's background position, about 10 ms
  Range = 2,       // the range given (painting, the word just typed, the language analysis)
};

// A list number the text carries itself: digits, one letter or a Roman numeral, then ")" or ".".
bool IsListNumberWord(std::string_view word);

// The word of the range doubles the word before it (behind blanks, in the same paragraph, in
// any case), and the two are no dictionary phrase: the pair's range, with the joined text.
[[nodiscard]] std::optional<TWordRange> FindDoubledWordPair(TSpellcheckManager& manager, TDoc& doc,
                                                            const TWordRange& word, std::string_view wordText,
                                                            int language, TSpellchecker& checker, std::string& joined);

class TSpellcheckManager {
 public:
  // Scans both folders; an empty system folder lists no Hunspell dictionaries.
  TSpellcheckManager(std::filesystem::path dictionaryFolder, std::filesystem::path systemDictionaries);
  TSpellcheckManager(const TSpellcheckManager&) = delete;
  TSpellcheckManager& operator=(const TSpellcheckManager&) = delete;

  // The id spell checkers are kept under: 3081 is served by 2057, 13321 by 1033, and so on.
  static int LanguageKey(int languageId);

  // Lists the spell checkers anew (their settings unread).
  void ScanSpellcheckers();
  // Closes every spell checker, saving what changed. The program calls it at shut-down, while a
  // failure can still be shown: the manager lives until the exit's static destruction, when the
  // windows and the message boxes are gone.
  void CloseAll();
  bool HasLanguage(int languageId);
  // The last-found spell checker of the language, opened when asked. One that cannot be read
  // or opened is retired: its file renamed to "._sc" and the user told. With none, the
  // language is queued for the proofing-module offer.
  TSpellchecker* GetSpellchecker(int languageId, bool open);
  // The word to check at the position and its language.
  TWordRange FindWordToCheck(TDoc& doc, const TTextPos& pos, int& language);
  // Checks the word at the caret (or the word just before it, behind blanks or punctuation) and,
  // with the option on, whether it doubles the word before it; the result and the suggestions
  // stay for the context menu.
  void CheckWordAtCaret(TDoc& doc, const TTextPos& caret);
  const TMisspeltWordAtCaretPos& WordAtCaret() const { return m_wordAtCaret; }
  const std::vector<std::string>& CaretSuggestions() const { return m_caretSuggestions; }

  // Checks the document in the mode (range: the stretch of Range mode; forced: the spell checker
  // that judges every word, for the language analysis) and returns the number of marks added.
  // Background and Range modes mark paragraphs and extend their checked spans. The interactive
  // mode returns the number of changes made.
  int CheckDocument(TDoc& doc, TCheckMode mode, const TTextRange* range = nullptr, TSpellchecker* forced = nullptr);
  // A check of a document is running; no second one starts meanwhile.
  bool Checking() const { return m_checking; }
  // The interactive check of the one word the context menu offers it for: Ignore is off, and
  // Change All asks to check the whole document instead (WholeDocumentRequested).
  void SetSingleWordCheck(bool on) { m_singleWordCheck = on; }
  bool WholeDocumentRequested() const { return m_wholeDocumentRequested; }
  void ClearWholeDocumentRequest() { m_wholeDocumentRequested = false; }

  // Opens every open spell checker again (after the word lists or AutoCorrect options changed)
  // and makes every stored result stale.
  void ReopenSpellcheckers();
  // Every stored result becomes stale, the spell checkers' caches are emptied and the open
  // documents check again.
  void ResetResults();
  // The documents whose background check restarts after a reset.
  void SetOpenDocuments(std::function<std::vector<TDoc*>()> openDocuments) { m_openDocuments = std::move(openDocuments); }

  // Word completion: the candidates for the caret of the document, found on each typed character.
  void FindWordCompletionSuggestions(TDoc& doc) { m_wordCompletion.FindWordCompletionSuggestions(doc); }
  const TWordCompletion& WordCompletion() const { return m_wordCompletion; }

  int Generation() const { return m_generation; }
  const std::filesystem::path& DictionaryFolder() const { return m_dictionaryFolder; }
  const std::vector<std::unique_ptr<TSpellchecker>>& Spellcheckers() const { return m_spellcheckers; }
  TLexiconPool& LexiconPool() { return m_pool; }
  // Writes the changed settings of every spell checker and the changed user dictionaries (the
  // periodic save; a failure is reported once a dictionary).
  void SaveChangedSettings();

 private:
  struct TCheckRun;
  struct TInteractiveRun;
  int RunInteractiveCheck(TDoc& doc);
  void CheckRangeInteractively(TInteractiveRun& run, int32_t rangeIndex);
  // False when the user ended the run.
  bool AskAboutWord(TInteractiveRun& run, const TWordRange& word, int language, TSpellchecker& checker,
                    std::string_view text, std::vector<std::string> suggestions, bool doubled);
  void ReplaceWord(TInteractiveRun& run, const TWordRange& word, std::u16string_view replacement);
  void Retire(size_t index);
  void CheckDoubledWord(TDoc& doc);
  // The word loop over one stretch, which may cross paragraph ends.
  void CheckStretch(TCheckRun& run, TTextPos from, const TTextPos& to);
  void CheckWord(TCheckRun& run, const TWordRange& word, int language);

  std::filesystem::path m_dictionaryFolder;
  std::filesystem::path m_systemDictionaries;
  int m_generation = 1;
  TLexiconPool m_pool;  // outlives the spell checkers, which release into it
  std::vector<std::unique_ptr<TSpellchecker>> m_spellcheckers;
  TMisspeltWordAtCaretPos m_wordAtCaret;
  std::vector<std::string> m_caretSuggestions;
  bool m_checking = false;
  bool m_singleWordCheck = false;
  bool m_wholeDocumentRequested = false;
  std::function<std::vector<TDoc*>()> m_openDocuments;
  TWordCompletion m_wordCompletion{*this};
};

// The program's manager, made on first use over the "Spellcheck" folder and Debian's
// dictionaries.
TSpellcheckManager& SpellcheckManager();
// Makes SpellcheckManager() answer with this one (null: the program's again); returns the
// previous replacement. Tests install a manager over their own word lists.
// A test seam whose default is the real behaviour (the program's manager); it registers no hook.
TSpellcheckManager* SetSpellcheckManager(TSpellcheckManager* manager);
