/*
 * Keeps one options object for each primary language asked for and reuses it until the manager
 * goes. Incoming ids are cut to their low ten bits, so regional variants share one object. At save
 * time a loaded language writes its live state, while the stored entries of the others are copied
 * across. The manager also brackets an AutoCorrect run: BeginRun disables the visible windows and
 * remembers them, and EndRun must follow before the next BeginRun, or the remembered windows are
 * forgotten while still disabled.
 */
#include "proofing/AutocorrectManager.h"

#include <QApplication>
#include <algorithm>

#include "base/IniFile.h"
#include "base/SettingsStorage.h"
#include "base/ShellServices.h"
#include "proofing/AutocorrectPrompt.h"

namespace {

constexpr int kLastLanguage = 146;
// Older stores are converted: every language they hold is loaded before writing.
constexpr int32_t kCurrentListLayoutVersion = 40201002;

}  // namespace

// The store given at construction wins, then the program's; failing both, one empty store is
// created and kept, so callers get a valid reference in any case.
TSettingsStorage& TAutocorrectManager::Store() {
  if (m_store) return *m_store;
  if (TSettingsStorage* store = ShellServices().SettingsStore()) return *store;
  if (!m_nullStore) m_nullStore = std::make_unique<TSettingsStorage>();
  return *m_nullStore;
}

TAutocorrectLangOptions& TAutocorrectManager::GetLangOptions(int languageId) {
  // Both 0x0409 and 0x0809 give 9. The objects are held by pointer, so a reference handed out
  // earlier stays valid when the vector grows.
  const int primary = languageId & 0x3FF;
  for (auto it = m_languages.rbegin(); it != m_languages.rend(); ++it) {
    if ((*it)->LangId == primary) return **it;
  }
  m_languages.push_back(std::make_unique<TAutocorrectLangOptions>(primary, Store()));
  return *m_languages.back();
}

bool TAutocorrectManager::IsLoaded(int languageId) const {
  return std::ranges::any_of(m_languages, [&](const auto& options) { return options->LangId == (languageId & 0x3FF); });
}

void TAutocorrectManager::SaveToSettings(TSettingsStorage& target, TSettingsStorage* readAtStart) {
  TSettingsStorage& current = readAtStart ? *readAtStart : Store();
  if (SettingsVersion < kCurrentListLayoutVersion) {
    for (int id = 0; id <= kLastLanguage; ++id) {
      if (current.SectionExists(TAutocorrectLangOptions::SectionName(id))) GetLangOptions(id);
    }
  }
  // The raw copy needs the entries of an ini file; with another kind of store this is null and
  // unloaded languages are skipped.
  const auto* readFile = dynamic_cast<const TIniFile*>(&current);
  for (int id = 0; id <= kLastLanguage; ++id) {
    const std::string section = TAutocorrectLangOptions::SectionName(id);
    if (IsLoaded(id)) {
      GetLangOptions(id).Save(target);
      continue;
    }
    // The file is written whole: a section nobody loaded would be lost.
    const TIniFileGroup* group = readFile ? readFile->FindSection(readFile->Path + section) : nullptr;
    if (!group) continue;
    target.OpenSection(section);
    for (const auto& [key, value] : group->Entries()) target.WriteString(key, value);
  }
}

void TAutocorrectManager::BeginRun() {
  CloseAutocorrectForm();
  m_disabledWindows.clear();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // Windows that are already disabled are not remembered, so EndRun does not enable what
    // something else had disabled.
    if (!window->isVisible() || !window->isEnabled()) continue;
    window->setEnabled(false);
    m_disabledWindows.emplace_back(window);
  }
}

void TAutocorrectManager::EndRun() {
  CloseAutocorrectForm();
  for (const QPointer<QWidget>& window : m_disabledWindows) {
    // A window destroyed during the run has left a null pointer here.
    if (window) window->setEnabled(true);
  }
  if (!m_disabledWindows.empty() && m_disabledWindows.front()) m_disabledWindows.front()->activateWindow();
  m_disabledWindows.clear();
}

TAutocorrectManager& AutocorrectManager() {
  static TAutocorrectManager manager;
  return manager;
}

bool IsAutocorrectLanguageSection(std::string_view section) {
  constexpr std::string_view kPrefix = "Autocorrect\\";
  if (!section.starts_with(kPrefix) || section.size() == kPrefix.size()) return false;
  const std::string_view number = section.substr(kPrefix.size());
  // At most three digits, so the conversion below cannot overflow; "146" passes and "147" does
  // not.
  if (number.size() > 3 || !std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; })) return false;
  return std::stoi(std::string(number)) <= kLastLanguage;
}
