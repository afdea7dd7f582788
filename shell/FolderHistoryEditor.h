#pragma once
// The "Edit Folder History List" dialog's rules: the folders of a history with one selected, a
// folder added from the desktop's folder picker, the selected one removed, and the locked state;
// OK hands them back to the history.

#include <filesystem>
#include <optional>
#include <vector>

class TFileList;

class TFolderHistoryEditModel {
 public:
  explicit TFolderHistoryEditModel(const TFileList& history);

  const std::vector<std::filesystem::path>& Folders() const { return m_folders; }
  std::optional<size_t> Selected() const { return m_selected; }
  void Select(std::optional<size_t> index);
  bool locked = false;

  // Selects the folder (with a trailing separator), put first when it is not in the list yet.
  void Add(const std::filesystem::path& folder);
  // Asks the desktop's folder picker, starting at the current folder; true when one was added.
  bool AddChosenFolder();
  // Removes the selected folder and selects the next one, or the last when it was last.
  void RemoveSelected();
  bool CanRemove() const { return m_selected.has_value(); }

  // OK: the folders and the locked state replace the history's.
  void Apply(TFileList& history) const;

 private:
  std::vector<std::filesystem::path> m_folders;
  std::optional<size_t> m_selected;
};
