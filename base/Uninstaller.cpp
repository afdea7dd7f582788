#include "base/Uninstaller.h"

#include <unistd.h>

#include <algorithm>
#include <iterator>

#include "base/CommandLine.h"
#include "base/FileAssociations.h"
#include "base/Folders.h"
#include "base/InstallLog.h"
#include "base/MessageBox.h"
#include "base/ProgramRestart.h"
#include "base/SingleInstance.h"
#include "platform/DesktopRegistration.h"
#include "platform/ProcessStart.h"
#include "platform/RegistryFile.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMsgInstancesRunning =
    "There are running instances of Corvanta Word Zozavadiz on your computer.\rPlease close them first.";
constexpr const char* kMsgConfirmUninstall =
    "Are you sure that you want to completely remove Corvanta Word Zozavadiz from your computer?";
constexpr const char* kMsgNoInstallLog = "Cannot open install log file (\"%s\").\rUnable to uninstall.";
constexpr const char* kMsgUninstallComplete =
    "Uninstallation complete.\rYou might need to remove the following folder manually:\r\r%s";
constexpr const char* kMsgShortcutsRemoved = "\r\rThe program's shortcuts were removed:\r";
constexpr const char* kMsgEntriesLeft =
    "\r\rThe install log also names these entries outside the program's folders; they were left in place:\r";
constexpr const char* kUserSettingsKey = "Software\\Corvanta Word Zozavadiz";
constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvanta Word Zozavadiz";

// Where an entry really lies: its folder with every link resolved, and its own name unresolved,
// so that a link is judged (and removed) as itself.
fs::path RealLocation(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = path.is_absolute() ? path.lexically_normal() : fs::absolute(path, error).lexically_normal();
  const fs::path folder = fs::weakly_canonical(ExcludeTrailingBackslash(absolute).parent_path(), error);
  return folder / ExcludeTrailingBackslash(absolute).filename();
}

