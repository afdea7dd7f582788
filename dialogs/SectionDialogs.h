#pragma once
// Installs the section, note, paste special and date dialogs behind their commands.

void InstallSectionDialogs();
