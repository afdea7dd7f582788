#pragma once
// Header and footer editing: one header or footer container, shown on one page, is the editing
// target while the rest of the text is dimmed; leaving the mode puts the caret back where it was.

#include <cstdint>

#include "base/HandleTable.h"
#include "document/model/TextRange.h"

class TDoc;
class TField;

struct THeaderFooterEditState {
  THandle container = kNoHandle;  // the edited container; none outside the mode
  int32_t page = 0;               // the page it is edited on
  TTextPos savedCaret;            // where the caret goes back to
};

// The container being edited, null outside the mode.
TField* EditedContainer(TDoc& doc);
bool IsEditingHeaderFooter(TDoc& doc);
// Makes the container the edited one on the page (paginating up to it), lays it out there and
// puts the caret at its start.
void EditHeaderFooter(TDoc& doc, TField& container, int32_t page);
// Edits the footer of the edited page when its header is edited, else its header; false when the
// page shows no container of the other kind.
bool SwitchHeaderAndFooter(TDoc& doc);
// Edits the header (or footer, as edited) of the nearest page before or after the edited one
// whose container of that kind is another one or belongs to another section; going forwards
// pages are laid out one at a time as needed. False when there is none.
bool ShowAdjacentHeaderFooter(TDoc& doc, bool forwards);
// Scrolls the edited container's box on its page into view, with some room above and below.
void ScrollToHeaderFooter(TDoc& doc);
// After re-pagination: drops the mode's target when its page is gone or no longer shows it, else
// updates its page fields for that page, keeps the caret inside it and lays it out again there.
void RefreshEditedHeaderFooter(TDoc& doc);
// Lays the edited header or footer out again on the page it is edited on, when that page shows
// it: a pagination that laid its paragraphs out on other pages took their lines from there.
void RelayoutEditedHeaderFooter(TDoc& doc);
// How far shapes dragged in the edited footer reach below the page's top: the footer's first
// line plus the section's bottom margin; 0 when a header is edited or the footer has no lines.
int32_t GetFooterExtent(TDoc& doc);
// Leaves the mode when it is on: clears the selection and puts the caret back (at caret when
// given).
void LeaveHeaderFooterEditing(TDoc& doc, const TTextPos* caret = nullptr);
// The paragraph is drawn dimmed: header and footer paragraphs outside the mode, every other
// paragraph inside it; never in previews, Print Preview or with the option off.
bool IsParDimmed(TDoc& doc, int32_t par);
