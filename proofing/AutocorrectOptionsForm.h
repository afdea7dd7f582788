#pragma once
// The form of "AutoCorrect Options: %s" over its model.

#include <optional>
#include <string>

class QWidget;

// Edits the AutoCorrect options of the language in place; with a text, the Replace edit starts
// with it and the With edit has the focus. True on OK.
bool ShowAutocorrectOptions(int languageId, std::optional<std::u16string> prefill, QWidget* owner = nullptr);
