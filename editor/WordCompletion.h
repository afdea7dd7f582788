#pragma once
// The Davaz Uvez pop-up: the completions of the word being typed float at the caret, in the
// caret's font, without ever taking the focus from the document window, which handles their keys
// (the list's selection moves with the navigation keys, Enter accepts, anything else hides it).
// A small options window beside it runs the word-list command.

#include <cstdint>
#include <string>
#include <vector>

class QWidget;
class TDocForm;
namespace platform::ui {
class TListBox;
}

constexpr int32_t kSoundWordCompletion = 2190;
constexpr int32_t kCommandWordCompletionOptions = 863;
// "ClipLib" "Flags" bit: clip names are offered as the user types.
constexpr int32_t kClipLibFlagReplaceNames = 0x4;

bool WordCompletionPopupShown();
// Shows or updates the pop-up for the caret of the form's document; the suggestions best first,
// typedFirst the character where the typed part of the word starts.
void ShowWordCompletionPopup(TDocForm& form, const std::vector<std::u16string>& suggestions, int32_t typedFirst);
void HideWordCompletionPopup();

// The list as shown, top row first (reversed when the pop-up stands above the line), and its
// highlighted row.
const std::vector<std::u16string>& WordCompletionRows();
int WordCompletionSelectedRow();
// Up, Down, PgUp, PgDn, Home and End move the highlight (Up and Down wrap round); the
// suggestion highlighted so is remembered until the pop-up hides.
void MoveWordCompletionSelection(int virtualKey);
// The highlighted suggestion; empty when the pop-up is hidden.
std::u16string HighlightedWordCompletion();

// The windows, for placing checks: the pop-up and its options window (null before first use).
QWidget* WordCompletionWindow();
QWidget* WordCompletionOptionsWindow();

// After a typed character: the clip names when they are offered, else the Davaz Uvez
// suggestions of the spell-check manager (none after AutoCorrect acted).
void OfferTypingCompletions(TDocForm& form, bool autoCorrected);
// The key of the document window while an in-place pop-up is shown: true when it was the
// pop-up's (list moves, Enter accepting the line, Esc hiding the pop-up).
bool InPlacePopupKey(TDocForm& form, int virtualKey, uint8_t shift);
// Both pop-ups hide.
void HideInPlacePopupLists();
// The row a navigation key (up, down, page up and down, home, end) moves the highlight of a
// pop-up's list of `count` rows to, up and down wrapping round; -1 for any other key.
int InPlaceListRowAfterKey(const platform::ui::TListBox& list, int count, int virtualKey);
// The document window lost the focus: the pop-ups hide unless the focus went to one of them
// (a click into a list).
void HideInPlacePopupsOnFocusLoss();
