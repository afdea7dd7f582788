#pragma once
// The window the proofing commands open that is not built yet: the thesaurus. Until it is, it
// is asked through the prompt seam, so a script answers it; without a script the command that
// opens it is disabled.

#include <optional>
#include <string>

// Someone answers the windows (a script of the prompt seam).
bool ProofingWindowsAnswerable();

// The thesaurus for the word in the language: the word the user chose, none when cancelled.
std::optional<std::u16string> ShowThesaurusDialog(const std::u16string& word, int languageId);
