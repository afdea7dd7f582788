/*
 * Stores dated copies of document files in a backup folder and keeps that folder within limits of
 * age and number. MakeBackupCopy lists the existing backups, deletes the aged ones, trims each
 * document's group, decides whether a new backup is due and then copies or moves the source.
 * Nothing but the file names records which document a backup belongs to, so MakeBackupFileName,
 * IsBackupNameSuffix and SplitBackupName must agree on the date part. ListBackups sorts by
 * document and then by date, and the grouping and the search for the newest backup depend on that
 * order.
 */
#include "formats/Backups.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "base/DateTime.h"
#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "document/model/Document.h"
#include "document/ops/UndoHistory.h"
#include "platform/FileIo.h"
#include "platform/FileTransfer.h"

namespace {

using TClock = std::chrono::system_clock;

// The options store an index into this table; the closing 0 means no limit.
constexpr std::array<int32_t, 10> kBackupCounts = {1, 2, 3, 4, 6, 10, 20, 30, 50, 0};
constexpr std::array<int32_t, 17> kBackupIntervals = {1, 2, 5, 10, 15, 20, 30, 45, 60, 120, 180, 240, 300, 360, 540, 720, 1440};
// Length of a date part such as " 24-03-07 0915", its leading space included. It must match the
// format in MakeBackupFileName and the pattern in IsBackupNameSuffix.
constexpr size_t kDatePartLength = 14;
constexpr size_t kMaxBackupPath = 256;
constexpr const char* kMsgBackupFailed =
    "Error creating backup file\r\r%s.\r\rPlease make sure that the file is not locked by another application and "
    "there is enough free space on the destination drive.";

// A clock set in the options replaces the system time.
TClock::time_point CurrentTime() {
  const TBackupOptions& options = BackupOptions();
  return options.clock ? options.clock() : TClock::now();
}

// Rounds down, so times that differ only in fractions of a second compare as equal.
int64_t WholeSeconds(TClock::time_point time) {
  return std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
}

// Folds A to Z only; names that differ in the case of other letters count as different documents.
std::u16string FoldCase(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return text;
}

// The name the document's backups are kept under.
std::filesystem::path DocumentKey(const TDoc& doc) {
  if (doc.fileSettings.isZoridaVuro) return GetZoridaVuroFile().filename();
  std::filesystem::path name = doc.fileName.filename();
  // Those are backed up from their RTF copy.
  if (doc.fileFormat == TDocFormat::Odt || doc.fileFormat == TDocFormat::Write) name.replace_extension(".rtf");
  return name;
}

// The backup's path; a name part cut short, with "...", while the path is too long.
std::filesystem::path BackupTarget(const std::filesystem::path& folder, const std::filesystem::path& key,
                                   TClock::time_point written) {
  std::u16string stem = key.stem().u16string();
  const std::u16string extension = key.extension().u16string();
  std::filesystem::path target = folder / MakeBackupFileName(key, written);
  // Each round drops a trailing run of dots and one more character, then rebuilds the name, so
  // "Report.rtf" becomes "Repor... 24-03-07 0915.rtf". The date and extension are kept whole. The
  // loop ends once the path is under the limit or the stem is used up.
  while (target.u16string().size() >= kMaxBackupPath && !stem.empty()) {
    while (!stem.empty() && stem.back() == u'.') stem.pop_back();
    if (!stem.empty()) stem.pop_back();
    target = folder / MakeBackupFileName(std::filesystem::path(stem + u"..." + extension), written);
  }
  return target;
}

// Deletes the file; pruning reports nothing, and what cannot be deleted stays.
void Prune(const std::filesystem::path& file) { (void)platform::DeleteFileNoFollow(file); }

}  // namespace

TBackupOptions& BackupOptions() { return OptionRecords().Get<TBackupOptions>(); }

