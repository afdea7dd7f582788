/*
 * Holds the state behind three small dialogs: which language, folder or status bar items are
 * chosen. Row setters ignore numbers outside their list, so a box reporting -1 for no selection
 * leaves the last choice standing. The status bar model also passes each new set to its callback
 * at once.
 */
#include "dialogs/SmallCommandDialogsModel.h"

#include <algorithm>

#include "platform/Utf.h"

namespace {

constexpr size_t kIndentPerLevel = 5;

}  // namespace

TDefaultLanguageModel::TDefaultLanguageModel(std::vector<TLanguageEntry> languages, size_t recentCount,
                                             int32_t documentLanguage, int32_t userLanguage)
    : m_languages(std::move(languages)),
      m_recentCount(std::min(recentCount, m_languages.size())),
      m_associated(documentLanguage > 0) {
  // A document without a language shows the user's one, but m_associated stays false, so Result
  // gives 0 until the box is ticked. If the language is not listed, m_selected stays -1.
  const int32_t shown = documentLanguage > 0 ? documentLanguage : userLanguage;
  const auto found = std::ranges::find_if(m_languages, [shown](const TLanguageEntry& e) { return e.id == shown; });
  if (found != m_languages.end()) m_selected = static_cast<int>(found - m_languages.begin());
}

void TDefaultLanguageModel::Select(int row) {
  if (row >= 0 && row < static_cast<int>(m_languages.size())) m_selected = row;
}

int32_t TDefaultLanguageModel::Result() const {
  if (!m_associated || m_selected < 0) return 0;
  return m_languages[static_cast<size_t>(m_selected)].id;
}

TAddToFavoritesModel::TAddToFavoritesModel(const std::filesystem::path& favorites,
                                           std::vector<std::filesystem::path> subfolders,
                                           const std::filesystem::path& remembered)
    : m_subfolders(std::move(subfolders)) {
  // Row 0 is the Favorites folder itself, so subfolder i stands in row i + 1.
  m_lines.push_back(platform::Utf16ToUtf8(favorites.filename().u16string()));
  for (const std::filesystem::path& folder : m_subfolders) {
    // Counts the path's elements: "Work/Letters" has 2, so "Letters" is indented by 10 blanks.
    const auto levels = static_cast<size_t>(std::distance(folder.begin(), folder.end()));
    m_lines.push_back(std::string(kIndentPerLevel * levels, ' ') +
                      platform::Utf16ToUtf8(folder.filename().u16string()));
  }
  // A remembered folder that is no longer in the list leaves row 0 selected.
  const auto found = std::ranges::find(m_subfolders, remembered.lexically_normal());
  if (!remembered.empty() && found != m_subfolders.end()) m_selected = static_cast<int>(found - m_subfolders.begin()) + 1;
}

void TAddToFavoritesModel::Select(int row) {
  if (row >= 0 && row < static_cast<int>(m_lines.size())) m_selected = row;
}

std::filesystem::path TAddToFavoritesModel::Chosen() const {
  return m_selected > 0 ? m_subfolders[static_cast<size_t>(m_selected - 1)] : std::filesystem::path();
}

void TStatusBarItemsModel::SetShown(int item, bool shown) {
  // The range check also keeps the shift below the 32 bits of the set. Item 3, for example, is bit
  // 8.
  if (item < 0 || item >= kStatusBarItemCount) return;
  const uint32_t bit = 1u << item;
  m_items = shown ? m_items | bit : m_items & ~bit;
  if (m_apply) m_apply(m_items);
}

void TStatusBarItemsModel::Restore() {
  m_items = m_original;
  if (m_apply) m_apply(m_items);
}
