#pragma once
// The password question before a document is written in the protected format: "Specify
// Password" with two masked entries and the check box that suggests the password for other
// protected documents of this run.

#include <string>

#include "formats/protected/ProtectedReader.h"

// True on OK with the password as the cipher's 8-bit bytes; Cancel changes neither the option
// nor the remembered password.
[[nodiscard]] bool AskPasswordForSaving(std::string& password);
// The window that asks interactively (installed by the dialogs layer); without one the question
// is cancelled. The prompt's value is the suggested password, empty when none.
void SetPasswordForSavingWindow(TPasswordWindow window);
// The password the dialog suggests, as typed text (UTF-8): the remembered one while bit 1 of
// "ReuseEncPass" is set, else empty.
std::string SuggestedSavingPassword();
