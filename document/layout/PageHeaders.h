#pragma once
// Headers and footers of a page: choosing the containers, measuring their areas when the page is
// built, laying one out again while it is edited, and moving the shapes they hold onto the page.

#include <cstdint>

#include "document/model/TextRange.h"

struct TBox;
class TField;
class TShape;
struct TPage;

// Measures the page's header and footer areas and sets its top and bottom insets (Print Layout).
void LayOutPageHeaders(TPage& page);
// Releases the lines of the header or footer area whose container is being edited.
void ClearHeaderFooterBox(TPage& page);
// Lays the container's header or footer out again on the page.
void RelayoutHeaderFooterBox(TPage& page, TField& container);
// Shapes still held by a box get page coordinates and are released from the box.
void MoveShapesToPageCoords(TPage& page);
// Fills an area with a range; while the page has floating shapes the fill is repeated (keeping
// the shapes found) as long as it asks for a relayout, at most the page's shapes + 2 times.
uint8_t FillAreaWithRelayouts(TBox& area, const TTextRange& range);
// The order shapes of a page are stacked in: those of headers and footers first, then by z-order.
bool ShapeStackedBefore(const TShape* a, const TShape* b);
