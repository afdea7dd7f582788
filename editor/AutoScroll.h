#pragma once
// Auto-scroll of a document window while a drag holds the pointer near or beyond the edge of
// the document area: a 1 ms timer scrolls one step a tick and sends the drag a pointer move, and
// the step grows with the distance beyond the edge. The timer itself is a part of TDocForm.

#include <cstdint>

// The scroll step for a pointer that far beyond the edge: 5/9 of it, to the nearest integer.
int32_t ScrollStepForDistance(int32_t distance);
