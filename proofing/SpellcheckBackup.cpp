/*
 * Keeps copies of the spell checkers' files while a dialog can change them, so that a Cancel can
 * put them back. Begin has every checker write its state and then copies the files into a
 * temporary subfolder, recording each in m_files. Restore writes the copies back but leaves the
 * set active, so End must still follow to drop the folder and the records. The free functions at
 * the end work on one shared instance.
 */
#include "proofing/SpellcheckBackup.h"

#include <algorithm>
#include <string>

#include "base/FileMessage.h"
#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/TempFiles.h"
#include "platform/FileIo.h"
#include "platform/FileTransfer.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckerFiles.h"

namespace {

constexpr const char* kCannotCreateFolder = "Cannot create folder \"%s\".";
constexpr const char* kCannotDelete = "Cannot delete file \"%s\".";
constexpr const char* kCannotBackUp = "Cannot make a backup copy of file \"%s\".";
constexpr const char* kCannotRestore = "Cannot restore file \"%s\".";
constexpr const char* kCopyKept = "Its backup copy is \"%s\".";

void WaitForWordCompletionLoads(TSpellcheckManager& manager) {
  for (const std::unique_ptr<TSpellchecker>& checker : manager.Spellcheckers())
    checker->WordCompletion().WaitForWordCompletionLoad();
}

}  // namespace

bool TSpellcheckBackup::Begin(TSpellcheckManager& manager) {
  // A second Begin keeps the first set, so Restore goes back to the state before the first call.
  if (m_active) return true;
  m_folder = CreateTempSubfolder();
  if (m_folder.empty()) {
    ShowError(FormatFileMessage(kCannotCreateFolder, GetTempFolder()));
    return false;
  }
  // Set before the copying starts, because End does nothing on an inactive set and could not clean
  // up after a failure halfway.
  m_active = true;
  m_files.clear();
  m_copiesLeft = false;
  if (!KeepFilesOf(manager)) {
    End(manager);
    return false;
  }
  return true;
}

bool TSpellcheckBackup::KeepFilesOf(TSpellcheckManager& manager) {
  // Closed and written first, so that the files hold what the spell checkers knew.
  for (const std::unique_ptr<TSpellchecker>& checker : manager.Spellcheckers()) {
    // A checker whose settings still do not load is left out here and in the copying loop below.
    // All checkers are closed and saved before the first copy is made, since they can share files.
    if (!checker->Loaded()) checker->LoadSettings();
    if (!checker->Loaded()) continue;
    checker->Close();
    if (!checker->SaveSettings()) {
      // The writer names its own failure once a run; this says what it stops.
      ShowError(FormatFileMessage(kCannotBackUp, checker->SettingsPath()));
      return false;
    }
  }
  const std::filesystem::path& folder = manager.DictionaryFolder();
  for (const std::unique_ptr<TSpellchecker>& checker : manager.Spellcheckers()) {
    if (!checker->Loaded()) continue;
    const TSpellcheckerFiles files = SpellcheckerFiles(manager, *checker);
    std::vector<std::filesystem::path> all = {files.settings};
    all.insert(all.end(), files.mainDictionaries.begin(), files.mainDictionaries.end());
    all.insert(all.end(), files.userDictionaries.begin(), files.userDictionaries.end());
    all.insert(all.end(), {files.wordCompletionCache, files.hyphenation, files.thesaurus});
    for (const std::filesystem::path& file : all)
      if (!Keep(file, folder)) return false;
  }
  return true;
}

bool TSpellcheckBackup::Keep(const std::filesystem::path& file, const std::filesystem::path& dictionaryFolder) {
  // Files outside the dictionary folder are not covered by the backup; true here means "nothing to
  // do", not "copied".
  if (file.empty() || !IsInFolder(file, dictionaryFolder)) return true;
  // A dictionary used by two checkers is recorded once.
  if (std::ranges::any_of(m_files, [&](const TKeptFile& kept) { return kept.file == file; })) return true;
  std::error_code error;
  // symlink_status looks at the link itself, so a dangling link counts as present. The status call
  // below follows links, and there the dangling link, like a folder, is left alone.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
    // Put back by deleting it: a Cancel takes away a file the dialog made.
    m_files.push_back({file, {}});
    return true;
  }
  if (!std::filesystem::is_regular_file(std::filesystem::status(file, error))) return true;
  // The copy is named by its position in m_files, so files with equal names from different
  // subfolders cannot collide. Entries for absent files count too: if the first file is absent,
  // the second one's copy is "1".
  const std::filesystem::path copy = m_folder / std::to_string(m_files.size());
  try {
    platform::CopyFileReplacing(file, copy);
  } catch (const platform::EFileError& failure) {
    ShowError(FormatFileMessage(kCannotBackUp, file, failure.OsError()));
    return false;
  }
  m_files.push_back({file, copy});
  return true;
}

bool TSpellcheckBackup::Restore(TSpellcheckManager& manager) {
  if (!m_active) return true;
  WaitForWordCompletionLoads(manager);
  // The spell checkers go first, each writing its changes; the copies then go over them, and
  // the list is made again from what was put back.
  manager.ScanSpellcheckers();
  std::string failures;
  // Failures are gathered rather than ending the loop, so one file that cannot be restored does
  // not keep the others from being put back.
  const auto fail = [&](const std::string& message) {
    if (!failures.empty()) failures += "\r";
    failures += message;
  };
  for (const TKeptFile& kept : m_files) {
    // An empty copy path marks a file that did not exist at Begin.
    if (kept.copy.empty()) {
      if (!platform::DeleteFileNoFollow(kept.file)) fail(FormatFileMessage(kCannotDelete, kept.file));
      continue;
    }
    try {
      platform::CopyFileReplacing(kept.copy, kept.file);
    } catch (const platform::EFileError& failure) {
      fail(FormatFileMessage(kCannotRestore, kept.file, failure.OsError()) + "\r" +
           FormatFileMessage(kCopyKept, kept.copy));
      // Makes End leave the folder in place, since the message has just told the user where this
      // copy is.
      m_copiesLeft = true;
    }
  }
  // Runs before the failures are reported, so the list matches the files on disk even after a
  // partial restore.
  manager.ScanSpellcheckers();
  if (failures.empty()) return true;
  ShowError(failures);
  return false;
}

void TSpellcheckBackup::End(TSpellcheckManager& manager) {
  if (!m_active) return;
  // A copy that could not be put back is the only one left: the folder stays.
  if (!m_copiesLeft) DeleteFolderTree(m_folder);
  m_files.clear();
  m_folder.clear();
  m_copiesLeft = false;
  m_active = false;
  // Runs whether the changes were kept or undone, as the dictionaries may differ from those the
  // earlier results were based on.
  manager.ResetResults();
}

TSpellcheckBackup& SpellcheckBackup() {
  static TSpellcheckBackup backup;
  return backup;
}

bool BeginSpellcheckBackup() { return SpellcheckBackup().Begin(SpellcheckManager()); }

// Without an active set the manager is not even made.
bool RestoreSpellcheckBackup() {
  return !SpellcheckBackup().Active() || SpellcheckBackup().Restore(SpellcheckManager());
}

void EndSpellcheckBackup() {
  // End makes the same test itself; testing here avoids creating the manager just to pass it
  // along.
  if (SpellcheckBackup().Active()) SpellcheckBackup().End(SpellcheckManager());
}
