#pragma once
// The shapes the document window's drags draw as feedback: the outline of a resized picture, of
// a moved or resized table, the dotted guide of a dragged table border and the polygon of a
// dragged wrap point. The drags toggle them through TDocForm::ToggleDragFeedback, so drawing one
// again erases it.

#include <cstdint>
#include <vector>

#include "editor/DocForm.h"
#include "platform/Geometry.h"

// A picture resized from a corner that keeps its ratio: the width that fits the outline's
// height, the height that fits its width (both to the nearest integer), and the outline's own
// ratio, which the drag compares with the picture's.
struct TProportionalSize {
  int32_t width = 0;
  int32_t height = 0;
  float currentRatio = 0;
};
TProportionalSize ProportionalOutlineSize(int32_t width, int32_t height, float ratio);

// The outline of a resized picture; the rectangle in document pixels.
TDocForm::TDragFeedback PictureResizeOutline(const TDocForm& form, const platform::TRect& documentRect);

enum class TTableDragKind : uint8_t { Move = 0, Resize = 1, Border = 2 };
// Where a moved or resized table would go, document pixels: the pointer's horizontal travel
// from the grab point moves the right edge (a move the left edge too); a resize puts the bottom
// as far below the pointer as it was below the grab point.
platform::TRect DraggedTableRect(const platform::TRect& table, TTableDragKind kind, platform::TPoint grab,
                                 platform::TPoint current);
// That rectangle's outline in the window, 2 pixels outside the table.
TDocForm::TDragFeedback TableDragOutline(const TDocForm& form, const platform::TRect& documentRect);
// The dotted guide of a dragged border across the whole document area, at the client x of a
// vertical border or the client y of a horizontal (bottom) one.
TDocForm::TDragFeedback TableBorderGuide(const TDocArea& area, int32_t position, bool horizontal);
// The closed polygon of wrap points being edited, its points in client pixels, as an XOR bitmap
// of its lines cut to the document area; no bitmap when nothing of it lies there.
TDocForm::TDragFeedback WrapPolygonOutline(const TDocArea& area, const std::vector<platform::TPoint>& points);
