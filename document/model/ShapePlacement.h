#pragma once
// Where a floating shape goes on its page: its alignment ("posh", "posv") against its reference
// frames ("posrelh", "posrelv"), and back from a place on the page to the offsets its position
// rectangle stores. The page, margin and box measures come in a frame record (twips) that the
// layout fills from the box holding the anchor line.

#include <cstdint>
#include <optional>

#include "document/model/DocView.h"
#include "platform/Geometry.h"

class TShape;
class TShapeProps;
struct TBox;

struct TShapePlacementFrame {
  int32_t pageWidth = 0;
  int32_t pageHeight = 0;
  int32_t pageNumber = 1;     // even and odd pages swap inside and outside
  int32_t marginLeft = 0;     // of this page side (swapped on mirrored pages)
  int32_t marginRight = 0;
  int32_t topMargin = 0;      // the section's
  int32_t bottomMargin = 0;
  int32_t effectiveTopMargin = 0;     // below the header area
  int32_t effectiveBottomMargin = 0;  // above the footer area
  int32_t contentWidth = 0;   // the holding box's width less its side paddings
  int32_t paddingLeft = 0;    // the holding box's
  int32_t paddingTop = 0;
  int32_t leftIndent = 0;     // the anchor paragraph's
  int32_t rightIndent = 0;
  int32_t draftTextWidth = 0;  // the text width of the Draft views
  TViewMode viewMode = TViewMode::PrintLayout;
  bool anchorInTable = false;
  bool inPageBox = false;           // the holding box is a page itself
  bool hasTextFlowAncestor = true;  // some box above the holding box holds running text
  int32_t boxOffsetX = 0;  // the lefts and tops of the boxes from the holding box up to the page
  int32_t boxOffsetY = 0;
  int32_t parOffsetY = 0;  // the anchor paragraph's vertical offset in the holding box
};

// The horizontal and vertical references after resolving inside, outside and the cases that
// measure from the paragraph.
struct TShapeReferences {
  int32_t horizontal = 2;
  int32_t vertical = 2;
};
TShapeReferences ResolveShapeReferences(const TShapeProps& props, const TShapePlacementFrame& frame);

// The placed rectangle (page coordinates) of offsets; resolvedAlign receives the horizontal
// alignment used in the Draft views (0 in Print Layout).
platform::TRect CalcPlacedRect(const TShapeProps& props, const platform::TRect& offsets,
                               const TShapePlacementFrame& frame, uint8_t& resolvedAlign);
// The offsets that place the shape at the rectangle; references of character or line, and
// both references of an anchor in a table, become paragraph references in the properties.
platform::TRect CalcRelativeRect(TShapeProps& props, const platform::TRect& placed, const TShapePlacementFrame& frame);

// The frame of a shape whose anchor line lies in the box, with the anchor paragraph's offset.
TShapePlacementFrame MakeShapePlacementFrame(const TShape& shape, const TBox& holdingBox, int32_t parOffsetY);

// The frame of the shape where its anchor line is laid out now (paginating up to it); none when
// the shape has no anchor line in a box.
std::optional<TShapePlacementFrame> AnchorPlacementFrame(TShape& shape);
