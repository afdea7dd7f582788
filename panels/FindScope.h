#pragma once
// Which part of the document Find searches: the whole searched range, the selection, or the rest
// of the document once the selection was searched.

#include "document/model/FindState.h"
#include "document/model/TextRange.h"

class TDoc;
struct TFindReplaceState;

// The scope the selection asks for: a selection placed by Find, or a short phrase that is what
// "Find what" looks for, means the whole range; a longer or wider selection means itself.
TFindScope DecideScope(TFindReplaceState& state, TDoc& doc);

// A selection not placed by Find that is more than one character or a part of a word: one over
// several paragraphs, of 128 characters or more, or of whole words. The window then offers the
// choice between the selection and the whole document.
bool IsSelectionScopeCandidate(TDoc& doc);

// Sets the document's scope (from the window's choice when it shows one) and its search
// fragment; a new selection scope puts the caret at the selection's start (forward) or end.
void UpdateSearchScope(TFindReplaceState& state, TDoc& doc);

// The search fragment becomes the whole searched range, collapsed text left out.
void SearchWholeRange(TDoc& doc);

// The caret alone at the position: the selection is emptied.
void MoveCaretTo(TDoc& doc, const TTextPos& pos);
