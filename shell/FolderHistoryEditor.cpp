/*
 * Keeps its own copy of a history's folders with at most one selected, so edits reach the history
 * only when Apply writes them back with the locked state. The selection is either empty or an
 * index below the list's size, and RemoveSelected relies on that when it erases.
 */
#include "shell/FolderHistoryEditor.h"

#include <algorithm>

#include "base/FileList.h"
#include "base/Folders.h"

namespace {

constexpr const char* kPickerTitle = "Choose a folder to add to the history list:";

}  // namespace

TFolderHistoryEditModel::TFolderHistoryEditModel(const TFileList& history)
    : locked(history.Locked()), m_folders(history.Entries()) {
  if (!m_folders.empty()) m_selected = 0;
}

void TFolderHistoryEditModel::Select(std::optional<size_t> index) {
  m_selected = index && *index < m_folders.size() ? index : std::nullopt;
}

void TFolderHistoryEditModel::Add(const std::filesystem::path& folder) {
  const std::filesystem::path withSeparator = AddTrailingBackslash(folder);
  const auto found = std::ranges::find_if(m_folders, [&](const std::filesystem::path& entry) {
    return AddTrailingBackslash(entry).lexically_normal() == withSeparator.lexically_normal();
  });
  // A folder already listed is selected where it stands, neither moved to the front nor rewritten.
  if (found != m_folders.end()) {
    m_selected = static_cast<size_t>(found - m_folders.begin());
    return;
  }
  m_folders.insert(m_folders.begin(), withSeparator);
  m_selected = 0;
}

bool TFolderHistoryEditModel::AddChosenFolder() {
  std::error_code error;
  // With the error code, a current folder that cannot be read gives an empty start path instead of
  // an exception.
  std::filesystem::path folder = std::filesystem::current_path(error);
  if (!BrowseForFolder(kPickerTitle, folder) || folder.empty()) return false;
  Add(folder);
  return true;
}

void TFolderHistoryEditModel::RemoveSelected() {
  if (!m_selected) return;
  m_folders.erase(m_folders.begin() + static_cast<std::ptrdiff_t>(*m_selected));
  // The empty case comes first because size() - 1 would wrap around. Of three folders, removing
  // index 1 keeps 1 selected, and removing index 2 selects 1.
  if (m_folders.empty())
    m_selected.reset();
  else
    m_selected = std::min(*m_selected, m_folders.size() - 1);
}

void TFolderHistoryEditModel::Apply(TFileList& history) const {
  history.SetEntries(m_folders);
  history.SetLocked(locked);
}
