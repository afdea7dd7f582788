/*
 * Gathers the paths that belong to one spell checker, partly from its loaded settings and partly
 * by changing the extension of the settings file, and tells whether a main dictionary lies outside
 * the manager's folder.
 */
#include "proofing/SpellcheckerFiles.h"

#include <algorithm>

#include "base/Folders.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/Spellchecker.h"
#include "proofing/ThesData.h"
#include "proofing/WordCompletionLists.h"

std::filesystem::path HunspellAffixFile(const std::filesystem::path& dictionary) {
  std::filesystem::path affix = dictionary;
  affix.replace_extension(".aff");
  return affix;
}

TSpellcheckerFiles SpellcheckerFiles(TSpellcheckManager& manager, TSpellchecker& checker) {
  // Has to come first: the lexicon lists below are read from the checker after this.
  if (!checker.Loaded()) checker.LoadSettings();
  TSpellcheckerFiles files;
  files.settings = checker.SettingsPath();
  for (const std::filesystem::path& dictionary : checker.FixedLexiconFiles()) {
    files.mainDictionaries.push_back(dictionary);
    if (checker.UsesHunspell()) files.mainDictionaries.push_back(HunspellAffixFile(dictionary));
  }
  files.userDictionaries = checker.EditableLexiconFiles();
  files.wordCompletionCache = TWordCompletionLists::CachePath(checker.SettingsPath());
  files.hyphenation = checker.SettingsPath();
  files.hyphenation.replace_extension(".hyph");
  // Asked again after LoadSettings: if the checker is still not loaded, its language id is not
  // used and the thesaurus path stays empty.
  if (checker.Loaded()) files.thesaurus = GetThesaurusPath(manager, checker.LanguageId());
  return files;
}

bool UsesSystemDictionaries(const TSpellcheckManager& manager, const TSpellchecker& checker) {
  return std::ranges::any_of(checker.FixedLexiconFiles(), [&](const std::filesystem::path& dictionary) {
    return !IsInFolder(dictionary, manager.DictionaryFolder());
  });
}
