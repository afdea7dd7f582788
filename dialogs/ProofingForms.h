#pragma once
// Gives proofing the windows of its dialogs: the spelling dialog, the string-list editor, the
// Overused Words window, the thesaurus and the capitalisation choice of a word added to a user dictionary.

void InstallProofingForms();
