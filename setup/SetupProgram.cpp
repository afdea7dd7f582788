/*
 * Takes the installer from its arguments to its exit code: it parses the switches, loads the
 * payload, then drives a wizard with or without a window. A payload that is missing or damaged
 * ends the run with kExitWriteFailed before a wizard exists.
 */
#include "setup/SetupProgram.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>

#include "platform/FileIo.h"
#include "platform/SystemInfo.h"
#include "setup/AttachedFiles.h"
#include "setup/MainDlgForm.h"
#include "setup/PayloadTrailer.h"
#include "setup/SetupWizard.h"

namespace {

// The letter has to be passed in upper case, since the lower one is derived by adding 'a' - 'A'.
bool IsSwitch(const std::string& argument, char letter) {
  return argument.size() >= 2 && (argument[0] == '-' || argument[0] == '/') &&
         (argument[1] == letter || argument[1] == letter + ('a' - 'A'));
}

}  // namespace

TSetupCommandLine ParseSetupCommandLine(const std::vector<std::string>& arguments) {
  TSetupCommandLine commandLine;
  for (const std::string& argument : arguments) {
    if (argument.size() == 2 && IsSwitch(argument, 'S')) commandLine.silent = true;
    // The first target wins: "-D/opt/app" gives "/opt/app", and "-D" alone gives an empty but
    // present target.
    if (IsSwitch(argument, 'D') && !commandLine.target) commandLine.target = argument.substr(2);
  }
  return commandLine;
}

std::optional<std::vector<uint8_t>> LoadPayload() {
  try {
    // A non-empty variable takes the place of the appended payload; if its file cannot be read,
    // the appended one is not tried.
    if (const char* file = std::getenv("CORVANTA_SETUP_PAYLOAD"); file && *file) return platform::ReadWholeFile(file);
    return ReadAppendedPayload(platform::ExecutablePath());
  } catch (const platform::EFileError&) {
    return std::nullopt;
  }
}

int RunSetup(const std::vector<std::string>& arguments, const TSetupSystem& system) {
  const TSetupCommandLine commandLine = ParseSetupCommandLine(arguments);
  const std::optional<std::vector<uint8_t>> compressed = LoadPayload();
  if (!compressed) return kExitWriteFailed;
  std::optional<TAttachedFiles> payload;
  try {
    payload.emplace(*compressed);
  } catch (const EPayloadDamaged&) {
    return kExitWriteFailed;
  }
  TSetupWizard wizard(*payload, system, commandLine.silent, commandLine.target);
  if (commandLine.silent) {
    // A silent run shows no window at all.
    wizard.Start();
  } else {
    QApplication::setApplicationDisplayName(QString());
    TMainDlgForm form(wizard, LoadLogo());
    wizard.Start();
    // The wizard may already be closed when Start() returns, and exec() would then open a window
    // for a finished run.
    if (!wizard.Closed()) form.exec();
  }
  wizard.WriteClosingRecords();
  return wizard.ExitCode();
}
