#pragma once
// Where the lines of a pasted column block go: one below the other at the horizontal place of a
// start position, each in the next laid-out line (row ends and merged continuation cells
// skipped). Where the story, or the start's cell, has too few lines, paragraphs are added at its
// end inside the operation under way.

#include <cstdint>
#include <vector>

#include "document/model/TextRange.h"

class TDoc;

// count positions: the start, then the character nearest its x in each following line.
std::vector<TTextPos> PrepareColumnBlockTargets(TDoc& doc, const TTextPos& start, int32_t count);
