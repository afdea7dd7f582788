#pragma once
// The window the proofing commands open that is not built yet: the Options dialog. Until it is,
// it is asked through the prompt seam, so a script answers it; without a script the command that
// opens it is disabled.

#include <string>

// Someone answers the window (a script of the prompt seam).
bool ProofingWindowsAnswerable();

// The Options dialog on the page (5: spelling).
void ShowOptionsDialog(int page);
