#pragma once
// The uninstaller the program carries (started with the switch "ui"): removes what the install
// log recorded inside the program's own folders, the common data folder, the program's registry
// keys and file-type registrations, the shortcuts it made that start this program, and the
// running program file itself. The user folder and the per-user data are never removed.

// Runs the uninstaller; the program ends after it returns.
void UninstallProgram();
// The "ui" start: a copy that may not change the program folder starts itself again with the
// administrator's rights and must end (true).
bool RestartElevatedToUninstall();
