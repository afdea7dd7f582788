#pragma once
// The installer's run: its command line, the payload, the wizard shown or driven silently, the
// closing records and the exit code.

#include <optional>
#include <string>
#include <vector>

#include "setup/SetupSystem.h"

struct TSetupCommandLine {
  bool silent = false;                 // "-S" or "/S", exactly two characters, either case
  std::optional<std::string> target;   // "-D" or "/D" directly followed by the folder; the first wins
};
TSetupCommandLine ParseSetupCommandLine(const std::vector<std::string>& arguments);

// The compressed payload: the file named by $CORVANTA_SETUP_PAYLOAD, else the data appended to
// the program file behind its trailer; none when there is none.
std::optional<std::vector<uint8_t>> LoadPayload();

// Runs the installer with the arguments (without the program name) and returns the exit code.
// A QApplication must exist unless the run is silent.
int RunSetup(const std::vector<std::string>& arguments, const TSetupSystem& system);
