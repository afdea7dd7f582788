#include "commands/FactorySettings.h"

#include "base/CommandLine.h"
#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/ProgramRestart.h"
#include "commands/FileCommandHooks.h"
#include "platform/ProcessStart.h"
#include "platform/UserPrompt.h"

namespace {

constexpr const char* kFactorySettingsText =
    "Would you like to restore the factory settings?\r\rCorvanta will restart with its built-in settings, which "
    "replace your current settings when it ends.";

}  // namespace

std::filesystem::path CurrentSettingsFile() {
  const std::filesystem::path named = GetCommandLineSwitchValue(TSwitch::SettingsFile, "");
  if (!named.empty()) return named;
  return GetProgramFolder(TProgramFolderKind::User) / kSettingsFileName;
}

std::vector<std::string> FactorySettingsRestartArguments(const std::filesystem::path& settingsFile) {
  return {"-" + std::string(SwitchName(TSwitch::DefaultSettings)), "-" + std::string(SwitchName(TSwitch::SettingsFile)),
          settingsFile.string()};
}

void RestoreFactorySettings() {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Factory Settings";
  prompt.text = kFactorySettingsText;
  prompt.choices = {"&Yes", "&No"};
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [] {
    platform::TPromptAnswer result;
    MessageDlgInfo().Caption = "Factory Settings";
    result.choice = ShowMessageBox(kFactorySettingsText, TMessageKind::Confirmation, kMbYes | kMbNo) ==
                            kResultYes
                        ? 0
                        : 1;
    return result;
  });
  if (answer.choice != 0) return;
  ScheduleRestart();
  // An argument list, so that quotes or blanks in the path cannot change the switches.
  QueuedProgram().parameters = platform::JoinArguments(FactorySettingsRestartArguments(CurrentSettingsFile()));
  FileCommandHooks().QuitProgram();
}
