#pragma once
// Earlier versions of documents kept in the backup folder: before a save overwrites a file, the
// old file is copied there under a name that carries its date and time; each call first prunes
// the folder by age and by count per document. Only files named as backups are ever pruned, so
// a backup folder set to an ordinary folder keeps the user's other files.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TDoc;

// The load/save settings of backups; the shell fills them from "LoadSave".
struct TBackupOptions {
  bool enabled = true;              // "&Back up every" ("Flags" bit 0x10)
  bool separateSubfolders = false;  // "Each document has a &separate backup sub-folder" (0x20)
  bool removeOld = false;           // "Automatically &remove backup files older than" (0x4000)
  std::filesystem::path folder;     // "BackupFolder"
  int32_t maxFilesIndex = 5;        // "Backup_MaxFiles": an index into the backup counts
  int32_t intervalIndex = 2;        // "Backup_MinDiff": an index into the backup intervals
  int32_t removeAfterDays = 120;    // "Backup_AutoRemoveAfter"
  // The current time; empty for the system clock (tests set their own).
  std::function<std::chrono::system_clock::time_point()> clock;
};
TBackupOptions& BackupOptions();

// Backups kept per document for a "Backup_MaxFiles" index; 0 for no limit.
int32_t BackupCountLimit(int32_t index);
// Minutes between backups for a "Backup_MinDiff" index.
int32_t BackupIntervalMinutes(int32_t index);

enum TBackupFlag : uint32_t {
  bfIgnoreInterval = 0x01,   // back up even within the interval
  bfMoveSource = 0x02,       // move the source instead of copying it
  bfEvenWhenOff = 0x04,      // back up even when backups are off
  bfPruneOnly = 0x08,        // prune, make no backup and no folder
  bfNameAfterSource = 0x10,  // name the backup after the source, not after the document
};

// Prunes the backup folder and backs the source up (none: the document's file). True when the
// save may go on: a backup was made, none was due, or backups are off; false when the user
// cancelled after a failing copy. doc may be null with bfPruneOnly.
[[nodiscard]] bool MakeBackupCopy(TDoc* doc, const std::filesystem::path& source, uint32_t flags);

// "Report 24-01-31 1405.rtf" for Report.rtf last written on 31 January 2024 at 14:05 local time.
std::filesystem::path MakeBackupFileName(const std::filesystem::path& name, std::chrono::system_clock::time_point written);
// True for the 14 characters a backup name carries before its extension (" 24-01-31 1405").
bool IsBackupNameSuffix(std::u16string_view suffix);

// A backup in the backup folder: the document it keeps (its name without the date part) and when.
struct TBackupEntry {
  std::filesystem::path file;
  std::u16string key;       // the document's file name, "Report.rtf" for "Report 24-05-17 0930.rtf"
  std::u16string datePart;  // " 24-05-17 0930"
  std::chrono::system_clock::time_point written;
};
// The document name and date part of a backup's name; none for a name that carries no date part
// or nothing before it.
std::optional<TBackupEntry> SplitBackupName(const std::filesystem::path& file);
// "BackupFolder", by default "Backup" in the user folder.
std::filesystem::path BackupFolder();
// The backups of the folder tree grouped by document (letter case ignored), each group oldest
// first. Files not named as backups are left out, never deleted: they are not the program's.
std::vector<TBackupEntry> ListBackups(const std::filesystem::path& folder);
// True when the backups of a and b keep the same document.
bool SameBackupDocument(const TBackupEntry& a, const TBackupEntry& b);
