/*
 * Keeps the dialog's state as two indices, one into the manager's spell checkers and one into the
 * selected one's user dictionaries, and asks the selected spell checker for its files when they
 * are wanted. Fill rebuilds the names to match the manager's list, so it has to run after a
 * rescan. Adding and removing change the spell checker's list of dictionaries, while Uninstall
 * deletes files and has the manager scan again.
 */
#include "dialogs/SpellcheckEditModel.h"

#include <algorithm>

#include "base/FileMessage.h"
#include "base/Folders.h"
#include "base/LangManager.h"
#include "base/MessageBox.h"
#include "platform/FileIo.h"
#include "platform/FileTransfer.h"
#include "platform/OpenFileDialog.h"
#include "platform/SaveFileDialog.h"
#include "platform/Utf.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckerFiles.h"
#include "proofing/ThesData.h"
#include "proofing/UserDictionaries.h"

namespace {

constexpr const char* kUninstallQuestion =
    "Are you sure that you want to remove the %s spellchecker from Corvanta completely?";
constexpr const char* kCannotDelete = "Cannot delete file \"%s\".";
constexpr const char* kWrongFolder = "Spellchecker files should be stored under this folder:\r\r%s";
constexpr const char* kNoSpellchecker = "No spellchecker is installed.";
constexpr const char* kSystemSpellchecker =
    "This spellchecker uses the system's Hunspell dictionaries; it goes when they are uninstalled.";
constexpr const char* kAddTitle = "Add Dictionary";
constexpr const char* kNewTitle = "Create New User Dictionary";
constexpr const char* kDictionariesName = "Dictionaries";
constexpr const char* kAllFilesName = "All Files";
constexpr const char* kUserDictionaryExtension = ".tlx";

std::string FileName(const std::filesystem::path& path) { return platform::Utf16ToUtf8(path.filename().u16string()); }

std::vector<std::string> FileNames(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::string> names;
  for (const std::filesystem::path& path : paths) names.push_back(FileName(path));
  return names;
}

// Compares the spelling of the paths without touching the disk: "a/./b.tlx" equals "a/b.tlx", but
// a link and its target differ.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  return a.lexically_normal() == b.lexically_normal();
}

}  // namespace

TSpellcheckEditModel::TSpellcheckEditModel(TSpellcheckManager& manager) : m_manager(manager) { Fill(); }

// Makes one name for each spell checker in the manager's order, so a row in the dialog's list is
// also an index into Spellcheckers().
void TSpellcheckEditModel::Fill() {
  m_names.clear();
  for (const std::unique_ptr<TSpellchecker>& checker : m_manager.Spellcheckers()) {
    if (!checker->Loaded()) checker->LoadSettings();
    std::string name = checker->Loaded() ? LangManager().NameOf(checker->LanguageId()) : std::string();
    // Settings that did not load, or a language without a name, still get a row, named after the
    // settings file without its extension.
    if (name.empty()) name = platform::Utf16ToUtf8(checker->SettingsPath().stem().u16string());
    m_names.push_back(std::move(name));
  }
  if (m_selected >= m_names.size()) m_selected = 0;
  // Only the selected spell checker is opened; the others need no more than their settings to be
  // named.
  if (TSpellchecker* checker = SelectedChecker(); checker && checker->Loaded() && !checker->IsOpen())
    (void)checker->Open();
}

// Null when the list is empty, as m_selected is then 0 and not below the size. The manager owns
// the result, and nothing here uses it after a rescan.
TSpellchecker* TSpellcheckEditModel::SelectedChecker() const {
  const auto& checkers = m_manager.Spellcheckers();
  return m_selected < checkers.size() ? checkers[m_selected].get() : nullptr;
}

int TSpellcheckEditModel::SelectedSpellchecker() const {
  return SelectedChecker() ? static_cast<int>(m_selected) : -1;
}

std::vector<std::string> TSpellcheckEditModel::MainDictionaries() const {
  const TSpellchecker* checker = SelectedChecker();
  return checker ? FileNames(checker->FixedLexiconFiles()) : std::vector<std::string>();
}

std::vector<std::string> TSpellcheckEditModel::UserDictionaries() const {
  const TSpellchecker* checker = SelectedChecker();
  return checker ? FileNames(checker->EditableLexiconFiles()) : std::vector<std::string>();
}

// The stored index is limited on reading, so it may be left too high after a removal: with three
// dictionaries and index 2, removing the last leaves two, and min(2, 1) selects row 1. The empty
// list is handled first because size() - 1 would wrap round.
int TSpellcheckEditModel::SelectedUserDictionary() const {
  const TSpellchecker* checker = SelectedChecker();
  if (!checker || checker->EditableLexiconFiles().empty()) return -1;
  return static_cast<int>(std::min(m_userDictionary, checker->EditableLexiconFiles().size() - 1));
}

