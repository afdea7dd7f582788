#pragma once
// The spelling menu of the document window: a right click on a word that spell checking marked
// shows the word's suggestions, the dictionary and language actions, the clipboard commands when
// text is selected, and the context sections that apply at the click. The word is the one the
// spell-check manager checked last; the menu opens below or above the word's line, never over it.

#include <string_view>

#include "document/model/TextRange.h"

class QMenu;
class TDocForm;

// Builds the menu for the click position and shows it modally; a chosen item has run when it
// returns.
void ShowSpellingMenu(TDocForm& form, const TTextPos& click);
// The menu shown last, kept until the next one replaces it; null before the first.
QMenu* LastSpellingMenu();
// Frees the menu (at exit).
void FreeSpellingMenu();

// The idle time after which the first suggestion is highlighted.
constexpr int kSuggestionHighlightIdleMs = 100;
