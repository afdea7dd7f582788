#pragma once
// A paragraph's outline level set the way the outline commands do it: through the heading
// style of that level where the paragraph's style family has one, else directly.

#include <cstdint>

class TDoc;

// Level 0..8 makes the paragraph a heading of that level, 9 (kBodyTextLevel) body text. Records
// into the open operation.
void SetOutlineLevel(TDoc& doc, int32_t par, int32_t level);
