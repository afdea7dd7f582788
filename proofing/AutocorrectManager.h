#pragma once
// The program's AutoCorrect options of every language used since start: loaded from the settings
// store on first use and written back when the settings file is written at exit.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string_view>
#include <vector>

#include "base/SettingsStorage.h"
#include "proofing/AutocorrectOptions.h"

class TAutocorrectManager {
 public:
  // The store the languages load from; none reads the built-in lists alone.
  explicit TAutocorrectManager(TSettingsStorage* store = nullptr) : m_store(store) {}

  // The options of the language's primary id, loaded when first asked for.
  TAutocorrectLangOptions& GetLangOptions(int languageId);
  bool IsLoaded(int languageId) const;
  // Writes every loaded language into the new settings file; the sections of languages not used
  // since start go across unchanged from the store read at start (the manager's own by default).
  void SaveToSettings(TSettingsStorage& target, TSettingsStorage* readAtStart = nullptr);

  // The AutoCorrect run: every other window is disabled while it asks; its end closes the
  // suggestion window and enables the windows again.
  void BeginRun();
  void EndRun();

 private:
  TSettingsStorage& Store();

  TSettingsStorage* m_store;
  std::unique_ptr<TSettingsStorage> m_nullStore;
  std::vector<std::unique_ptr<TAutocorrectLangOptions>> m_languages;
  std::vector<QPointer<QWidget>> m_disabledWindows;
};

// The program's manager, over the program's settings store.
TAutocorrectManager& AutocorrectManager();

// A section that the manager writes itself ("Autocorrect\<primary language id>", 0 to 146).
bool IsAutocorrectLanguageSection(std::string_view section);
