#pragma once
// The forms of "Smart Space Management" and "AutoCorrect - Additional Options".

#include <cstdint>
#include <string>

class QWidget;
class TAutocorrectLangOptions;

// "Smart Space Management" over the language's options; true when OK was pressed.
bool AutocorrectRulesForm(TAutocorrectLangOptions& options, QWidget* owner = nullptr);
// The check list of the language's own rules over the bits of flags; true when OK was pressed.
bool EditLangSpecificFlags(const std::string& caption, int languageId, uint32_t& flags, QWidget* owner = nullptr);