std::optional<std::string> TSpellcheckEditModel::UninstallDisabledReason() const {
  const TSpellchecker* checker = SelectedChecker();
  if (!checker) return kNoSpellchecker;
  // Deleting the system's files is not ours to do, and the spell checker would come back with them.
  if (UsesSystemDictionaries(m_manager, *checker)) return kSystemSpellchecker;
  return std::nullopt;
}

bool TSpellcheckEditModel::AddEnabled() const {
  const TSpellchecker* checker = SelectedChecker();
  return checker && checker->Loaded();
}

bool TSpellcheckEditModel::RemoveEnabled() const { return AddEnabled() && SelectedUserDictionary() >= 0; }

void TSpellcheckEditModel::SelectSpellchecker(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_names.size()) return;
  m_selected = static_cast<size_t>(index);
  Fill();
}

// Takes no upper limit, since SelectedUserDictionary applies it. A negative index, meaning no row,
// keeps the previous choice.
void TSpellcheckEditModel::SelectUserDictionary(int index) {
  if (index >= 0) m_userDictionary = static_cast<size_t>(index);
}

// The folder of the selected spell checker's own settings file, which need not be the manager's
// folder itself.
std::filesystem::path TSpellcheckEditModel::DictionaryFolder() const {
  const TSpellchecker* checker = SelectedChecker();
  return checker ? checker->SettingsPath().parent_path() : m_manager.DictionaryFolder();
}

// Asks the file system whether the two folders are the same, so a different spelling or a link to
// the folder is accepted, but a file in a subfolder is not. An error counts as a different folder.
// The user is told here, so callers just ask again.
bool TSpellcheckEditModel::InDictionaryFolder(const std::filesystem::path& file) const {
  std::error_code error;
  if (std::filesystem::equivalent(file.parent_path(), DictionaryFolder(), error)) return true;
  ShowMessageBoxFmtW(kWrongFolder, DictionaryFolder().u16string(), TMessageKind::Error, kMbOk);
  return false;
}

bool TSpellcheckEditModel::UsedByOthers(const std::filesystem::path& file) const {
  const auto& checkers = m_manager.Spellcheckers();
  for (size_t i = 0; i < checkers.size(); ++i) {
    TSpellchecker& other = *checkers[i];
    // The selected spell checker lists the file itself and would otherwise make every dictionary
    // count as shared.
    if (i == m_selected) continue;
    if (!other.Loaded()) other.LoadSettings();
    const auto lists = [&](const std::vector<std::filesystem::path>& files) {
      return std::ranges::any_of(files, [&](const std::filesystem::path& listed) { return SameFile(listed, file); });
    };
    if (lists(other.FixedLexiconFiles()) || lists(other.EditableLexiconFiles())) return true;
  }
  return false;
}

// A thesaurus is in no dictionary list; its path follows from the language. The other spell
// checkers' paths are therefore worked out and compared, and one whose settings do not load is
// passed over, having no language to go by.
bool TSpellcheckEditModel::ThesaurusUsedByOthers(const std::filesystem::path& thesaurus) const {
  const auto& checkers = m_manager.Spellcheckers();
  for (size_t i = 0; i < checkers.size(); ++i) {
    TSpellchecker& other = *checkers[i];
    if (i == m_selected) continue;
    if (!other.Loaded()) other.LoadSettings();
    if (!other.Loaded()) continue;
    const std::filesystem::path theirs = GetThesaurusPath(m_manager, other.LanguageId());
    if (CompareOrdinalW(theirs.u16string(), thesaurus.u16string(), TCaseMode::Ignore) == 0) return true;
  }
  return false;
}

// False means the spell checker is still installed. True means its settings file is dealt with,
// even if some of its other files could not be deleted.
bool TSpellcheckEditModel::Uninstall() {
  TSpellchecker* checker = SelectedChecker();
  if (!checker || UninstallDisabledReason()) return false;
  if (ShowMessageBoxFmt(kUninstallQuestion, m_names[m_selected], TMessageKind::Confirmation, kMbYes | kMbNo) !=
      kResultYes)
    return false;
  // Its dictionaries are let go and its settings written before the files go, so that nothing
  // writes them again afterwards.
  checker->WordCompletion().WaitForWordCompletionLoad();
  checker->Close();
  // Nothing has been deleted yet, so on failure the spell checker stays and Fill opens it again.
  if (!checker->SaveSettings()) {
    ShowError(FormatFileMessage(kMsgErrorWritingFile, checker->SettingsPath()));
    Fill();
    return false;
  }
  const TSpellcheckerFiles files = SpellcheckerFiles(m_manager, *checker);
  std::string failures;
  // Returns true for a file it passes over, so that only a failed deletion counts as a failure.
  // Messages are gathered, one per line, and shown together.
  const auto remove = [&](const std::filesystem::path& file) {
    // Only the program's own files: a name the settings resolve elsewhere is left alone.
    if (file.empty() || !IsInFolder(file, m_manager.DictionaryFolder())) return true;
    if (platform::DeleteFileNoFollow(file)) return true;
    if (!failures.empty()) failures += "\r";
    failures += FormatFileMessage(kCannotDelete, file);
    return false;
  };
  if (!remove(files.settings)) {
    // The spell checker stays installed, with all of its files.
    ShowError(failures);
    Fill();
    return false;
  }
  for (const std::filesystem::path& dictionary : checker->FixedLexiconFiles()) {
    if (UsedByOthers(dictionary)) continue;
    remove(dictionary);
    // A Hunspell dictionary has an affix file beside it, which goes only when the dictionary
    // itself is not shared.
    if (checker->UsesHunspell()) remove(HunspellAffixFile(dictionary));
  }
  for (const std::filesystem::path& dictionary : files.userDictionaries)
    if (!UsedByOthers(dictionary)) remove(dictionary);
  remove(files.wordCompletionCache);
  remove(files.hyphenation);
  if (!files.thesaurus.empty() && !ThesaurusUsedByOthers(files.thesaurus)) remove(files.thesaurus);
  // Listed anew: without its settings file the spell checker is not found again.
  m_manager.ScanSpellcheckers();
  // The rescan may have changed the rows, so the old indices mean nothing now. Fill must follow it
  // to name the new list.
  m_selected = 0;
  m_userDictionary = 0;
  Fill();
  if (!failures.empty()) ShowError(failures);
  return true;
}

