#pragma once
// The windows the proofing commands open that are not built yet: the Options dialog and the
// thesaurus. Until they are, each is asked through the prompt seam, so a script answers it;
// without a script the commands that open them are disabled.

#include <optional>
#include <string>

// Someone answers the windows (a script of the prompt seam).
bool ProofingWindowsAnswerable();

// The Options dialog on the page (5: spelling).
void ShowOptionsDialog(int page);
// The thesaurus for the word in the language: the word the user chose, none when cancelled.
std::optional<std::u16string> ShowThesaurusDialog(const std::u16string& word, int languageId);
