/*
 * Applies the rules for changing backup options and deletes backup files to match them.
 * TBackupFilesModel works on its own copy of the options; a setter that would cost the user
 * backups asks first, deletes on consent and only then stores the value, so a refusal leaves the
 * option as it was. File deletions and a change of folder take effect at once, without waiting for
 * the dialog's OK. Pruning and the document list both walk ListBackups and need the backups of one
 * document to stand next to each other there.
 */
#include "shell/BackupFiles.h"

#include <algorithm>

#include "base/Files.h"
#include "base/Folders.h"
#include "base/MessageBox.h"
#include "platform/Drives.h"
#include "platform/FileTransfer.h"
#include "shell/ChangeSysFolderForm.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMsgToggleRemovesAll =
    "Toggling this option will remove all current backup files.\rWould you like to proceed?";
constexpr const char* kMsgRemoveExcess = "Corvanta is about to remove excess backup files.\rWould you like to proceed?";
constexpr const char* kMsgFolderNotEmpty =
    "The new folder you specified for backup files is not empty.\r\rCorvanta requires a folder exclusively dedicated "
    "to its backups, and it should not contain files that are unrelated to the Corvanta own backup tool. Be careful: "
    "Corvanta may automatically remove old files from its backup folder if you have activated that option.\r\rDo you "
    "want to use the new folder anyway?";
constexpr const char* kMsgNothingTicked = "Please specify documents whose backup files you want to delete.";
constexpr const char* kMsgDiskSpace = "Disk space currently used by the backups: %s";
constexpr const char* kChooseFolderTitle = "Choose a folder for your backups:";
constexpr int32_t kMaxFilesIndexOne = 0;
constexpr int32_t kMinRemoveAfterDays = 1;
constexpr int32_t kMaxRemoveAfterDays = 3650;

bool Confirmed(const char* question) {
  return ShowMessageBox(question, TMessageKind::Confirmation, kMbYes | kMbCancel) == kResultYes;
}

// A larger limit keeps more; no limit is the largest.
bool LimitShrinks(int32_t from, int32_t to) {
  // BackupCountLimit turns a list index into a number of files, with 0 for no limit. From 10 to 4
  // shrinks and from no limit to 50 shrinks, but from 50 to no limit does not.
  const int32_t oldLimit = BackupCountLimit(from);
  const int32_t newLimit = BackupCountLimit(to);
  return newLimit != 0 && (oldLimit == 0 || newLimit < oldLimit);
}

bool ParseDays(const std::string& text, int32_t& days) {
  // Digits only and at most four of them, so std::stoi can neither throw nor overflow. "0" and
  // "3651" get through here and are refused by the range below.
  if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  days = std::stoi(text);
  return days >= kMinRemoveAfterDays && days <= kMaxRemoveAfterDays;
}

}  // namespace

void PruneBackupsByCount(const fs::path& folder, int32_t limit) {
  const std::vector<TBackupEntry> backups = ListBackups(folder);
  if (limit > 0) {
    // Each round handles one document's run of backups, from first up to but not including end.
    // The deletions start at the front of the run, so the list has to give the oldest first.
    for (size_t first = 0; first < backups.size();) {
      size_t end = first + 1;
      while (end < backups.size() && SameBackupDocument(backups[first], backups[end])) ++end;
      // With five backups and a limit of 3, the first two go: 0 + 3 and 1 + 3 are below 5, 2 + 3
      // is not. Adding the limit to i, instead of subtracting it from end, avoids unsigned
      // wrap-around when a run is shorter than the limit.
      for (size_t i = first; i + static_cast<size_t>(limit) < end; ++i) (void)platform::DeleteFileNoFollow(backups[i].file);
      first = end;
    }
  }
  RemoveEmptySubfolders(folder);
}

void DeleteAllBackups(const fs::path& folder) {
  for (const TBackupEntry& backup : ListBackups(folder)) (void)platform::DeleteFileNoFollow(backup.file);
  RemoveEmptySubfolders(folder);
}

std::vector<std::u16string> BackedUpDocuments(const fs::path& folder) {
  const std::vector<TBackupEntry> backups = ListBackups(folder);
  std::vector<std::u16string> documents;
  for (size_t i = 0; i < backups.size(); ++i)
    if (i == 0 || !SameBackupDocument(backups[i - 1], backups[i])) documents.push_back(backups[i].key);
  return documents;
}

bool TBackupFilesModel::HasBackups() const { return !ListBackups(BackupFolder()).empty(); }

bool TBackupFilesModel::SeparateSubfoldersEnabled() const {
  return BackupCountLimit(m_options.maxFilesIndex) != 1;
}

