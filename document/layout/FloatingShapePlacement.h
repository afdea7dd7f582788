#pragma once
// Puts a floating shape on the page of the box whose line holds its anchor: where its position
// properties (or the place the window asked for) put it, kept on the page, and listed among the
// page's floating shapes.

#include <cstdint>

class TShape;
struct TBox;
struct TLine;
struct TPage;

// parTop is the box's fill position where the anchor paragraph starts.
void PlaceFloatingShape(TShape& shape, TBox& box, const TLine& anchorLine, int32_t parTop);
// A shape held by a box (in a table cell) gets page coordinates back and is released from the box.
void ReleaseShapeFromHoldingBox(TShape& shape, const TPage& page);
