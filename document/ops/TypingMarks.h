#pragma once
// Hidden bookmarks that mark places for typing: one per range of a multi-range selection while
// typing goes to all of them at once, and the fast-navigation marks of the selection.

#include <vector>

class TDoc;
class TField;

// Marks every selected range with a hidden mark at its start and empties the ranges; undoing
// the operation leaves multi-selection typing. False when nothing is selected.
bool BeginMultiSelectionTyping(TDoc& doc);
// Leaves multi-selection typing.
void EndMultiSelectionTyping(TDoc& doc);
// The multi-selection marks of the document in document order.
std::vector<TField*> MultiSelectionMarks(TDoc& doc);
// Marks every selected range (or the caret) with a fast-navigation mark named by the first free
// number; returns the marks.
std::vector<TField*> SetFastNavMarks(TDoc& doc);
