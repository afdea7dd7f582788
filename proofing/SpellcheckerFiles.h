#pragma once
// The files that make up one spell checker, as the spellcheckers dialog keeps and deletes them.

#include <filesystem>
#include <vector>

class TSpellcheckManager;
class TSpellchecker;

struct TSpellcheckerFiles {
  std::filesystem::path settings;
  // Each with its ".aff" file after it when the spell checker uses Hunspell.
  std::vector<std::filesystem::path> mainDictionaries;
  std::vector<std::filesystem::path> userDictionaries;
  std::filesystem::path wordCompletionCache;
  std::filesystem::path hyphenation;  // the ".hyph" file of the settings file's name
  std::filesystem::path thesaurus;    // empty when the language has none
};

// The affix file that goes with a Hunspell dictionary: its name with ".aff".
std::filesystem::path HunspellAffixFile(const std::filesystem::path& dictionary);
// The spell checker's files (its settings read first when needed).
TSpellcheckerFiles SpellcheckerFiles(TSpellcheckManager& manager, TSpellchecker& checker);
// True when one of its main dictionaries lies outside the dictionary folder (the system's
// Hunspell dictionaries): the dialog leaves such a spell checker installed.
bool UsesSystemDictionaries(const TSpellcheckManager& manager, const TSpellchecker& checker);
