/*
 * Keeps one program to be started when this one ends, and starts it. ScheduleRestart and
 * QueueDownloadedProgram fill the same slot, so the later call wins; RunQueuedProgram empties the
 * slot and starts what it held. ConfirmRestart asks the user before it queues a restart, while
 * RestartElevated goes past the slot and starts the program at once.
 */
#include "base/ProgramRestart.h"

#include "base/CommandLine.h"
#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "base/SingleInstance.h"
#include "platform/FileHash.h"
#include "platform/ProcessStart.h"

bool ElevatedRestartRequested = false;

namespace {

constexpr const char* kMsgRestartNeeded =
    "Corvanta needs to be restarted in order for the configuration changes to take effect.";
constexpr const char* kMsgCloseOtherInstances = "Please close other running instances of Corvanta.";
constexpr const char* kMsgRunDownload = "Do you want to run the downloaded program \"%s\" now?";
constexpr const char* kMsgDownloadDamaged =
    "The downloaded program \"%s\" does not match its published checksum. It was not started.";

bool DownloadMayRun(const TQueuedProgram& queued) {
  if (ShowMessageBoxFmt(kMsgRunDownload, queued.program.string(), TMessageKind::Confirmation, kMbYes | kMbNo) !=
      kResultYes) {
    return false;
  }
  const std::string actual = platform::FileSha256(queued.program);
  // An empty expected checksum is refused by itself, so two empty texts never count as a match.
  if (queued.expectedSha256.empty() || actual != queued.expectedSha256) {
    ShowMessageBoxFmt(kMsgDownloadDamaged, queued.program.string(), TMessageKind::Error, kMbOk);
    return false;
  }
  return true;
}

}  // namespace

TQueuedProgram& QueuedProgram() {
  static TQueuedProgram queued;
  return queued;
}

void ScheduleRestart() {
  TQueuedProgram& queued = QueuedProgram();
  // Clears the checksum of a download queued earlier, which the lines below do not set.
  queued = {};
  queued.kind = TQueuedProgramKind::Restart;
  queued.program = ProgramPath;
  queued.parameters = platform::JoinArguments(ProgramCommandLine().Arguments());
}

void QueueDownloadedProgram(const std::filesystem::path& program, std::string parameters,
                            std::string expectedSha256) {
  TQueuedProgram& queued = QueuedProgram();
  queued.kind = TQueuedProgramKind::Download;
  queued.program = program;
  queued.parameters = std::move(parameters);
  queued.expectedSha256 = std::move(expectedSha256);
}

bool ConfirmRestart() {
  // While the main window is already closing, this question is skipped, but the wait for other
  // copies still applies.
  if (!ShellServices().MainWindowClosing() &&
      ShowMessageBox(kMsgRestartNeeded, TMessageKind::Confirmation, kMbOk | kMbCancel) != kResultOk) {
    return false;
  }
  // The count includes this copy, so 1 means it runs alone. It is taken again after each OK;
  // Cancel leaves the queue as it was.
  while (CountRunningInstances() > 1) {
    if (ShowMessageBox(kMsgCloseOtherInstances, TMessageKind::Confirmation, kMbOk | kMbCancel) != kResultOk) {
      return false;
    }
  }
  ScheduleRestart();
  return true;
}

void RunQueuedProgram() {
  // Copied before the slot is emptied, so a second call finds nothing and a declined download is
  // not offered again.
  const TQueuedProgram queued = QueuedProgram();
  QueuedProgram() = {};
  if (queued.kind == TQueuedProgramKind::None || queued.program.empty()) return;
  if (queued.kind == TQueuedProgramKind::Download && !DownloadMayRun(queued)) return;
  // A start that fails is not reported: the program is ending.
  platform::SpawnProgram(queued.program, platform::SplitArguments(queued.parameters), queued.program.parent_path());
}

bool RestartElevated() {
  // Passes only the switch tail, unlike ScheduleRestart, which passes all arguments.
  return platform::SpawnElevated(ProgramPath, platform::SplitArguments(ProgramCommandLine().SwitchTail), ProgramFolder) >= 0;
}
