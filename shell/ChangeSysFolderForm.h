#pragma once
// The question what becomes of the files of a system folder (the user folder, the backup folder)
// that moves: ignored, copied or moved into the new folder, and whether files already there may
// be overwritten.

#include <string>

#include "base/StartupManagers.h"

constexpr const char* kChangingUserFolderCaption = "Changing User Folder";
constexpr const char* kChangingBackupFolderCaption = "Changing Backup Folder";

class TChangeSysFolderModel {
 public:
  explicit TChangeSysFolderModel(const TUserFolderChoice& choice) : m_choice(choice) {}
  const TUserFolderChoice& Choice() const { return m_choice; }
  void SetAction(TUserFolderAction action) { m_choice.action = action; }
  void SetOverwrite(bool on) { m_choice.overwrite = on; }
  // Overwriting means nothing while the files are ignored.
  bool OverwriteEnabled() const { return m_choice.action != TUserFolderAction::Ignore; }

 private:
  TUserFolderChoice m_choice;
};

// Asks with the caption, starting from the choice; on OK the choice takes the answer and the
// result is true, Cancel changes nothing.
bool AskUserFolderChange(TUserFolderChoice& choice, const std::string& caption);
// Makes the start-up's user-folder change ask with this dialog.
void InstallChangeSysFolderDialog();
