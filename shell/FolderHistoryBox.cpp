/*
 * Turns the folder history into the entries of a drop-down box and answers a chosen entry with
 * instructions for the dialog. Items lists the folders first and in history order, so the position
 * from IndexOfFolder fits both the history and the box. Choose changes the history only for the
 * two removal entries; opening a folder or the history editor is left to the caller through the
 * outcome, which also says when Items must be called again.
 */
#include "shell/FolderHistoryBox.h"

#include <algorithm>

#include "base/FileList.h"

namespace {

constexpr int kItemMargin = 13;

// Appending an empty path adds the missing separator, so /a/b and /a/b/ both become /a/b/. The
// comparison is purely textual and does not touch the disk.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  // A trailing separator does not make another folder.
  return (a / "").lexically_normal() == (b / "").lexically_normal();
}

}  // namespace

std::vector<TFolderBoxItem> TFolderHistoryBox::Items(int boxWidth, int scrollBarWidth, const TTextWidth& measure,
                                                     const TShortenFolder& shorten) const {
  std::vector<TFolderBoxItem> items;
  const int folderWidth = std::max(0, boxWidth - scrollBarWidth - kItemMargin);
  for (const std::filesystem::path& folder : m_history.Entries())
    items.push_back({TFolderBoxItemKind::Folder, shorten(folder, folderWidth), folder});
  if (!m_history.Entries().empty()) {
    // Both lower limits matter: the inner one prevents a division by zero, the outer one leaves at
    // least one dash. A box of 300 with dashes of 5 gets 300 / 2 / 5 = 30.
    const int dashWidth = std::max(1, measure("-"));
    items.push_back({TFolderBoxItemKind::Separator,
                     std::string(static_cast<size_t>(std::max(1, boxWidth / 2 / dashWidth)), '-'),
                     {}});
    items.push_back({TFolderBoxItemKind::RemoveObsolete, "Remove Obsolete", {}});
    items.push_back({TFolderBoxItemKind::RemoveAll, "Remove All", {}});
  }
  items.push_back({TFolderBoxItemKind::EditHistory, "Edit History List...", {}});
  return items;
}

std::optional<int> TFolderHistoryBox::IndexOfFolder(const std::filesystem::path& folder) const {
  const std::vector<std::filesystem::path>& entries = m_history.Entries();
  const auto found =
      std::ranges::find_if(entries, [&](const std::filesystem::path& entry) { return SameFolder(entry, folder); });
  if (found == entries.end()) return std::nullopt;
  return static_cast<int>(found - entries.begin());
}

TFolderBoxOutcome TFolderHistoryBox::Choose(const TFolderBoxItem& item, const std::string& fileNameText) {
  TFolderBoxOutcome outcome;
  switch (item.kind) {
    case TFolderBoxItemKind::Folder:
      if (!m_savedFileName) m_savedFileName = fileNameText;
      outcome.openFolder = item.folder;
      break;
    case TFolderBoxItemKind::Separator:
      outcome.clearSelection = true;
      break;
    case TFolderBoxItemKind::RemoveObsolete:
      m_history.RemoveMissing();
      outcome.rebuildItems = true;
      break;
    case TFolderBoxItemKind::RemoveAll:
      m_history.SetEntries({});
      outcome.rebuildItems = true;
      break;
    case TFolderBoxItemKind::EditHistory:
      outcome.editHistory = true;
      outcome.rebuildItems = true;
      break;
  }
  return outcome;
}
