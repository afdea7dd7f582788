#pragma once
// A paragraph's outline level set the way the outline commands do it: through the heading
// style of that level where the paragraph's style family has one, else directly.

#include <cstdint>

class TDoc;

// Level 0..8 makes the paragraphs first..last a heading of that level, 9 (kBodyTextLevel) body
// text; the first paragraph's style and level decide how. Records into the open operation.
void SetOutlineLevel(TDoc& doc, int32_t firstPar, int32_t lastPar, int32_t level);
// The outline level of the selected paragraphs (the caret's without a selection) as one "format
// paragraph" operation, run by run of paragraphs of one style and level; row ends stay as they
// are. False, with nothing recorded, when no paragraph changed or the level is out of range.
bool SetSelectionOutlineLevel(TDoc& doc, int32_t level);
