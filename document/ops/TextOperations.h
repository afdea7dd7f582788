#pragma once
// The editing methods of the text kinds of the operation dispatcher: typing and inserting at the
// caret, deleting, typing over a range, and inserting and removing fields and bookmarks.

// Installs the methods of kinds InsertFragmentAtCaret, InsertTextAtCaret, DeleteRange, TypeText,
// RemoveBookmark, InsertEmptyField, InsertFieldOfType, RemoveFields, BeginMultiSelectionTyping
// and SetFastNavMarks.
void InstallTextOperationMethods();