// Needs a selected spell checker, as it is used without a test; both callers check AddEnabled
// first.
void TSpellcheckEditModel::AddAndSelect(const std::filesystem::path& file) {
  TSpellchecker& checker = *SelectedChecker();
  // Named as the settings will name it, so that the lists compare alike.
  const std::filesystem::path listed = DictionaryFolder() / file.filename();
  checker.AddLexiconFile(listed, TLexiconEntry::Editable);
  const std::vector<std::filesystem::path>& files = checker.EditableLexiconFiles();
  // The position is looked up, not taken to be the last, so a file that was already listed is
  // selected where it stands.
  if (const auto found = std::ranges::find(files, listed); found != files.end())
    m_userDictionary = static_cast<size_t>(found - files.begin());
}

bool TSpellcheckEditModel::AddUserDictionary() {
  if (!AddEnabled()) return false;
  platform::TOpenFileRequest request;
  request.title = kAddTitle;
  request.start = DictionaryFolder();
  request.types = {{kDictionariesName, "*.tlx *.dic *.txt"}, {kAllFilesName, "*"}};
  // Asks again after a wrong folder or a file that cannot be used, each already reported, until a
  // file is accepted or the user cancels.
  for (;;) {
    const std::optional<platform::TOpenFileChoice> choice = platform::AskOpenFileNames(request);
    if (!choice || choice->paths.empty()) return false;
    const std::filesystem::path& file = choice->paths.front();
    if (!InDictionaryFolder(file)) continue;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
      ShowError(FormatFileMessage(kMsgCannotOpenFile, file));
      continue;
    }
    AddAndSelect(file);
    return true;
  }
}

bool TSpellcheckEditModel::RemoveUserDictionary() {
  if (!RemoveEnabled()) return false;
  // Passes the limited index, not m_userDictionary, which may lie past the end of the list.
  SelectedChecker()->RemoveLexiconFile(static_cast<size_t>(SelectedUserDictionary()), TLexiconEntry::Editable);
  return true;
}

bool TSpellcheckEditModel::NewUserDictionary() {
  if (!AddEnabled()) return false;
  platform::TSaveFileRequest request;
  request.title = kNewTitle;
  request.proposed = MakeUserDictionaryName(*SelectedChecker());
  request.types = {{kDictionariesName, kUserDictionaryExtension}, {kAllFilesName, ".*"}};
  for (;;) {
    const std::optional<platform::TSaveFileChoice> choice = platform::AskSaveFileName(request);
    if (!choice) return false;
    std::filesystem::path file = choice->path;
    // "names" becomes "names.tlx", while "names.dic" keeps its extension. This comes before the
    // existence test, which must see the final name.
    if (!file.has_extension()) file += kUserDictionaryExtension;
    if (!InDictionaryFolder(file)) continue;
    std::error_code error;
    // A file that already exists is added with its words; only a missing one is created, with no
    // content.
    if (!std::filesystem::exists(file, error)) {
      try {
        platform::WriteFileAtomically(file, nullptr, 0);
      } catch (const platform::EFileError& failure) {
        // A failed creation ends the command, unlike a wrong folder, which asks again.
        ShowError(FormatFileMessage(kMsgCannotCreateFile, file, failure.OsError()));
        return false;
      }
    }
    AddAndSelect(file);
    return true;
  }
}

bool TSpellcheckEditModel::EditUserDictionary() {
  if (!RemoveEnabled()) return false;
  // RemoveEnabled has made sure of a spell checker and an index of 0 or more.
  return EditDictionary(m_manager, *SelectedChecker(), SelectedUserDictionary());
}
