#pragma once
// The thesaurus for a word: checks that the language has a thesaurus file (or offers the
// proofing module), loads it once, and lets the installed window choose the word to insert.

#include <functional>
#include <optional>
#include <string>

class TSpellcheckManager;
class TThesData;

// The window: the thesaurus, the word passed in and the language; the word to insert on
// "Insert", none on "Close".
using TThesaurusForm = std::function<std::optional<std::u16string>(const TThesData&, const std::u16string&, int)>;
void SetThesaurusForm(TThesaurusForm form);
bool ThesaurusFormInstalled();

// The word to insert (blanks trimmed), none when cancelled or unavailable.
std::optional<std::u16string> ShowThesaurusDialog(TSpellcheckManager& manager, const std::u16string& word, int languageId);
