#pragma once
// The lexicons loaded for all spell checkers, once per file path with a count of users, so that
// two spell checkers naming one file share a copy. A file that cannot be read brings the load
// question; a changed user dictionary is written when its last user lets it go.

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "proofing/SpellcheckLexicon.h"

// Where a spell checker lists the file: its fixed lexicons or its editable user dictionaries.
enum class TLexiconEntry { Fixed, Editable };

struct TLexiconLoad {
  TSpellcheckLexicon* lexicon = nullptr;  // none when the file could not be read
  bool keepEntry = true;                  // false: the user chose to drop the file from the settings
};

class TLexiconPool {
 public:
  TLexiconPool() = default;
  ~TLexiconPool();
  TLexiconPool(const TLexiconPool&) = delete;
  TLexiconPool& operator=(const TLexiconPool&) = delete;

  // The lexicon of the file, loaded now or shared, with one more user. A missing editable file
  // is created empty. An unreadable file asks whether to keep it: No drops the entry; Yes keeps
  // it, with an empty unsaved stand-in for an editable one this session.
  TLexiconLoad Load(const std::filesystem::path& path, int languageId, TLexiconEntry entry);
  // One user fewer; the last one saves a changed lexicon and frees it.
  void Release(TSpellcheckLexicon* lexicon);
  // Saves every changed lexicon (the periodic save).
  void SaveAll();

  bool Holds(const std::filesystem::path& path) const { return m_byPath.contains(path); }

 private:
  std::map<std::filesystem::path, std::unique_ptr<TSpellcheckLexicon>> m_byPath;
  std::vector<std::unique_ptr<TSpellcheckLexicon>> m_standIns;
};

// Writes a changed user dictionary; the first failure of each lexicon is reported to the user,
// and the lexicon stays changed so a later save tries again.
void SaveEditableLexicon(TSpellcheckLexicon& lexicon);
