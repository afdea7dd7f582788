#pragma once
// The Davaz Uvez commands: the word list of the caret's language edited with its options (863),
// and the selected texts added to that list (864).

#include <string_view>

class TDoc;
class TSpellcheckManager;

// The longest text Davaz Uvez takes.
constexpr int kMaxWordCompletionText = 63;

// The second 8-bit text has more capital letters than the first (in the language's code page).
bool HasMoreCapitals(std::string_view first, std::string_view second, int languageId);

void EditWordCompletionList(TSpellcheckManager& manager, TDoc& doc);
void AddSelectionToWordCompletion(TSpellcheckManager& manager, TDoc& doc);