bool IsInside(const fs::path& path, const fs::path& folder) {
  const fs::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

bool IsSameOrInside(const fs::path& path, const fs::path& folder) {
  return path == folder || IsInside(path, folder);
}

class TUninstallPlaces {
 public:
  TUninstallPlaces() {
    std::error_code error;
    for (const fs::path& root : {ProgramFolder, GetProgramFolder(TProgramFolderKind::CommonData)}) {
      m_roots.push_back(fs::weakly_canonical(ExcludeTrailingBackslash(root), error));
    }
    for (TProgramFolderKind kind : {TProgramFolderKind::User, TProgramFolderKind::UserData}) {
      m_kept.push_back(fs::weakly_canonical(ExcludeTrailingBackslash(GetProgramFolder(kind)), error));
    }
  }
  // Inside the program folder or the common data folder.
  bool MayRemove(const fs::path& real) const {
    for (const fs::path& root : m_roots) {
      if (IsInside(real, root)) return true;
    }
    return false;
  }
  // The folder is, or holds, the user folder or the per-user data.
  bool HoldsUserData(const fs::path& folder) const {
    for (const fs::path& kept : m_kept) {
      if (IsSameOrInside(kept, folder)) return true;
    }
    return false;
  }

 private:
  std::vector<fs::path> m_roots;
  std::vector<fs::path> m_kept;
};

void RemoveFile(const fs::path& real) {
  std::error_code error;
  if (fs::is_directory(fs::symlink_status(real, error))) return;
  fs::remove(real, error);  // a link goes itself, never its target
}

void RemoveEmptyFolder(const fs::path& real) {
  std::error_code error;
  if (fs::is_directory(fs::symlink_status(real, error)) && IsFolderEmpty(real)) fs::remove(real, error);
}

// A shortcut the installer made: a desktop entry that starts this program. Only such files are
// removed outside the program's folders, whatever else an install log may list there.
bool IsShortcutOfProgram(const fs::path& real) {
  std::error_code error;
  if (!fs::is_regular_file(fs::symlink_status(real, error))) return false;
  const fs::path target = platform::ShellLinkTarget(real);
  return !target.empty() && RealLocation(target) == RealLocation(ProgramPath);
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

std::string Listed(const std::vector<fs::path>& paths) {
  std::string text;
  for (size_t i = 0; i < paths.size(); ++i) text += (i ? "\r" : "") + paths[i].string();
  return text;
}

void DeleteRegistryKeys() {
  platform::TRegistryFile user(platform::TRegistryHive::CurrentUser);
  user.DeleteKey(kUserSettingsKey);
  (void)user.Save();
  platform::TRegistryFile machine(platform::TRegistryHive::LocalMachine);
  if (!machine.KeyExists(kUninstallKey)) return;
  machine.DeleteKey(kUninstallKey);
  (void)machine.Save();
}

}  // namespace

void UninstallProgram() {
  if (FindRunningInstanceWindow()) {
    ShowInfo(kMsgInstancesRunning);
    return;
  }
  if (ShowMessageBox(kMsgConfirmUninstall, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes) return;
  const fs::path logFile = ProgramFolder / kInstallLogName;
  const std::optional<std::vector<TInstallLogEntry>> entries = ReadInstallLog(logFile);
  if (!entries) {
    ShowMessageBoxFmt(kMsgNoInstallLog, logFile.string(), TMessageKind::Error, kMbOk);
    return;
  }

  const TUninstallPlaces places;
  std::vector<fs::path> outside;
  std::vector<fs::path> shortcutsRemoved;
  // Last to first, so files go before the folders made for them.
  for (auto it = entries->rbegin(); it != entries->rend(); ++it) {
    const fs::path real = RealLocation(it->path);
    const bool inside = places.MayRemove(real);
    if (!inside) outside.push_back(it->path);
    if (it->kind == TInstallLogKind::FileCopy) {
      if (inside) {
        // The running program file too goes at once: the system keeps it until the program ends.
        RemoveFile(real);
      } else if (IsShortcutOfProgram(real)) {
        RemoveFile(real);
        if (!Exists(real)) shortcutsRemoved.push_back(it->path);
      }
    } else if (!places.HoldsUserData(real)) {
      RemoveEmptyFolder(real);
    }
  }
  std::error_code error;
  fs::remove(logFile, error);
  const fs::path commonData = RealLocation(ExcludeTrailingBackslash(GetProgramFolder(TProgramFolderKind::CommonData)));
  if (!places.HoldsUserData(commonData)) DeleteFolderTree(commonData);
  const fs::path programFolder = RealLocation(ExcludeTrailingBackslash(ProgramFolder));
  if (!places.HoldsUserData(programFolder)) RemoveEmptyFolder(programFolder);

  DeleteRegistryKeys();
  RemoveFileAssociations();

  // Said as it turned out: what the common data folder's removal took along is no longer there.
  std::vector<fs::path> leftOutside;
  std::ranges::copy_if(outside, std::back_inserter(leftOutside), Exists);
  std::ranges::reverse(shortcutsRemoved);
  std::ranges::reverse(leftOutside);
  std::string message = FormatOneArgument(kMsgUninstallComplete, GetProgramFolder(TProgramFolderKind::User).string());
  if (!shortcutsRemoved.empty()) message += kMsgShortcutsRemoved + Listed(shortcutsRemoved);
  if (!leftOutside.empty()) message += kMsgEntriesLeft + Listed(leftOutside);
  ShowInfo(message);
}

bool RestartElevatedToUninstall() {
  if (!HasCommandLineSwitch(TSwitch::Uninstall) || platform::IsProcessElevated()) return false;
  // Only a program folder this user cannot change needs the administrator.
  if (::access(ExcludeTrailingBackslash(ProgramFolder).c_str(), W_OK) == 0) return false;
  ProgramCommandLine().SwitchTail = "-ui";
  if (!RestartElevated()) return false;  // goes on without: removes what it can
  DeleteStartAtom();
  return true;
}
