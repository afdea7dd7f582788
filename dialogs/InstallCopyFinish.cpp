/*
 * Completes an installation once its files are in place: a non-portable copy gets shortcuts, an
 * install log naming them and the program, an uninstall entry and a settings file, and the user is
 * then told the outcome. A step that fails adds a sentence to a list and the later steps still
 * run, so one failure does not hide another. The caller can put its own failures into the list it
 * passes to the report, which announces success only when that list is empty.
 */
#include "dialogs/InstallCopyFinish.h"

#include <sys/stat.h>

#include "base/FileMessage.h"
#include "base/MessageBox.h"
#include "base/Folders.h"
#include "platform/DesktopRegistration.h"
#include "platform/Drives.h"
#include "platform/RegistryFile.h"
#include "setup/InstUtils.h"
#include "setup/SetupFolders.h"
#include "setup/SetupLog.h"
#include "setup/SetupTexts.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kShortcutText = "Word processor for writing, formatting and printing documents";

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// Only a stored DWord of 0 turns installing for all users off; a missing value or one of another
// type counts as yes.
bool ReadInstallToAll() {
  const platform::TRegistryFile registry(platform::TRegistryHive::CurrentUser);
  const std::optional<platform::TRegValue> value = registry.ReadValue(kInstallKey, "INSTALLTOALL");
  return !value || value->type != platform::TRegValueType::DWord || value->dword != 0;
}

}  // namespace

std::vector<std::string> FinishNonPortableCopy(const fs::path& destination, const fs::path& newUserFolder,
                                               const TInstallFinishServices& services) {
  std::vector<std::string> failures;
  const fs::path program = destination / kProgramFile;
  const fs::path logFile = destination / kInstallLogFile;
  TSetupLog log;
  log.Load(logFile);
  // INSTALLTOALL counts only where the program may write for every user.
  const bool administrator = services.isAdministrator && services.isAdministrator();
  const bool toAll = administrator && ReadInstallToAll();
  const TShortcutScope chosen = toAll ? TShortcutScope::AllUsers : TShortcutScope::CurrentUser;
  const TShortcutScope other = toAll ? TShortcutScope::CurrentUser : TShortcutScope::AllUsers;
  // Index 0 is the programs menu and index 1 the desktop. Each pair holds the chosen scope's
  // folder first and the other scope's second, as the fallback when the first path is empty.
  const std::pair<fs::path, fs::path> places[] = {{ProgramsMenuFolder(chosen), ProgramsMenuFolder(other)},
                                                  {DesktopFolder(chosen), DesktopFolder(other)}};
  for (size_t i = 0; i < std::size(places); ++i) {
    const fs::path folder = places[i].first.empty() ? places[i].second : places[i].first;
    if (folder.empty()) continue;
    const fs::path link = folder / kShortcutFile;
    std::error_code error;
    fs::create_directories(folder, error);
    platform::TShellLink shellLink;
    shellLink.target = program;
    shellLink.workingFolder = destination;
    shellLink.description = kShortcutText;
    // A shortcut that could not be written is reported and skipped before the log line, so the log
    // names only links that were created.
    if (!platform::WriteShellLink(link, shellLink)) {
      failures.push_back("The shortcut " + Quoted(link) + " could not be created.");
      continue;
    }
    // Desktops start only launchers that are marked executable.
    ::chmod(link.c_str(), i == 1 ? 0755 : 0644);
    log.AddLogLine(std::string(kLogFileCopy) + link.string());
  }
  log.AddLogLine(std::string(kLogFileCopy) + program.string());
  if (!log.Save(logFile)) failures.push_back(FormatFileMessage(kMsgErrorWritingFile, logFile));

  // The hive follows the rights alone, not INSTALLTOALL: with that value at 0 an administrator
  // gets shortcuts for the current user but the uninstall entry in LocalMachine.
  platform::TRegistryFile entry(administrator ? platform::TRegistryHive::LocalMachine
                                              : platform::TRegistryHive::CurrentUser);
  entry.WriteString(kUninstallKey, "DisplayName", kProductName);
  // The quotes keep a program path with spaces in one piece, apart from the argument.
  entry.WriteString(kUninstallKey, "UninstallString", Quoted(program) + " -ui");
  if (!entry.Save()) failures.push_back("The uninstall entry could not be written.");

  const fs::path settings = newUserFolder / kSettingsFileName;
  std::error_code error;
  fs::create_directories(newUserFolder, error);
  // A missing writeSettings counts as a failed write. The error of creating the folder is not
  // looked at, because a folder that is not there makes this write fail.
  if (!services.writeSettings || !services.writeSettings(settings))
    failures.push_back(FormatFileMessage(kMsgErrorWritingFile, settings));
  return failures;
}

void ReportInstallation(TInstallDirection direction, const fs::path& destination,
                        const std::vector<std::string>& failures, const TInstallFinishServices& services) {
  if (!failures.empty()) {
    std::string text = "Corvanta was copied to " + Quoted(destination) + ", but these steps failed:\r";
    for (const std::string& failure : failures) text += "\r" + failure;
    ShowMessageBox(text, TMessageKind::Error, kMbOk);
    return;
  }
  if (direction == TInstallDirection::MakeNonPortable) {
    ShowMessageBox("A non-portable copy of Corvanta has been successfully installed to your PC.\r\rTo launch it, "
                   "double-click the Corvanta shortcut on your Desktop.",
                   TMessageKind::Information, kMbOk);
    return;
  }
  const fs::path drive = platform::DriveRoot(destination);
  ShowMessageBox("A portable copy of your Corvanta has been successfully installed to drive \"" + drive.string() +
                     "\".\r\rTo launch it, run the following executable file:\r\r" +
                     (destination / kProgramFile).string(),
                 TMessageKind::Information, kMbOk);
  // Reached only by a portable copy without failures, as the other outcomes have returned above.
  if (services.openFolder) services.openFolder(destination);
}
