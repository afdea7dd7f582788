#pragma once
// The shell's side of the command seams: what the menu lists are built from and open, the
// document windows that the window commands arrange, and the About box.

// Installs them; run once at start-up, after the command manager is made.
void InstallCommandSeams();
