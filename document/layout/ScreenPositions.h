#pragma once
// Whole screen pixels for laid-out lines: each character's width at the zoom, spread so that the
// text stays within a pixel or two of its exact layout position, cached per paragraph under the
// zoom; and the questions painting, the caret and hit testing ask with them.

#include <cstdint>

struct TLine;

// Makes the line's screen widths and ScreenX valid for the document's zoom.
void ComputeLineScreenPositions(TLine& line);
// The x of the left edge of character index (0..CharCount) in screen pixels at 100 % zoom.
int32_t GetLineCharX(TLine& line, int32_t index);
// The character boundary nearest to x (pixels at 100 % zoom); never past a paragraph's mark.
int32_t LineCharAtX(TLine& line, int32_t x);
// The cached screen width of the paragraph's character (pixels at the zoom), 0 outside.
int32_t ScreenWidthOf(const TLine& line, int32_t parChar);
