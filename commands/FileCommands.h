#pragma once
// The file commands (100 to 2999) built so far: Save. Ids not built yet are disabled.

#include <cstdint>

constexpr int32_t kCommandSave = 180;

// Save needs a document that needs saving: modified, or new and never saved.
bool IsFileCommandEnabled(int32_t id);
void ExecuteFileCommand(int32_t id);
// Installs the executor of the file range.
void InstallFileCommands();
