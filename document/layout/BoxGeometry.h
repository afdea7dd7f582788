#pragma once
// Where boxes lie: origins and pixel rectangles, the width lines get, cell edges, arranging
// children vertically, and growing a box (and its ancestors) as content arrives.

#include <cstdint>

#include "base/FormatRecords.h"
#include "document/model/DocView.h"
#include "document/model/LayoutBox.h"

// The border widths (twips) a cell's borders resolve to against its neighbours, written when a
// table is prepared for layout.
int32_t ResolvedBorderWidth(const TCellFormat& cell, TBorderSide side);
void SetResolvedBorderWidth(TCellFormat& cell, TBorderSide side, int32_t width);

// The rectangle's top-left plus the offsets of every box from the box up to the ancestor (not
// included); null ancestor: up to the root.
TPoint GetBoxOrigin(const TBox& box, const TRect& rect, const TBox* ancestor);
// The point (pixels, in the box) in document pixels / in page pixels.
TPoint MapBoxPointToDocument(const TBox& box, TPoint point);
TPoint MapBoxPointToPage(const TBox& box, TPoint point);
// Pixel rectangles and insets of the box and its tree at the document's zoom.
void ComputeBoxPixelRects(TBox& box);
// The width (twips) the paragraph's lines get in the box.
int32_t GetBoxLineWidth(const TBox& box, int32_t parIndex);
// The cell's left and right edges (twips); both 0x3FFFFFFF for the row-end box.
struct TCellEdges {
  int32_t left = 0;
  int32_t right = 0;
};
TCellEdges GetCellEdges(const TCellBox& cell);

void StackChildren(TBox& box);
// Stacks only main-text and header/footer children; others stay where they are.
void StackStoryChildren(TBox& box);
void CenterChildren(TBox& box);
enum class TShapeFollow : uint8_t { No, Yes };
// Stacks upwards from the bottom inset; with Yes, shapes that follow their paragraph move too.
void BottomAlignChildren(TBox& box, TShapeFollow shapes);
// By the cell's vertical alignment.
void AlignCellContent(TCellBox& cell);

enum class TGrowForce : uint8_t { No, Yes };
// Grows the child's bottom by up to amount twips, growing its ancestors as needed; true when the
// whole amount was granted or the growth was forced. granted receives what was granted.
bool GrowBox(TBox& child, int32_t amount, TGrowForce force, int32_t* granted = nullptr);
