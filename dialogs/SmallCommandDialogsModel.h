#pragma once
// The rules of the small dialogs that commands open, apart from their widgets: Default Language,
// the Vavi Dodezoz options, the Favorites folder choice and the status bar items.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/LangManager.h"
#include "editor/WordCompletion.h"

// ---- "Default Language": the document's language for new text, or none.
class TDefaultLanguageModel {
 public:
  // languages: the list as the box shows it; shown: the document's default language (0 none),
  // userLanguage: what the box shows when it has none.
  TDefaultLanguageModel(std::vector<TLanguageEntry> languages, size_t recentCount, int32_t documentLanguage,
                        int32_t userLanguage);
  const std::vector<TLanguageEntry>& Languages() const { return m_languages; }
  size_t RecentCount() const { return m_recentCount; }
  bool Associated() const { return m_associated; }
  void SetAssociated(bool on) { m_associated = on; }
  // The row of the language shown; -1 when it is not listed.
  int Selected() const { return m_selected; }
  void Select(int row);
  // OK: the chosen language, 0 when the box is not ticked.
  int32_t Result() const;

 private:
  std::vector<TLanguageEntry> m_languages;
  size_t m_recentCount;
  bool m_associated;
  int m_selected = -1;
};
constexpr const char* kMsgDefaultLanguageToTemplate =
    "Do you want the current default language to become that of your default document template?";

// ---- "Vavi Dodezoz Options": the replace-as-you-type bit of "ClipLib" "Flags", set at once.
class TClipLibraryOptionsModel {
 public:
  explicit TClipLibraryOptionsModel(int32_t& flags) : m_flags(flags) {}
  bool ReplaceNames() const { return (m_flags & kClipLibFlagReplaceNames) != 0; }
  void SetReplaceNames(bool on) { m_flags = on ? m_flags | kClipLibFlagReplaceNames : m_flags & ~kClipLibFlagReplaceNames; }

 private:
  int32_t& m_flags;
};

// ---- "Add to Favorites": the Favorites folder and every folder under it.
class TAddToFavoritesModel {
 public:
  // subfolders relative to the Favorites folder, sorted; remembered: the last one chosen.
  TAddToFavoritesModel(const std::filesystem::path& favorites, std::vector<std::filesystem::path> subfolders,
                       const std::filesystem::path& remembered);
  // The list lines: the folder's own name, then each subfolder's last name indented five blanks
  // a level.
  const std::vector<std::string>& Lines() const { return m_lines; }
  int Selected() const { return m_selected; }
  void Select(int row);
  // The highlighted folder relative to the Favorites folder; empty for the folder itself.
  std::filesystem::path Chosen() const;

 private:
  std::vector<std::filesystem::path> m_subfolders;
  std::vector<std::string> m_lines;
  int m_selected = 0;
};

// ---- "Status Bar": the items shown, a bit each ("View" "SBarPanels3").
constexpr int kStatusBarItemCount = 20;
class TStatusBarItemsModel {
 public:
  // apply: takes each new set at once (the status bar follows it).
  TStatusBarItemsModel(uint32_t items, std::function<void(uint32_t)> apply)
      : m_original(items), m_items(items), m_apply(std::move(apply)) {}
  uint32_t Items() const { return m_items; }
  bool Shown(int item) const { return (m_items >> item & 1u) != 0; }
  void SetShown(int item, bool shown);
  // Cancel: the set of the opening comes back.
  void Restore();

 private:
  uint32_t m_original;
  uint32_t m_items;
  std::function<void(uint32_t)> m_apply;
};
