#pragma once
// What an edit of one paragraph does to the layout: where its lines keep their count and
// heights they take their old places and only the paragraph is repainted; otherwise the pages
// are laid out again from its page.

#include <cstdint>

class TDoc;

// Re-breaks the edited paragraph in place when it may keep its placement; true when it took care
// of the paragraph, false when its lines are to be dropped and the pages re-paginated.
bool RelayoutParInPlace(TDoc& doc, int32_t parIndex);
// After an unexpected error: drops every paragraph's lines and every page, ignoring errors.
void DiscardLayout(TDoc& doc);
