#pragma once
// The Options dialog that commands 640 (Options), 831 (the spelling options) and 8143 (the colour
// modes' "C&ustomize...") open on one of its pages. The dialogs layer installs it at start-up;
// until then those commands are disabled as not part of this version.

#include <functional>

// The page shown when the dialog last closed.
constexpr int kOptionsLastPage = -1;
constexpr int kOptionsColorsPage = 4;
constexpr int kOptionsSpellcheckPage = 5;

using TOptionsDialogHandler = std::function<void(int page)>;
void SetOptionsDialogHandler(TOptionsDialogHandler handler);
bool OptionsDialogInstalled();
// Opens the dialog on the page; nothing when none is installed.
void OpenOptionsDialog(int page);
