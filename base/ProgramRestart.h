#pragma once
// What runs when the program ends: a program queued for after the exit (a downloaded installer
// or the program itself for a restart), the elevated restart, and the restart confirmation.

#include <filesystem>
#include <string>
#include <string_view>

enum class TQueuedProgramKind {
  None,
  Restart,   // the program itself
  Download,  // a downloaded program: runs only when the user agrees and its checksum matches
};

struct TQueuedProgram {
  TQueuedProgramKind kind = TQueuedProgramKind::None;
  std::filesystem::path program;
  std::string parameters;      // a command-line text
  std::string expectedSha256;  // of a download, as its publisher states it
};

// Asked before a downloaded update or proofing module is queued: OK closes the program.
constexpr std::string_view kMsgCloseForUpdate =
    "Corvanta needs to be closed now for the update process to continue.\rThis will be done automatically after you "
    "have pressed the OK button.";

// The program queued for after the exit.
TQueuedProgram& QueuedProgram();
// Set when the program is to restart elevated at exit.
extern bool ElevatedRestartRequested;

// Queues the program itself with the arguments it was started with; a caller may replace the
// parameters afterwards.
void ScheduleRestart();
// Queues a downloaded program with its parameters and the checksum its publisher gave.
void QueueDownloadedProgram(const std::filesystem::path& program, std::string parameters,
                            std::string expectedSha256);
// Asks whether to restart for changed settings and waits until no other copy runs; true when the
// program is to restart now (the caller then closes the main window).
bool ConfirmRestart();
// At exit: starts the queued program. A download runs only after the user agreed and its bytes
// match the checksum, and never with the administrator's rights unless the user starts it so.
void RunQueuedProgram();
// Starts the program again with the administrator's rights and the switch text; false when it
// could not be started.
bool RestartElevated();
