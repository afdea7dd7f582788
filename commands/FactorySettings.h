#pragma once
// Factory settings: a test copy that neither reads nor writes settings, or, after the user's Yes,
// a restart from the built-in defaults that writes them over the settings file when it ends.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The settings file of this run: the "sfn" switch's, else "Corvanta.ini" in the user folder.
std::filesystem::path CurrentSettingsFile();
// The arguments of the restart: the switches dls and sfn and the settings file, each its own
// argument whatever characters the path holds.
std::vector<std::string> FactorySettingsRestartArguments(const std::filesystem::path& settingsFile);

// What the "Factory Settings" window answers when the user confirmed the switch.
constexpr int kFactorySettingsSwitch = 6;
// The window: kFactorySettingsSwitch or anything else for Close.
using TFactorySettingsForm = std::function<int()>;
void SetFactorySettingsForm(TFactorySettingsForm form);
bool FactorySettingsFormInstalled();

// "Launch a test copy": a copy already running with default settings comes to the front, else
// the program starts with "-dls -dss".
void LaunchFactorySettingsCopy();
// "Switch to factory settings" with that many copies of the program running (this one
// included): with others running only asks to close them; else asks; true on Yes.
bool ConfirmFactorySettingsSwitch(int runningCopies);
// Runs the window; after a confirmed switch queues the restart and ends the program.
void RestoreFactorySettings();
