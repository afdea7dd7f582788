#pragma once
// The first start after an installation copies the public files the installer listed in
// "Update.log" into the user folder, then the install stamp into the per-user data folder so
// that the copy is not repeated.

#include <cstdint>
#include <filesystem>

struct TUpdateCopyFolders {
  std::filesystem::path commonData;  // holds "Update.log"
  std::filesystem::path hidden;      // the installation's stamp and data for each user
  std::filesystem::path publicRoot;  // the installed public files
  std::filesystem::path userData;    // the user's copy of the stamp
  std::filesystem::path user;        // the user folder the public files go to
};
// The program's folders of those kinds.
TUpdateCopyFolders ProgramUpdateCopyFolders();

// The installation time in "install_stamp" of the folder; 0 when it is missing or short.
double ReadInstallStamp(const std::filesystem::path& folder);
// The installation's stamp is later than the user's.
bool UpdateInstalledSinceLastCopy(const TUpdateCopyFolders& folders);
// Copies the files of the log's blocks newer than the user's stamp: only regular files inside
// the public folder (the path taken as written, without following links) to the same place in
// the user folder, never through a link there; a path marked "!" only when the user has no
// such file yet. Then the hidden folder's files go to the per-user data folder.
void CopyUpdatedFiles(const TUpdateCopyFolders& folders, int32_t settingsVersion);
// The start-up step: after an update the file types are registered again and the files copied.
void CopyFilesAfterUpdate();
