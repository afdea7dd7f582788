#pragma once
// The program-wide owner of spell checking: one spell checker per language settings file of the
// dictionary folder, after one per dictionary of the system's Hunspell folder, the lexicons they
// share, and the generation that makes every stored spell-check result stale when it grows.

#include <filesystem>
#include <memory>
#include <vector>

#include "proofing/LexiconPool.h"
#include "proofing/Spellchecker.h"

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
  bool HasLanguage(int languageId);
  // The last-found spell checker of the language, opened when asked. One that cannot be read
  // or opened is retired: its file renamed to "._sc" and the user told. With none, the
  // language is queued for the proofing-module offer.
  TSpellchecker* GetSpellchecker(int languageId, bool open);
  // Every stored result becomes stale and the spell checkers' caches are emptied.
  void ResetResults();

  int Generation() const { return m_generation; }
  const std::vector<std::unique_ptr<TSpellchecker>>& Spellcheckers() const { return m_spellcheckers; }
  TLexiconPool& LexiconPool() { return m_pool; }

 private:
  void Retire(size_t index);

  std::filesystem::path m_dictionaryFolder;
  std::filesystem::path m_systemDictionaries;
  int m_generation = 1;
  TLexiconPool m_pool;  // outlives the spell checkers, which release into it
  std::vector<std::unique_ptr<TSpellchecker>> m_spellcheckers;
};

// The program's manager, made on first use over the "Spellcheck" folder and Debian's
// dictionaries.
TSpellcheckManager& SpellcheckManager();
