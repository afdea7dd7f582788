#pragma once
// The spell-check commands of the file range: the interactive check (800), and what the spelling
// menu does with the word under test: ignore it everywhere (813), forget the ignored words (814),
// add it to the first user dictionary (816) or edit that dictionary (817), and check it in the
// spelling dialog (822).

#include <cstdint>

class TDoc;
class TSpellcheckManager;

constexpr int32_t kCommandSpellcheck = 800;
constexpr int32_t kCommandIgnoreAll = 813;
constexpr int32_t kCommandClearIgnoredWords = 814;
constexpr int32_t kCommandAddToDictionary = 816;
constexpr int32_t kCommandEditDictionary = 817;
constexpr int32_t kCommandSpellcheckDialog = 822;

bool IsProofingCommand(int32_t id);
void ExecuteProofingCommand(TSpellcheckManager& manager, int32_t id, TDoc& doc);

// The selection is exactly one misspelt word, or without a selection the word at the caret is
// misspelt; the word under test is then the manager's word at the caret.
bool FindMisspeltWordUnderTest(TSpellcheckManager& manager, TDoc& doc);
