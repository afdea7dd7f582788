#pragma once
// Hands the table, picture, drop-cap and horizontal-line dialogs to their commands.

// Installs them for the commands; called once at start-up.
void InstallObjectDialogs();
