#pragma once
// Factory settings: after the user's Yes the program restarts from the built-in defaults and
// writes them over its settings file when that run ends.

#include <filesystem>
#include <string>
#include <vector>

// The settings file of this run: the "sfn" switch's, else "Corvanta.ini" in the user folder.
std::filesystem::path CurrentSettingsFile();
// The arguments of the restart: the switches dls and sfn and the settings file, each its own
// argument whatever characters the path holds.
std::vector<std::string> FactorySettingsRestartArguments(const std::filesystem::path& settingsFile);
// Asks, and on Yes queues the restart and ends the program.
void RestoreFactorySettings();
