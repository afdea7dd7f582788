#pragma once
// The spell checkers' files kept aside while the spellcheckers dialog changes them at once: a
// Cancel of that dialog, or of the Options dialog around it, puts every file back as it was.
// Only the files of the dictionary folder are kept: the dialog never changes the system's.

#include <filesystem>
#include <vector>

class TSpellcheckManager;

class TSpellcheckBackup {
 public:
  TSpellcheckBackup() = default;
  TSpellcheckBackup(TSpellcheckBackup&&) = default;
  TSpellcheckBackup& operator=(TSpellcheckBackup&&) = default;
  TSpellcheckBackup(const TSpellcheckBackup&) = delete;
  TSpellcheckBackup& operator=(const TSpellcheckBackup&) = delete;

  // Writes each spell checker's changes, closes it and copies its files (settings, dictionaries,
  // word-completion cache, hyphenation patterns, thesaurus) into a new temporary folder; nothing
  // when active. False when a file could not be written or copied: the user is told which, and
  // the set is ended.
  [[nodiscard]] bool Begin(TSpellcheckManager& manager);
  // Lets the spell checkers go, puts every kept file back (a file that did not exist is deleted
  // again) and lists the spell checkers anew; nothing when inactive. False when a file could not
  // be put back: the user is told which, and its copy stays in the backup folder.
  [[nodiscard]] bool Restore(TSpellcheckManager& manager);
  // Deletes the backup folder (unless it holds copies that could not be put back) and restarts
  // background checking; nothing when inactive.
  void End(TSpellcheckManager& manager);

  bool Active() const { return m_active; }
  const std::filesystem::path& Folder() const { return m_folder; }

 private:
  struct TKeptFile {
    std::filesystem::path file;
    std::filesystem::path copy;  // empty: the file did not exist
  };
  // Keeps the file once; false when it exists and could not be copied (reported).
  bool Keep(const std::filesystem::path& file, const std::filesystem::path& dictionaryFolder);
  bool KeepFilesOf(TSpellcheckManager& manager);

  bool m_active = false;
  bool m_copiesLeft = false;
  std::filesystem::path m_folder;
  std::vector<TKeptFile> m_files;
};

// The program's backup set, over SpellcheckManager(). The spellcheckers dialog sets an active
// one aside (std::exchange) while it runs with a fresh one, and puts it back afterwards.
TSpellcheckBackup& SpellcheckBackup();
[[nodiscard]] bool BeginSpellcheckBackup();
// The Options dialog's Cancel and end.
[[nodiscard]] bool RestoreSpellcheckBackup();
void EndSpellcheckBackup();
