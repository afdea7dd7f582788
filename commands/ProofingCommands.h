#pragma once
// The proofing commands of the file range (800 to 890): the interactive spellcheck, what the
// spelling menu does with the word under test (ignore it everywhere, forget the ignored words,
// add it to or edit the first user dictionary, add it to AutoCorrect, check it in the spelling
// dialog, delete a doubled word), Spellcheck-As-You-Type and the underlining of misspellings,
// the show-next-misspelling request, Davaz Uvez, the thesaurus and the Overused Words window.

#include <cstdint>

class TDoc;
class TSpellcheckManager;

constexpr int32_t kCommandSpellcheck = 800;
constexpr int32_t kCommandIgnoreAll = 813;
constexpr int32_t kCommandClearIgnoredWords = 814;
constexpr int32_t kCommandAddToDictionary = 816;
constexpr int32_t kCommandEditDictionary = 817;
constexpr int32_t kCommandAddToAutoCorrect = 819;
constexpr int32_t kCommandSpellcheckDialog = 822;
constexpr int32_t kCommandSpellcheckAsYouType = 825;
constexpr int32_t kCommandUnderlineMisspellings = 828;
constexpr int32_t kCommandSpellingOptions = 831;
constexpr int32_t kCommandDeleteDoubledWord = 840;
constexpr int32_t kCommandShowNextMisspelling = 845;
constexpr int32_t kCommandWordCompletionList = 863;
constexpr int32_t kCommandAddToWordCompletion = 864;
constexpr int32_t kCommandThesaurus = 880;
constexpr int32_t kCommandOverusedWords = 890;

bool IsProofingCommand(int32_t id);
// The command opens a window that only answers through the prompt seam so far.
bool OpensUnbuiltProofingWindow(int32_t id);
// Spell checking as you type is to go off: while Davaz Uvez is on, asks, and on Yes switches it
// off with it (Edit "Flags" bits 12 and 13); false when the user keeps spell checking on.
[[nodiscard]] bool MayDisableSpellcheckAsYouType(uint32_t& editFlags);
// Spell checking as you type came on: offers Davaz Uvez again when it went off with it.
void OfferWordCompletionWithSpellcheck(uint32_t& editFlags);
// Runs the command; the document is the command's target (none for the commands that need none).
void ExecuteProofingCommand(TSpellcheckManager& manager, int32_t id, TDoc* doc);

// The selection is exactly one misspelt word, or without a selection the word at the caret is
// misspelt; the word under test is then the manager's word at the caret.
bool FindMisspeltWordUnderTest(TSpellcheckManager& manager, TDoc& doc);

// The show-next-misspelling request that 845 leaves for the idle pass.
bool ShowNextMisspellingRequested();
void SetShowNextMisspellingRequest(bool on);
// The idle pass's part of the request: the next misspelt word from the caret on is selected and
// becomes the word under test. Without one while the background check still runs, the request
// stands again for a later pass.
bool ContinueShowNextMisspelling(TSpellcheckManager& manager, TDoc& doc);