std::optional<TBackupEntry> SplitBackupName(const std::filesystem::path& file) {
  const std::u16string name = file.filename().u16string();
  const std::u16string extension = file.extension().u16string();
  // The date normally stands before the extension: "Report 24-03-07 0915.rtf" gives the key
  // "Report.rtf". The second try covers a dot that belongs to the name: in "v1.2 24-03-07 0915"
  // the extension would swallow the date, and the key is "v1.2".
  for (const std::u16string& tail : {extension, std::u16string()}) {
    const size_t stemLength = name.size() - tail.size();
    // A name that is nothing but a date part has no document name left and is not taken for a
    // backup.
    if (stemLength <= kDatePartLength) continue;
    const std::u16string datePart = name.substr(stemLength - kDatePartLength, kDatePartLength);
    if (!IsBackupNameSuffix(datePart)) continue;
    TBackupEntry entry;
    entry.file = file;
    entry.key = name.substr(0, stemLength - kDatePartLength) + tail;
    entry.datePart = datePart;
    return entry;
  }
  return std::nullopt;
}

std::filesystem::path BackupFolder() {
  const std::filesystem::path& folder = BackupOptions().folder;
  return folder.empty() ? GetProgramFolder(TProgramFolderKind::User) / "Backup" : folder;
}

bool SameBackupDocument(const TBackupEntry& a, const TBackupEntry& b) { return FoldCase(a.key) == FoldCase(b.key); }

std::vector<TBackupEntry> ListBackups(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  FindFilesInTree(folder, "*", files, false);
  std::vector<TBackupEntry> backups;
  for (const std::filesystem::path& file : files) {
    std::optional<TBackupEntry> entry = SplitBackupName(file);
    if (!entry) continue;
    const auto written = platform::LastWriteTime(file);
    // A file whose time cannot be read is left out, so it is neither counted nor pruned.
    if (!written) continue;
    entry->written = *written;
    backups.push_back(std::move(*entry));
  }
  // The date part has a fixed width with the year first, so comparing it as text puts the older
  // backup first: " 24-02-28 2359" comes before " 24-03-07 0915".
  std::sort(backups.begin(), backups.end(), [](const TBackupEntry& a, const TBackupEntry& b) {
    const std::u16string keyA = FoldCase(a.key);
    const std::u16string keyB = FoldCase(b.key);
    return keyA != keyB ? keyA < keyB : a.datePart < b.datePart;
  });
  return backups;
}

int32_t BackupCountLimit(int32_t index) {
  // An index outside the table takes the nearest entry: -1 gives 1 backup, 12 gives 0, which is no
  // limit.
  return kBackupCounts[static_cast<size_t>(std::clamp<int32_t>(index, 0, kBackupCounts.size() - 1))];
}

int32_t BackupIntervalMinutes(int32_t index) {
  return kBackupIntervals[static_cast<size_t>(std::clamp<int32_t>(index, 0, kBackupIntervals.size() - 1))];
}

std::filesystem::path MakeBackupFileName(const std::filesystem::path& name, TClock::time_point written) {
  const TDateParts parts = DecodeDateTime(LocalDateTimeFromTimePoint(written));
  // Names resolve to the minute in local time, so two backups with the same minute and document
  // share a name.
  char datePart[32];
  std::snprintf(datePart, sizeof datePart, " %.2d-%.2d-%.2d %.2d%.2d", parts.year % 100, parts.month, parts.day,
                parts.hour, parts.minute);
  std::filesystem::path result = name.stem();
  result += datePart;
  result += name.extension();
  return result;
}

bool IsBackupNameSuffix(std::u16string_view suffix) {
  constexpr std::u16string_view kPattern = u" 00-00-00 0000";
  if (suffix.size() != kPattern.size()) return false;
  for (size_t i = 0; i < kPattern.size(); ++i) {
    const bool digit = suffix[i] >= u'0' && suffix[i] <= u'9';
    // A 0 in the pattern stands for any digit, and other characters must match exactly. Only the
    // shape is tested, not whether month or hour is in range.
    if (kPattern[i] == u'0' ? !digit : suffix[i] != kPattern[i]) return false;
  }
  return true;
}

