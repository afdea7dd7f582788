#pragma once
// Painting a layout box and everything inside it: the lines of text boxes, cell shading and the
// table borders as one grid, note separators, column lines, floating shapes behind and in front
// of the text, and headers and footers, which are laid out for each page while it is painted.
// The box tree is left as it was found: headers and footers, repeated header rows and the
// shapes of repeated rows are put in for the paint and taken out again.

#include <cstdint>

class TCompoundFragment;
class TLayoutContext;
struct TBox;
struct TLinePaintTarget;

// Paints the box with its top-left corner at (x, y) of the target. With a fragment (a partial
// repaint after an edit) only the lines near its ranges are painted and their bands join the
// target's repaint region; without one everything is. Lines are measured on screen with the
// context.
void PaintBox(TLayoutContext& context, TBox& box, const TLinePaintTarget& target, int32_t x, int32_t y,
              const TCompoundFragment* fragment);

