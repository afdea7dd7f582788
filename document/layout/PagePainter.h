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
struct TPage;

// Paints the box with its top-left corner at (x, y) of the target, everything the target's update
// region meets. Lines are measured on screen with the context.
void PaintBox(TLayoutContext& context, TBox& box, const TLinePaintTarget& target, int32_t x, int32_t y);
// For a partial repaint after an edit: adds to the target's repaint region what must be painted
// again for the fragment's ranges on the page at (x, y) (the bands of their lines, the shapes
// text may flow around, or the whole page when a shape reaches beyond the lines); paints nothing.
void CollectRepaintRegion(TLayoutContext& context, TPage& page, const TLinePaintTarget& target, int32_t x, int32_t y,
                          const TCompoundFragment& fragment);

