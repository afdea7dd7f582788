#pragma once
// Same as Previous for the header or footer under edit: a section that shows an earlier
// section's container gets a copy of its own, and a section with its own container drops it to
// show the earlier one again.

class TDoc;
class TField;
class TSection;

// The edited container is inherited by the section of the page it is edited on (the command
// shows checked).
bool IsSameAsPrevious(TDoc& doc);
// Unlinks (copying the inherited content) or relinks the edited container's slot inside the
// operation under way; false when nothing is edited or the content could not be copied.
bool ToggleSameAsPrevious(TDoc& doc);
// Inside the open operation: the section gets its own container in the slot, holding a copy of
// the inherited one's content made through the RTF writer and reader (so fields, bookmarks and
// pictures are its own), at the start of the headers and footers story. Null when the content
// could not be copied.
TField* CopyInheritedHeader(TDoc& doc, TSection& section, int slot, const TField& inherited);
// Inside the open operation: the section's slot is emptied and its own container deleted with its
// text. False when the section has none there.
bool DropOwnHeader(TDoc& doc, TSection& section, int slot);
