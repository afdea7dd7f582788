#include "proofing/SpellcheckManager.h"

#include <algorithm>

#include "base/Folders.h"
#include "base/IniFile.h"
#include "base/MessageBox.h"
#include "platform/LanguageTags.h"
#include "proofing/ProofingModules.h"

namespace {

constexpr const char* kSystemHunspellFolder = "/usr/share/hunspell";
constexpr const char* kInitError = "Error initializing the \"%s\" spellchecker.";

int MakeLanguageId(int primary, int sublanguage) { return primary | (sublanguage << 10); }

std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& folder, const char* extension,
                                                      bool recursive) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  const auto add = [&](const std::filesystem::directory_entry& entry) {
    std::error_code entryError;
    if (entry.path().extension() == extension && entry.is_regular_file(entryError)) files.push_back(entry.path());
  };
  if (recursive) {
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
      add(*it);
  } else {
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) add(*it);
  }
  // A fixed order, so which of two files for one language wins does not depend on the file system.
  std::ranges::sort(files);
  return files;
}

}  // namespace

TSpellcheckManager::TSpellcheckManager(std::filesystem::path dictionaryFolder, std::filesystem::path systemDictionaries)
    : m_dictionaryFolder(std::move(dictionaryFolder)), m_systemDictionaries(std::move(systemDictionaries)) {
  ScanSpellcheckers();
}

int TSpellcheckManager::LanguageKey(int languageId) {
  const int primary = languageId & 0x3FF;
  const int sublanguage = languageId >> 10;
  switch (primary) {
    case 9:
      return sublanguage == 1 || sublanguage == 13 ? 1033 : 2057;
    case 20:
    case 22:
    case 60:
      return languageId;
    case 26:
      return (sublanguage == 1 || sublanguage == 2 || (sublanguage >= 4 && sublanguage <= 6)) ? 1050 : 3098;
    default:
      return MakeLanguageId(primary, 1);
  }
}

void TSpellcheckManager::ScanSpellcheckers() {
  m_spellcheckers.clear();
  if (!m_systemDictionaries.empty()) {
    // Several regional dictionaries serve one key ("de_LU" and "de_DE" both 1031); the one of the
    // key's own region comes last so that it wins.
    std::vector<std::pair<std::filesystem::path, int>> dictionaries;
    for (const std::filesystem::path& dictionary : FilesWithExtension(m_systemDictionaries, ".dic", false)) {
      const int languageId = platform::LanguageIdFromPosixLocale(dictionary.stem().string());
      if (languageId != 0) dictionaries.emplace_back(dictionary, languageId);
    }
    std::ranges::stable_partition(dictionaries, [](const auto& d) { return LanguageKey(d.second) != d.second; });
    for (const auto& [dictionary, languageId] : dictionaries) {
      std::filesystem::path settings = m_dictionaryFolder / dictionary.filename();
      settings.replace_extension(".csc");
      m_spellcheckers.push_back(
          std::make_unique<TSpellchecker>(settings, m_pool, dictionary, LanguageKey(languageId)));
    }
  }
  for (const std::filesystem::path& settingsPath : FilesWithExtension(m_dictionaryFolder, ".csc", true)) {
    TIniFile settings(settingsPath, TIniFileMode::Read);
    settings.OpenSection("General");
    if (settings.ReadIntegerInRange("Language", 0, 0xFFFF, 0) == 0) continue;
    m_spellcheckers.push_back(std::make_unique<TSpellchecker>(settingsPath, m_pool, m_systemDictionaries));
  }
}

bool TSpellcheckManager::HasLanguage(int languageId) {
  const int key = LanguageKey(languageId);
  for (size_t i = m_spellcheckers.size(); i-- > 0;) {
    TSpellchecker& checker = *m_spellcheckers[i];
    if (!checker.Loaded()) checker.LoadSettings();
    if (checker.Loaded() && checker.LanguageId() == key) return true;
  }
  return false;
}

TSpellchecker* TSpellcheckManager::GetSpellchecker(int languageId, bool open) {
  const int key = LanguageKey(languageId);
  for (size_t i = m_spellcheckers.size(); i-- > 0;) {
    TSpellchecker& checker = *m_spellcheckers[i];
    if (!checker.Loaded()) checker.LoadSettings();
    if (!checker.Loaded()) {
      if (open) Retire(i);
      continue;
    }
    if (checker.LanguageId() != key) continue;
    if (!open || checker.IsOpen() || checker.Open()) return &checker;
    Retire(i);
  }
  ProofingOfferQueue().Queue(key);
  return nullptr;
}

void TSpellcheckManager::Retire(size_t index) {
  const std::filesystem::path settings = m_spellcheckers[index]->SettingsPath();
  std::error_code error;
  if (std::filesystem::is_regular_file(settings, error)) {
    std::filesystem::path retired = settings;
    retired.replace_extension("._sc");
    std::filesystem::rename(settings, retired, error);
  }
  ShowErrorFmtW(kInitError, settings.u16string());
  m_spellcheckers.erase(m_spellcheckers.begin() + static_cast<std::ptrdiff_t>(index));
}

void TSpellcheckManager::ResetResults() {
  ++m_generation;
  for (const std::unique_ptr<TSpellchecker>& checker : m_spellcheckers) checker->ClearCaches();
}

TSpellcheckManager& SpellcheckManager() {
  static TSpellcheckManager manager(GetProgramFolder(TProgramFolderKind::Spellcheck), kSystemHunspellFolder);
  return manager;
}
