#pragma once
// Whole screen pixels for laid-out lines: each character's width at the zoom, spread so that the
// text stays within a pixel or two of its exact layout position, cached per paragraph under the
// zoom; and the questions painting, the caret and hit testing ask with them. Measuring formats
// the line again with the layout context given.

#include <cstdint>
#include <string_view>
#include <vector>

class TLayoutContext;
class TLinePositions;
struct TLine;

// Makes the line's screen widths and ScreenX valid for the document's zoom.
void ComputeLineScreenPositions(TLayoutContext& context, TLine& line);
// The x of the left edge of character index (0..CharCount) in screen pixels at 100 % zoom.
int32_t GetLineCharX(TLayoutContext& context, TLine& line, int32_t index);
// The width of the list label that the line shows, screen pixels at 100 % zoom; 0 without one.
int32_t GetListLabelWidth(TLayoutContext& context, const TLine& line);
// The character boundary nearest to x (pixels at 100 % zoom); never past a paragraph's mark.
int32_t LineCharAtX(TLayoutContext& context, TLine& line, int32_t x);
// The cached screen width of the paragraph's character (pixels at the zoom), 0 outside.
int32_t ScreenWidthOf(const TLine& line, int32_t parChar);
// Turns measured screen widths (pixels at the zoom) of a line's characters into the widths drawn:
// tabs, and spaces of justified lines, end exactly at their layout positions x; elsewhere the
// previous character gives or takes a pixel once the drift passes two 100 % pixels (one after a
// space, and one in right-aligned and justified lines).
void SpreadScreenWidths(const TLinePositions& x, std::u16string_view chars, int32_t zoom, int32_t alignment,
                        bool justifyNonBreaking, std::vector<int32_t>& widths);
// The characters first..last of the line inside a column selection between the window x
// positions x1 and x2 (pixels at the zoom); both 0 when the two are equal.
void LineColumnRange(TLayoutContext& context, TLine& line, int32_t x1, int32_t x2, int32_t& first, int32_t& last);
