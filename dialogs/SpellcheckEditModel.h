#pragma once
// The spellcheckers dialog's state and rules apart from its widgets: the installed spell
// checkers with their main and user dictionaries, uninstalling a spell checker with its files,
// and adding, removing, creating and editing user dictionaries. Every action changes the files
// at once; the backup set around the dialog makes a Cancel put them back.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class TSpellcheckManager;
class TSpellchecker;

class TSpellcheckEditModel {
 public:
  explicit TSpellcheckEditModel(TSpellcheckManager& manager);

  // Reads the lists again; the selected spell checker is opened when it is not.
  void Fill();

  // Each spell checker by its language's name, or its settings file's name when the language
  // has none.
  const std::vector<std::string>& SpellcheckerNames() const { return m_names; }
  // The selected spell checker; -1 with none installed.
  int SelectedSpellchecker() const;
  std::vector<std::string> MainDictionaries() const;
  std::vector<std::string> UserDictionaries() const;
  // The user dictionary remembered; -1 with none.
  int SelectedUserDictionary() const;

  // Why "Uninstall" is disabled; none while it is enabled.
  std::optional<std::string> UninstallDisabledReason() const;
  bool UserDictionariesEnabled() const { return SelectedChecker() != nullptr; }
  bool AddEnabled() const;
  bool RemoveEnabled() const;

  void SelectSpellchecker(int index);
  void SelectUserDictionary(int index);

  // Asks, then deletes the spell checker's files that no other spell checker uses and lists the
  // spell checkers anew; true when it went. Files that could not be deleted are named to the
  // user; when the settings file stays, so does the spell checker.
  bool Uninstall();
  // The open dialog until a file of the dictionary folder is chosen; true when it was added.
  bool AddUserDictionary();
  // Takes the selected user dictionary off the list; its file stays.
  bool RemoveUserDictionary();
  // The save dialog until a name in the dictionary folder is chosen; the file is created empty
  // when missing and added. True when added.
  bool NewUserDictionary();
  // The string-list editor on the selected user dictionary; true on OK.
  bool EditUserDictionary();

 private:
  TSpellchecker* SelectedChecker() const;
  // The folder the selected spell checker names its dictionaries in.
  std::filesystem::path DictionaryFolder() const;
  // False, with the error shown, when the file is not in the dictionary folder.
  bool InDictionaryFolder(const std::filesystem::path& file) const;
  // A file that no spell checker but the selected one lists.
  bool UsedByOthers(const std::filesystem::path& file) const;
  bool ThesaurusUsedByOthers(const std::filesystem::path& thesaurus) const;
  void AddAndSelect(const std::filesystem::path& file);

  TSpellcheckManager& m_manager;
  std::vector<std::string> m_names;
  size_t m_selected = 0;
  size_t m_userDictionary = 0;
};
