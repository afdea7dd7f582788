#pragma once
// The thesaurus command (880): the selected word, or the word at the caret, is looked up with a
// straight apostrophe, and the chosen word replaces it in the word's case and apostrophe.

#include <string>

class TDoc;
class TSpellcheckManager;

// A typographic or code-page apostrophe (U+0027, U+0060, U+0091, U+0092, U+00B4, U+2018, U+2019).
bool IsApostropheVariant(char16_t c);

// The chosen word in the case of the looked-up one: all capitals stay all capitals; a capital
// first letter capitalises a choice written all in lower case.
std::u16string CarryCaseOver(const std::u16string& lookedUp, std::u16string choice, int languageId);

void ShowThesaurusForSelection(TSpellcheckManager& manager, TDoc& doc);
