#pragma once
// The languages the system can name, by language id, and the history of recently chosen
// languages that heads the language lists of dialogs.

#include <QRect>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/HookRegistry.h"

class QPainter;
class QPixmap;
class TSettingsStorage;

constexpr int kNoProofingLanguage = 1024;
constexpr int kUnsetLanguage = static_cast<int>(0x80000000u);
constexpr int kMaxRecentLanguages = 8;

struct TLanguageEntry {
  std::string name;
  int id = 0;
};

class TLangManager {
 public:
  // Names every language the system knows, sorted by name, and reads the history from the store.
  explicit TLangManager(TSettingsStorage& store);

  const std::vector<TLanguageEntry>& Names() const { return m_names; }
  // Most recent first.
  const std::vector<int>& Recent() const { return m_recent; }
  // The name of an id in Names; empty when it has none.
  std::string NameOf(int id) const;

  // The recent languages, then "<none>" when asked, then every language; an id that is not
  // 0 or unset and not among them is added at the end.
  void FillLanguageList(std::vector<TLanguageEntry>& list, bool withNone, int langId) const;
  // Paints a list item: the spell-check glyph for languages with a checker, the name, and a
  // separator line above the bottom when asked.
  void DrawLanguageItem(int langId, QPainter& painter, bool separator, const QRect& rect) const;
  // The glyph marking a language that a spell checker exists for; null for the others.
  const QPixmap* CheckerGlyph(int langId) const;
  // Moves the id to the front (1024 is only removed) and keeps at most eight.
  void AddRecentLanguage(int langId);
  void ClearRecentLanguages() { m_recent.clear(); }
  // Section "LangHistory": "Count", then "A", "B", ... most recent first.
  void SaveHistory(TSettingsStorage& store) const;
  // The language's row of AutoCorrect option sets: 0 French, 1 Spanish, -1 none.
  static int FindLanguageOptions(int primaryLangId);

 private:
  void LoadHistory(TSettingsStorage& store);

  std::vector<TLanguageEntry> m_names;
  std::vector<int> m_recent;
};

// What the language lists need of the proofing services; they install it when they start.
struct TLanguageProofingHooks {
  // the languages of the available checkers, in list order
  TRequiredHook<std::vector<int>()> checkerLanguages{"TLanguageProofingHooks.checkerLanguages"};
  // message boxes are suppressed while it runs
  TRequiredHook<bool(int)> hasChecker{"TLanguageProofingHooks.hasChecker"};
  // the shared glyph of a language with a checker
  TRequiredHook<const QPixmap*()> checkerGlyph{"TLanguageProofingHooks.checkerGlyph"};
};
void SetLanguageProofingHooks(TLanguageProofingHooks hooks);

// The program-wide manager, made on first use with the shell's settings store.
TLangManager& LangManager();
// "<none>" for the unset id and 1024; the language's name; "<Unknown language (ID: %d)>".
std::string GetLanguageName(int id);
