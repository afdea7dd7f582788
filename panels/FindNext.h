#pragma once
// Find Next: the next match from the selection onwards (or backwards) within the scope, asking
// at the end of the searched part whether to go on from the other end.

#include "document/model/TextRange.h"

class TDoc;
struct TFindReplaceState;

// Restarts over the whole searched range that one run asks for; after them it stops asking.
constexpr int kMaxFindRestarts = 16;

// Selects the next match and returns true; without one the selection and caret come back and,
// unless quiet or cancelled, the user is told.
bool FindNext(TFindReplaceState& state, TDoc& doc);

// At an end of the searched part: asks whether to search on from the other end (or, after a
// selection, in the rest of the document). Yes moves the caret to where the search resumes and
// widens the scope; no puts the selection back. False without asking when quiet, cancelled,
// after the restarts a run allows, or when the searched range is too small to be worth it.
bool AskToContinue(TFindReplaceState& state, TDoc& doc);

// The caret goes back to where the run of Find began.
void ReturnToFindStart(TDoc& doc);

// Selects the match as Find shows it and scrolls it into view.
void ShowMatch(TFindReplaceState& state, TDoc& doc, const TTextRange& match);
