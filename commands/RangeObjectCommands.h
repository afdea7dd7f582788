#pragma once
// Selecting, copying and deleting a list of range objects (hyperlinks, tables of contents,
// fields, notes, indexes): the actions the reference commands share.

#include <vector>

class TDoc;
class TField;

// The objects' ranges become the selection, sorted and merged where they touch; the caret goes to
// the first one unless it lies inside already. Nothing for an empty list.
void SelectRangeObjects(TDoc& doc, const std::vector<TField*>& objects);
// Copies the objects to the clipboard, keeping the selection as it was.
void CopyRangeObjects(TDoc& doc, const std::vector<TField*>& objects);
// Deletes the objects with their text as one "delete text" step; a note's last paragraph mark in
// them is refused with the information.
void DeleteRangeObjects(TDoc& doc, const std::vector<TField*>& objects);
// Deletes the selected text as one operation.
void DeleteSelectedText(TDoc& doc);
