#pragma once
// The "Backup Files" dialog, which sets the backup options, and the "Delete Backup Files" dialog.
// Their models hold the state and rules and ask through the prompt seam; the forms show them.
// Only files named as backups, and subfolders left empty, are ever deleted from the backup
// folder: a folder chosen by mistake keeps the user's other files.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/Backups.h"

// Deletes the oldest backups of each document beyond the limit (0: no limit), then the empty
// subfolders.
void PruneBackupsByCount(const std::filesystem::path& folder, int32_t limit);
// Deletes every backup of the folder tree, then the empty subfolders.
void DeleteAllBackups(const std::filesystem::path& folder);
// The documents that have backups, each once, in the order of the backup list.
std::vector<std::u16string> BackedUpDocuments(const std::filesystem::path& folder);

class TBackupFilesModel {
 public:
  explicit TBackupFilesModel(const TBackupOptions& options) : m_options(options) {}

  const TBackupOptions& Options() const { return m_options; }
  void SetEnabled(bool on) { m_options.enabled = on; }
  void SetIntervalIndex(int32_t index) { m_options.intervalIndex = index; }
  // Takes the new state, asking first while the folder holds backups; false when refused.
  bool SetSeparateSubfolders(bool on);
  bool SeparateSubfoldersEnabled() const;
  // Shown ticked only while it can apply.
  bool SeparateSubfoldersShown() const { return m_options.separateSubfolders && SeparateSubfoldersEnabled(); }
  // Takes the new limit, asking before backups would go; false when refused.
  bool SetMaxFilesIndex(int32_t index);
  void SetRemoveOld(bool on) { m_options.removeOld = on; }
  // The days field's text; OK is refused while removal is on and it is no number from 1 to 3650.
  void SetRemoveAfterText(const std::string& text) { m_removeAfterText = text; }
  [[nodiscard]] bool Accept();
  // Chooses another backup folder (picker, warnings, the change-of-folder question); true when
  // the folder changed. It takes effect at once, so the form's Cancel becomes "Close".
  bool ChooseFolder();
  bool FolderChanged() const { return m_folderChanged; }
  std::string DiskSpaceText() const;
  bool HasBackups() const;

 private:
  bool EmptyFolderAfterConfirmation();

  TBackupOptions m_options;
  std::string m_removeAfterText;
  bool m_folderChanged = false;
};

class TDelBackupFilesModel {
 public:
  explicit TDelBackupFilesModel(std::filesystem::path folder);
  const std::vector<std::u16string>& Documents() const { return m_documents; }
  // Deletes the backups of the ticked documents; false (after saying so) when none is ticked.
  [[nodiscard]] bool Delete(const std::vector<bool>& ticked);

 private:
  std::filesystem::path m_folder;
  std::vector<std::u16string> m_documents;
};
