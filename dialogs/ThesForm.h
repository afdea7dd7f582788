#pragma once
// "Thesaurus - %s": the lookup edit, the suggestions and the definitions with their synonym
// links over a TThesaurusModel; "Insert" takes the lookup word.

#include <optional>
#include <string>

class QWidget;
class TThesData;

// The word to insert on "Insert", none on "Close".
std::optional<std::u16string> RunThesForm(const TThesData& data, const std::u16string& word, int languageId,
                                          QWidget* owner = nullptr);
// Makes the thesaurus command open this window.
void InstallThesaurusForm();
