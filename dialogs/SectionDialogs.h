#pragma once
// Installs the section, note, paste special and date dialogs behind their commands.

void InstallSectionDialogs();
// They are installed: the page-settings command, which the shell runs, is on.
bool SectionDialogsInstalled();