bool TBackupFilesModel::EmptyFolderAfterConfirmation() {
  if (!Confirmed(kMsgToggleRemovesAll)) return false;
  DeleteAllBackups(BackupFolder());
  return true;
}

bool TBackupFilesModel::SetSeparateSubfolders(bool on) {
  if (on == m_options.separateSubfolders) return true;
  // Existing backups are removed before the layout changes, so files of both layouts never mix
  // through this setter.
  if (HasBackups() && !EmptyFolderAfterConfirmation()) return false;
  m_options.separateSubfolders = on;
  return true;
}

bool TBackupFilesModel::SetMaxFilesIndex(int32_t index) {
  const int32_t previous = m_options.maxFilesIndex;
  if (index == previous) return true;
  if (HasBackups()) {
    // A limit of one rules out separate subfolders, so with that option on the whole folder is
    // emptied; otherwise only a smaller limit costs files, and just the excess.
    if (index == kMaxFilesIndexOne && m_options.separateSubfolders) {
      if (!EmptyFolderAfterConfirmation()) return false;
    } else if (LimitShrinks(previous, index)) {
      if (!Confirmed(kMsgRemoveExcess)) return false;
      PruneBackupsByCount(BackupFolder(), BackupCountLimit(index));
    }
  }
  m_options.maxFilesIndex = index;
  return true;
}

bool TBackupFilesModel::Accept() {
  // The days text counts only while removal is on. With it off, any text is accepted and the
  // stored number of days stays.
  if (!m_options.removeOld) return true;
  int32_t days = 0;
  if (!ParseDays(m_removeAfterText, days)) return false;
  m_options.removeAfterDays = days;
  return true;
}

bool TBackupFilesModel::ChooseFolder() {
  const fs::path current = BackupFolder();
  fs::path chosen = current;
  if (!BrowseForFolder(kChooseFolderTitle, chosen)) return false;
  // Both paths get a trailing backslash and are normalized first, so the same folder written with
  // and without the backslash counts as unchanged.
  if (AddTrailingBackslash(chosen).lexically_normal() == AddTrailingBackslash(current).lexically_normal()) return false;
  // A medium's root is no place for a folder the program prunes.
  if (ExcludeTrailingBackslash(chosen) == ExcludeTrailingBackslash(platform::DriveRoot(chosen))) return false;
  if (!IsFolderEmpty(chosen) && !Confirmed(kMsgFolderNotEmpty)) return false;
  // The old files are dealt with before any option changes: a cancelled question or a failed copy
  // leaves the old folder in effect.
  if (!IsFolderEmpty(current)) {
    TUserFolderChoice choice;
    if (!AskUserFolderChange(choice, kChangingBackupFolderCaption)) return false;
    if (choice.action != TUserFolderAction::Ignore &&
        !CopyFolderFiles(current, chosen, choice.overwrite ? TCopyOverwrite::Replace : TCopyOverwrite::Skip,
                         choice.action == TUserFolderAction::Move ? TCopyMode::Move : TCopyMode::Copy))
      return false;
  }
  m_options.folder = chosen;
  // The program's options are set along with the model's copy. The first makes the change hold
  // after Cancel, the second keeps OK from writing the old folder back.
  BackupOptions().folder = chosen;
  m_folderChanged = true;
  return true;
}

std::string TBackupFilesModel::DiskSpaceText() const {
  return FormatOneArgument(kMsgDiskSpace, FormatFileSize(GetFolderSizeOnDisk(BackupFolder())));
}

TDelBackupFilesModel::TDelBackupFilesModel(fs::path folder)
    : m_folder(std::move(folder)), m_documents(BackedUpDocuments(m_folder)) {}

bool TDelBackupFilesModel::Delete(const std::vector<bool>& ticked) {
  if (std::none_of(ticked.begin(), ticked.end(), [](bool on) { return on; })) {
    ShowInfo(kMsgNothingTicked);
    return false;
  }
  std::vector<TBackupEntry> chosen;
  for (size_t i = 0; i < ticked.size() && i < m_documents.size(); ++i)
    if (ticked[i]) {
      // An entry with just its key filled in serves as the pattern for SameBackupDocument below.
      chosen.emplace_back();
      chosen.back().key = m_documents[i];
    }
  for (const TBackupEntry& backup : ListBackups(m_folder))
    if (std::any_of(chosen.begin(), chosen.end(), [&](const TBackupEntry& c) { return SameBackupDocument(c, backup); }))
      (void)platform::DeleteFileNoFollow(backup.file);
  RemoveEmptySubfolders(m_folder);
  // The list is read again so that positions in a later ticked vector match the documents still
  // there.
  m_documents = BackedUpDocuments(m_folder);
  return true;
}
