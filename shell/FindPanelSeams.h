#pragma once
// The Control Board's Find/Replace page in the program: it takes the Find and Replace window's
// place when the user chose so, and documents drop their results there when they change.

#include <cstdint>

#include "commands/EditCommandHooks.h"

// Bit of "View" "Flags": the Control Board's Find/Replace page is used instead of the Find and
// Replace window.
constexpr uint32_t kViewFlagFindInControlBoard = 0x40000;

// Shows and focuses the find page for the window's page; false when the window must show (the
// option is off, the Control Board cannot be shown or the page is hidden).
bool ShowFindPanelInstead(TFindPage page);
// The option "Use Instead Of "Find/Replace" Dialog".
bool FindPanelReplacesDialog();
void SetFindPanelReplacesDialog(bool on);
// Installs the window's seam and the documents' Control Board hooks.
void InstallFindPanelSeams();
