#pragma once
// Operations that treat whole paragraphs as units: joining, splitting at laid-out line breaks,
// sorting and moving the selected paragraphs past their neighbour.

#include <cstdint>

#include "document/model/CompoundFragment.h"

class TDoc;

constexpr const char* kMsgNotOnNotes = "This operation is not possible on footnotes/endnotes.";
constexpr const char* kMsgNotOnHeaders = "This operation is not possible on headers/footers.";
constexpr const char* kMsgNotOnTables = "This operation is not possible on tables.";
constexpr const char* kMsgNotOnMultiSelection =
    "Currently, a number of non-contiguous fragments are selected in this document. This operation cannot be "
    "applied to such a multiple selection.\r\rPlease, select a single fragment and try again.";

// Each group of adjacent non-blank paragraphs of first..last becomes one paragraph.
bool JoinParagraphs(TDoc& doc, int32_t first, int32_t last);
// Every laid-out line after a paragraph's first starts a paragraph of its own.
bool SplitParagraphs(TDoc& doc, int32_t first, int32_t last);
// Sorts the runs of first..last: the text between tables, and each cell on its own; the note
// texts then follow their references. True when any run was sorted.
bool SortParagraphs(TDoc& doc, int32_t first, int32_t last, bool descending);
// What a move takes: the selection (the caret's paragraph without one); in a table whole rows.
TFragmentPtr GetMoveSelection(const TDoc& doc);
// Moves the selected paragraphs past the neighbour above (direction < 0) or below (> 0).
bool MoveSelectedParagraphs(TDoc& doc, int32_t direction);
// Moves paragraphs first..last in front of the target paragraph (nothing when it lies inside);
// the note texts then follow their references.
void MoveParagraphs(TDoc& doc, int32_t first, int32_t last, int32_t target);

// Installs the methods of kinds JoinParagraphs, SplitParagraphs, SortParagraphs and
// MoveParagraphs.
void InstallParagraphOperationMethods();