// True also covers having nothing to do; false comes only after a failed copy or move that the
// user chose not to retry. A null document limits the call to pruning.
bool MakeBackupCopy(TDoc* doc, const std::filesystem::path& givenSource, uint32_t flags) {
  const TBackupOptions& options = BackupOptions();
  if (!options.enabled && (flags & (bfEvenWhenOff | bfPruneOnly)) == 0) return true;
  const bool pruneOnly = (flags & bfPruneOnly) != 0 || doc == nullptr;
  const std::filesystem::path folder = BackupFolder();
  if (!pruneOnly) CreateFolderPath(folder);

  const TClock::time_point now = CurrentTime();
  // Only backups are ever deleted: anything else the folder holds is the user's.
  std::vector<TBackupEntry> backups;
  for (TBackupEntry& entry : ListBackups(folder)) {
    // Applies to the backups of all documents in the folder. With 30 days the limit is 2592000
    // seconds, and a backup of exactly that age stays; the 64-bit product cannot overflow for
    // large day counts.
    if (options.removeOld &&
        WholeSeconds(entry.written) < WholeSeconds(now) - int64_t{options.removeAfterDays} * 86400) {
      Prune(entry.file);
      continue;
    }
    backups.push_back(std::move(entry));
  }

  std::filesystem::path source = givenSource;
  if (source.empty() && doc != nullptr) source = doc->fileSettings.isZoridaVuro ? GetZoridaVuroFile() : doc->fileName;
  std::filesystem::path key;
  if ((flags & bfNameAfterSource) != 0) key = source.filename();
  else if (doc != nullptr) key = DocumentKey(*doc);
  const std::u16string ownKey = FoldCase(key.u16string());
  // Without a source, or with one whose time cannot be read, no backup is due, but the pruning
  // still runs.
  const std::optional<TClock::time_point> sourceWritten = source.empty() ? std::nullopt : platform::LastWriteTime(source);

  const int32_t limit = BackupCountLimit(options.maxFilesIndex);
  const int64_t interval = int64_t{BackupIntervalMinutes(options.intervalIndex)} * 60;
  bool due = sourceWritten.has_value();
  // Each pass handles one document's run of backups, from first up to but not including end; the
  // newest is at end - 1.
  for (size_t first = 0; first < backups.size();) {
    size_t end = first + 1;
    const std::u16string groupKey = FoldCase(backups[first].key);
    while (end < backups.size() && FoldCase(backups[end].key) == groupKey) ++end;
    const bool own = !ownKey.empty() && groupKey == ownKey;
    // Measures from the newest backup to the source's own last change, not to the present time.
    // With a 10 minute interval, a source written at 09:20 and a backup at 09:15, 600 exceeds 300
    // and no backup is made.
    if (own && (flags & bfIgnoreInterval) == 0 && sourceWritten &&
        interval > WholeSeconds(*sourceWritten) - WholeSeconds(backups[end - 1].written)) {
      due = false;
    }
    if (limit > 0) {
      // The document's own group keeps room for the backup about to be made.
      const size_t keep = static_cast<size_t>(own ? limit - 1 : limit);
      // Goes from the oldest on. The sum avoids an unsigned end - keep, which would wrap for a
      // group smaller than keep.
      for (size_t i = first; i + keep < end; ++i) Prune(backups[i].file);
    }
    first = end;
  }
  RemoveEmptySubfolders(folder);
  // Beyond this point doc is not null and sourceWritten has a value, which the code below relies
  // on.
  if (!due || pruneOnly) return true;

  std::filesystem::path targetFolder = folder;
  // With a limit of one backup per document a subfolder would hold a single file, so the backup
  // stays in the main folder.
  if (options.separateSubfolders && limit != 1) targetFolder /= key;
  // Dated by the source's last change, so the name tells which state of the document it holds.
  const std::filesystem::path target = BackupTarget(targetFolder, key, *sourceWritten);
  CreateFolderPath(targetFolder);
  doc->History().NoteBackup();
  doc->saveState.lastBackupTime = WholeSeconds(now);
  // Repeats as long as the user answers Retry, with the same source and target each time.
  for (;;) {
    try {
      if ((flags & bfMoveSource) != 0) platform::MoveFileReplacing(source, target);
      else platform::CopyFileReplacing(source, target);
      return true;
    } catch (const platform::EFileError&) {
      if (ShowMessageBoxFmtW(kMsgBackupFailed, target.u16string(), TMessageKind::Error, kMbRetry | kMbCancel) !=
          kResultRetry)
        return false;
    }
  }
}
