#pragma once
// A line's height in twips (text, line spacing, space before and after, borders) and in screen
// pixels.

#include <cstdint>
#include <optional>

#include "platform/Geometry.h"

class TDoc;
class TPar;
class TShape;
struct TLine;

// Aligns the line and sets its Height; FormatParLines calls it for every new line.
void CompleteLine(TLine& line);
// The text height with the paragraph's line spacing, twips (at least 1 with multiple spacing);
// a line that shows the list label is at least as high as the label's first line.
int32_t SpacedTextHeight(const TLine& line);
// The space the line carries above its text: space before and the top or between border.
int32_t GetLineSpaceAbove(const TLine& line);
// What the paragraph's last line carries below for its borders, twips.
int32_t BottomBorderSpace(const TPar& par);
// Height in screen pixels at the zoom, closing a rounding gap to the next line of its box; at
// least 1.
int32_t GetLinePixelHeight(const TLine& line);
// Pixels at the zoom from the line's top to the baseline of its text, raised by offset twips
// (exact line heights and drop-cap lines stand at 80 % of their height).
int32_t GetLineBaselinePixels(const TDoc& doc, const TLine& line, int32_t offset);
// The pixel rectangle of an inline object at x on the line whose top is at lineTop: its bottom on
// the baseline raised by the character's vertical offset (twips); scale in percent, none for the
// shape's own.
platform::TRect InlineObjectRect(const TDoc& doc, const TShape& shape, const TLine& line, int32_t x, int32_t lineTop,
                                 int32_t offset, std::optional<int32_t> scale);
