/*
 * Starts a second copy of the program on default settings, or restarts this one on them after the
 * user confirms in the installed window. The window is a hook that must be set before
 * RestoreFactorySettings can do anything. Both ways work through command line switches built by
 * SwitchArgument.
 */
#include "commands/FactorySettings.h"

#include "base/CommandLine.h"
#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/ProgramRestart.h"
#include "base/SingleInstance.h"
#include "commands/FileCommandHooks.h"
#include "platform/HookSlot.h"
#include "platform/ProcessStart.h"

namespace {

TRequiredHookFor<TFactorySettingsForm>& InstalledForm() {
  static TRequiredHookFor<TFactorySettingsForm> form{"TFactorySettingsForm"};
  return form;
}
CORVANTA_REGISTER_HOOK_SLOT(InstalledForm);

std::string SwitchArgument(TSwitch which) { return "-" + std::string(SwitchName(which)); }

}  // namespace

std::filesystem::path CurrentSettingsFile() {
  const std::filesystem::path named = GetCommandLineSwitchValue(TSwitch::SettingsFile, "");
  if (!named.empty()) return named;
  return GetProgramFolder(TProgramFolderKind::User) / kSettingsFileName;
}

std::vector<std::string> FactorySettingsRestartArguments(const std::filesystem::path& settingsFile) {
  return {SwitchArgument(TSwitch::DefaultSettings), SwitchArgument(TSwitch::SettingsFile), settingsFile.string()};
}

void SetFactorySettingsForm(TFactorySettingsForm form) { InstalledForm() = std::move(form); }

bool FactorySettingsFormInstalled() { return static_cast<bool>(InstalledForm()); }

void LaunchFactorySettingsCopy() {
  // At most one test copy is wanted, so a running one is brought forward instead of starting
  // another.
  if (const auto copy = FindRunningInstanceWindow(TInstanceQuery::RunningWithDefaultSettings)) {
    (void)SendInstanceRequest(*copy, TInstanceRequestCode::BringToFront);
    return;
  }
  // A negative result means the program did not start.
  if (platform::SpawnProgram(ProgramPath, {SwitchArgument(TSwitch::DefaultSettings), SwitchArgument(TSwitch::DontSaveSettings)},
                             {}) < 0)
    ShowErrorFmtW("Cannot start \"%s\".", ProgramPath.u16string());
}

bool ConfirmFactorySettingsSwitch(int runningCopies) {
  // The count includes this copy, so 1 goes on to the question and 2 is refused.
  if (runningCopies > 1) {
    ShowInfo("Please close other running instances of Corvanta.");
    return false;
  }
  return ShowMessageBox("Are you sure that you want to switch to factory settings of Corvanta?", TMessageKind::Confirmation,
                        kMbYes | kMbNo) == kResultYes;
}

void RestoreFactorySettings() {
  // The hook is tested before it is called; any answer but the switch code leaves everything
  // untouched.
  if (!InstalledForm() || InstalledForm()() != kFactorySettingsSwitch) return;
  ScheduleRestart();
  // An argument list, so that quotes or blanks in the path cannot change the switches.
  QueuedProgram().parameters = platform::JoinArguments(FactorySettingsRestartArguments(CurrentSettingsFile()));
  // Comes last, once the restart and its arguments are in place.
  FileCommandHooks().QuitProgram();
}
