#pragma once
// The personalisation commands the shell runs: "Quick Personalization" (620) and "Hot Keys" (642).

#include <cstdint>

bool IsPersonalizeCommand(int32_t id);
// The main window's first-run offer runs the wizard in first-run mode.
void InstallPersonalizeCommands();
void RunPersonalizeCommand(int32_t id);
