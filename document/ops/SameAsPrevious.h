#pragma once
// Same as Previous for the header or footer under edit: a section that shows an earlier
// section's container gets a copy of its own, and a section with its own container drops it to
// show the earlier one again.

class TDoc;

// The edited container is inherited by the section of the page it is edited on (the command
// shows checked).
bool IsSameAsPrevious(TDoc& doc);
// Unlinks (copying the inherited content) or relinks the edited container's slot inside the
// operation under way; false when nothing is edited or the content could not be copied.
bool ToggleSameAsPrevious(TDoc& doc);
